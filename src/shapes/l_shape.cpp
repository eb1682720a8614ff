// L-shaped section: a horizontal arm along the bottom (L1 long, T1 thick) and
// a vertical arm along the left side (L2 high, T2 thick), sharing the corner.
#include "calc/window_design.h"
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

// clang-format off
constexpr FieldRow kFields[] = {
    // field   box          captioned  text before the first Compute (inputs: the defaults)
    //                                  |   tab
    {TL1,  {360, 480},   false,  {},     0},
    {TL2,  {360, 1200},  false,  {},     1},
    {TT1,  {2400, 480},  false,  {},     3},
    {TT2,  {2400, 1200}, false,  {},     2},
    {x,    {360, 1920},  false,  "0",    7},
    {y,    {2400, 1920}, false,  "0",    8},
    {b,    {360, 2640},  true,   "0",    9},
    {h,    {2400, 2640}, true,   "0",    10},
    {Ix,   {360, 3360},  false,  "0",    4},
    {Iy,   {3000, 3360}, false,  "0",    5},
    {A,    {5640, 3360}, false,  "0",    11},
};
// clang-format on

const WindowDesign kWindow{
    .name = "Form2L",
    .button = "L",
    .button_place = {480, 1320, 1095, 495},
    .caption = "L型截面",
    .width = 7740,
    .height = 5010,
    .fields = kFields,
    .picture = {4680, 600, 3000, 2600},
    .picture_tab = std::nullopt,
    .drawing = "l",
    .compute = {1920, 4200},
    .compute_tab = 6,
    .back = {4920, 4200},
    .back_tab = 12,
};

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
    .window = &kWindow,
};

}  // namespace kolbrant
