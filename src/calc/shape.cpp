#include "calc/shape.h"

#include <algorithm>
#include <cassert>

#include "calc/units.h"

namespace kolbrant {

Num& Dimensions::operator[](Field input) {
  // The members in the order of the input fields, TL1 to TT3.
  static constexpr Num Dimensions::*kMembers[] = {&Dimensions::L1, &Dimensions::L2,
                                                  &Dimensions::L3, &Dimensions::T1,
                                                  &Dimensions::T2, &Dimensions::T3};
  assert(is_input(input) && "a result field holds no dimension");
  return is_input(input) ? this->*kMembers[index(input)] : T3;
}

bool has_input(const Shape& shape, Field input) {
  return std::ranges::any_of(shape.inputs, [input](const Input& i) { return i.field == input; });
}

std::string_view default_text(const Shape& shape, Field input) {
  for (const Input& i : shape.inputs) {
    if (i.field == input) return i.default_text;
  }
  return {};
}

namespace {

// The words a Chinese office writes after a shape's name or sign: L型,
// T形, 十字形, 工字形, 槽形, L型截面. Longer first, so that 十字形 loses 字形.
constexpr std::string_view kShapeWords[] = {"型截面", "形截面", "字型", "字形", "截面", "型", "形"};

}  // namespace

const Shape* shape_named(std::span<const Shape* const> shapes, std::string_view typed) {
  for (const std::string_view word : kShapeWords) {
    if (typed.size() > word.size() && typed.ends_with(word)) {
      typed.remove_suffix(word.size());
      break;
    }
  }
  for (const Shape* shape : shapes) {
    if (same_ignoring_case(shape->name, typed)) return shape;
  }
  for (const Shape* shape : shapes) {
    for (std::string_view alias : shape->aliases) {
      if (same_ignoring_case(alias, typed)) return shape;
    }
  }
  return nullptr;
}

Dimensions in_metres(const Shape& shape, const Dimensions& millimetres) {
  Dimensions m;
  for (const Input& input : shape.inputs) {
    m[input.field] = metres(millimetres[input.field].value());
  }
  return m;
}

SectionGeometry section_geometry(const Shape& shape, const Dimensions& millimetres) {
  return shape.geometry(in_metres(shape, millimetres));
}

std::vector<DimensionLine> drawn_dimension_lines(const Shape& shape, const Dimensions& dimensions,
                                                 const SectionGeometry& geometry) {
  std::vector<DimensionLine> lines = shape.dimension_lines(dimensions);
  const Bounds box = bounds_of(geometry);
  // On an edge but for rounding: a billionth of the section's size.
  const double slack = 1e-9 * std::max(box.width(), box.height());
  const auto on_edge = [&](SectionPoint p) {
    return std::ranges::any_of(geometry.polygons, [&](const Polygon& polygon) {
      return distance_to_edges(polygon, p) <= slack;
    });
  };
  std::erase_if(lines, [&](const DimensionLine& d) { return !on_edge(d.from) || !on_edge(d.to); });
  return lines;
}

}  // namespace kolbrant
