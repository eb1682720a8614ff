#include "calc/shape.h"

#include <algorithm>
#include <cassert>

namespace kolbrant {

Num& Dimensions::operator[](Field input) {
  switch (input) {
    case Field::TL1:
      return L1;
    case Field::TL2:
      return L2;
    case Field::TL3:
      return L3;
    case Field::TT1:
      return T1;
    case Field::TT2:
      return T2;
    case Field::TT3:
      return T3;
    default:
      assert(!"a result field holds no dimension");
      return T3;
  }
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

const Shape* shape_named(std::span<const Shape* const> shapes, std::string_view typed) {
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

}  // namespace kolbrant
