// The calculator window of the T-shaped section.
#include "app/window_design.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

using enum Field;

// Results show their text until the first Compute; inputs, their shape's defaults.
// clang-format off
constexpr FieldRow kFields[] = {
    // field   box          captioned  text before the first Compute (inputs: the defaults)
    //                                  |   tab
    {TL1,  {480, 480},   false,  {},     0},
    {TL2,  {480, 1200},  false,  {},     1},
    {TL3,  {480, 1920},  false,  {},     11},
    {TT1,  {2520, 480},  false,  {},     2},
    {TT2,  {2520, 1200}, false,  {},     3},
    {A,    {2520, 1920}, false,  "0",    10},
    {x,    {480, 2640},  false,  "0",    4},
    {y,    {2520, 2640}, false,  "0",    5},
    {b,    {480, 3360},  true,   "0",    6},
    {h,    {2520, 3360}, true,   "0",    7},
    {Ix,   {480, 4080},  false,  "0",    8},
    {Iy,   {3120, 4080}, false,  "0",    9},
};
// clang-format on

}  // namespace

const WindowDesign kTWindow{
    .shape = &kTShape,
    .name = "Form3T",
    .button = "T",
    .button_place = {2280, 1320, 1095, 495},
    .caption = "T型截面",
    .width = 7890,
    .height = 6075,
    .fields = kFields,
    .picture = {4800, 600, 3000, 2835},
    .picture_tab = std::nullopt,
    .drawing = "t",
    .compute = {1800, 5040},
    .compute_tab = 12,
    .back = {4560, 5040},
    .back_tab = 13,
};

}  // namespace kolbrant::app
