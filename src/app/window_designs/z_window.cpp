// The calculator window of the Z-shaped section.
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
    {TL1,  {240, 360},   false,  {},     4},
    {TL2,  {240, 1080},  false,  {},     7},
    {TL3,  {240, 1800},  false,  {},     37},
    {TT1,  {2280, 360},  false,  {},     10},
    {TT2,  {2280, 1080}, false,  {},     13},
    {TT3,  {2280, 1800}, false,  {},     1},
    {x,    {240, 2520},  false,  "0",    16},
    {y,    {2280, 2520}, false,  "0",    19},
    {b,    {240, 3240},  true,   "0",    22},
    {h,    {2280, 3240}, true,   "0",    25},
    {Ix,   {240, 3960},  false,  "0",    28},
    {Iy,   {2880, 3960}, false,  "0",    31},
    {A,    {5520, 3960}, false,  "0",    34},
};
// clang-format on

}  // namespace

const WindowDesign kZWindow{
    .shape = &kZShape,
    .name = "Form6Z",
    .button = "Z",
    .button_place = {4080, 2040, 1095, 495},
    .caption = "Z型截面",
    .width = 7740,
    .height = 5565,
    .fields = kFields,
    .picture = {4560, 240, 3000, 3555},
    .picture_tab = 41,
    .drawing = "z",
    .compute = {2040, 4800},
    .compute_tab = 39,
    .back = {4800, 4800},
    .back_tab = 40,
};

}  // namespace kolbrant::app
