#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "section/geometry.h"

namespace kolbrant {

// A straight band of an outline: an axis-aligned rectangle that no larger
// rectangle inside the outline contains, running along u or along v. Its
// length is its full outer extent along that direction, through the
// junctions, as a template measures a leg; its thickness the extent across.
struct Band {
  double min_u, min_v, max_u, max_v;
  bool along_u;

  double length() const { return along_u ? max_u - min_u : max_v - min_v; }
  double thickness() const { return along_u ? max_v - min_v : max_u - min_u; }
};

// How the bands of an outline meet, each a layout of the templates that
// JGJ 149 rules on.
enum class BandLayout {
  L,      // two bands meeting at one end of each
  T,      // a stem ending in the middle of a flange
  Cross,  // two bands crossing in the middle of each
  Z,      // a web with a flange at each end, the flanges reaching out to opposite sides
};

// An outline read as straight bands. `bands` in the layout's order:
//   L, Cross: the band along u, then the band along v;
//   T:        the flange, then the stem;
//   Z:        the web, then its two flanges: with the web along v the upper
//             one first, with the web along u the one at the smaller u first
//             (the drawing turned clockwise by a quarter brings it to the top).
struct OutlineBands {
  BandLayout layout;
  std::vector<Band> bands;
};

// Why an outline is no L, T, cross or Z of straight bands.
enum class BandsFault {
  NotOnePiece,     // more than one piece of concrete, or none
  Holes,           // a hole in the piece
  SkewedEdge,      // an edge neither horizontal nor vertical: a chamfer, a slope, a turned drawing
  TooManyCorners,  // more corners than the search for bands takes
  Rectangle,       // one band: no legs
  Channel,         // a web with both flanges on one side
  OtherLayout,     // bands that meet otherwise (an I, steps, a notch, more bands)
  NoWidth,         // narrower than the tolerance the corners are matched with: a sliver
};

struct BandsProblem {
  BandsFault fault;
  std::string chinese, english;
};

// The most corners the search for bands takes: a Z has 8, an outline with a
// notch or two a dozen; beyond this no template is in sight.
inline constexpr std::size_t kMaxBandCorners = 64;

// The bands of a geometry in normal form (section/check.h), in any unit, in
// any rotation by quarter turns, mirrored or not. Coordinates that differ by
// less than a billionth of the outline's size are taken as one, so that a
// drawing's rounding does not tilt an edge.
std::variant<OutlineBands, BandsProblem> bands_of(const SectionGeometry& geometry);

}  // namespace kolbrant
