#include "app/drawing_view.h"

#include <QPainter>

namespace kolbrant::app {

DrawingView::DrawingView(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(resource) {}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  renderer_.render(&painter, QRectF(QPointF(0, 0), renderer_.defaultSize()));
}

}  // namespace kolbrant::app
