#pragma once

#include <span>

#include "section/geometry.h"

namespace kolbrant {

// One rectangle of a template's section: a corner and the size from it, in
// the unit of the dimensions it is built from. A negative size reaches the
// other way, as the formulas of flawed inputs give it.
struct Rectangle {
  double u, v, width, height;
};

// The union of the rectangles as polygons in normal form (section/check.h):
// each outer ring counter-clockwise from its lowest corner (the leftmost of
// the lowest), each hole clockwise, no straight-on corners; the polygons in
// the order of their lowest corners. A rectangle of zero width or height adds
// nothing: a leg of no thickness is no leg; nor does one whose area is below
// the last bit of the largest rectangle's. Positions that differ by rounding
// alone (a few units in their last place) are taken as one, the first of
// them: the shapes compute a shared edge from different sums, e.g. o1 + T3 and
// L1. Parts that touch at a corner only are separate polygons that share it.
// Nothing when a corner is no finite number.
SectionGeometry union_of_rectangles(std::span<const Rectangle> rectangles);

}  // namespace kolbrant
