// Channel ("[") section: a vertical web (T3 thick, L3 deep overall) with a top
// flange (L1 long, T1 thick) and a bottom flange (L2 long, T2 thick), both
// flush with the web's outer (left) face and running to the right.
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

// The main window's button name, its sign and the Chinese word (槽形).
constexpr std::string_view kAliases[] = {"I1", "[", "槽"};

constexpr Input kInputs[] = {
    {TL1, "600"}, {TL2, "600"}, {TL3, "600"}, {TT1, "180"}, {TT2, "180"}, {TT3, "180"},
};

// x is measured up from the bottom face, y from the web's outer face.
// The difference (L3 - (T1 / 2)) is formed afresh wherever it appears.
void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, L3 = d.L3, T1 = d.T1, T2 = d.T2, T3 = d.T3;
  const Num o1 = L1 - T3;         // top flange beyond the web's inner face
  const Num o2 = L2 - T3;         // bottom flange beyond the web's inner face
  const Num hw = (L3 - T1) - T2;  // the web's clear height between the flanges

  f.write(A, ((o1 * T1) + (o2 * T2)) + (L3 * T3));
  f.write(x, ((((o1 * T1) * (L3 - (T1 / 2))) + (((L3 * T3) * L3) / 2)) + (((o2 * T2) * T2) / 2)) /
                 f[A]);
  f.write(y, (((((hw * T3) * T3) / 2) + (((L1 * T1) * L1) / 2)) + (((L2 * T2) * L2) / 2)) / f[A]);
  f.write(Ix, (((((o1 * T1) * T1) * T1) / 12) + ((((o2 * T2) * T2) * T2) / 12)) +
                  ((((L3 * T3) * L3) * L3) / 12));
  f.write(Ix, ((f[Ix] + (((o1 * T1) * ((L3 - (T1 / 2)) - f[x])) * ((L3 - (T1 / 2)) - f[x]))) +
               (((o2 * T2) * (f[x] - (T2 / 2))) * (f[x] - (T2 / 2)))) +
                  (((L3 * T3) * (f[x] - (L3 / 2))) * (f[x] - (L3 / 2))));
  f.write(Iy, (((((hw * T3) * T3) * T3) / 12) + ((((L1 * T1) * L1) * L1) / 12)) +
                  ((((L2 * T2) * L2) * L2) / 12));
  f.write(Iy, ((f[Iy] + (((hw * T3) * (f[y] - (T3 / 2))) * (f[y] - (T3 / 2)))) +
               (((L1 * T1) * (f[y] - (L1 / 2))) * (f[y] - (L1 / 2)))) +
                  (((L2 * T2) * (f[y] - (L2 / 2))) * (f[y] - (L2 / 2))));
}

constexpr Excess kExcesses[] = {
    {TT3, TL1},       // the web is wider than the top flange is long
    {TT3, TL2},       // the web is wider than the bottom flange is long
    {TT1, TL3, TT2},  // the flanges together are thicker than the section is deep
};

SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value(), T3 = d.T3.value();
  // Origin at the bottom outer corner of the web.
  const Rectangle parts[] = {{0, 0, L2, T2}, {0, T2, T3, (L3 - T1) - T2}, {0, L3 - T1, L1, T1}};
  return union_of_rectangles(parts);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value(), T3 = d.T3.value();
  const double web_middle = T2 + ((L3 - T1) - T2) / 2;
  using enum DimensionSide;
  // clang-format off
  return {
      {TL1, {0, L3}, {L1, L3}, Above},
      {TL2, {0, 0}, {L2, 0}, Below},
      {TL3, {L2, 0}, {L1, L3}, Right},
      {TT1, {0, L3 - T1}, {0, L3}, Left},
      {TT2, {0, 0}, {0, T2}, Left},
      {TT3, {0, web_middle}, {T3, web_middle}, Across},
  };
  // clang-format on
}

}  // namespace

const Shape kChannelShape{
    .name = "channel",
    .chinese_name = "[型截面",
    .aliases = kAliases,
    .inputs = kInputs,
    .stage = stage,
    .excesses = kExcesses,
    .geometry = geometry,
    .legs = {},  // JGJ 149 rules on L, T, cross and Z sections only
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
