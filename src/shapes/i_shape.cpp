// I-shaped section: a top flange (L1 wide, T1 thick) and a bottom flange
// (L2 wide, T2 thick) centred on a vertical web (T3 thick); the overall depth
// is L3. The section is symmetric about its vertical axis whatever the inputs.
#include "section/rectangles.h"
#include "shapes/shapes.h"

namespace kolbrant {

namespace {

constexpr std::string_view kAliases[] = {"工"};  // as in 工字形, the Chinese word

using enum Field;

constexpr Input kInputs[] = {
    {TL1, "600"}, {TL2, "600"}, {TL3, "600"}, {TT1, "180"}, {TT2, "180"}, {TT3, "180"},
};

// x is measured up from the bottom face; y is "对称" and Iy needs no
// parallel-axis terms. The web's depth between the flanges, (L3 - T1) - T2,
// is formed afresh in step 7.
void stage(const Dimensions& d, FieldStore& f) {
  const Num L1 = d.L1, L2 = d.L2, L3 = d.L3, T1 = d.T1, T2 = d.T2, T3 = d.T3;
  const Num hu = L3 - T1;  // underside of the top flange above the bottom face
  const Num o2 = L2 - T3;  // the bottom flange's two outstands together

  f.write(A, ((hu * T3) + (o2 * T2)) + (L1 * T1));
  f.write(x, (((((hu * T3) * hu) / 2) + (((o2 * T2) * T2) / 2)) + ((L1 * T1) * (hu + (T1 / 2)))) /
                 f[A]);
  f.write_symmetric(y);
  f.write(Ix, (((((o2 * T2) * T2) * T2) / 12) + ((((hu * hu) * hu) * T3) / 12)) +
                  ((((L1 * T1) * T1) * T1) / 12));
  f.write(Ix, ((f[Ix] + (((o2 * T2) * (f[x] - (T2 / 2))) * (f[x] - (T2 / 2)))) +
               (((hu * T3) * (f[x] - (hu / 2))) * (f[x] - (hu / 2)))) +
                  (((L1 * T1) * ((hu + (T1 / 2)) - f[x])) * ((hu + (T1 / 2)) - f[x])));
  f.write(Iy, (((((L1 * L1) * L1) * T1) / 12) + ((((L2 * L2) * L2) * T2) / 12)) +
                  ((((((L3 - T1) - T2) * T3) * T3) * T3) / 12));
}

constexpr Excess kExcesses[] = {
    {TT1, TL3},       // the top flange is thicker than the whole section is deep
    {TT3, TL2},       // the web is wider than the bottom flange
    {TT1, TL3, TT2},  // the flanges together are thicker than the section is deep
};

SectionGeometry geometry(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value(), T3 = d.T3.value();
  // Origin on the axis of symmetry, level with the bottom face.
  const Rectangle parts[] = {
      {-L2 / 2, 0, L2, T2}, {-T3 / 2, T2, T3, (L3 - T1) - T2}, {-L1 / 2, L3 - T1, L1, T1}};
  return union_of_rectangles(parts);
}

std::vector<DimensionLine> dimension_lines(const Dimensions& d) {
  const double L1 = d.L1.value(), L2 = d.L2.value(), L3 = d.L3.value(), T1 = d.T1.value(),
               T2 = d.T2.value(), T3 = d.T3.value();
  const double web_middle = T2 + ((L3 - T1) - T2) / 2;
  using enum DimensionSide;
  // clang-format off
  return {
      {TL1, {-L1 / 2, L3}, {L1 / 2, L3}, Above},
      {TL2, {-L2 / 2, 0}, {L2 / 2, 0}, Below},
      {TL3, {L2 / 2, 0}, {L1 / 2, L3}, Right},
      {TT1, {-L1 / 2, L3 - T1}, {-L1 / 2, L3}, Left},
      {TT2, {-L2 / 2, 0}, {-L2 / 2, T2}, Left},
      {TT3, {-T3 / 2, web_middle}, {T3 / 2, web_middle}, Across},
  };
  // clang-format on
}

}  // namespace

const Shape kIShape{
    .name = "I",
    .chinese_name = "I型截面",
    .aliases = kAliases,
    .inputs = kInputs,
    .stage = stage,
    .excesses = kExcesses,
    .geometry = geometry,
    .legs = {},  // JGJ 149 rules on L, T, cross and Z sections only
    .dimension_lines = dimension_lines,
};

}  // namespace kolbrant
