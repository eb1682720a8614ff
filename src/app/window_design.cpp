#include "app/window_design.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kolbrant::app {

namespace {

// The one list of designs: a new shape's window is a unit of its own and a row here.
constexpr std::array kDesigns = {&kLWindow,       &kTWindow, &kIWindow,
                                 &kChannelWindow, &kZWindow, &kCrossWindow};

struct FieldLayout {
  int frame;
  std::string_view label;
};

// Indexed by Field: the same Frame1/Label1 index in all six windows.
constexpr std::array<FieldLayout, kFieldCount> kFieldLayout = {{
    {0, "L1(mm)"},   // TL1
    {1, "L2(mm)"},   // TL2
    {11, "L3(mm)"},  // TL3
    {3, "T1(mm)"},   // TT1
    {2, "T2(mm)"},   // TT2
    {12, "T3(mm)"},  // TT3
    {10, "A(m2)"},   // A
    {6, "x(mm)"},    // x
    {7, "y(mm)"},    // y
    {4, "Ix(m4)"},   // Ix
    {5, "Iy(m4)"},   // Iy
    {8, "b(mm)"},    // b
    {9, "h(mm)"},    // h
}};

constexpr BoxLayout kNormal{{0, 0, 1935, 615}, {120, 240, 735, 375}, {840, 120, 975, 360}};
// A caption pushes label and field 120 twips down.
constexpr BoxLayout kCaptioned{{0, 0, 1935, 615}, {120, 360, 735, 375}, {840, 240, 975, 360}};
constexpr BoxLayout kWide{{0, 0, 2535, 615}, {120, 240, 855, 375}, {960, 120, 1455, 360}};

}  // namespace

std::span<const WindowDesign* const> all_window_designs() { return kDesigns; }

const WindowDesign& window_design(const Shape& shape) {
  const auto found = std::ranges::find(kDesigns, &shape, &WindowDesign::shape);
  if (found == kDesigns.end()) {
    throw std::logic_error("no window design for the shape " + std::string(shape.name));
  }
  return **found;
}

int frame_index(Field f) { return kFieldLayout[index(f)].frame; }

std::string_view label_caption(Field f) { return kFieldLayout[index(f)].label; }

BoxLayout box_layout(Field f, bool captioned) {
  if (f == Field::Ix || f == Field::Iy) return kWide;
  return captioned ? kCaptioned : kNormal;
}

}  // namespace kolbrant::app
