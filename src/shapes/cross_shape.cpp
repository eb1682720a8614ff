// Cross-shaped ("十") section: a horizontal bar (L1 long, T1 thick) and a
// vertical bar (L2 high, T2 thick) crossing at their middles.
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

constexpr std::string_view kAliases[] = {"十", "+"};  // the main window's button name and its sign

constexpr Input kInputs[] = {
    {TL1, "600"},
    {TL2, "600"},
    {TT1, "180"},
    {TT2, "180"},
};

// The centroid is the crossing point, and every rectangle is centred on the
// axis of its moment: nothing to read back, no parallel-axis terms.
void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, T1 = d.T1, T2 = d.T2;
  const Num o1 = L1 - T2;  // both horizontal arms, outside the vertical bar
  const Num o2 = L2 - T1;  // both vertical arms, outside the horizontal bar

  f.write(A, (o1 * T1) + (L2 * T2));
  f.write_symmetric(x);
  f.write_symmetric(y);
  f.write(Ix, ((((o1 * T1) * T1) * T1) / 12) + ((((T2 * L2) * L2) * L2) / 12));
  f.write(Iy, ((((o2 * T2) * T2) * T2) / 12) + ((((T1 * L1) * L1) * L1) / 12));
}

constexpr Excess kExcesses[] = {
    {TT2, TL1},  // the vertical bar is wider than the horizontal bar is long
    {TT1, TL2},  // the horizontal bar is thicker than the vertical bar is high
};

constexpr Field kHorizontal[] = {TL1};
constexpr Field kVertical[] = {TL2};
constexpr Leg kLegs[] = {
    {"水平肢", kHorizontal, TT1},
    {"竖向肢", kVertical, TT2},
};

// Origin at the crossing: each bar lies about it whatever the other's size,
// so that a bar of no thickness, however long, puts nothing far away.
SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), T1 = d.T1.value(), T2 = d.T2.value();
  const Rectangle bars[] = {{-L1 / 2, -T1 / 2, L1, T1}, {-T2 / 2, -L2 / 2, T2, L2}};
  return union_of_rectangles(bars);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), T1 = d.T1.value(), T2 = d.T2.value();
  using enum DimensionSide;
  // clang-format off
  return {
      {TL1, {-L1 / 2, -T1 / 2}, {L1 / 2, -T1 / 2}, Below},
      {TL2, {T2 / 2, -L2 / 2}, {T2 / 2, L2 / 2}, Right},
      {TT1, {-L1 / 2, -T1 / 2}, {-L1 / 2, T1 / 2}, Left},
      {TT2, {-T2 / 2, L2 / 2}, {T2 / 2, L2 / 2}, Above},
  };
  // clang-format on
}

}  // namespace

const Shape kCrossShape{
    .name = "cross",
    .chinese_name = "十型截面",
    .aliases = kAliases,
    .inputs = kInputs,
    .stage = stage,
    .excesses = kExcesses,
    .geometry = geometry,
    .legs = kLegs,
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
