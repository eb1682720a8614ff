#include "calc/field.h"

#include <algorithm>

namespace kolbrant {

namespace {
constexpr std::array<std::string_view, kFieldCount> kNames = {
    "TL1", "TL2", "TL3", "TT1", "TT2", "TT3", "A", "x", "y", "Ix", "Iy", "b", "h"};
constexpr std::array<std::string_view, kFieldCount> kDimensions = {
    "L1", "L2", "L3", "T1", "T2", "T3", "", "", "", "", "", "", ""};
}  // namespace

std::string_view name(Field f) { return kNames[index(f)]; }

std::optional<Field> field_named(std::string_view name) {
  for (Field f : kAllFields) {
    if (kNames[index(f)] == name) return f;
  }
  return std::nullopt;
}

std::optional<Field> input_named(std::string_view typed) {
  for (Field f : kAllFields) {
    if (is_input(f) && same_ignoring_case(name(f), typed)) return f;
  }
  return std::nullopt;
}

std::string_view dimension_name(Field f) { return kDimensions[index(f)]; }

}  // namespace kolbrant
