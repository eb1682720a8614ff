#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kolbrant::app {

// Grey for a hint, red for what is wrong.
inline const QColor kHintColour{0x50, 0x50, 0x50};
inline const QColor kWrongColour{0xb0, 0x00, 0x00};

// A label's text in a colour of its own, or in its window's again (nullopt).
// Through the palette: a style sheet would take the label out of its
// window's font, its Latin letters and digits then drawn in another face.
inline void set_text_colour(QWidget* w, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, colour);
  w->setPalette(palette);
}

inline void clear_text_colour(QWidget* w) { w->setPalette(QPalette()); }

}  // namespace kolbrant::app
