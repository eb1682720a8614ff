#include "app/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kolbrant::app {

QFunctionPointer module_function(const QString& file, const char* name, QString& error) {
  const QDir programs(QCoreApplication::applicationDirPath());
  for (const QString& path :
       {programs.filePath(file),
        programs.filePath(QStringLiteral(KOLBRANT_MODULE_DIR) + '/' + file)}) {
    QLibrary library(QDir::cleanPath(path));
    if (const QFunctionPointer function = library.resolve(name)) return function;
    error = library.errorString();
  }
  return nullptr;
}

}  // namespace kolbrant::app
