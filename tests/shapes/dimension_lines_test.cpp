// Every shape's dimension lines: each input once, measured between two points
// on the edges of its geometry, as long as the input says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/evaluation.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;

// A point counts as on the outline when it lies within 1e-12 m of some polygon's edges, which
// allows for rounding in computed coordinates.
bool on_edges(const SectionGeometry& geometry, SectionPoint p) {
  return std::ranges::any_of(geometry.polygons, [p](const Polygon& polygon) {
    return distance_to_edges(polygon, p) < 1e-12;
  });
}

class DimensionLines : public ::testing::TestWithParam<const Shape*> {};

TEST_P(DimensionLines, MeasureEachInputOnceBetweenPointsOnTheEdges) {
  const Shape& shape = *GetParam();
  // All different, so that a line measuring the wrong input shows.
  FieldStore fields = testing::fields_of(
      shape, {{TL1, "700"}, {TL2, "500"}, {TL3, "900"}, {TT1, "150"}, {TT2, "250"}, {TT3, "200"}});
  // evaluate must succeed with no flaws, so the geometry and lines describe a real section.
  const Evaluation e = evaluate(shape, fields);
  ASSERT_TRUE(e.ok());
  ASSERT_TRUE(e.flaws.empty());
  // The outcome holds the inputs as read, in millimetres; geometry and lines work in metres.
  const Dimensions metres = in_metres(shape, *e.outcome.millimetres);
  const SectionGeometry geometry = shape.geometry(metres);
  const std::vector<DimensionLine> lines = drawn_dimension_lines(shape, metres, geometry);
  // Together with each input being found below, an equal count proves every input has exactly one
  // line.
  ASSERT_EQ(lines.size(), shape.inputs.size());
  for (const Input& input : shape.inputs) {
    const auto line = std::ranges::find(lines, input.field, &DimensionLine::input);
    ASSERT_NE(line, lines.end()) << name(input.field);
    const double du = line->to.u - line->from.u, dv = line->to.v - line->from.v;
    // Lines placed Below or Above measure horizontally, Across lines measure their full slanted
    // length, and every other side measures vertically.
    const double measured = line->side == DimensionSide::Below || line->side == DimensionSide::Above
                                ? std::abs(du)
                            : line->side == DimensionSide::Across ? std::hypot(du, dv)
                                                                  : std::abs(dv);
    EXPECT_NEAR(measured, metres[input.field].value(), 1e-12) << name(input.field);
    EXPECT_TRUE(on_edges(geometry, line->from)) << name(input.field);
    EXPECT_TRUE(on_edges(geometry, line->to)) << name(input.field);
  }
}

// Runs once per shape, each row named after the shape.
INSTANTIATE_TEST_SUITE_P(EveryShape, DimensionLines, ::testing::ValuesIn(all_shapes()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace kolbrant
