// The calculator window of the cross-shaped ("十") section.
#include "app/window_design.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

using enum Field;

// Results show their text until the first Compute; inputs, their shape's defaults.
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

}  // namespace

const WindowDesign kCrossWindow{
    .shape = &kCrossShape,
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

}  // namespace kolbrant::app
