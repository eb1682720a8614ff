#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/shape.h"

namespace kolbrant::cad {

// The layers of a drawing, by what they hold.
enum class Layer { Section, CentroidalAxes, PrincipalAxes, Dimensions, Bars };

// "截面", "形心轴", "主轴", "尺寸", "钢筋".
std::string_view layer_name(Layer layer);

inline constexpr Layer kDrawingLayers[] = {Layer::Section, Layer::CentroidalAxes,
                                           Layer::PrincipalAxes, Layer::Dimensions, Layer::Bars};

// What a drawing is made of, in millimetres. Texts are UTF-8; angles in
// degrees, counter-clockwise.
struct ClosedPolyline {
  Layer layer;
  std::vector<SectionPoint> corners;
};
// A bar, as a circle of its diameter.
struct Circle {
  Layer layer;
  SectionPoint centre;
  double radius;
};
struct Mark {
  Layer layer;
  SectionPoint at;
};
struct Segment {
  Layer layer;
  SectionPoint from, to;
};
struct Label {
  Layer layer;
  SectionPoint at;  // the middle of the baseline, or its start when not centred
  double height;
  double angle;
  std::string text;
  bool centred = true;
};
struct Paragraphs {
  Layer layer;
  SectionPoint top_left;
  double height;
  std::vector<std::string> lines;
};
struct BlockInsert {
  Layer layer;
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

using Entity = std::variant<ClosedPolyline, Circle, Mark, Segment, Label, Paragraphs, BlockInsert,
                            LinearDimension>;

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
};

}  // namespace kolbrant::cad
