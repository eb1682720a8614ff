#include "drawing/section_drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

#include "calc/units.h"

namespace kolbrant::drawing {

std::string_view layer_name(Layer layer) {
  switch (layer) {
    case Layer::Section:
      return "截面";
    case Layer::Bars:
      return "钢筋";
    case Layer::CentroidalAxes:
      return "形心轴";
    case Layer::PrincipalAxes:
      return "主轴";
    case Layer::EquivalentRectangle:
      return "等效矩形";
    case Layer::Dimensions:
      return "尺寸";
  }
  return "0";
}

namespace {

// A side of the equivalent rectangle as its label shows it: a template's as
// its window shows it, a polygon's (whose results carry every digit) to the
// whole millimetre, as a drawing is read.
std::string rectangle_side(const EvaluatedSection& s, ResultIndex k) {
  const std::string& text = result_text(s, k);
  if (s.origin) return text;
  char* end = nullptr;
  const double mm = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(mm)) return text;
  char rounded[32];
  std::snprintf(rounded, sizeof rounded, "%.0f", mm);
  return rounded;
}

// Read off each shape's own formulas (shapes/*_shape.cpp): x is the
// distance Ix / Wx_bottom (or Ix / Wx_top for the T) and y is Iy / Wy_left;
// tests/drawing/section_drawing_test.cpp checks every entry against them.
constexpr std::pair<std::string_view, CentroidReference> kReferences[] = {
    {"L", {Face::Bottom, Face::Left}}, {"T", {Face::Top, Face::Left}},
    {"I", {Face::Bottom, Face::None}}, {"channel", {Face::Bottom, Face::Left}},
    {"Z", {Face::Bottom, Face::Left}}, {"cross", {Face::None, Face::None}},
};

}  // namespace

CentroidReference centroid_reference(const Shape& shape) {
  for (const auto& [name, reference] : kReferences) {
    if (name == shape.name) return reference;
  }
  return {};
}

std::string reference_text(const EvaluatedSection& section) {
  if (!section.properties) return {};
  if (!section.origin) return "形心位置：u 向右、v 向上，自角点坐标的原点量。";
  const CentroidReference r = centroid_reference(*section.origin->shape);
  const std::string x = r.x == Face::Bottom ? "x 自底面（x=0）向上量"
                        : r.x == Face::Top  ? "x 自顶面（x=0）向下量"
                                            : "x 对称";
  const std::string y = r.y == Face::Left ? "y 自左侧面（y=0）向右量" : "y 对称";
  return "形心位置：" + x + "，" + y + "。";
}

double text_height_for(double width, double height) {
  const double wanted = std::max(width, height) / 20;
  if (!(wanted > 0) || !std::isfinite(wanted)) return 2.5;
  const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double step : {5.0, 2.5, 2.0, 1.0}) {
    if (step * decade <= wanted) return step * decade;
  }
  return decade;
}

double text_height_for(const SectionGeometry& millimetres) {
  const Bounds b = bounds_of(millimetres);
  return text_height_for(b.width(), b.height());
}

double text_width(std::string_view text, double height) {
  double width = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      width += 0.7 * height;
    } else if (byte >= 0xC0) {
      width += height;  // the lead byte of a character beyond ASCII
    }
  }
  return width;
}

std::string measured_text(double mm) {
  const double hundredths = mm * 100, below = std::floor(hundredths);
  const bool half = std::abs(hundredths - (below + 0.5)) <= 1e-9 * std::max(1.0, hundredths);
  const double rounded = half ? below + 1 : std::round(hundredths);
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, rounded / 100, std::chars_format::fixed, 2).ptr;
  std::string text(buffer, end);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

bool overlaps(const Box& a, const Box& b) {
  return a.min_u <= b.max_u && b.min_u <= a.max_u && a.min_v <= b.max_v && b.min_v <= a.max_v;
}

bool crosses(const Box& box, SectionPoint from, SectionPoint to) {
  // Liang–Barsky: the part of the segment inside the box, if any.
  double t0 = 0, t1 = 1;
  const double du = to.u - from.u, dv = to.v - from.v;
  const std::array<std::pair<double, double>, 4> sides = {{{-du, from.u - box.min_u},
                                                           {du, box.max_u - from.u},
                                                           {-dv, from.v - box.min_v},
                                                           {dv, box.max_v - from.v}}};
  for (const auto& [p, q] : sides) {
    if (p == 0) {
      if (q < 0) return false;
    } else {
      const double t = q / p;
      if (p < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
  }
  return true;
}

namespace {

// Distances in text heights, as drafting practice spaces them: a dimension
// line's first tier three off the section, each further tier two and a half
// out; the axes one and a half beyond everything they cross.
constexpr double kFirstTier = 3, kTierStep = 2.5, kAxisOverhang = 1.5;
constexpr double kTick = 0.5, kExtensionOffset = 0.5, kExtensionBeyond = 0.5, kTextGap = 0.25;
// The clearance kept around a label while it is placed, so that no letter
// touches a line even where a font runs a little wide.
constexpr double kClearance = 0.15;

SectionPoint at(SectionPoint c, double du, double dv) { return {c.u + du, c.v + dv}; }

Box box_at(SectionPoint centre, double width, double height) {
  return {centre.u - width / 2, centre.v - height / 2, centre.u + width / 2, centre.v + height / 2};
}

Box grown(const Box& b, double by) {
  return {b.min_u - by, b.min_v - by, b.max_u + by, b.max_v + by};
}

void extend(Box& box, bool& empty, SectionPoint p) {
  if (empty) {
    box = {p.u, p.v, p.u, p.v};
    empty = false;
    return;
  }
  box.min_u = std::min(box.min_u, p.u);
  box.min_v = std::min(box.min_v, p.v);
  box.max_u = std::max(box.max_u, p.u);
  box.max_v = std::max(box.max_v, p.v);
}

// How far from `c` a line in direction `d` runs inside `box`.
double reach_along(SectionPoint c, SectionPoint d, const Box& box) {
  double t = std::numeric_limits<double>::infinity();
  if (d.u > 1e-12) t = std::min(t, (box.max_u - c.u) / d.u);
  if (d.u < -1e-12) t = std::min(t, (box.min_u - c.u) / d.u);
  if (d.v > 1e-12) t = std::min(t, (box.max_v - c.v) / d.v);
  if (d.v < -1e-12) t = std::min(t, (box.min_v - c.v) / d.v);
  return std::isfinite(t) ? std::max(t, 0.0) : 0;
}

// The nearest point of a box to a point outside it.
SectionPoint nearest(const Box& b, SectionPoint p) {
  return {std::clamp(p.u, b.min_u, b.max_u), std::clamp(p.v, b.min_v, b.max_v)};
}

class Layout {
 public:
  Layout(const EvaluatedSection& s, double h) : s_(s), h_(h) { d_.text_height = h; }

  SectionDrawing run() {
    outline();
    frame();
    if (s_.properties) {
      axes();
      rectangle();
    }
    if (s_.properties && s_.origin) reference_marks();
    for (const DimensionLine& d : s_.dimensions) dimension(d);
    dimension_labels();
    if (s_.properties) axis_labels();
    for (const PendingMark& m : pending_marks_) place(m.text, m.anchor, m.candidates);
    caption();
    extent();
    return std::move(d_);
  }

 private:
  void outline() {
    for (const Polygon& p : s_.millimetres.polygons) {
      d_.outlines.push_back(p.outer);
      for (const Ring& hole : p.holes) d_.holes.push_back(hole);
      edges(p.outer);
      for (const Ring& hole : p.holes) edges(hole);
    }
    for (const Bar& b : s_.millimetres.bars) {
      d_.bars.push_back({Layer::Bars, b.centre, b.diameter / 2});
      blocked_.push_back(box_at(b.centre, b.diameter, b.diameter));
    }
  }

  void edges(const Ring& ring) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      obstacles_.push_back({Layer::Section, ring[k], ring[(k + 1) % ring.size()]});
    }
  }

  // What the dimension lines stand clear of: the section and, for a real
  // one, its equivalent rectangle, which may reach beyond it.
  void frame() {
    const Bounds b = bounds_of(s_.millimetres);
    frame_ = {b.min_u, b.min_v, b.max_u, b.max_v};
    if (b.empty) frame_ = {0, 0, 0, 0};
    if (s_.properties) {
      const double u = millimetres(s_.properties->u), v = millimetres(s_.properties->v);
      const EquivalentRectangle r = equivalent_rectangle(*s_.properties);
      rectangle_ = Box{u - millimetres(r.b) / 2, v - millimetres(r.h) / 2, u + millimetres(r.b) / 2,
                       v + millimetres(r.h) / 2};
      if (std::isfinite(rectangle_->width()) && std::isfinite(rectangle_->height())) {
        frame_.min_u = std::min(frame_.min_u, rectangle_->min_u);
        frame_.min_v = std::min(frame_.min_v, rectangle_->min_v);
        frame_.max_u = std::max(frame_.max_u, rectangle_->max_u);
        frame_.max_v = std::max(frame_.max_v, rectangle_->max_v);
      } else {
        rectangle_.reset();
      }
    }
  }

  void line(Layer layer, SectionPoint from, SectionPoint to) {
    d_.lines.push_back({layer, from, to});
    obstacles_.push_back({layer, from, to});
  }

  void axes() {
    const SectionPoint c{millimetres(s_.properties->u), millimetres(s_.properties->v)};
    d_.centroid = c;
    d_.centroid_radius = 0.35 * h_;
    blocked_.push_back(box_at(c, 1.2 * h_, 1.2 * h_));  // the mark
    const double over = kAxisOverhang * h_;
    x_end_ = {frame_.max_u + over, c.v};
    y_end_ = {c.u, frame_.max_v + over};
    line(Layer::CentroidalAxes, {frame_.min_u - over, c.v}, x_end_);
    line(Layer::CentroidalAxes, {c.u, frame_.min_v - over}, y_end_);

    // Axis 1 at θ and axis 2 square to it, as far as the X and Y axes reach.
    const Box reach = grown(frame_, over);
    const double radians = s_.properties->theta * std::numbers::pi / 180;
    one_ = {std::cos(radians), std::sin(radians)};
    const SectionPoint two{-one_.v, one_.u};
    for (const SectionPoint& d : {one_, two}) {
      // As far both ways, so that the axis is seen to pass through the centroid.
      const double reach_by =
          std::max(reach_along(c, d, reach), reach_along(c, {-d.u, -d.v}, reach));
      const SectionPoint end = at(c, d.u * reach_by, d.v * reach_by);
      line(Layer::PrincipalAxes, at(c, -d.u * reach_by, -d.v * reach_by), end);
      principal_ends_.push_back(end);
    }
    const double r = 2.5 * h_;
    if (s_.properties->theta != 0) {
      const double from = std::min(0.0, s_.properties->theta),
                   to = std::max(0.0, s_.properties->theta);
      d_.angle = Arc{Layer::PrincipalAxes, c, r, from, to};
      // The arc as chords, for the labels to keep clear of it.
      constexpr int kChords = 12;
      for (int k = 0; k < kChords; ++k) {
        const double a0 = (from + (to - from) * k / kChords) * std::numbers::pi / 180;
        const double a1 = (from + (to - from) * (k + 1) / kChords) * std::numbers::pi / 180;
        obstacles_.push_back({Layer::PrincipalAxes, at(c, r * std::cos(a0), r * std::sin(a0)),
                              at(c, r * std::cos(a1), r * std::sin(a1))});
      }
    }
  }

  void rectangle() {
    if (!rectangle_) return;
    const Box& b = *rectangle_;
    const SectionPoint corners[] = {
        {b.min_u, b.min_v}, {b.max_u, b.min_v}, {b.max_u, b.max_v}, {b.min_u, b.max_v}};
    for (std::size_t k = 0; k < 4; ++k) {
      line(Layer::EquivalentRectangle, corners[k], corners[(k + 1) % 4]);
    }
  }

  // A small arrowhead pointing at the face x or y is measured from, on the
  // face's longest edge a quarter along it, and its label beside it (placed
  // after the dimensions' and the axes' labels, which have fewer places).
  void reference_marks() {
    const CentroidReference r = centroid_reference(*s_.origin->shape);
    if (r.x != Face::None) mark(r.x, "x=0");
    if (r.y != Face::None) mark(r.y, "y=0");
    d_.reference = reference_text(s_);
  }

  void mark(Face face, std::string label) {
    const Bounds b = bounds_of(s_.millimetres);
    const bool along_u = face != Face::Left;
    const double at_face = face == Face::Bottom ? b.min_v : face == Face::Top ? b.max_v : b.min_u;
    // The longest edge lying on the face.
    std::optional<std::pair<SectionPoint, SectionPoint>> edge;
    double longest = 0;
    for (const Polygon& p : s_.millimetres.polygons) {
      for (std::size_t k = 0; k < p.outer.size(); ++k) {
        SectionPoint a = p.outer[k], c = p.outer[(k + 1) % p.outer.size()];
        const bool on =
            along_u ? a.v == at_face && c.v == at_face : a.u == at_face && c.u == at_face;
        const double length = along_u ? std::abs(c.u - a.u) : std::abs(c.v - a.v);
        if (!on || !(length > longest)) continue;
        if (along_u ? c.u < a.u : c.v < a.v) std::swap(a, c);
        edge = std::pair{a, c};
        longest = length;
      }
    }
    if (!edge) return;
    const SectionPoint tip{edge->first.u + (edge->second.u - edge->first.u) / 4,
                           edge->first.v + (edge->second.v - edge->first.v) / 4};
    const SectionPoint out = face == Face::Bottom ? SectionPoint{0, -1}
                             : face == Face::Top  ? SectionPoint{0, 1}
                                                  : SectionPoint{-1, 0};
    const SectionPoint side{-out.v, out.u};
    const double depth = 1.2 * h_, half = 0.4 * h_;
    const SectionPoint base = at(tip, out.u * depth, out.v * depth);
    const SectionPoint left = at(base, side.u * half, side.v * half),
                       right = at(base, -side.u * half, -side.v * half);
    // Open, not a triangle: a closed loop of lines would read back from the
    // DXF as one more outline.
    line(Layer::Dimensions, tip, left);
    line(Layer::Dimensions, tip, right);

    d_.texts.push_back(Text{Layer::Dimensions, std::move(label), h_, false, {}, {}});
    const std::size_t k = d_.texts.size() - 1;
    const auto [w, h] = size_of(d_.texts[k]);
    const double g = 0.3 * h_;
    const SectionPoint middle = at(tip, out.u * depth / 2, out.v * depth / 2);
    const double beside = half + g + (std::abs(side.u) * w + std::abs(side.v) * h) / 2;
    const double beyond = g + (std::abs(out.u) * w + std::abs(out.v) * h) / 2;
    pending_marks_.push_back({k,
                              middle,
                              {at(middle, side.u * beside, side.v * beside),
                               at(middle, -side.u * beside, -side.v * beside),
                               at(base, out.u * beyond, out.v * beyond)}});
  }

  void dimension(const DimensionLine& d) {
    const bool horizontal = d.side == DimensionSide::Below || d.side == DimensionSide::Above ||
                            (d.side == DimensionSide::Across &&
                             std::abs(d.to.u - d.from.u) >= std::abs(d.to.v - d.from.v));
    const double measured = horizontal ? std::abs(d.to.u - d.from.u) : std::abs(d.to.v - d.from.v);
    if (!(measured > 0)) return;  // a dimension of no length would print over its neighbour
    const double offset = (kFirstTier + kTierStep * d.tier) * h_;
    const double exo = kExtensionOffset * h_, exe = kExtensionBeyond * h_;
    Dimension dim{d.from, d.to, {}, {}, horizontal, measured, {}, 0};
    SectionPoint a, b;
    double outward = 1;  // the side of the line away from the section: +1 up or right
    switch (d.side) {
      case DimensionSide::Below:
      case DimensionSide::Above: {
        const double sign = d.side == DimensionSide::Below ? -1 : 1;
        const double v = (sign < 0 ? frame_.min_v : frame_.max_v) + sign * offset;
        a = {d.from.u, v};
        b = {d.to.u, v};
        for (const SectionPoint& p : {d.from, d.to}) {
          dim.lines.push_back({Layer::Dimensions, {p.u, p.v + sign * exo}, {p.u, v + sign * exe}});
        }
        outward = sign;
        break;
      }
      case DimensionSide::Left:
      case DimensionSide::Right: {
        const double sign = d.side == DimensionSide::Left ? -1 : 1;
        const double u = (sign < 0 ? frame_.min_u : frame_.max_u) + sign * offset;
        a = {u, d.from.v};
        b = {u, d.to.v};
        for (const SectionPoint& p : {d.from, d.to}) {
          dim.lines.push_back({Layer::Dimensions, {p.u + sign * exo, p.v}, {u + sign * exe, p.v}});
        }
        outward = sign;
        break;
      }
      case DimensionSide::Across:
        a = d.from;
        b = horizontal ? SectionPoint{d.to.u, d.from.v} : SectionPoint{d.from.u, d.to.v};
        clear_of_axes(a, b, horizontal);
        break;
    }
    if (d.side == DimensionSide::Across) {  // measured where its line was moved to
      dim.first = a;
      dim.second = b;
    }
    dim.line_from = a;
    dim.line_to = b;
    dim.lines.push_back({Layer::Dimensions, a, b});
    const double s = kTick * h_ / 2;
    for (const SectionPoint& p : {a, b}) {
      // Oblique ticks, turned 45° clockwise from the extension lines.
      if (horizontal) {
        dim.lines.push_back({Layer::Dimensions, at(p, -s, -s), at(p, s, s)});
      } else {
        dim.lines.push_back({Layer::Dimensions, at(p, -s, s), at(p, s, -s)});
      }
    }
    for (const Line& l : dim.lines) obstacles_.push_back(l);
    dim.text = d_.texts.size();
    d_.texts.push_back(Text{Layer::Dimensions, measured_text(measured), h_, !horizontal, {}, {}});
    pending_dimensions_.push_back({d_.dimensions.size(), outward});
    d_.dimensions.push_back(std::move(dim));
  }

  // A line across the section on an axis (a symmetric web's thickness at
  // mid-height, on X) would be hidden by it: it moves along the web, its ends
  // still on the outline's edges, a text height at a time, to where no axis
  // runs along it. Where none is free, it stays.
  void clear_of_axes(SectionPoint& a, SectionPoint& b, bool horizontal) const {
    const auto on_axis = [&](SectionPoint p, SectionPoint q) {
      const SectionPoint along{q.u - p.u, q.v - p.v};
      const double length = std::hypot(along.u, along.v);
      return std::ranges::any_of(obstacles_, [&](const Line& l) {
        if (l.layer != Layer::CentroidalAxes && l.layer != Layer::PrincipalAxes) return false;
        const SectionPoint axis{l.to.u - l.from.u, l.to.v - l.from.v};
        const double axis_length = std::hypot(axis.u, axis.v);
        if (!(axis_length > 0)) return false;
        // Along it within a degree, and nearer to it than half a text height.
        const double sine = (axis.u * along.v - axis.v * along.u) / (axis_length * length);
        const double apart =
            std::abs(axis.u * (p.v - l.from.v) - axis.v * (p.u - l.from.u)) / axis_length;
        return std::abs(sine) < 0.02 && apart < 0.5 * h_;
      });
    };
    if (!on_axis(a, b)) return;
    const double slack = 1e-9 * std::max(frame_.max_u - frame_.min_u, frame_.max_v - frame_.min_v);
    const auto on_outline = [&](SectionPoint p) {
      return std::ranges::any_of(s_.millimetres.polygons, [&](const Polygon& polygon) {
        return distance_to_edges(polygon, p) <= slack;
      });
    };
    for (int step = 1; step <= 8; ++step) {
      for (const double sign : {1.0, -1.0}) {
        const double by = sign * step * h_;
        const SectionPoint p = horizontal ? at(a, 0, by) : at(a, by, 0);
        const SectionPoint q = horizontal ? at(b, 0, by) : at(b, by, 0);
        if (on_outline(p) && on_outline(q) && !on_axis(p, q)) {
          a = p;
          b = q;
          return;
        }
      }
    }
  }

  // The size of a text's box: along u, or turned.
  std::pair<double, double> size_of(const Text& t) const {
    const double w = text_width(t.text, t.height), h = t.height;
    return t.vertical ? std::pair{h, w} : std::pair{w, h};
  }

  bool free(const Box& box) const {
    const Box padded = grown(box, kClearance * h_);
    for (const Line& l : obstacles_) {
      if (crosses(padded, l.from, l.to)) return false;
    }
    for (const Line& l : d_.leaders) {
      if (crosses(padded, l.from, l.to)) return false;
    }
    for (const Box& b : blocked_) {
      if (overlaps(padded, b)) return false;
    }
    for (const Box& b : placed_) {
      if (overlaps(padded, b)) return false;
    }
    return true;
  }

  bool leader_free(SectionPoint from, SectionPoint to) const {
    for (const Box& b : placed_) {
      if (crosses(b, from, to)) return false;
    }
    return true;
  }

  // Places text `index` at the first free centre of `candidates`; failing
  // those, further out from `anchor` in rings, joined to it by a leader.
  void place(std::size_t index, SectionPoint anchor, std::span<const SectionPoint> candidates) {
    Text& t = d_.texts[index];
    const auto [w, h] = size_of(t);
    for (const SectionPoint& c : candidates) {
      const Box box = box_at(c, w, h);
      if (free(box)) return settle(t, box);
    }
    constexpr int kDirections = 16;
    const double step = std::max(w, h) / 2 + h_;
    for (int ring = 1; ring <= 40; ++ring) {
      for (int k = 0; k < kDirections; ++k) {
        const double angle = 2 * std::numbers::pi * k / kDirections;
        const double r = step + ring * 0.75 * h_;
        const Box box = box_at(at(anchor, r * std::cos(angle), r * std::sin(angle)), w, h);
        const SectionPoint end = nearest(box, anchor);
        if (free(box) && leader_free(anchor, end)) {
          t.leader = d_.leaders.size();
          d_.leaders.push_back({Layer::Dimensions, anchor, end});
          return settle(t, box);
        }
      }
    }
    // No free place within forty rings (a drawing crowded beyond reading):
    // the first candidate, so that the text is at least there.
    settle(t, box_at(candidates.empty() ? anchor : candidates.front(), w, h));
  }

  void settle(Text& t, const Box& box) {
    t.box = box;
    placed_.push_back(box);
  }

  // The dimensions' values first, each by its own line.
  void dimension_labels() {
    for (const auto& [k, outward] : pending_dimensions_) {
      const Dimension& dim = d_.dimensions[k];
      const Text& t = d_.texts[dim.text];
      const auto [w, h] = size_of(t);
      const SectionPoint m{(dim.line_from.u + dim.line_to.u) / 2,
                           (dim.line_from.v + dim.line_to.v) / 2};
      const double gap = kTextGap * h_ + kClearance * h_;
      const double half = dim.horizontal ? std::abs(dim.line_to.u - dim.line_from.u) / 2
                                         : std::abs(dim.line_to.v - dim.line_from.v) / 2;
      // Slid along its own line as far as the text stays over it, for a line
      // whose middle an axis crosses.
      const double slide = half - (dim.horizontal ? w : h) / 2 - h_ / 2;
      std::vector<SectionPoint> candidates;
      if (dim.horizontal) {
        const double above = gap + h / 2, beyond = half + w / 2 + h_;
        // Over the line on the side away from the section, then the other
        // side, then slid along it, then past either end.
        candidates = {at(m, 0, outward * above), at(m, 0, -outward * above)};
        if (slide > 0) {
          for (const double by : {-slide / 2, slide / 2, -slide, slide}) {
            candidates.push_back(at(m, by, outward * above));
          }
        }
        for (const SectionPoint& c :
             {at(m, beyond, outward * above), at(m, -beyond, outward * above), at(m, beyond, 0),
              at(m, -beyond, 0)}) {
          candidates.push_back(c);
        }
      } else {
        const double beside = gap + w / 2, beyond = half + h / 2 + h_;
        candidates = {at(m, outward * beside, 0), at(m, -outward * beside, 0)};
        if (slide > 0) {
          for (const double by : {slide / 2, -slide / 2, slide, -slide}) {
            candidates.push_back(at(m, outward * beside, by));
          }
        }
        for (const SectionPoint& c :
             {at(m, outward * beside, beyond), at(m, outward * beside, -beyond), at(m, 0, beyond),
              at(m, 0, -beyond)}) {
          candidates.push_back(c);
        }
      }
      place(dim.text, m, candidates);
    }
  }

  void axis_labels() {
    const double g = 0.6 * h_;
    auto label = [&](Layer layer, std::string text, double height) {
      d_.texts.push_back(Text{layer, std::move(text), height, false, {}, {}});
      return d_.texts.size() - 1;
    };
    auto around = [&](std::size_t index, SectionPoint end, SectionPoint dir) {
      // Beyond the end along the line, then to either side of the end.
      const auto [w, h] = size_of(d_.texts[index]);
      const double r = std::abs(dir.u) * w / 2 + std::abs(dir.v) * h / 2 + g;
      const SectionPoint side{-dir.v, dir.u};
      const double s = std::abs(side.u) * w / 2 + std::abs(side.v) * h / 2 + g;
      const SectionPoint candidates[] = {
          at(end, dir.u * r, dir.v * r),
          at(end, side.u * s, side.v * s),
          at(end, -side.u * s, -side.v * s),
          at(end, dir.u * r + side.u * s, dir.v * r + side.v * s),
          at(end, dir.u * r - side.u * s, dir.v * r - side.v * s),
          at(end, -dir.u * r + side.u * s, -dir.v * r + side.v * s),
          at(end, -dir.u * r - side.u * s, -dir.v * r - side.v * s),
      };
      place(index, end, candidates);
    };
    around(label(Layer::CentroidalAxes, "X", h_), x_end_, {1, 0});
    around(label(Layer::CentroidalAxes, "Y", h_), y_end_, {0, 1});
    const SectionPoint two{-one_.v, one_.u};
    around(label(Layer::PrincipalAxes, "1", h_), principal_ends_[0], one_);
    around(label(Layer::PrincipalAxes, "2", h_), principal_ends_[1], two);

    const SectionPoint c = *d_.centroid;
    {
      const std::size_t k = label(Layer::CentroidalAxes, "C", h_);
      const auto [w, h] = size_of(d_.texts[k]);
      const double du = 0.6 * h_ + w / 2 + g / 2, dv = 0.6 * h_ + h / 2 + g / 2;
      const SectionPoint candidates[] = {at(c, -du, -dv), at(c, du, -dv), at(c, -du, dv),
                                         at(c, du, dv)};
      place(k, c, candidates);
    }
    {
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, s_.properties->theta,
                                     std::chars_format::fixed, 2)
                           .ptr;
      std::string degrees(buffer, end);
      if (degrees == "-0.00") degrees = "0.00";
      const std::size_t k = label(Layer::PrincipalAxes, "θ = " + degrees + "°", h_);
      const auto [w, h] = size_of(d_.texts[k]);
      const double r = 2.5 * h_;
      const double mid = s_.properties->theta / 2 * std::numbers::pi / 180;
      const SectionPoint dir{std::cos(mid), std::sin(mid)};
      const double out = r + std::abs(dir.u) * w / 2 + std::abs(dir.v) * h / 2 + g;
      const SectionPoint candidates[] = {
          at(c, dir.u * out, dir.v * out),   at(c, r + w / 2 + g, h / 2 + g),
          at(c, r + w / 2 + g, -h / 2 - g),  at(c, -r - w / 2 - g, h / 2 + g),
          at(c, -r - w / 2 - g, -h / 2 - g), at(c, w / 2 + g, r + h / 2 + g),
          at(c, -w / 2 - g, -r - h / 2 - g),
      };
      place(k, at(c, dir.u * r, dir.v * r), candidates);
    }
    if (rectangle_) {
      const Box& b = *rectangle_;
      const std::size_t k = label(Layer::EquivalentRectangle,
                                  "等效矩形 " + rectangle_side(s_, ResultIndex::b) + "×" +
                                      rectangle_side(s_, ResultIndex::h),
                                  h_);
      const auto [w, h] = size_of(d_.texts[k]);
      const double du = w / 2 + g, dv = h / 2 + g;
      const SectionPoint candidates[] = {
          {b.min_u + du, b.max_v - dv}, {b.max_u - du, b.max_v - dv}, {b.min_u + du, b.min_v + dv},
          {b.max_u - du, b.min_v + dv}, {b.min_u + du, b.max_v + dv}, {b.max_u - du, b.max_v + dv},
          {b.min_u + du, b.min_v - dv}, {b.max_u - du, b.min_v - dv},
      };
      place(k, {b.min_u, b.max_v}, candidates);
    }
  }

  void caption() {
    d_.caption.push_back(s_.title);
    if (!s_.properties) return;
    d_.caption.push_back("A = " + result_text(s_, ResultIndex::A) + " m2");
    d_.caption.push_back("Ix = " + result_text(s_, ResultIndex::Ix) + " m4");
    d_.caption.push_back("Iy = " + result_text(s_, ResultIndex::Iy) + " m4");
  }

  void extent() {
    bool empty = true;
    Box& e = d_.extent;
    for (const Line& l : obstacles_) {
      extend(e, empty, l.from);
      extend(e, empty, l.to);
    }
    for (const Line& l : d_.leaders) {
      extend(e, empty, l.from);
      extend(e, empty, l.to);
    }
    for (const Box& b : blocked_) {
      extend(e, empty, {b.min_u, b.min_v});
      extend(e, empty, {b.max_u, b.max_v});
    }
    for (const Text& t : d_.texts) {
      if (t.box.width() == 0 && t.box.height() == 0) continue;
      extend(e, empty, {t.box.min_u, t.box.min_v});
      extend(e, empty, {t.box.max_u, t.box.max_v});
    }
  }

  const EvaluatedSection& s_;
  double h_;
  SectionDrawing d_;
  Box frame_;
  std::optional<Box> rectangle_;
  SectionPoint x_end_{}, y_end_{}, one_{1, 0};
  std::vector<SectionPoint> principal_ends_;
  std::vector<Line> obstacles_;  // every line a label must not cross
  std::vector<Box> blocked_;     // the centroid's mark, the bars
  std::vector<Box> placed_;      // the labels placed so far
  std::vector<std::pair<std::size_t, double>> pending_dimensions_;
  struct PendingMark {
    std::size_t text;
    SectionPoint anchor;
    std::vector<SectionPoint> candidates;
  };
  std::vector<PendingMark> pending_marks_;
};

}  // namespace

SectionDrawing draw_section(const EvaluatedSection& section, double text_height) {
  return Layout(section, text_height).run();
}

void translate(SectionDrawing& d, double du, double dv) {
  auto move = [&](SectionPoint& p) {
    p.u += du;
    p.v += dv;
  };
  auto move_box = [&](Box& b) {
    b.min_u += du;
    b.max_u += du;
    b.min_v += dv;
    b.max_v += dv;
  };
  for (Ring& ring : d.outlines) std::ranges::for_each(ring, move);
  for (Ring& ring : d.holes) std::ranges::for_each(ring, move);
  for (Circle& c : d.bars) move(c.centre);
  if (d.centroid) move(*d.centroid);
  for (Line& l : d.lines) move(l.from), move(l.to);
  for (Line& l : d.leaders) move(l.from), move(l.to);
  if (d.angle) move(d.angle->centre);
  for (Dimension& dim : d.dimensions) {
    move(dim.first);
    move(dim.second);
    move(dim.line_from);
    move(dim.line_to);
    for (Line& l : dim.lines) move(l.from), move(l.to);
  }
  for (Text& t : d.texts) move_box(t.box);
  move_box(d.extent);
}

SectionDrawing fit_section(const EvaluatedSection& section, double width, double height,
                           double letters, double& scale) {
  // The letters' size in millimetres depends on the scale and the room the
  // labels take on the scale: a few rounds settle both.
  const Bounds b = bounds_of(section.millimetres);
  const double w = b.empty ? 1 : std::max(b.width(), 1e-9),
               h = b.empty ? 1 : std::max(b.height(), 1e-9);
  scale = std::min(width / w, height / h) / 2;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  SectionDrawing d;
  for (int round = 0; round < 8; ++round) {
    const double used = scale;
    d = draw_section(section, letters / used);
    const double ew = std::max(d.extent.width(), 1e-9), eh = std::max(d.extent.height(), 1e-9);
    const double fits = std::min(width / ew, height / eh);
    if (!(fits > 0) || !std::isfinite(fits)) break;
    // Never larger than the letters were laid out for, nor than fits.
    scale = std::min(fits, used);
    if (std::abs(fits - used) <= 0.01 * used) break;
    if (round < 7) scale = fits;
  }
  return d;
}

}  // namespace kolbrant::drawing
