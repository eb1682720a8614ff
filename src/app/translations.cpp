#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kolbrant::app {

QTranslator* install_toolkit_translations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  // qtbase alone: the widgets' texts are there, and loading the umbrella
  // catalogue "qt" would pull in every module's file.
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator)) {
    return translator;
  }
  delete translator;
  return nullptr;
}

}  // namespace kolbrant::app
