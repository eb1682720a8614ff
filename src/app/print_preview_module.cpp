// The printing support, a library of the program of its own: Qt's print
// support is loaded with it, at the first print preview, not at start-up.
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/print_preview.h"

extern "C" Q_DECL_EXPORT void kolbrant_print_preview(QWidget* parent, const QString& title,
                                                     int pages,
                                                     const kolbrant::app::PagePainter& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(title);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [pages, &paint](QPrinter* p) {
                     QPainter painter(p);
                     for (int k = 0; k < pages; ++k) {
                       if (k > 0) p->newPage();
                       paint(painter, p->pageRect(QPrinter::DevicePixel), k);
                     }
                   });
  preview.exec();
}
