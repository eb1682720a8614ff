#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "calc/field_store.h"
#include "calc/num.h"
#include "calc/window_design.h"

namespace kolbrant {

enum class ShapeId { L, T, I, Channel, Z, Cross };

// The lengths and thicknesses after the input step, in metres.
struct Dimensions {
  Num L1, L2, L3, T1, T2, T3;

  Num& operator[](Field input);
};

// Inputs that describe no real section: the thickness (or the sum of two)
// exceeds the length it is taken from, e.g. T2 > L1, or T1 + T2 > L3.
struct Excess {
  Field part;
  Field limit;
  std::optional<Field> second_part = std::nullopt;
};

// One rectangle of a section's outline, in metres: u to the right and v
// upwards as the section is drawn. The pieces of an outline do not overlap.
struct Piece {
  double u, v, width, height;  // lower left corner and size
};
struct Outline {
  std::array<Piece, 3> pieces;
  std::size_t count;
};

// A point of a section, in metres, in the outline's axes.
struct SectionPoint {
  double u, v;
};

// Where a drawing of the section puts the line of one dimension: outside the
// section on one side (tier 0 nearest it, each tier one step further out), or
// across the section through the two points, as a web's thickness is shown.
enum class DimensionSide { Below, Above, Left, Right, Across };

// One input as a drawing of the section measures it: between two points on
// the outline, horizontally for a line below or above, vertically for one at
// the left or the right, and from one point to the other across. The sides
// follow the shape's picture in its window.
struct DimensionLine {
  Field input;
  SectionPoint from, to;
  DimensionSide side;
  int tier = 0;
};

// Everything particular to one section shape: the inputs in the order the
// input step reads them, the shape stage, the conditions for a real section
// and the window's design.
struct Shape {
  ShapeId id;
  std::string_view name;  // Latin name: "L", "T", "I", "channel", "Z", "cross"
  std::span<const Field> inputs;
  void (*stage)(const Dimensions&, FieldStore&);
  std::span<const Excess> excesses;
  // The section as the union of rectangles, for inputs without flaws.
  Outline (*outline)(const Dimensions&);
  // Every input as a dimension of the outline, for the same inputs.
  std::vector<DimensionLine> (*dimension_lines)(const Dimensions&);
  WindowDesign window;
};

}  // namespace kolbrant
