#include "cad/section_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "cad/utf8.h"

namespace kolbrant::cad {

std::string_view layer_name(Layer layer) {
  switch (layer) {
    case Layer::Section:
      return "截面";
    case Layer::CentroidalAxes:
      return "形心轴";
    case Layer::PrincipalAxes:
      return "主轴";
    case Layer::Dimensions:
      return "尺寸";
    case Layer::Bars:
      return "钢筋";
  }
  return "0";
}

namespace {

// Distances in a drawing, in text heights: a dimension line's first tier
// stands off the section by three, each further tier two and a half out, as
// drafting practice spaces them.
constexpr double kFirstTier = 3, kTierStep = 2.5;
constexpr double kAxisOverhang = 1.5;     // the centroidal axes beyond the section
constexpr double kLineSpacing = 5.0 / 3;  // of the paragraphs, as CAD spaces them

// The style's sizes at a scale of 1, in drawing units.
constexpr double kTick = 1.25, kExtensionOffset = 1.25, kExtensionBeyond = 1.25, kTextGap = 0.625;

// Millimetres as a dimension shows them: two decimals at most, no trailing
// zeros, as the dimension style writes them. A distance within rounding of a
// half hundredth is the half the user wrote (24.995 mm, a corner's position
// less another's): rounded up as written, whichever side of it the binary
// value and the subtraction leave it.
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

// Width of a text line, roughly: a Chinese character is as wide as the text
// is high, a Latin one about two thirds.
double text_width(std::string_view text, double height) {
  double width = 0;
  for (char32_t c : decode_utf8(text)) width += (c < 0x80 ? 0.7 : 1.0) * height;
  return width;
}

class SectionPainter {
 public:
  SectionPainter(const SectionSketch& sketch, double text_height, Drawing& drawing,
                 std::vector<Entity>& into, int& dimension_count)
      : sketch_(sketch),
        drawing_(drawing),
        into_(into),
        dimension_count_(dimension_count),
        h_(text_height) {
    for (const SectionPoint& p : sketch.corners) outline_.add(p);
  }

  Bounds paint() {
    for (const SectionPoint& p : sketch_.corners) drawn_.add(p);
    into_.push_back(ClosedPolyline{Layer::Section, sketch_.corners});
    for (const std::vector<SectionPoint>& hole : sketch_.holes) {
      into_.push_back(ClosedPolyline{Layer::Section, hole});
    }
    for (const Bar& bar : sketch_.bars)
      into_.push_back(Circle{Layer::Bars, bar.centre, bar.diameter / 2});
    axes();
    for (const DimensionLine& d : sketch_.dimensions) dimension(d);
    paragraphs();
    return drawn_;
  }

 private:
  void add(Entity e) { into_.push_back(std::move(e)); }

  void segment(Layer layer, SectionPoint from, SectionPoint to, std::vector<Entity>& where) {
    where.push_back(Segment{layer, from, to});
    if (&where == &into_) {
      drawn_.add(from);
      drawn_.add(to);
    }
  }

  void axes() {
    const SectionPoint c = sketch_.centroid;
    const double over = kAxisOverhang * h_;
    add(Mark{Layer::CentroidalAxes, c});
    const SectionPoint x_end{outline_.max_u + over, c.v}, y_end{c.u, outline_.max_v + over};
    segment(Layer::CentroidalAxes, {outline_.min_u - over, c.v}, x_end, into_);
    segment(Layer::CentroidalAxes, {c.u, outline_.min_v - over}, y_end, into_);
    add(Label{
        Layer::CentroidalAxes, {x_end.u + h_ / 4, x_end.v - h_ * 0.4}, h_ * 0.8, 0, "X", false});
    add(Label{Layer::CentroidalAxes, {y_end.u, y_end.v + h_ / 4}, h_ * 0.8, 0, "Y"});

    // Axis 1 at θ, axis 2 square to it, a little longer than the section is wide.
    const double reach = std::hypot(outline_.width(), outline_.height()) / 2 + over;
    const double radians = sketch_.theta * std::numbers::pi / 180;
    const SectionPoint one{std::cos(radians), std::sin(radians)}, two{-one.v, one.u};
    for (const auto& [axis, name] : {std::pair{one, "1"}, std::pair{two, "2"}}) {
      const SectionPoint end{c.u + reach * axis.u, c.v + reach * axis.v};
      segment(Layer::PrincipalAxes, {c.u - reach * axis.u, c.v - reach * axis.v}, end, into_);
      add(Label{Layer::PrincipalAxes,
                {end.u + axis.u * h_ / 2, end.v + axis.v * h_ / 2},
                h_ * 0.8,
                0,
                name});
    }
  }

  void dimension(const DimensionLine& d) {
    const double scale = h_ / kStyleTextHeight;
    const double offset = (kFirstTier + kTierStep * d.tier) * h_;
    const double exo = kExtensionOffset * scale, exe = kExtensionBeyond * scale;
    const double gap = kTextGap * scale, tick = kTick * scale;
    const bool horizontal = d.side == DimensionSide::Below || d.side == DimensionSide::Above ||
                            (d.side == DimensionSide::Across &&
                             std::abs(d.to.u - d.from.u) >= std::abs(d.to.v - d.from.v));

    Block picture{"*D" + std::to_string(++dimension_count_), true, {}};
    auto& parts = picture.entities;
    SectionPoint a, b;  // the ends of the dimension line
    switch (d.side) {
      case DimensionSide::Below:
      case DimensionSide::Above: {
        const double sign = d.side == DimensionSide::Below ? -1 : 1;
        const double at = (sign < 0 ? outline_.min_v : outline_.max_v) + sign * offset;
        a = {d.from.u, at};
        b = {d.to.u, at};
        for (const SectionPoint& p : {d.from, d.to}) {
          segment(Layer::Dimensions, {p.u, p.v + sign * exo}, {p.u, at + sign * exe}, parts);
        }
        break;
      }
      case DimensionSide::Left:
      case DimensionSide::Right: {
        const double sign = d.side == DimensionSide::Left ? -1 : 1;
        const double at = (sign < 0 ? outline_.min_u : outline_.max_u) + sign * offset;
        a = {at, d.from.v};
        b = {at, d.to.v};
        for (const SectionPoint& p : {d.from, d.to}) {
          segment(Layer::Dimensions, {p.u + sign * exo, p.v}, {at + sign * exe, p.v}, parts);
        }
        break;
      }
      case DimensionSide::Across:
        a = d.from;
        b = horizontal ? SectionPoint{d.to.u, d.from.v} : SectionPoint{d.from.u, d.to.v};
        break;
    }
    segment(Layer::Dimensions, a, b, parts);
    // Oblique ticks, turned 45° clockwise from the extension lines.
    for (const SectionPoint& p : {a, b}) {
      const double s = tick / 2;
      if (horizontal) {
        segment(Layer::Dimensions, {p.u - s, p.v - s}, {p.u + s, p.v + s}, parts);
      } else {
        segment(Layer::Dimensions, {p.u - s, p.v + s}, {p.u + s, p.v - s}, parts);
      }
    }
    const double measured = horizontal ? std::abs(d.to.u - d.from.u) : std::abs(d.to.v - d.from.v);
    const SectionPoint middle{(a.u + b.u) / 2, (a.v + b.v) / 2};
    // The text stands over the line, read from below or from the right.
    const SectionPoint baseline = horizontal ? SectionPoint{middle.u, middle.v + gap}
                                             : SectionPoint{middle.u - gap, middle.v};
    const SectionPoint text_at = horizontal ? SectionPoint{baseline.u, baseline.v + h_ / 2}
                                            : SectionPoint{baseline.u - h_ / 2, baseline.v};
    parts.push_back(
        Label{Layer::Dimensions, baseline, h_, horizontal ? 0.0 : 90.0, measured_text(measured)});

    for (const Entity& e : parts) {
      if (const auto* s = std::get_if<Segment>(&e)) {
        drawn_.add(s->from);
        drawn_.add(s->to);
      }
    }
    drawn_.add(horizontal ? SectionPoint{middle.u, baseline.v + h_}
                          : SectionPoint{baseline.u - h_, middle.v});
    add(LinearDimension{Layer::Dimensions, picture.name, d.from, d.to, b, text_at,
                        horizontal ? 0.0 : 90.0, measured, scale});
    drawing_.blocks.push_back(std::move(picture));
  }

  void paragraphs() {
    std::vector<std::string> lines{sketch_.title};
    lines.insert(lines.end(), sketch_.properties.begin(), sketch_.properties.end());
    const SectionPoint top_left{drawn_.min_u, drawn_.min_v - h_};
    add(Paragraphs{Layer::Dimensions, top_left, h_, lines});
    double width = 0;
    for (const std::string& line : lines) width = std::max(width, text_width(line, h_));
    drawn_.add(
        {top_left.u + width, top_left.v - static_cast<double>(lines.size()) * kLineSpacing * h_});
  }

  const SectionSketch& sketch_;
  Drawing& drawing_;
  std::vector<Entity>& into_;
  int& dimension_count_;
  Bounds outline_, drawn_;
  double h_;
};

}  // namespace

double text_height_for(double width, double height) {
  // About a twentieth of the section's size, rounded down to 1, 2 or 5 times a power of ten.
  const double wanted = std::max(width, height) / 20;
  if (!(wanted > 0) || !std::isfinite(wanted)) return kStyleTextHeight;
  const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
  const double steps[] = {5, 2.5, 2, 1};
  for (double step : steps) {
    if (step * decade <= wanted) return step * decade;
  }
  return decade;
}

double text_height_for(const SectionSketch& sketch) {
  Bounds outline;
  for (const SectionPoint& p : sketch.corners) outline.add(p);
  return text_height_for(outline.width(), outline.height());
}

Drawing section_drawing(const SectionSketch& sketch) {
  Drawing drawing;
  int dimensions = 0;
  SectionPainter(sketch, text_height_for(sketch), drawing, drawing.model, dimensions).paint();
  return drawing;
}

Drawing schedule_drawing(std::span<const ScheduleEntry> entries) {
  // One text height for the whole sheet, as drafting wants it: the one that
  // suits the largest section.
  double h = 0;
  for (const ScheduleEntry& entry : entries) h = std::max(h, text_height_for(entry.sketch));
  const double id_height = 1.5 * h;

  Drawing drawing;
  int dimensions = 0;
  std::vector<Bounds> bounds;
  double cell_width = 0, cell_height = 0;
  for (const ScheduleEntry& entry : entries) {
    Block block{entry.block, false, {}};
    bounds.push_back(SectionPainter(entry.sketch, h, drawing, block.entities, dimensions).paint());
    drawing.blocks.push_back(std::move(block));
    cell_width = std::max(cell_width, bounds.back().width());
    cell_height = std::max(cell_height, bounds.back().height());
  }
  // Rows of about as many sections as there are rows, read left to right and
  // downwards; each drawing centred at the top of its cell, the ids of a row
  // on one line under them.
  const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(entries.size())));
  const double gap = 3 * id_height;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const double left = static_cast<double>(k % columns) * (cell_width + gap);
    const double top = -static_cast<double>(k / columns) * (cell_height + 2 * id_height + gap);
    const Bounds& b = bounds[k];
    const SectionPoint at{left + (cell_width - b.width()) / 2 - b.min_u, top - b.max_v};
    drawing.model.push_back(BlockInsert{Layer::Section, entries[k].block, at});
    drawing.model.push_back(Label{Layer::Dimensions,
                                  {left + cell_width / 2, top - cell_height - 1.5 * id_height},
                                  id_height,
                                  0,
                                  entries[k].id});
  }
  return drawing;
}

std::string block_name(std::string_view id, std::vector<std::string>& taken) {
  constexpr std::u32string_view kReserved = U"<>/\\\":;?*|,=`";
  constexpr std::size_t kLongest = 64;  // characters: CAD allows 255, a schedule needs far fewer
  std::u32string name;
  for (char32_t c : decode_utf8(id)) {
    if (name.size() == kLongest) break;
    const bool bad = c < 0x20 || c == 0x7F || c == U'\uFFFD' || c > 0xFFFF ||
                     kReserved.find(c) != std::u32string_view::npos;
    name.push_back(bad ? U'_' : c);
  }
  while (!name.empty() && name.back() == U' ') name.pop_back();
  while (!name.empty() && name.front() == U' ') name.erase(0, 1);
  if (name.empty()) name = U"截面";

  // CAD compares names without case.
  auto upper = [](std::u32string s) {
    for (char32_t& c : s) {
      if (c >= U'a' && c <= U'z') c -= 32;
    }
    return encode_utf8(s);
  };
  std::u32string unique = name;
  for (int n = 2; std::ranges::find(taken, upper(unique)) != taken.end(); ++n) {
    std::string suffix(1, '_');  // not "_" + …: GCC 12 warns falsely on that at -O3
    suffix += std::to_string(n);
    unique = name + std::u32string(suffix.begin(), suffix.end());
  }
  taken.push_back(upper(unique));
  return encode_utf8(unique);
}

}  // namespace kolbrant::cad
