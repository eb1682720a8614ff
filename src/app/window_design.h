#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calc/field.h"
#include "calc/shape.h"

namespace kolbrant::app {

// Positions and sizes of a window's design are in twips: 1440 to the inch,
// 15 to a logical pixel.
struct Point {
  int left, top;
};
struct Rect {
  int left, top, width, height;
};

inline constexpr int kTwipsPerPixel = 15;

// One field of a calculator window: its group box's place in the window,
// whether the box carries the caption "等效矩形截面", the text a result
// shows before the first Compute (inputs show their shape's defaults) and the
// field's tab position.
struct FieldRow {
  Field field;
  Point box;
  bool captioned;
  std::string_view text;
  int tab;
};

// A shape's calculator window, as data: everything the generic window needs
// to build it.
struct WindowDesign {
  const Shape* shape;        // the shape whose window it is
  std::string_view name;     // object name, "Form2L"
  std::string_view button;   // the main window's button for it, "L"
  Rect button_place;         // in the main window, whose tab order reads them by place
  std::string_view caption;  // "L型截面"
  int width, height;         // client area
  std::span<const FieldRow> fields;
  Rect picture;
  std::optional<int> picture_tab;  // the picture box takes the focus only where it has one
  std::string_view drawing;        // name of the section drawing, "l"
  Point compute;
  int compute_tab;
  Point back;
  int back_tab;
};

// Each design lives in its own unit of window_designs/.
extern const WindowDesign kLWindow;
extern const WindowDesign kTWindow;
extern const WindowDesign kIWindow;
extern const WindowDesign kChannelWindow;
extern const WindowDesign kZWindow;
extern const WindowDesign kCrossWindow;

// Every design built in, one for each shape.
std::span<const WindowDesign* const> all_window_designs();

// The design of the shape's window. Every shape has one: a shape without is
// a programming error (std::logic_error).
const WindowDesign& window_design(const Shape& shape);

// What every calculator window shares: the group box and label index of each
// field, the label captions, and the geometry inside a box.
struct BoxLayout {
  Rect box_size;  // only width and height are used
  Rect label;
  Rect field;
};

int frame_index(Field f);
std::string_view label_caption(Field f);
BoxLayout box_layout(Field f, bool captioned);

inline constexpr std::string_view kEquivalentRectangleCaption = "等效矩形截面";
inline constexpr Rect kComputeButtonSize{0, 0, 1335, 495};
inline constexpr Rect kBackButtonSize{0, 0, 1215, 495};

}  // namespace kolbrant::app
