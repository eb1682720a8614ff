// The calculator window of the L-shaped section.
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

}  // namespace

const WindowDesign kLWindow{
    .shape = &kLShape,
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

}  // namespace kolbrant::app
