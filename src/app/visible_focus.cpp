#include "app/visible_focus.h"

#include <QEvent>

namespace kolbrant::app {

namespace {

class FocusShown : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return false;
  }
};

}  // namespace

void keep_focus_visible(QWidget* window) {
  window->setAttribute(Qt::WA_KeyboardFocusChange);
  window->installEventFilter(new FocusShown(window));
}

}  // namespace kolbrant::app
