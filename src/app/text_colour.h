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

// The background of a field whose entry is wrong.
inline const QColor kWrongFieldColour{0xff, 0xd8, 0xd8};

// A field's background in that colour while its entry is wrong, and in its
// window's again once put right; through the palette, for the same reason.
// Both roles: a line edit is drawn on Base, a list box on Button.
inline void mark_wrong(QWidget* w, bool wrong) {
  if (!wrong) {
    w->setPalette(QPalette());
    return;
  }
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, kWrongFieldColour);
  palette.setColor(QPalette::Button, kWrongFieldColour);
  w->setPalette(palette);
}

}  // namespace kolbrant::app
