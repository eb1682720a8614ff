#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "section/geometry.h"

namespace kolbrant {

// What makes a geometry no section, in the order the check looks for it.
enum class GeometryFault {
  NotFinite,         // a coordinate or a bar's size is no finite number
  TooFewCorners,     // a ring of fewer than 3 distinct corners
  ZeroArea,          // a ring whose corners lie on one line
  SelfIntersecting,  // a ring that crosses or touches itself, or turns back on itself
  HoleOutside,       // a hole not wholly inside its outer ring (touching it included)
  HolesOverlap,      // two holes of one polygon overlap or touch
  PiecesOverlap,     // two polygons overlap or touch
};

// One ring of a geometry: a polygon's outer ring, or one of its holes.
struct RingName {
  std::size_t polygon = 0;
  std::optional<std::size_t> hole;  // nothing for the outer ring

  friend bool operator==(const RingName&, const RingName&) = default;
};

// Why a geometry is refused, naming the ring (and for a relation the other
// ring) as a user counts them, from 1: "hole 2", "the outline of piece 3".
struct GeometryProblem {
  GeometryFault fault;
  RingName ring;
  std::optional<RingName> other;
  std::string chinese;  // "孔 2 与孔 3 相互重叠或接触"
  std::string english;  // "holes 2 and 3 overlap or touch"
};

// The geometry in its normal form, or the first fault found. In the normal
// form every outer ring runs counter-clockwise and every hole clockwise, each
// from its lowest corner (the leftmost of the lowest); no corner repeats the
// one before it and none lies straight on between its neighbours; the
// coordinates are those given. Either orientation is accepted. The bars pass
// through unchecked.
// Never a crash or an endless run on any input: the time grows with the
// number of edges that lie close together, at worst with its square.
std::variant<SectionGeometry, GeometryProblem> checked(const SectionGeometry& geometry);

}  // namespace kolbrant
