#pragma once

#include <QIcon>

namespace kolbrant::app {

// The program's icon for its windows, the same artwork the desktop entry
// shows, in the small sizes title bars and task bars use. PNGs only: an SVG
// icon would load the SVG icon engine plugin at start-up for nothing.
QIcon program_icon();

}  // namespace kolbrant::app
