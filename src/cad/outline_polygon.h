#pragma once

#include <span>
#include <vector>

#include "calc/shape.h"

namespace kolbrant::cad {

// Why the rectangles of an outline make no single polygon.
enum class PolygonFault {
  None,
  Invalid,      // a position or size that is no finite number, or a negative size
  Empty,        // no area at all
  NotOnePiece,  // pieces apart, touching at a corner only, or around a hole
};

struct Polygon {
  // Counter-clockwise, from the lowest corner at the left; every corner turns.
  std::vector<SectionPoint> corners;
  PolygonFault fault = PolygonFault::None;
};

// The boundary of the union of the pieces as one closed polygon. A piece of
// zero width or height adds nothing. Edges whose positions differ by rounding
// alone (a billionth of the section's size) are taken as one: the shapes
// compute a shared edge from different sums, e.g. o1 + T3 and L1.
Polygon outline_polygon(std::span<const Piece> pieces);

// The area a polygon encloses, positive when it runs counter-clockwise.
double polygon_area(std::span<const SectionPoint> corners);

}  // namespace kolbrant::cad
