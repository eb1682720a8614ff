#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace kolbrant::app {

// The picture box: a section drawing at its own size from the top-left
// corner, never scaled; drawn from its vector form so it stays crisp at any
// device pixel ratio. When it has the focus, a frame in the highlight colour
// says so: it holds no text, so nothing else would show it.
class DrawingView : public QWidget {
 public:
  DrawingView(const QString& resource, QWidget* parent);
  QSize drawing_size() const { return renderer_.defaultSize(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer renderer_;
};

}  // namespace kolbrant::app
