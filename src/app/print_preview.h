#pragma once

#include <functional>

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace kolbrant::app {

// Paints page `index` (0 the first); `page` is the printable page in the
// painter's pixels.
using PagePainter = std::function<void(QPainter& painter, const QRectF& page, int index)>;

// Shows the print preview of an A4 document of `pages` pages, full page, from
// which the user prints it. The printing support is a library of the program
// (print_preview_module.cpp) loaded at the first use, not at start-up: only
// the details window prints. Empty when shown; else why it could not be.
QString print_preview(QWidget* parent, const QString& title, int pages, const PagePainter& paint);

}  // namespace kolbrant::app
