#pragma once

#include <QIcon>

namespace kolbrant::app {

// The program's icon in every size it ships, the same artwork the desktop
// entry shows. PNGs only: an SVG icon would load the SVG icon engine plugin at
// start-up for nothing.
QIcon program_icon();

}  // namespace kolbrant::app
