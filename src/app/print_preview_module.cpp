// The printing support, a library of the program of its own: Qt's print
// support is loaded with it, at the first print preview, not at start-up.
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/print_preview.h"

extern "C" Q_DECL_EXPORT void kolbrant_print_preview(QWidget* parent, const QString& title,
                                                     const kolbrant::app::PagePainter& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(title);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* p) {
    QPainter painter(p);
    paint(painter, p->pageRect(QPrinter::DevicePixel));
  });
  preview.exec();
}
