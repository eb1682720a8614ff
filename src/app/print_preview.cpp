#include "app/print_preview.h"

#include "app/program_module.h"

namespace kolbrant::app {

namespace {

using Entry = void (*)(QWidget*, const QString&, int, const PagePainter&);

}  // namespace

QString print_preview(QWidget* parent, const QString& title, int pages, const PagePainter& paint) {
  static QString error;
  static const auto entry = reinterpret_cast<Entry>(
      module_function(QStringLiteral(KOLBRANT_PRINT_MODULE), "kolbrant_print_preview", error));
  if (!entry)
    return QStringLiteral("无法载入打印支持（%1）：\n%2").arg(KOLBRANT_PRINT_MODULE, error);
  entry(parent, title, pages, paint);
  return {};
}

}  // namespace kolbrant::app
