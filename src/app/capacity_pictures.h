#pragma once

#include <vector>

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "rc/capacity.h"
#include "rc/capacity_pictures.h"

namespace kolbrant::app {

// What the two capacity pictures show: the verdicts of the loads and the
// points the core computed for them.
struct CapacityFigures {
  CapacityCheck check;
  CapacityPictures pictures;
};

// A point a picture marks, where it was painted (device coordinates) and what
// hovering over it says.
struct PlotMark {
  enum Kind { Curve, Load, GoverningLoad };
  Kind kind;
  QPointF at;
  QString text;
  int load = -1;   // the load's index, for a load
  QRectF label{};  // where a load's number was written
};

// Where a picture put its values: the transform from (horizontal value,
// vertical value) to the device, the frame of the values, and the marks
// hovering may name.
struct Plot {
  QTransform to_device;
  QRectF frame;
  std::vector<PlotMark> marks;
};

// A value as the pictures write it (ticks, titles, tooltips): four digits,
// whole numbers from a thousand on, never in exponent form ("1e+04" for the
// tick 10000).
QString plot_number(double v);

// The Mx–My contour at the governing load's N, My to the right and Mx upwards
// at one scale (a moment's direction is the angle of (My, Mx) from the
// right), every load marked at its (My, Mx), the governing one filled and with
// the ray from the origin through it to the contour. One painting code for
// the screen, the printer and the PDF.
Plot paint_contour(QPainter& p, const QRectF& area, const CapacityFigures& f);

// The N–M curve in the governing load's moment direction: Mu to the right,
// N upwards, the governing load at (|M|, N).
Plot paint_meridian(QPainter& p, const QRectF& area, const CapacityFigures& f);

}  // namespace kolbrant::app
