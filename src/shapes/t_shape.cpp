// T-shaped section: a horizontal flange along the top (T2 thick) overhanging
// a vertical stem (T1 thick) by L1 on the left and L2 on the right; the stem
// reaches L3 below the flange's underside.
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

constexpr Input kInputs[] = {
    {TL1, "300"}, {TL2, "300"}, {TL3, "600"}, {TT1, "180"}, {TT2, "180"},
};

// x is measured down from the top face, y from the flange's left end.
// The sums (L1 + L2) and (L1 + (T1 / 2)) are formed afresh wherever they appear.
void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, L3 = d.L3, T1 = d.T1, T2 = d.T2;
  const Num B = (L1 + L2) + T1;  // overall width of the flange
  const Num H = L3 + T2;         // overall depth of the section

  f.write(A, (B * T2) + (L3 * T1));
  f.write(x, (((((L1 + L2) * T2) * T2) / 2) + (((H * H) * T1) / 2)) / f[A]);
  f.write(y, ((((B * B) * T2) / 2) + ((L3 * T1) * (L1 + (T1 / 2)))) / f[A]);
  f.write(Ix, (((((L1 + L2) * T2) * T2) * T2) / 12) + ((((T1 * H) * H) * H) / 12));
  f.write(Ix, (f[Ix] + ((((L1 + L2) * T2) * (f[x] - (T2 / 2))) * (f[x] - (T2 / 2)))) +
                  (((T1 * H) * (f[x] - (H / 2))) * (f[x] - (H / 2))));
  f.write(Iy, ((((T2 * B) * B) * B) / 12) + ((((L3 * T1) * T1) * T1) / 12));
  f.write(Iy, (f[Iy] + (((B * T2) * (f[y] - (B / 2))) * (f[y] - (B / 2)))) +
                  (((L3 * T1) * ((L1 + (T1 / 2)) - f[y])) * ((L1 + (T1 / 2)) - f[y])));
}

// Every combination of non-negative inputs is a real T (or a rectangle): the
// overhangs, the stem's length and both thicknesses are independent.

constexpr Field kFlange[] = {TL1, TT1, TL2};  // over the stem's width too
constexpr Field kStem[] = {TL3, TT2};         // through the flange
constexpr Leg kLegs[] = {
    {"翼缘肢", kFlange, TT2},
    {"腹肢", kStem, TT1},
};

SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value();
  // Origin at the flange's left end, level with the stem's end.
  const Rectangle parts[] = {{L1, 0, T1, L3}, {0, L3, (L1 + L2) + T1, T2}};
  return union_of_rectangles(parts);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value();
  const double right = (L1 + L2) + T1, top = L3 + T2;
  using enum DimensionSide;
  // The flange's overhangs and the stem between them in one chain along the top.
  // clang-format off
  return {
      {TL1, {0, top}, {L1, top}, Above},
      {TL2, {L1 + T1, top}, {right, top}, Above},
      {TL3, {L1 + T1, 0}, {L1 + T1, L3}, Right},
      {TT1, {L1, top}, {L1 + T1, top}, Above},
      {TT2, {right, L3}, {right, top}, Right},
  };
  // clang-format on
}

}  // namespace

const Shape kTShape{
    .name = "T",
    .chinese_name = "T型截面",
    .inputs = kInputs,
    .stage = stage,
    .excesses = {},  // none
    .geometry = geometry,
    .legs = kLegs,
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
