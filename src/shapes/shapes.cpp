#include "shapes/shapes.h"

#include <array>

namespace kolbrant {

namespace {
constexpr std::array kShapes = {&kLShape,       &kTShape, &kIShape,
                                &kChannelShape, &kZShape, &kCrossShape};
}  // namespace

std::span<const Shape* const> all_shapes() { return kShapes; }

const Shape* find_shape(ShapeId id) {
  for (const Shape* s : kShapes) {
    if (s->id == id) return s;
  }
  return nullptr;
}

}  // namespace kolbrant
