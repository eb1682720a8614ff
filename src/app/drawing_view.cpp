#include "app/drawing_view.h"

#include <QPainter>
#include <QPen>

namespace kolbrant::app {

DrawingView::DrawingView(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(resource) {}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  renderer_.render(&painter, QRectF(QPointF(0, 0), renderer_.defaultSize()));
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

}  // namespace kolbrant::app
