#include "cad/section_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "cad/utf8.h"
#include "drawing/section_drawing.h"

namespace kolbrant::cad {

namespace {

constexpr double kLineSpacing = 5.0 / 3;  // of the paragraphs, as CAD spaces them

// Appends the drawing's entities to `into` (model space or a block), its
// dimensions' pictures to the drawing's blocks; returns the extent with the
// caption under it.
drawing::Box append(const drawing::SectionDrawing& d, Drawing& out, std::vector<Entity>& into,
                    int& dimension_count) {
  for (const Ring& ring : d.outlines) into.push_back(ClosedPolyline{Layer::Section, ring});
  for (const Ring& ring : d.holes) into.push_back(ClosedPolyline{Layer::Section, ring});
  for (const drawing::Circle& c : d.bars) into.push_back(CircleEntity{c.layer, c.centre, c.radius});
  if (d.centroid) into.push_back(Mark{Layer::CentroidalAxes, *d.centroid});
  // Not the equivalent rectangle, which is no concrete: a closed outline
  // larger than the section, which CAD users and the section importer
  // would take for the section itself.
  for (const drawing::Line& l : d.lines) {
    if (l.layer != Layer::EquivalentRectangle) into.push_back(Segment{l.layer, l.from, l.to});
  }
  if (d.angle) {
    into.push_back(
        ArcEntity{d.angle->layer, d.angle->centre, d.angle->radius, d.angle->start, d.angle->end});
  }
  // A leader goes with its text: the equivalent rectangle's label stays out
  // with the rectangle, and its leader would point at nothing.
  std::vector<bool> left_out(d.leaders.size(), false);
  for (const drawing::Text& t : d.texts) {
    if (t.layer == Layer::EquivalentRectangle && t.leader) left_out[*t.leader] = true;
  }
  for (std::size_t k = 0; k < d.leaders.size(); ++k) {
    const drawing::Line& l = d.leaders[k];
    if (!left_out[k]) into.push_back(Segment{l.layer, l.from, l.to});
  }

  std::vector<bool> in_dimension(d.texts.size(), false);
  for (const drawing::Dimension& dim : d.dimensions) {
    in_dimension[dim.text] = true;
    const drawing::Text& t = d.texts[dim.text];
    Block picture{"*D" + std::to_string(++dimension_count), true, {}};
    // Made in place: GCC 12 warns wrongly (-Wmaybe-uninitialized) on moving
    // a variant made for the push.
    for (const drawing::Line& l : dim.lines)
      picture.entities.emplace_back(std::in_place_type<Segment>, Segment{l.layer, l.from, l.to});
    picture.entities.push_back(
        Label{t.layer, t.box.centre(), t.height, t.vertical ? 90.0 : 0.0, t.text});
    into.push_back(LinearDimension{Layer::Dimensions, picture.name, dim.first, dim.second,
                                   dim.line_to, t.box.centre(), dim.horizontal ? 0.0 : 90.0,
                                   dim.measured, d.text_height / kStyleTextHeight});
    out.blocks.push_back(std::move(picture));
  }
  for (std::size_t k = 0; k < d.texts.size(); ++k) {
    if (in_dimension[k]) continue;
    const drawing::Text& t = d.texts[k];
    if (t.layer == Layer::EquivalentRectangle) continue;
    into.push_back(Label{t.layer, t.box.centre(), t.height, t.vertical ? 90.0 : 0.0, t.text});
  }

  drawing::Box extent = d.extent;
  const double h = d.text_height;
  const SectionPoint top_left{extent.min_u, extent.min_v - h};
  into.push_back(Paragraphs{Layer::Dimensions, top_left, h, d.caption});
  double width = 0;
  for (const std::string& line : d.caption) width = std::max(width, drawing::text_width(line, h));
  extent.max_u = std::max(extent.max_u, top_left.u + width);
  extent.min_v = top_left.v - static_cast<double>(d.caption.size()) * kLineSpacing * h;
  return extent;
}

}  // namespace

Drawing section_drawing(const drawing::SectionDrawing& d) {
  Drawing out;
  int dimensions = 0;
  append(d, out, out.model, dimensions);
  out.annotation_scale = d.text_height / kStyleTextHeight;
  return out;
}

namespace {

// The drawing of a section with the origin at the lower left corner of its outline.
drawing::SectionDrawing from_origin(const EvaluatedSection& section, double text_height) {
  drawing::SectionDrawing d = drawing::draw_section(section, text_height);
  const Bounds b = bounds_of(section.millimetres);
  if (!b.empty) drawing::translate(d, -b.min_u, -b.min_v);
  return d;
}

}  // namespace

Drawing section_drawing(const EvaluatedSection& section) {
  return section_drawing(from_origin(section, drawing::text_height_for(section.millimetres)));
}

Drawing schedule_drawing(std::span<const ScheduleEntry> entries) {
  Drawing out;
  int dimensions = 0;
  std::vector<drawing::Box> bounds;
  std::vector<double> heights;
  double cell_width = 0, cell_height = 0, id_height = 0;
  for (const ScheduleEntry& entry : entries) {
    const double h = drawing::text_height_for(entry.section.millimetres);
    heights.push_back(h);
    id_height = std::max(id_height, 1.5 * h);
    Block block{entry.block, false, {}};
    bounds.push_back(append(from_origin(entry.section, h), out, block.entities, dimensions));
    out.blocks.push_back(std::move(block));
    cell_width = std::max(cell_width, bounds.back().width());
    cell_height = std::max(cell_height, bounds.back().height());
  }
  // The header's scale suits the typical row: the median of the rows' own.
  if (!heights.empty()) {
    std::vector<double> sorted = heights;
    std::ranges::sort(sorted);
    out.annotation_scale = sorted[sorted.size() / 2] / kStyleTextHeight;
  }
  // Rows of about as many sections as there are rows, read left to right and
  // downwards; each drawing centred at the top of its cell, its id under it
  // in letters that suit its own section.
  const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(entries.size())));
  const double gap = 3 * id_height;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const double left = static_cast<double>(k % columns) * (cell_width + gap);
    const double top = -static_cast<double>(k / columns) * (cell_height + 2 * id_height + gap);
    const drawing::Box& b = bounds[k];
    const SectionPoint at{left + (cell_width - b.width()) / 2 - b.min_u, top - b.max_v};
    out.model.push_back(BlockInsert{entries[k].block, at});
    const double h = 1.5 * heights[k];
    out.model.push_back(Label{Layer::Dimensions,
                              {left + cell_width / 2, top - cell_height - id_height + h / 2},
                              h,
                              0,
                              entries[k].id});
  }
  return out;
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
