#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace kolbrant::app {

void centre_on_screen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace kolbrant::app
