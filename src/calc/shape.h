#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "procedure/field_store.h"
#include "procedure/num.h"
#include "section/geometry.h"

namespace kolbrant {

// The lengths and thicknesses after the input step, in metres.
struct Dimensions {
  Num L1, L2, L3, T1, T2, T3;

  // The dimension an input field holds. Asking for a result field is a
  // programming error.
  Num& operator[](Field input);
  Num operator[](Field input) const { return const_cast<Dimensions&>(*this)[input]; }
};

// One input of a shape, in the order the input step reads them, with the
// text it holds before the user types anything.
struct Input {
  Field field;
  std::string_view default_text;
};

// Inputs that describe no real section: the thickness (or the sum of two)
// exceeds the length it is taken from, e.g. T2 > L1, or T1 + T2 > L3.
struct Excess {
  Field part;
  Field limit;
  std::optional<Field> second_part = std::nullopt;
};

// A leg (肢) of a special-shaped column: one straight band of the section,
// measured over its full outer length, which may span several inputs (the
// T's flange is L1 + T1 + L2 long).
struct Leg {
  std::string_view name;          // "翼缘", as the findings name it
  std::span<const Field> length;  // summed: the leg's length (肢高)
  Field thickness;                // the leg's thickness (肢厚)
};

// Where a drawing of the section puts the line of one dimension: outside the
// section on one side (tier 0 nearest it, each tier one step further out), or
// across the section through the two points, as a web's thickness is shown.
enum class DimensionSide { Below, Above, Left, Right, Across };

// One input as a drawing of the section measures it: between two points on
// the outline, horizontally for a line below or above, vertically for one at
// the left or the right, and from one point to the other across. The sides
// follow the shape's picture in its window. Like the geometry's, the formulas
// hold in any unit: the points come in the unit of the dimensions given.
struct DimensionLine {
  Field input;
  SectionPoint from, to;
  DimensionSide side;
  int tier = 0;
};

// Everything particular to one section shape that every front end uses. How
// its calculator window looks is the window program's (app/window_design.h).
struct Shape {
  std::string_view name;          // Latin name: "L", "T", "I", "channel", "Z", "cross"
  std::string_view chinese_name;  // "L型截面", as a drawing of the section names it
  std::span<const std::string_view> aliases = {};  // other names users type: "I1", "["
  std::span<const Input> inputs;                   // in the order the input step reads them
  void (*stage)(const Dimensions&, FieldStore&);
  std::span<const Excess> excesses;
  // The section as its formulas give it: the union of its rectangles
  // (section/rectangles.h), in the unit of the dimensions given, for the
  // formulas hold in any. For inputs with flaws it is what the details window
  // draws as the formulas give it, and no property is taken from it.
  SectionGeometry (*geometry)(const Dimensions&);
  // The legs JGJ 149 rules on; empty where its rules do not cover the shape.
  std::span<const Leg> legs;
  // Every input as a dimension of the outline, for the same inputs.
  std::vector<DimensionLine> (*dimension_lines)(const Dimensions&);
};

bool has_input(const Shape& shape, Field input);

// The input's text before the user types anything; "" for a field the shape
// does not read.
std::string_view default_text(const Shape& shape, Field input);

// The shape of `shapes` a user means: its Latin name or one of its aliases,
// Latin letters in any case; null for a name none answers to.
const Shape* shape_named(std::span<const Shape* const> shapes, std::string_view typed);

// The inputs in metres, from the millimetres typed.
Dimensions in_metres(const Shape& shape, const Dimensions& millimetres);

// The shape's geometry in metres, for the inputs in millimetres.
SectionGeometry section_geometry(const Shape& shape, const Dimensions& millimetres);

// The dimension lines a drawing of the section shows, `geometry` being the
// shape's for `dimensions`: those of a leg of no thickness, which is no leg,
// go with the leg, since the geometry does not reach their ends.
std::vector<DimensionLine> drawn_dimension_lines(const Shape& shape, const Dimensions& dimensions,
                                                 const SectionGeometry& geometry);

}  // namespace kolbrant
