// Each shape's dimension lines in millimetres: every input once, measured
// between two points of the outline, the distance the input gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cad/dxf_export.h"
#include "cad/section_drawing.h"
#include "calc/evaluation.h"
#include "shapes/shapes.h"

namespace kolbrant::cad {
namespace {

using enum Field;

struct Case {
  std::string name;
  const Shape* shape;
  std::vector<std::pair<Field, std::string>> inputs;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

bool on_boundary(SectionPoint p, const std::vector<SectionPoint>& corners) {
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const SectionPoint a = corners[k], b = corners[(k + 1) % corners.size()];
    const bool on_vertical =
        a.u == b.u && p.u == a.u && p.v >= std::min(a.v, b.v) && p.v <= std::max(a.v, b.v);
    const bool on_horizontal =
        a.v == b.v && p.v == a.v && p.u >= std::min(a.u, b.u) && p.u <= std::max(a.u, b.u);
    if (on_vertical || on_horizontal) return true;
  }
  return false;
}

class DimensionLines : public ::testing::TestWithParam<Case> {};

TEST_P(DimensionLines, MeasureEachInputOnceBetweenTwoPointsOfTheOutline) {
  const Case& c = GetParam();
  FieldStore fields = fresh_fields(*c.shape);
  for (const auto& [field, text] : c.inputs) fields.set_text(field, text);
  const Dimensions mm = *evaluate(*c.shape, fields).outcome.millimetres;
  const SectionGeometry geometry = c.shape->geometry(mm);
  ASSERT_EQ(geometry.polygons.size(), 1u);
  const Ring& corners = geometry.polygons[0].outer;

  const std::vector<DimensionLine> lines = drawn_dimension_lines(*c.shape, mm, geometry);
  std::vector<Field> measured;
  for (const DimensionLine& d : lines) {
    SCOPED_TRACE(std::string(name(d.input)));
    measured.push_back(d.input);
    const bool horizontal = d.side == DimensionSide::Below || d.side == DimensionSide::Above ||
                            (d.side == DimensionSide::Across && d.from.v == d.to.v);
    const double length = horizontal ? std::abs(d.to.u - d.from.u) : std::abs(d.to.v - d.from.v);
    EXPECT_DOUBLE_EQ(length, mm[d.input].value());
    EXPECT_TRUE(on_boundary(d.from, corners)) << d.from.u << ", " << d.from.v;
    EXPECT_TRUE(on_boundary(d.to, corners)) << d.to.u << ", " << d.to.v;
    if (d.side == DimensionSide::Across) {
      EXPECT_TRUE(d.from.u == d.to.u || d.from.v == d.to.v) << "an across line is straight";
    }
  }
  std::ranges::sort(measured);
  std::vector<Field> inputs;
  for (const Input& input : c.shape->inputs) inputs.push_back(input.field);
  std::ranges::sort(inputs);
  EXPECT_EQ(measured, inputs);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DimensionLines,
    ::testing::Values(
        Case{"L", &kLShape, {}},
        Case{"LUnequal", &kLShape, {{TL1, "800"}, {TL2, "450.5"}, {TT1, "250"}, {TT2, "120"}}},
        Case{"T", &kTShape, {}},
        Case{"TUnequal", &kTShape, {{TL1, "150"}, {TL2, "400"}, {TL3, "750"}, {TT2, "220"}}},
        Case{"I", &kIShape, {}},
        Case{"IUnequal", &kIShape, {{TL1, "300"}, {TL2, "700"}, {TT1, "150"}, {TT3, "120"}}},
        Case{"Channel", &kChannelShape, {}},
        Case{"ChannelUnequal", &kChannelShape, {{TL1, "300"}, {TL3, "1200"}, {TT2, "250"}}},
        Case{"Z", &kZShape, {}},
        Case{"ZUnequal", &kZShape, {{TL1, "300"}, {TL2, "900"}, {TT1, "150"}, {TT3, "200"}}},
        Case{"Cross", &kCrossShape, {}},
        Case{"CrossUnequal", &kCrossShape, {{TL1, "1000"}, {TL2, "700"}, {TT2, "250"}}}),
    [](const auto& info) { return info.param.name; });

// The text a drawing gives the dimension of one input: two decimals at most,
// a half hundredth as written rounded up, whichever way the binary value of
// the input and the corners' subtraction leave it.
struct Written {
  std::string name;
  const Shape* shape;
  std::vector<std::pair<Field, std::string>> inputs;  // the first one's dimension is read
  std::string shown;
  friend void PrintTo(const Written& w, std::ostream* os) { *os << w.name; }
};

class DimensionTexts : public ::testing::TestWithParam<Written> {};

TEST_P(DimensionTexts, ShowTheInputToTwoDecimals) {
  const Written& w = GetParam();
  FieldStore fields = fresh_fields(*w.shape);
  for (const auto& [field, text] : w.inputs) fields.set_text(field, text);
  const Evaluation evaluation = evaluate(*w.shape, fields);
  const Drawing drawing = section_drawing(
      std::get<EvaluatedSection>(evaluate_for_drawing(*w.shape, fields, evaluation)));
  const double given = (*evaluation.outcome.millimetres)[w.inputs.front().first].value();
  bool found = false;
  for (const Block& block : drawing.blocks) {
    for (const Entity& e : block.entities) {
      const auto* label = std::get_if<Label>(&e);
      if (label == nullptr) continue;
      for (const Entity& f : drawing.model) {
        const auto* d = std::get_if<LinearDimension>(&f);
        if (d != nullptr && d->block == block.name &&
            std::abs(d->measured - given) <= 1e-9 * std::max(1.0, given)) {
          EXPECT_EQ(label->text, w.shown);
          found = true;
        }
      }
    }
  }
  EXPECT_TRUE(found) << "no dimension of " << given << " mm";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DimensionTexts,
    ::testing::Values(
        // The cross's arm centred on the crossing, its edges at ±12.4975.
        Written{"CrossArm", &kCrossShape, {{TT1, "24.995"}, {TL1, "300"}, {TL2, "1049"}}, "25"},
        Written{"LLeg", &kLShape, {{TT1, "24.995"}}, "25"},
        Written{"HalfUp", &kLShape, {{TL1, "600.125"}}, "600.13"},
        Written{"Down", &kLShape, {{TL2, "700.124"}}, "700.12"},
        Written{"Hundredth", &kTShape, {{TL2, "0.005"}}, "0.01"},
        Written{"Whole", &kIShape, {{TT2, "180"}}, "180"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolbrant::cad
