// L-shaped section: a horizontal arm along the bottom (L1 long, T1 thick) and
// a vertical arm along the left side (L2 high, T2 thick), sharing the corner.
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

constexpr Input kInputs[] = {
    {TL1, "600"},
    {TL2, "600"},
    {TT1, "180"},
    {TT2, "180"},
};

void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, T1 = d.T1, T2 = d.T2;
  const Num o1 = L1 - T2;  // horizontal arm beyond the vertical one
  const Num o2 = L2 - T1;  // vertical arm above the horizontal one

  f.write(A, (o1 * T1) + (L2 * T2));
  f.write(x, ((((o1 * T1) * T1) / 2) + (((L2 * T2) * L2) / 2)) / f[A]);
  f.write(y, ((((o2 * T2) * T2) / 2) + (((L1 * T1) * L1) / 2)) / f[A]);
  f.write(Ix, ((((o1 * T1) * T1) * T1) / 12) + ((((T2 * L2) * L2) * L2) / 12));
  f.write(Iy, ((((o2 * T2) * T2) * T2) / 12) + ((((T1 * L1) * L1) * L1) / 12));
  f.write(Ix, (f[Ix] + (((o1 * T1) * (f[x] - (T1 / 2))) * (f[x] - (T1 / 2)))) +
                  (((L2 * T2) * (f[x] - (L2 / 2))) * (f[x] - (L2 / 2))));
  f.write(Iy, (f[Iy] + (((o2 * T2) * (f[y] - (T2 / 2))) * (f[y] - (T2 / 2)))) +
                  (((L1 * T1) * (f[y] - (L1 / 2))) * (f[y] - (L1 / 2))));
}

constexpr Excess kExcesses[] = {
    {TT2, TL1},  // the vertical arm is wider than the whole bottom face
    {TT1, TL2},  // the horizontal arm is thicker than the whole left face
};

constexpr Field kLeg1[] = {TL1};
constexpr Field kLeg2[] = {TL2};
constexpr Leg kLegs[] = {
    {"水平肢", kLeg1, TT1},
    {"竖向肢", kLeg2, TT2},
};

SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), T1 = d.T1.value(), T2 = d.T2.value();
  const Rectangle arms[] = {{0, 0, L1, T1}, {0, T1, T2, L2 - T1}};
  return union_of_rectangles(arms);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), T1 = d.T1.value(), T2 = d.T2.value();
  using enum DimensionSide;
  // clang-format off
  return {
      {TL1, {0, 0}, {L1, 0}, Below},
      {TL2, {0, 0}, {0, L2}, Left},
      {TT1, {L1, 0}, {L1, T1}, Right},
      {TT2, {0, L2}, {T2, L2}, Above},
  };
  // clang-format on
}

}  // namespace

const Shape kLShape{
    .name = "L",
    .chinese_name = "L型截面",
    .inputs = kInputs,
    .stage = stage,
    .excesses = kExcesses,
    .geometry = geometry,
    .legs = kLegs,
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
