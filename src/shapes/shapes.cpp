#include "shapes/shapes.h"

#include <array>

namespace kolbrant {

namespace {
// The one list of shapes: a new shape is a unit of its own and a row here.
constexpr std::array kShapes = {&kLShape,       &kTShape, &kIShape,
                                &kChannelShape, &kZShape, &kCrossShape};
}  // namespace

std::span<const Shape* const> all_shapes() { return kShapes; }

const Shape* shape_named(std::string_view typed) { return shape_named(kShapes, typed); }

std::vector<std::string_view> names_of(const Shape& shape) {
  std::vector<std::string_view> names{shape.name};
  names.insert(names.end(), shape.aliases.begin(), shape.aliases.end());
  return names;
}

std::string shape_list() {
  std::string list;
  for (const Shape* shape : kShapes) {
    const std::vector<std::string_view> names = names_of(*shape);
    if (!list.empty()) list += ", ";
    list += names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
      list += i == 1 ? " (" : ", ";
      list += names[i];
    }
    if (names.size() > 1) list += ')';
  }
  return list;
}

}  // namespace kolbrant
