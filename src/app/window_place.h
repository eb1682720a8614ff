#pragma once

#include <QWidget>

namespace kolbrant::app {

// Places a window that is about to be shown for the first time in the middle
// of the screen's available area.
void centre_on_screen(QWidget* window);

}  // namespace kolbrant::app
