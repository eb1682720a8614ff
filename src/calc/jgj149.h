#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "calc/shape.h"

namespace kolbrant {

// The limits a special-shaped column's legs are held to, in one place so that
// a later edition of the codes is one edit here.
struct Jgj149Limits {
  double min_thickness;   // mm, 肢厚
  double min_length;      // mm, 肢高
  double max_column;      // 肢高肢厚比 of a column's leg
  double max_short_wall;  // 肢高肢厚比 of a short-leg shear wall
  const char* thickness_clause;
  const char* length_clause;
  const char* column_clause;
  const char* short_wall_clause;
};

inline constexpr Jgj149Limits kJgj149{
    // JGJ 149-2017 《混凝土异形柱结构技术规程》 6.1.2: 肢厚不应小于 200 mm, 肢高不应小于 500 mm.
    .min_thickness = 200,
    .min_length = 500,
    // JGJ 149-2017 2.1.1: a special-shaped column's legs have 肢高肢厚比 ≤ 4.
    .max_column = 4,
    // JGJ 3-2010 7.1.8: 4 < 肢高肢厚比 ≤ 8 is a short-leg shear wall; above, a wall.
    .max_short_wall = 8,
    .thickness_clause = "JGJ 149-2017 第 6.1.2 条",
    .length_clause = "JGJ 149-2017 第 6.1.2 条",
    .column_clause = "JGJ 149-2017 第 2.1.1 条",
    .short_wall_clause = "JGJ 3-2010 第 7.1.8 条",
};

enum class LegCheck { Thickness, Length, Ratio };

// What a leg reads as by its length-to-thickness ratio.
enum class LegKind { ColumnLeg, ShortLegWall, Wall };

// One check of one leg.
struct Finding {
  const Leg* leg;
  LegCheck check;
  double value;  // mm, or the ratio
  double limit;  // the bound the value is held to (for the ratio, the column's)
  bool holds;
  LegKind kind = LegKind::ColumnLeg;  // the ratio's reading; a column's leg elsewhere
};

// The checks of a section: empty where the rules do not cover the shape (I,
// channel). Kept in place, as a schedule computes one for every row.
struct Jgj149Checks {
  bool covered = false;
  std::array<Finding, 9> items;  // three checks of up to three legs, `count` of them set
  std::size_t count = 0;

  std::span<const Finding> findings() const { return {items.data(), count}; }
  bool all_hold() const;
};

// Checks every leg of the shape on the inputs in millimetres. A leg of zero
// thickness has no ratio.
Jgj149Checks check_jgj149(const Shape& shape, const Dimensions& millimetres);

// "L1+T1+L2/T2": a leg by the dimensions it is measured with.
std::string leg_symbol(const Leg& leg);

// The finding in Chinese, as the windows and the calculation sheet show it:
// "水平肢 肢厚 180 mm，应 ≥ 200 mm：不满足（JGJ 149-2017 第 6.1.2 条）".
std::string chinese_text(const Finding& f);

// The finding in a few Latin characters, for a schedule's cell: "L1/T1 t=180<200".
std::string brief_text(const Finding& f);

// A schedule's cell: the findings that do not hold, "; " between them, "ok"
// when all hold, "not covered" for a shape outside the rules.
void summary_text(const Jgj149Checks& checks, std::string& out);

// The fixed sentence for shapes outside the rules.
inline constexpr const char* kJgj149NotCovered =
    "JGJ 149 的规定适用于 L 形、T 形、十字形和 Z 形截面，不适用于此截面形状，未作检查。";

}  // namespace kolbrant
