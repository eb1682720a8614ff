// The outline of a section as one closed polygon, from its union of rectangles.
#include "cad/outline_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/evaluation.h"
#include "shapes/shapes.h"

namespace kolbrant::cad {
namespace {

using enum Field;

// Inputs a case keeps: an initializer list would not outlive the case's table.
using Inputs = std::vector<std::pair<Field, std::string>>;

Dimensions millimetres(const Shape& shape, const Inputs& inputs) {
  FieldStore fields = fresh_fields(shape);
  for (const auto& [field, text] : inputs) fields.set_text(field, text);
  return *evaluate(shape, fields).outcome.millimetres;
}

double rectangles_area(std::span<const Piece> pieces) {
  double area = 0;
  for (const Piece& p : pieces) area += p.width * p.height;
  return area;
}

// What makes the corners a polygon in the form a drawing needs: it runs
// counter-clockwise from its lowest corner at the left, every edge is
// horizontal or vertical and every corner turns.
void expect_well_formed(const std::vector<SectionPoint>& c) {
  ASSERT_GE(c.size(), 4u);
  EXPECT_GT(polygon_area(c), 0);
  for (const SectionPoint& p : c) {
    EXPECT_TRUE(p.v > c[0].v || (p.v == c[0].v && p.u >= c[0].u)) << p.u << ' ' << p.v;
  }
  for (std::size_t k = 0; k < c.size(); ++k) {
    const SectionPoint &a = c[k], &b = c[(k + 1) % c.size()], &d = c[(k + 2) % c.size()];
    EXPECT_TRUE((a.u == b.u) != (a.v == b.v)) << "edge " << k << " is slanted or empty";
    const bool straight = (a.u == b.u && b.u == d.u) || (a.v == b.v && b.v == d.v);
    EXPECT_FALSE(straight) << "corner " << k + 1 << " does not turn";
  }
}

// Every shape with its window's inputs and with unequal ones.
struct ShapeCase {
  std::string name;
  const Shape* shape;
  Inputs inputs;
  std::size_t corners;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, IsOneClosedPolygonWithTheAreaOfItsRectangles) {
  const ShapeCase& c = GetParam();
  const Outline outline = c.shape->outline(millimetres(*c.shape, c.inputs));
  const Polygon polygon = outline_polygon(outline);
  ASSERT_EQ(polygon.fault, PolygonFault::None);
  EXPECT_EQ(polygon.corners.size(), c.corners);
  expect_well_formed(polygon.corners);
  const double area = rectangles_area(outline);
  EXPECT_NEAR(polygon_area(polygon.corners), area, area * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    ::testing::Values(
        ShapeCase{"L", &kLShape, {}, 6},
        ShapeCase{"LUnequal", &kLShape, {{TL1, "800"}, {TL2, "450.5"}, {TT1, "250"}}, 6},
        ShapeCase{"T", &kTShape, {}, 8}, ShapeCase{"TOneSidedFlange", &kTShape, {{TL1, "0"}}, 6},
        ShapeCase{"I", &kIShape, {}, 12},
        ShapeCase{"IWebWiderThanTopFlange", &kIShape, {{TL1, "120"}, {TT3, "150"}}, 12},
        ShapeCase{"IFlushFlanges", &kIShape, {{TL1, "180"}, {TL2, "180"}}, 4},
        ShapeCase{"Channel", &kChannelShape, {}, 8},
        ShapeCase{"ChannelShortTopFlange", &kChannelShape, {{TL1, "180"}}, 6},
        ShapeCase{"Z", &kZShape, {}, 8}, ShapeCase{"Cross", &kCrossShape, {}, 12},
        ShapeCase{"CrossOffCentre", &kCrossShape, {{TL1, "1000"}, {TT2, "250"}}, 12},
        ShapeCase{"LZeroThicknessLeg", &kLShape, {{TT1, "0"}}, 4},
        ShapeCase{"CrossZeroThicknessBar", &kCrossShape, {{TT1, "0"}}, 4}),
    [](const auto& info) { return info.param.name; });

// Unions that are not a section's, and the ones a polygon cannot be made of.
struct UnionCase {
  std::string name;
  std::vector<Piece> pieces;
  PolygonFault fault;
  std::size_t corners;
  double area;
  friend void PrintTo(const UnionCase& c, std::ostream* os) { *os << c.name; }
};

class Unions : public ::testing::TestWithParam<UnionCase> {};

TEST_P(Unions, GiveOnePolygonOrSayWhyNot) {
  const UnionCase& c = GetParam();
  const Polygon polygon = outline_polygon(c.pieces);
  EXPECT_EQ(polygon.fault, c.fault);
  if (c.fault != PolygonFault::None) {
    EXPECT_TRUE(polygon.corners.empty());
    return;
  }
  EXPECT_EQ(polygon.corners.size(), c.corners);
  expect_well_formed(polygon.corners);
  EXPECT_DOUBLE_EQ(polygon_area(polygon.corners), c.area);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Pieces, Unions,
    ::testing::Values(
        UnionCase{"StemSplitsTheFlangesUnderside",
                  {{1, 0, 1, 3}, {0, 3, 3, 1}},
                  PolygonFault::None,
                  8,
                  6},
        UnionCase{"PiecesInAnyOrder", {{0, 3, 3, 1}, {1, 0, 1, 3}}, PolygonFault::None, 8, 6},
        UnionCase{"OverlappingPiecesMerge", {{0, 0, 2, 1}, {1, 0, 2, 1}}, PolygonFault::None, 4, 3},
        UnionCase{"StackedPiecesMakeOneRectangle",
                  {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}},
                  PolygonFault::None,
                  4,
                  3},
        UnionCase{"EmptyPiecesAddNothing",
                  {{0, 0, 0, 5}, {0, 0, 2, 1}, {5, 5, 3, 0}},
                  PolygonFault::None,
                  4,
                  2},
        UnionCase{
            "Staircase", {{0, 0, 3, 1}, {0, 1, 2, 1}, {0, 2, 1, 1}}, PolygonFault::None, 8, 6},
        // A Z in metres whose web ends at (1.7 − 0.13) + 0.13 = 1.6999999999999997,
        // short of the bottom flange, which starts at 1.7.
        UnionCase{"SharedEdgeOffByRounding",
                  {{0, 0.42, 1.7 - 0.13, 0.18}, {1.7 - 0.13, 0, 0.13, 0.6}, {1.7, 0, 0.47, 0.18}},
                  PolygonFault::None,
                  8,
                  (1.7 - 0.13) * 0.18 + 0.13 * 0.6 + 0.47 * 0.18},
        UnionCase{
            "TouchingAtACornerOnly", {{0, 0, 1, 1}, {1, 1, 1, 1}}, PolygonFault::NotOnePiece, 0, 0},
        UnionCase{"Apart", {{0, 0, 1, 1}, {2, 0, 1, 1}}, PolygonFault::NotOnePiece, 0, 0},
        UnionCase{"AroundAHole",
                  {{0, 0, 3, 1}, {0, 2, 3, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}},
                  PolygonFault::NotOnePiece,
                  0,
                  0},
        UnionCase{"NoPieces", {}, PolygonFault::Empty, 0, 0},
        UnionCase{"OnlyEmptyPieces", {{0, 0, 0, 1}, {0, 0, 1, 0}}, PolygonFault::Empty, 0, 0},
        UnionCase{"NegativeWidth", {{0, 0, -1, 1}}, PolygonFault::Invalid, 0, 0},
        UnionCase{"NotANumber", {{0, 0, 1, kNaN}}, PolygonFault::Invalid, 0, 0},
        UnionCase{"Infinite", {{0, 0, kInfinity, 1}}, PolygonFault::Invalid, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(OutlinePolygon, ZWithoutAWebFallsApart) {
  const Outline outline = kZShape.outline(millimetres(kZShape, {{TT3, "0"}}));
  EXPECT_EQ(outline_polygon(outline).fault, PolygonFault::NotOnePiece);
}

}  // namespace
}  // namespace kolbrant::cad
