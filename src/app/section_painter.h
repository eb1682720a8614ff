#pragma once

#include <QPainter>
#include <QRectF>

#include "calc/evaluated_section.h"

namespace kolbrant::app {

// Paints the one drawing of a section (drawing/section_drawing.h) to scale
// in `area`: the same lines and labels in the same places as its DXF, on the
// screen, the printer and the PDF alike. Letters come out `points` high at
// the device's resolution.
void paint_section(QPainter& painter, const QRectF& area, const EvaluatedSection& section,
                   double points = 8);

}  // namespace kolbrant::app
