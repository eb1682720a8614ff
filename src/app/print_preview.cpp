#include "app/print_preview.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kolbrant::app {

namespace {

using Entry = void (*)(QWidget*, const QString&, int, const PagePainter&);

// Beside the program in the build tree; in the program's library folder once
// installed.
Entry load_entry(QString& error) {
  const QDir programs(QCoreApplication::applicationDirPath());
  const QString file = QStringLiteral(KOLBRANT_PRINT_MODULE);
  for (const QString& path :
       {programs.filePath(file),
        programs.filePath(QStringLiteral(KOLBRANT_MODULE_DIR) + '/' + file)}) {
    QLibrary library(QDir::cleanPath(path));
    if (auto entry = reinterpret_cast<Entry>(library.resolve("kolbrant_print_preview"))) {
      return entry;
    }
    error = library.errorString();
  }
  return nullptr;
}

}  // namespace

QString print_preview(QWidget* parent, const QString& title, int pages, const PagePainter& paint) {
  static QString error;
  static const Entry entry = load_entry(error);
  if (!entry)
    return QStringLiteral("无法载入打印支持（%1）：\n%2").arg(KOLBRANT_PRINT_MODULE, error);
  entry(parent, title, pages, paint);
  return {};
}

}  // namespace kolbrant::app
