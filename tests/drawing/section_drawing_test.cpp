// The one drawing of a section: every label in a place of its own, clear of
// every line, for every template at its defaults and at odd inputs.
#include "drawing/section_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/evaluated_section.h"
#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "shapes/shapes.h"

namespace kolbrant::drawing {
namespace {

using enum Field;

struct Case {
  std::string name;
  const Shape* shape;
  std::vector<std::pair<Field, std::string>> inputs;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

EvaluatedSection section_of(const Case& c) {
  FieldStore fields = fresh_fields(*c.shape);
  for (const auto& [field, text] : c.inputs) fields.set_text(field, text);
  Evaluation e = evaluate(*c.shape, fields);
  return evaluated_template(*c.shape, std::move(fields), std::move(e));
}

// Every line a label must keep clear of: all but its own leader, which ends on it.
std::vector<Line> lines_of(const SectionDrawing& d, const Text& t) {
  std::vector<Line> lines = d.lines;
  for (const auto* rings : {&d.outlines, &d.holes}) {
    for (const Ring& ring : *rings) {
      for (std::size_t k = 0; k < ring.size(); ++k) {
        lines.push_back({Layer::Section, ring[k], ring[(k + 1) % ring.size()]});
      }
    }
  }
  for (const Dimension& dim : d.dimensions)
    lines.insert(lines.end(), dim.lines.begin(), dim.lines.end());
  for (std::size_t k = 0; k < d.leaders.size(); ++k) {
    if (t.leader != k) lines.push_back(d.leaders[k]);
  }
  return lines;
}

void expect_labels_apart(const SectionDrawing& d) {
  for (std::size_t i = 0; i < d.texts.size(); ++i) {
    const Text& t = d.texts[i];
    const std::vector<Line> lines = lines_of(d, t);
    EXPECT_GT(t.box.width(), 0) << t.text << " was not placed";
    for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
      EXPECT_FALSE(overlaps(t.box, d.texts[j].box)) << t.text << " overlaps " << d.texts[j].text;
    }
    for (const Line& l : lines) {
      EXPECT_FALSE(crosses(t.box, l.from, l.to))
          << t.text << " crosses a line on " << layer_name(l.layer) << " from " << l.from.u << ","
          << l.from.v << " to " << l.to.u << "," << l.to.v;
    }
  }
}

class Labels : public ::testing::TestWithParam<Case> {};

TEST_P(Labels, OverlapNoOtherLabelAndCrossNoLine) {
  const EvaluatedSection s = section_of(GetParam());
  // At the size a DXF gives it, and with letters large for the section, as
  // on a small screen.
  for (double h : {text_height_for(s.millimetres), 4 * text_height_for(s.millimetres)}) {
    SCOPED_TRACE(h);
    expect_labels_apart(draw_section(s, h));
  }
}

TEST_P(Labels, NameEveryAxisAndShowEveryDimensionOfSomeLength) {
  const EvaluatedSection s = section_of(GetParam());
  const SectionDrawing d = draw_section(s, text_height_for(s.millimetres));
  std::vector<std::string> texts;
  for (const Text& t : d.texts) texts.push_back(t.text);
  if (s.properties) {
    for (const char* name : {"X", "Y", "1", "2", "C"}) {
      EXPECT_NE(std::ranges::find(texts, name), texts.end()) << name;
    }
  }
  std::size_t of_some_length = 0;
  for (const DimensionLine& line : s.dimensions) {
    const bool across_u = line.side == DimensionSide::Below || line.side == DimensionSide::Above ||
                          (line.side == DimensionSide::Across && line.from.v == line.to.v);
    const double length =
        across_u ? std::abs(line.to.u - line.from.u) : std::abs(line.to.v - line.from.v);
    if (length > 0) ++of_some_length;
  }
  EXPECT_EQ(d.dimensions.size(), of_some_length);
  for (const Dimension& dim : d.dimensions) {
    EXPECT_GT(dim.measured, 0);
    EXPECT_EQ(d.texts[dim.text].text, measured_text(dim.measured));
  }
}

// A dimension's value stands over its own line wherever the line has room
// for it (the T's 180 between its two 300s was put over the next one, clear
// of the Y axis through its middle), and a line across a web does not run
// along an axis (the symmetric I's web at mid-height lay on X, hidden).
TEST_P(Labels, StandOverTheirOwnLinesAndNoLineAcrossRunsOnAnAxis) {
  const EvaluatedSection s = section_of(GetParam());
  const double h = text_height_for(s.millimetres);
  const SectionDrawing d = draw_section(s, h);
  const Bounds b = bounds_of(s.millimetres);
  for (const Dimension& dim : d.dimensions) {
    const Box& box = d.texts[dim.text].box;
    SCOPED_TRACE(d.texts[dim.text].text);
    // A line inside the section's box is one across it, whose value may
    // stand past its end, outside the concrete.
    const double level = dim.horizontal ? dim.line_from.v : dim.line_from.u;
    const auto [inside_low, inside_high] =
        dim.horizontal ? std::pair{b.min_v, b.max_v} : std::pair{b.min_u, b.max_u};
    if (level > inside_low && level < inside_high) {
      if (!s.properties) continue;
      const double axis = dim.horizontal ? d.centroid->v : d.centroid->u;
      EXPECT_GE(std::abs(level - axis), 0.5 * h) << "on the axis through the centroid";
      continue;
    }
    const auto [low, high] = dim.horizontal ? std::minmax(dim.line_from.u, dim.line_to.u)
                                            : std::minmax(dim.line_from.v, dim.line_to.v);
    const double along = dim.horizontal ? box.width() : box.height();
    const double centre =
        dim.horizontal ? (box.min_u + box.max_u) / 2 : (box.min_v + box.max_v) / 2;
    if (high - low >= along + h) {
      EXPECT_GE(centre, low);
      EXPECT_LE(centre, high);
    }
  }
}

// The window's x and y are the centroid's distances from the faces the
// table names (or "对称"), each face marked in the drawing by "x=0" or "y=0"
// and named in the line under it.
TEST_P(Labels, MarkTheFacesTheWindowsXAndYAreMeasuredFrom) {
  const EvaluatedSection s = section_of(GetParam());
  const SectionDrawing d = draw_section(s, text_height_for(s.millimetres));
  if (!s.properties) {
    EXPECT_EQ(d.reference, "");
    return;
  }
  const CentroidReference r = centroid_reference(*GetParam().shape);
  const Bounds b = bounds_of(s.millimetres);
  const double u = s.properties->u * 1000, v = s.properties->v * 1000;
  const auto expect_from = [&](ResultIndex k, Face face, const char* label) {
    const std::string& text = result_text(s, k);
    SCOPED_TRACE(label);
    const bool marked =
        std::ranges::any_of(d.texts, [&](const Text& t) { return t.text == label; });
    EXPECT_EQ(marked, face != Face::None);
    if (face == Face::None) {
      EXPECT_EQ(text, "对称");
      return;
    }
    const double distance = face == Face::Bottom ? v - b.min_v
                            : face == Face::Top  ? b.max_v - v
                                                 : u - b.min_u;
    EXPECT_NEAR(std::stod(text), distance, 0.01) << text;
  };
  expect_from(ResultIndex::x, r.x, "x=0");
  expect_from(ResultIndex::y, r.y, "y=0");
  EXPECT_EQ(d.reference, reference_text(s));
  EXPECT_TRUE(d.reference.starts_with("形心位置：x ")) << d.reference;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, Labels,
    ::testing::Values(
        Case{"L", &kLShape, {}}, Case{"T", &kTShape, {}}, Case{"I", &kIShape, {}},
        Case{"Channel", &kChannelShape, {}}, Case{"Z", &kZShape, {}},
        Case{"Cross", &kCrossShape, {}},
        Case{"LLongThinLeg", &kLShape, {{TL1, "3000"}, {TT1, "120"}}},
        Case{"TZeroLength", &kTShape, {{TL1, "0"}}},
        Case{"CrossSquare", &kCrossShape, {{TL1, "600"}, {TL2, "600"}, {TT1, "600"}, {TT2, "600"}}},
        Case{"IUnequalFlanges", &kIShape, {{TL1, "300"}, {TL2, "900"}, {TT1, "150"}, {TT3, "250"}}},
        Case{"ZWide", &kZShape, {{TL1, "250"}, {TL2, "900"}}},
        Case{"TUnequal", &kTShape, {{TL1, "400"}, {TL2, "250"}, {TL3, "700"}}},
        Case{"LUnequal", &kLShape, {{TL1, "700"}, {TL2, "500"}, {TT1, "150"}, {TT2, "250"}}},
        Case{"ChannelUnequal",
             &kChannelShape,
             {{TL1, "500"}, {TL2, "700"}, {TT1, "150"}, {TT2, "250"}}},
        Case{"LFlawed", &kLShape, {{TL1, "100"}}}),
    [](const auto& info) { return info.param.name; });

TEST(PolygonDrawing, HasItsHolesAndLabelsButNoDimensions) {
  const PolygonEvaluation e =
      evaluate_polygon({"0,0 600,0 600,600 0,600", {"150,150 150,450 450,450 450,150"}});
  ASSERT_TRUE(e.ok());
  const EvaluatedSection s = evaluated_polygon(e);
  const SectionDrawing d = draw_section(s, 25);
  EXPECT_EQ(d.outlines.size(), 1u);
  EXPECT_EQ(d.holes.size(), 1u);
  EXPECT_TRUE(d.dimensions.empty());
  expect_labels_apart(d);
}

// A polygon's centroid is its u and v from the corners' origin, not a
// template's x and y from one of its faces: so named in its rows, and the line
// under its drawing says where they are measured from.
TEST(PolygonDrawing, NamesItsCentroidUAndVFromTheCornersOrigin) {
  const PolygonEvaluation e = evaluate_polygon(
      {"1400,1000 1600,1000 1600,1700 2000,1700 2000,1950 1000,1950 1000,1700 1400,1700", {}});
  ASSERT_TRUE(e.ok());
  const EvaluatedSection s = evaluated_polygon(e);
  for (const auto& [key, name, metres] :
       {std::tuple(Detail::x, "u", e.properties->u), std::tuple(Detail::y, "v", e.properties->v)}) {
    const auto row = std::ranges::find(s.rows, key, &DetailRow::key);
    ASSERT_NE(row, s.rows.end());
    EXPECT_EQ(row->symbol, name);
    EXPECT_TRUE(row->chinese.ends_with(name)) << row->chinese;
    ASSERT_TRUE(row->value);
    EXPECT_NEAR(*row->value, metres * 1000, 1e-9);
  }
  const std::string reference = reference_text(s);
  EXPECT_TRUE(reference.starts_with("形心位置：u ")) << reference;
  EXPECT_NE(reference.find("v "), std::string::npos) << reference;
}

TEST(FitSection, KeepsEverythingInsideTheArea) {
  const EvaluatedSection s = section_of({"Z", &kZShape, {}});
  for (const auto& [w, h] :
       {std::pair{400.0, 300.0}, std::pair{900.0, 300.0}, std::pair{200.0, 600.0}}) {
    double scale = 0;
    const SectionDrawing d = fit_section(s, w, h, 11, scale);
    EXPECT_LE(d.extent.width() * scale, w * 1.0000001);
    EXPECT_LE(d.extent.height() * scale, h * 1.0000001);
    EXPECT_LE(d.text_height * scale, 11 * 1.0000001);  // letters no larger than asked
  }
}

}  // namespace
}  // namespace kolbrant::drawing
