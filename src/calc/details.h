#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluation.h"
#include "procedure/field_store.h"

namespace kolbrant {

// The full picture of one computed section, row by row, as the details
// window, its copy and the calculation sheet show it.
enum class Detail {
  A,
  x,
  y,
  Ix,
  Iy,
  Ixy,
  I1,
  I2,
  theta,
  ix,
  iy,
  i_min,
  W_top,
  W_bottom,
  W_left,
  W_right,
  b,
  h,
  rectangle_ratio
};

struct DetailRow {
  Detail key;
  std::string_view chinese;  // "面积"
  std::string_view symbol;   // "A", "Wx,上"
  std::string_view unit;     // "m²", "" for a ratio
  // In the unit shown; none where the text says why: "对称" for the centroid
  // of a symmetric section, nothing for a property of the outline of inputs
  // that describe no real section.
  std::optional<double> value;
  std::string text;
  std::string_view note;  // beside the value: why θ is 0 when I1 = I2
};

// The window's results as its fields show them (A, x, y, Ix, Iy, b, h), the
// rest from the outline. `fields` are those `e` was evaluated on.
std::vector<DetailRow> detail_rows(const Evaluation& e, const FieldStore& fields);

// The same from the seven results' texts (A x y Ix Iy b h, as kResults lists
// them) and the properties of the geometry, for any section.
std::vector<DetailRow> detail_rows(std::span<const std::string, 7> results,
                                   const std::optional<SectionProperties>& properties);

// Under the equivalent rectangle, always.
inline constexpr std::string_view kEquivalentRectangleNote =
    "等效矩形仅等效惯性矩：其面积与截面面积 A 不同，不得用于轴压比或自重计算。";

// In place of the outline's properties for inputs that describe no real section.
inline constexpr std::string_view kNoRealSectionNote =
    "输入不构成实际截面：图形按公式绘出，不给出由截面轮廓计算的特性。";

}  // namespace kolbrant
