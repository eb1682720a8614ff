// Z-shaped section: a top flange reaching out to the left (L1 wide with the
// web, T1 thick), a web over the full height L3 (T3 thick) and a bottom flange
// reaching out to the right (L2 wide with the web, T2 thick).
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

constexpr Input kInputs[] = {
    {TL1, "600"}, {TL2, "600"}, {TL3, "600"}, {TT1, "180"}, {TT2, "180"}, {TT3, "180"},
};

// Heights from the underside, horizontal distances from the top flange's left
// end. x and y are read afresh at each use of a distance: the written text,
// not the unrounded quotient, is what the window computes with.
void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, L3 = d.L3, T1 = d.T1, T2 = d.T2, T3 = d.T3;
  const Num o1 = L1 - T3;         // top flange beyond the web, to the left
  const Num o2 = L2 - T3;         // bottom flange beyond the web, to the right
  const Num hw = (L3 - T1) - T2;  // web between the flanges

  f.write(A, ((o1 * T1) + (o2 * T2)) + (L3 * T3));
  f.write(x, ((((o1 * T1) * (L3 - (T1 / 2))) + (((L3 * T3) * L3) / 2)) + (((o2 * T2) * T2) / 2)) /
                 f[A]);
  f.write(y, (((((L1 * T1) * L1) / 2) + ((hw * T3) * (L1 - (T3 / 2)))) +
              ((L2 * T2) * (o1 + (L2 / 2)))) /
                 f[A]);
  f.write(Ix, (((((o1 * T1) * T1) * T1) / 12) + ((((o2 * T2) * T2) * T2) / 12)) +
                  ((((L3 * T3) * L3) * L3) / 12));
  f.write(Ix, ((f[Ix] + (((o1 * T1) * ((L3 - (T1 / 2)) - f[x])) * ((L3 - (T1 / 2)) - f[x]))) +
               (((o2 * T2) * (f[x] - (T2 / 2))) * (f[x] - (T2 / 2)))) +
                  (((L3 * T3) * (f[x] - (L3 / 2))) * (f[x] - (L3 / 2))));
  f.write(Iy, (((((L3 * T3) * T3) * T3) / 12) + ((((o1 * T1) * o1) * o1) / 12)) +
                  ((((o2 * T2) * o2) * o2) / 12));
  f.write(Iy, ((f[Iy] + (((o1 * T1) * (f[y] - (o1 / 2))) * (f[y] - (o1 / 2)))) +
               (((L3 * T3) * ((L1 - (T3 / 2)) - f[y])) * ((L1 - (T3 / 2)) - f[y]))) +
                  (((o2 * T2) * ((L1 + (o2 / 2)) - f[y])) * ((L1 + (o2 / 2)) - f[y])));
}

constexpr Excess kExcesses[] = {
    {TT3, TL1},       // the web is wider than the whole top flange
    {TT3, TL2},       // the web is wider than the whole bottom flange
    {TT1, TL3, TT2},  // the flanges together are higher than the section
};

constexpr Field kTop[] = {TL1};
constexpr Field kBottom[] = {TL2};
constexpr Field kWeb[] = {TL3};
constexpr Leg kLegs[] = {
    {"上翼缘肢", kTop, TT1},
    {"下翼缘肢", kBottom, TT2},
    {"腹肢", kWeb, TT3},
};

SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value();
  const double T1 = d.T1.value(), T2 = d.T2.value(), T3 = d.T3.value();
  const double o1 = L1 - T3, o2 = L2 - T3;
  const Rectangle parts[] = {{0, L3 - T1, o1, T1}, {o1, 0, T3, L3}, {L1, 0, o2, T2}};
  return union_of_rectangles(parts);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value();
  const double T1 = d.T1.value(), T2 = d.T2.value(), T3 = d.T3.value();
  const double o1 = L1 - T3, right = L1 + (L2 - T3);
  const double web_middle = T2 + ((L3 - T1) - T2) / 2;  // clear of both flanges
  using enum DimensionSide;
  // clang-format off
  return {
      {TL1, {0, L3}, {L1, L3}, Above},
      {TL2, {o1, 0}, {right, 0}, Below},
      {TL3, {right, 0}, {L1, L3}, Right, 1},
      {TT1, {0, L3 - T1}, {0, L3}, Left},
      {TT2, {right, 0}, {right, T2}, Right},
      {TT3, {o1, web_middle}, {L1, web_middle}, Across},
  };
  // clang-format on
}

}  // namespace

const Shape kZShape{
    .name = "Z",
    .chinese_name = "Z型截面",
    .inputs = kInputs,
    .stage = stage,
    .excesses = kExcesses,
    .geometry = geometry,
    .legs = kLegs,
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
