#pragma once

#include <span>

#include "section/geometry.h"

namespace kolbrant {

// Geometric predicates with exact answers: a corner's turn, whether two edges
// meet, where a point lies. Their answers decide whether a section is valid,
// so a rounding error must not flip them. The coordinates must be finite and
// their products must not overflow (section/check.cpp scales them first).

// The turn at b on the way a → b → c: +1 left (counter-clockwise), −1 right,
// 0 when the three points lie on one line.
int orientation(SectionPoint a, SectionPoint b, SectionPoint c);

// How two closed segments meet.
enum class Meeting {
  Apart,
  Touch,    // in one point that is an end of at least one of them
  Cross,    // in one point inside both
  Overlap,  // along a stretch: they lie on one line and share more than a point
};
Meeting meeting(SectionPoint a, SectionPoint b, SectionPoint c, SectionPoint d);

// Where a point lies against a closed ring: +1 inside, 0 on an edge, −1 outside.
int where(std::span<const SectionPoint> ring, SectionPoint p);

}  // namespace kolbrant
