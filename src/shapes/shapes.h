#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/shape.h"

namespace kolbrant {

// Each section shape lives in its own unit.
extern const Shape kLShape;
extern const Shape kTShape;
extern const Shape kIShape;
extern const Shape kChannelShape;
extern const Shape kZShape;
extern const Shape kCrossShape;

// Every shape built in, in the order users meet them.
std::span<const Shape* const> all_shapes();

// The shape a user means: its Latin name or one of its aliases (the name or
// sign on its main-window button), Latin letters in any case. Nothing for a
// name no shape answers to.
const Shape* shape_named(std::string_view typed);

// Every name shape_named accepts for the shape, its Latin name first.
std::vector<std::string_view> names_of(const Shape& shape);

// "L, T, channel (I1, [)": every shape with the names it answers to.
std::string shape_list();

}  // namespace kolbrant
