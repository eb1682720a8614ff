#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluated_section.h"
#include "section/geometry.h"

// The one drawing of a section, in millimetres, u to the right and v upwards:
// laid out once here and then painted by QPainter on the screen, the printer
// and the PDF (app/drawing_painter.h) and written to DXF (cad/dxf_export.h),
// so that every picture of a section shows the same lines and the same
// labels in the same places.
namespace kolbrant::drawing {

// The layers of a drawing, by what they hold.
enum class Layer { Section, Bars, CentroidalAxes, PrincipalAxes, EquivalentRectangle, Dimensions };

// "截面", "钢筋", "形心轴", "主轴", "等效矩形", "尺寸".
std::string_view layer_name(Layer layer);

inline constexpr Layer kLayers[] = {Layer::Section,
                                    Layer::Bars,
                                    Layer::CentroidalAxes,
                                    Layer::PrincipalAxes,
                                    Layer::EquivalentRectangle,
                                    Layer::Dimensions};

// A box, as texts and extents are measured.
struct Box {
  double min_u = 0, min_v = 0, max_u = 0, max_v = 0;
  double width() const { return max_u - min_u; }
  double height() const { return max_v - min_v; }
  SectionPoint centre() const { return {(min_u + max_u) / 2, (min_v + max_v) / 2}; }
};

struct Line {
  Layer layer;
  SectionPoint from, to;
};
struct Circle {
  Layer layer;
  SectionPoint centre;
  double radius;
};
// An arc counter-clockwise from `start` to `end`, in degrees from u.
struct Arc {
  Layer layer;
  SectionPoint centre;
  double radius, start, end;
};
// A text centred in its box: letters `height` high, along u or, `vertical`,
// turned a quarter counter-clockwise (read from the right).
struct Text {
  Layer layer;
  std::string text;
  double height;
  bool vertical = false;
  Box box;
  std::optional<std::size_t> leader;  // its line in `leaders`, which ends on its box
};
// A linear dimension: the two points it measures, its line, the extension
// lines and ticks that make its picture, and its text (an index of `texts`).
struct Dimension {
  SectionPoint first, second;
  SectionPoint line_from, line_to;
  bool horizontal;
  double measured;  // mm
  std::vector<Line> lines;
  std::size_t text;
};

// Where a template's window measures the centroid's x and y from: x up
// from the bottom face or down from the top, y rightwards from the left
// face; None where the window shows "对称".
enum class Face { None, Bottom, Top, Left };
struct CentroidReference {
  Face x = Face::None, y = Face::None;
};
CentroidReference centroid_reference(const Shape& shape);

// The line that says so under a template's drawing ("形心位置：x 自底面（x=0）
// 向上量，y 自左侧面（y=0）向右量。"), under a polygon's that its u and v are
// measured from the corners' origin; empty for flawed inputs.
std::string reference_text(const EvaluatedSection& section);

struct SectionDrawing {
  double text_height = 0;
  std::vector<Ring> outlines, holes;  // layer Section
  std::vector<Circle> bars;           // layer Bars
  std::optional<SectionPoint> centroid;
  double centroid_radius = 0;  // of its mark, a circle with a cross through it
  // Centroidal axes, principal axes, the equivalent rectangle's edges.
  std::vector<Line> lines;
  std::optional<Arc> angle;  // θ from X to axis 1
  std::vector<Dimension> dimensions;
  std::vector<Text> texts;  // every label, each in a place of its own
  // Thin lines from a label to what it names, where no place beside it was
  // free; on the layer of the dimensions, the drawing's annotation.
  std::vector<Line> leaders;
  // The title and A, Ix, Iy, for a note under the drawing (the DXF writes it;
  // the sheet has its own table).
  std::vector<std::string> caption;
  // A template's line under the drawing: where x and y are measured from,
  // each face marked in the drawing by a small open arrowhead and "x=0" or "y=0".
  std::string reference;
  Box extent;  // of everything above but the caption
};

// The drawing of a section with letters `text_height` millimetres high. A
// section with flawed inputs (no properties) is drawn as its formulas give
// it, without axes or the equivalent rectangle. Every label is placed where
// its box overlaps no other label and crosses no line, trying fixed places
// in order (beside, above, below what it names) and then places further out
// with a leader line; dimensions of no length are left out.
SectionDrawing draw_section(const EvaluatedSection& section, double text_height);

// The drawing moved by (du, dv): a DXF puts the origin at the lower left
// corner of the section.
void translate(SectionDrawing& d, double du, double dv);

// The drawing scaled to fit a `width` × `height` area whose letters should
// come out `letters` high, all three in one unit (pixels, dots): it returns
// the drawing and sets `scale`, the area's units per millimetre.
SectionDrawing fit_section(const EvaluatedSection& section, double width, double height,
                           double letters, double& scale);

// The height of the texts that suit a section of this size: about a
// twentieth of it, rounded down to 1, 2, 2.5 or 5 times a power of ten.
double text_height_for(double width, double height);
double text_height_for(const SectionGeometry& millimetres);

// The width of a line of text, generously: a Chinese character as wide as
// the text is high, any other character seven tenths of that.
double text_width(std::string_view text, double height);

// Millimetres as a dimension shows them: two decimals at most, no trailing
// zeros, a half hundredth as written rounded up (24.995 → 25).
std::string measured_text(double mm);

// Whether a text box overlaps another or a segment crosses a box (touching
// counts; the boxes are taken as drawn, without margin).
bool overlaps(const Box& a, const Box& b);
bool crosses(const Box& box, SectionPoint from, SectionPoint to);

}  // namespace kolbrant::drawing
