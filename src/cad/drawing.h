#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/shape.h"
#include "drawing/section_drawing.h"

namespace kolbrant::cad {

// The layers of the one drawing of a section (drawing/section_drawing.h).
using drawing::Layer;
using drawing::layer_name;
inline constexpr auto& kDrawingLayers = drawing::kLayers;

// What a drawing is made of, in millimetres. Texts are UTF-8; angles in
// degrees, counter-clockwise.
struct ClosedPolyline {
  Layer layer;
  std::vector<SectionPoint> corners;
};
struct Mark {
  Layer layer;
  SectionPoint at;
};
struct Segment {
  Layer layer;
  SectionPoint from, to;
};
struct CircleEntity {
  Layer layer;
  SectionPoint centre;
  double radius;
};
struct ArcEntity {
  Layer layer;
  SectionPoint centre;
  double radius, start, end;  // degrees, counter-clockwise
};
struct Label {
  Layer layer;
  SectionPoint at;  // the middle of the text's box
  double height;
  double angle;
  std::string text;
};
struct Paragraphs {
  Layer layer;
  SectionPoint top_left;
  double height;
  std::vector<std::string> lines;
};
// On layer 0, as CAD inserts blocks: the entities inside keep their own layers.
struct BlockInsert {
  std::string block;
  SectionPoint at;
};
// A linear dimension between two points, measured along `angle` (0 or 90),
// its line through `line_at`; its picture is the block of that name.
struct LinearDimension {
  Layer layer;
  std::string block;
  SectionPoint first, second, line_at, text_at;
  double angle;
  double measured;
  double scale;  // of the dimension style, whose sizes suit a text 2.5 high
};

using Entity = std::variant<ClosedPolyline, Mark, Segment, CircleEntity, ArcEntity, Label,
                            Paragraphs, BlockInsert, LinearDimension>;

struct Block {
  std::string name;
  bool anonymous;  // a dimension's picture
  std::vector<Entity> entities;
};

// The text height of the dimension style at a scale of 1.
inline constexpr double kStyleTextHeight = 2.5;

struct Drawing {
  std::vector<Block> blocks;
  std::vector<Entity> model;
  // The dimension style's scale for the header, which programs that ignore
  // a dimension's own settings (LibreCAD) draw every dimension with.
  double annotation_scale = 1;
};

}  // namespace kolbrant::cad
