#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calc/shape.h"

namespace kolbrant {

// Each section shape lives in its own unit.
extern const Shape kLShape;
extern const Shape kTShape;
extern const Shape kIShape;
extern const Shape kChannelShape;
extern const Shape kZShape;
extern const Shape kCrossShape;

// The shapes in the order of ShapeId.
std::span<const Shape* const> all_shapes();

const Shape* find_shape(ShapeId id);

}  // namespace kolbrant
