#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/window_design.h"

namespace kolbrant::app {

// Designs are in twips, 15 to a logical pixel; Qt scales logical pixels on
// high-DPI screens.
constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

inline QRect to_pixels(const Rect& r) {
  return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}
inline QRect to_pixels(Point p, const Rect& size) {
  return QRect(px(p.left), px(p.top), px(size.width), px(size.height));
}
inline QSize client_size(int width, int height) { return QSize(px(width), px(height)); }

}  // namespace kolbrant::app
