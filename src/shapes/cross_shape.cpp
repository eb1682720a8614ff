// Cross-shaped ("十") section: a horizontal bar (L1 long, T1 thick) and a
// vertical bar (L2 high, T2 thick) crossing at their middles.
#include "calc/window_design.h"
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

// Results show their text until the first Compute; inputs, the defaults above.
// clang-format off
constexpr FieldRow kFields[] = {
    // field   box          captioned  text   tab
    {TL1,  {240, 360},   false,  {},      34},
    {TL2,  {240, 1080},  false,  {},      31},
    {TT1,  {2280, 360},  false,  {},      25},
    {TT2,  {2280, 1080}, false,  {},      28},
    {x,    {240, 1800},  false,  "对称",  14},
    {y,    {2280, 1800}, false,  "对称",  11},
    {b,    {240, 2520},  true,   "0",     8},
    {h,    {2280, 2520}, true,   "0",     5},
    {Ix,   {240, 3240},  false,  "0",     22},
    {Iy,   {2880, 3240}, false,  "0",     19},
    {A,    {5520, 3240}, false,  "0",     2},
};
// clang-format on

const WindowDesign kWindow{
    .name = "Form7",
    .button = "十",
    .button_place = {480, 2040, 1095, 495},
    .caption = "十型截面",
    .width = 7710,
    .height = 4770,
    .fields = kFields,
    .picture = {4560, 240, 3000, 2955},
    .picture_tab = 16,
    .drawing = "cross",
    .compute = {1800, 4080},
    .compute_tab = 17,
    .back = {4800, 4080},
    .back_tab = 0,
};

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
    .window = &kWindow,
};

}  // namespace kolbrant
