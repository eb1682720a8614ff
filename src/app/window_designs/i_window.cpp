// The calculator window of the I-shaped section.
#include "app/window_design.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

using enum Field;

// Results show their text until the first Compute; inputs, their shape's defaults.
// clang-format off
constexpr FieldRow kFields[] = {
    // field   box          captioned  text   tab
    {TL1,  {240, 120},   false,  {},     37},
    {TL2,  {240, 840},   false,  {},     34},
    {TL3,  {240, 1560},  false,  {},     4},
    {TT1,  {2280, 120},  false,  {},     31},
    {TT2,  {2280, 840},  false,  {},     28},
    {TT3,  {2280, 1560}, false,  {},     40},
    {x,    {240, 2280},  false,  "0",    25},
    {y,    {2280, 2280}, false,  "对称", 22},
    {b,    {240, 3000},  true,   "0",    19},
    {h,    {2280, 3000}, true,   "0",    16},
    {Ix,   {240, 3720},  false,  "0",    13},
    {Iy,   {2880, 3720}, false,  "0",    10},
    {A,    {5520, 3720}, false,  "0",    7},
};
// clang-format on

}  // namespace

const WindowDesign kIWindow{
    .shape = &kIShape,
    .name = "Form4I",
    .button = "I",
    .button_place = {4080, 1320, 1095, 495},
    .caption = "I型截面",
    .width = 7860,
    .height = 5370,
    .fields = kFields,
    .picture = {4560, 360, 3000, 3195},
    .picture_tab = 0,
    .drawing = "i",
    .compute = {1320, 4560},
    .compute_tab = 2,
    .back = {4080, 4560},
    .back_tab = 1,
};

}  // namespace kolbrant::app
