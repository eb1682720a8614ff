// The calculator window of the channel ("[") section.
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
    {TL1,  {240, 120},   false,  {},     4},
    {TL2,  {240, 840},   false,  {},     7},
    {TL3,  {240, 1560},  false,  {},     37},
    {TT1,  {2280, 120},  false,  {},     10},
    {TT2,  {2280, 840},  false,  {},     13},
    {TT3,  {2280, 1560}, false,  {},     1},
    {x,    {240, 2280},  false,  "0",    16},
    {y,    {2280, 2280}, false,  "0",    19},
    {b,    {240, 3000},  true,   "0",    22},
    {h,    {2280, 3000}, true,   "0",    25},
    {Ix,   {240, 3720},  false,  "0",    28},
    {Iy,   {2880, 3720}, false,  "0",    31},
    {A,    {5520, 3720}, false,  "0",    34},
};
// clang-format on

}  // namespace

const WindowDesign kChannelWindow{
    .shape = &kChannelShape,
    .name = "Form5I1",
    .button = "I1",
    .button_place = {2280, 2040, 1095, 495},
    .caption = "[型截面",
    .width = 7710,
    .height = 5220,
    .fields = kFields,
    .picture = {4560, 240, 3000, 3315},
    .picture_tab = 41,
    .drawing = "channel",
    .compute = {1560, 4560},
    .compute_tab = 39,
    .back = {4560, 4560},
    .back_tab = 40,
};

}  // namespace kolbrant::app
