// A template's section as the union of its rectangles, in normal form.
#include "section/rectangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calc/evaluation.h"
#include "section/check.h"
#include "shapes/shapes.h"

namespace kolbrant {
namespace {

using enum Field;

// Inputs a case keeps: an initializer list would not outlive the case's table.
using Inputs = std::vector<std::pair<Field, std::string>>;

Dimensions millimetres(const Shape& shape, const Inputs& inputs) {
  FieldStore fields = fresh_fields(shape);
  for (const auto& [field, text] : inputs) fields.set_text(field, text);
  return *evaluate(shape, fields).outcome.millimetres;
}

// The form every drawing and the properties rely on: each ring starts at its
// lowest corner (the leftmost of the lowest), outer rings run
// counter-clockwise and holes clockwise, every edge is horizontal or
// vertical, every corner turns; check() finds nothing to change.
void expect_normal(const SectionGeometry& g) {
  for (const Polygon& polygon : g.polygons) {
    EXPECT_GT(signed_area(polygon.outer), 0);
    for (const Ring& hole : polygon.holes) EXPECT_LT(signed_area(hole), 0);
    for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
      const Ring& c = h == 0 ? polygon.outer : polygon.holes[h - 1];
      ASSERT_GE(c.size(), 4u);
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
  }
  const auto checked_form = checked(g);
  ASSERT_TRUE(std::holds_alternative<SectionGeometry>(checked_form))
      << std::get<GeometryProblem>(checked_form).english;
  const SectionGeometry& again = std::get<SectionGeometry>(checked_form);
  ASSERT_EQ(again.polygons.size(), g.polygons.size());
  for (std::size_t p = 0; p < g.polygons.size(); ++p) {
    EXPECT_EQ(again.polygons[p].outer, g.polygons[p].outer);
    EXPECT_EQ(again.polygons[p].holes, g.polygons[p].holes);
  }
}

double area_of(const SectionGeometry& g) {
  double area = 0;
  for (const Polygon& polygon : g.polygons) {
    area += signed_area(polygon.outer);
    for (const Ring& hole : polygon.holes) area += signed_area(hole);
  }
  return area;
}

// Every shape with its window's inputs and with unequal ones.
struct ShapeCase {
  std::string name;
  const Shape* shape;
  Inputs inputs;
  std::size_t corners;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class TemplateUnion : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TemplateUnion, IsOnePolygonWithTheWindowsArea) {
  const ShapeCase& c = GetParam();
  FieldStore fields = fresh_fields(*c.shape);
  for (const auto& [field, text] : c.inputs) fields.set_text(field, text);
  const Evaluation e = evaluate(*c.shape, fields);
  ASSERT_TRUE(e.ok());
  const SectionGeometry g = c.shape->geometry(*e.outcome.millimetres);
  ASSERT_EQ(g.polygons.size(), 1u);
  EXPECT_TRUE(g.polygons[0].holes.empty());
  EXPECT_EQ(g.polygons[0].outer.size(), c.corners);
  expect_normal(g);
  const double area = std::stod(std::string(fields.text(A))) * 1e6;  // mm²
  EXPECT_NEAR(area_of(g), area, area * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TemplateUnion,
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

// Unions that are no template's: pieces apart, around a hole, touching at a
// corner, flipped or empty.
struct UnionCase {
  std::string name;
  std::vector<Rectangle> rectangles;
  std::vector<std::size_t> corners;  // of each polygon's outer ring
  std::size_t holes;
  double area;
  friend void PrintTo(const UnionCase& c, std::ostream* os) { *os << c.name; }
};

class Unions : public ::testing::TestWithParam<UnionCase> {};

TEST_P(Unions, AreThePolygonsOfTheirConcrete) {
  const UnionCase& c = GetParam();
  const SectionGeometry g = union_of_rectangles(c.rectangles);
  ASSERT_EQ(g.polygons.size(), c.corners.size());
  std::size_t holes = 0;
  for (std::size_t p = 0; p < g.polygons.size(); ++p) {
    EXPECT_EQ(g.polygons[p].outer.size(), c.corners[p]) << "polygon " << p;
    holes += g.polygons[p].holes.size();
  }
  EXPECT_EQ(holes, c.holes);
  EXPECT_DOUBLE_EQ(area_of(g), c.area);
  // Parts that touch at a corner only are separate, and check() says they touch.
  if (c.name != "TouchingAtACornerOnly" && c.name != "HoleTouchingItsOutlineAtACorner") {
    expect_normal(g);
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Unions,
    ::testing::Values(
        UnionCase{"StemSplitsTheFlangesUnderside", {{1, 0, 1, 3}, {0, 3, 3, 1}}, {8}, 0, 6},
        UnionCase{"InAnyOrder", {{0, 3, 3, 1}, {1, 0, 1, 3}}, {8}, 0, 6},
        UnionCase{"OverlappingMerge", {{0, 0, 2, 1}, {1, 0, 2, 1}}, {4}, 0, 3},
        UnionCase{"StackedMakeOneRectangle", {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}}, {4}, 0, 3},
        UnionCase{"EmptyAddNothing", {{0, 0, 0, 5}, {0, 0, 2, 1}, {5, 5, 3, 0}}, {4}, 0, 2},
        UnionCase{"Staircase", {{0, 0, 3, 1}, {0, 1, 2, 1}, {0, 2, 1, 1}}, {8}, 0, 6},
        // A Z in metres whose web ends at (1.7 − 0.13) + 0.13 = 1.6999999999999997,
        // short of the bottom flange, which starts at 1.7.
        UnionCase{"SharedEdgeOffByRounding",
                  {{0, 0.42, 1.7 - 0.13, 0.18}, {1.7 - 0.13, 0, 0.13, 0.6}, {1.7, 0, 0.47, 0.18}},
                  {8},
                  0,
                  (1.7 - 0.13) * 0.18 + 0.13 * 0.6 + 0.47 * 0.18},
        UnionCase{"NegativeSizesReachTheOtherWay", {{1, 1, -1, -1}, {1, 0, 1, 1}}, {4}, 0, 2},
        UnionCase{"TouchingAtACornerOnly", {{0, 0, 1, 1}, {1, 1, 1, 1}}, {4, 4}, 0, 2},
        UnionCase{"Apart", {{0, 0, 1, 1}, {2, 0, 1, 1}}, {4, 4}, 0, 2},
        UnionCase{
            "AroundAHole", {{0, 0, 3, 1}, {0, 2, 3, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}}, {4}, 1, 8},
        // Three sides of a frame and a corner cell that meets the fourth at a
        // corner only: the hole touches the outline there.
        UnionCase{"HoleTouchingItsOutlineAtACorner",
                  {{1, 0, 2, 1}, {2, 1, 1, 2}, {0, 2, 2, 1}, {0, 1, 1, 1}},
                  {6},
                  1,
                  7},
        UnionCase{"PieceInAHole",
                  {{0, 0, 5, 1}, {0, 4, 5, 1}, {0, 1, 1, 3}, {4, 1, 1, 3}, {2, 2, 1, 1}},
                  {4, 4},
                  1,
                  17},
        UnionCase{"NoRectangles", {}, {}, 0, 0},
        UnionCase{"OnlyEmptyOnes", {{0, 0, 0, 1}, {0, 0, 1, 0}}, {}, 0, 0},
        UnionCase{"NotANumber", {{0, 0, 1, kNaN}, {0, 0, 1, 1}}, {}, 0, 0},
        UnionCase{"Infinite", {{0, 0, kInfinity, 1}}, {}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(UnionOfRectangles, ManyRectanglesBeyondATemplatesFew) {
  // A comb of 50 teeth on a back, the end teeth flush with its ends: four
  // corners a tooth, three at each end, and the back's two.
  std::vector<Rectangle> comb{{0, 0, 99, 1}};
  for (int k = 0; k < 50; ++k) comb.push_back({2.0 * k, 1, 1, 5});
  const SectionGeometry g = union_of_rectangles(comb);
  ASSERT_EQ(g.polygons.size(), 1u);
  EXPECT_EQ(g.polygons[0].outer.size(), 2u + 3u + 48u * 4u + 3u);
  EXPECT_DOUBLE_EQ(area_of(g), 99 + 50 * 5);
  expect_normal(g);
}

TEST(UnionOfRectangles, APartWhoseAreaDoesNotRegisterAddsNothing) {
  // An arm a hundred-thousandth of a millimetre thick and a thousand
  // kilometres long beside a 0.6 × 0.18 arm, in metres.
  const Rectangle arms[] = {{0, 0, 0.6, 0.18}, {0, 0.18, 1e-300, 1e6}};
  const SectionGeometry g = union_of_rectangles(arms);
  ASSERT_EQ(g.polygons.size(), 1u);
  EXPECT_EQ(g.polygons[0].outer, (Ring{{0, 0}, {0.6, 0}, {0.6, 0.18}, {0, 0.18}}));
}

TEST(UnionOfRectangles, ZWithoutAWebFallsApart) {
  const SectionGeometry g = kZShape.geometry(millimetres(kZShape, {{TT3, "0"}}));
  EXPECT_EQ(g.polygons.size(), 2u);
}

// A union is worked out once for an order of the sides and then read off what
// was kept for it: a section whose sides fall in a kept order must come out as
// the walk gives it. Each union here is compared, to the bit, with the same
// union worked out on a thread of its own, where nothing is kept yet. The
// sections are drawn on a coarse grid (shared edges, equal sides, corners that
// touch, flawed negative sizes), some with a side a rounding apart, each
// followed by a copy moved and stretched, whose sides keep the order.
TEST(UnionOfRectangles, ASectionReadOffAKeptOutlineIsTheOneTheWalkGives) {
  const auto same_bits = [](const SectionGeometry& a, const SectionGeometry& b) {
    if (a.polygons.size() != b.polygons.size()) return false;
    const auto same_ring = [](const Ring& x, const Ring& y) {
      return std::ranges::equal(x, y, [](const SectionPoint& p, const SectionPoint& q) {
        return std::bit_cast<std::uint64_t>(p.u) == std::bit_cast<std::uint64_t>(q.u) &&
               std::bit_cast<std::uint64_t>(p.v) == std::bit_cast<std::uint64_t>(q.v);
      });
    };
    for (std::size_t k = 0; k < a.polygons.size(); ++k) {
      const Polygon &p = a.polygons[k], &q = b.polygons[k];
      if (!same_ring(p.outer, q.outer) || p.holes.size() != q.holes.size()) return false;
      for (std::size_t h = 0; h < p.holes.size(); ++h) {
        if (!same_ring(p.holes[h], q.holes[h])) return false;
      }
    }
    return true;
  };
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> count(1, 4), place(0, 6), size(-1, 5), rare(0, 9);
  for (int trial = 0; trial < 1500; ++trial) {
    std::vector<Rectangle> drawn;
    for (int k = count(random); k-- > 0;) {
      Rectangle r{double(place(random)), double(place(random)), double(size(random)),
                  double(size(random))};
      if (rare(random) == 0) r.u += 0x1p-50 * (r.u + 1);  // one rounding apart, or nearly
      drawn.push_back(r);
    }
    std::vector<Rectangle> moved = drawn;
    for (Rectangle& r : moved) r = {3 * r.u + 7, 2 * r.v - 5, 3 * r.width, 2 * r.height};
    for (const std::vector<Rectangle>* rectangles : {&drawn, &moved}) {
      const SectionGeometry here = union_of_rectangles(*rectangles);
      SectionGeometry fresh;
      std::thread([&] { fresh = union_of_rectangles(*rectangles); }).join();
      ASSERT_TRUE(same_bits(here, fresh)) << "trial " << trial;
    }
  }
}

}  // namespace
}  // namespace kolbrant
