// What makes a geometry no section, and the normal form of one that is.
#include "section/check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kolbrant {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const Ring kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};  // counter-clockwise

Polygon square(double u, double v, double size, std::vector<Ring> holes = {}) {
  return {{{u, v}, {u + size, v}, {u + size, v + size}, {u, v + size}}, std::move(holes)};
}
// Clockwise, as a hole runs.
Ring hole(double u, double v, double size) {
  return {{u, v}, {u, v + size}, {u + size, v + size}, {u + size, v}};
}

struct Refusal {
  std::string name;
  SectionGeometry geometry;
  GeometryFault fault;
  std::string english, chinese;
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheFaultAndTheRing) {
  const Refusal& r = GetParam();
  const auto result = checked(r.geometry);
  ASSERT_TRUE(std::holds_alternative<GeometryProblem>(result));
  const GeometryProblem& p = std::get<GeometryProblem>(result);
  EXPECT_EQ(p.fault, r.fault);
  EXPECT_EQ(p.english, r.english);
  EXPECT_EQ(p.chinese, r.chinese);
}

SectionGeometry one(Polygon p) { return {{std::move(p)}, {}}; }

INSTANTIATE_TEST_SUITE_P(
    Faults, Refusals,
    ::testing::Values(
        Refusal{"NotANumber", one({{{0, 0}, {1, 0}, {1, kNaN}}, {}}), GeometryFault::NotFinite,
                "the outline has a coordinate that is no finite number",
                "外轮廓的坐标不是有限的数"},
        Refusal{"InfiniteInAHole",
                one(square(0, 0, 10, {hole(1, 1, 2), {{5, 5}, {6, 5}, {6, HUGE_VAL}}})),
                GeometryFault::NotFinite, "hole 2 has a coordinate that is no finite number",
                "孔 2的坐标不是有限的数"},
        Refusal{"TwoCorners", one({{{0, 0}, {1, 0}}, {}}), GeometryFault::TooFewCorners,
                "the outline has fewer than 3 distinct corners", "外轮廓不足 3 个不同的角点"},
        Refusal{"ThreeCornersOneRepeated", one({{{0, 0}, {1, 0}, {1, 0}, {0, 0}}, {}}),
                GeometryFault::TooFewCorners, "the outline has fewer than 3 distinct corners",
                "外轮廓不足 3 个不同的角点"},
        Refusal{"AllOnOneLine", one({{{0, 0}, {1, 1}, {3, 3}, {2, 2}}, {}}),
                GeometryFault::ZeroArea,
                "the outline has all its corners on one line: it encloses no area",
                "外轮廓的角点都在一条直线上，面积为零"},
        // (0.1, 0.2), (0.2, 0.4), (0.3, 0.6) lie exactly on v = 2u as doubles,
        // though rounding in the usual determinant makes a sliver of them.
        Refusal{"OnOneLineThoughRoundingSaysNot", one({{{0.1, 0.2}, {0.2, 0.4}, {0.3, 0.6}}, {}}),
                GeometryFault::ZeroArea,
                "the outline has all its corners on one line: it encloses no area",
                "外轮廓的角点都在一条直线上，面积为零"},
        Refusal{"BowTie", one({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}}),
                GeometryFault::SelfIntersecting, "the outline crosses or touches itself",
                "外轮廓自相交或自相接触"},
        Refusal{"FigureEightThroughOneCorner",
                one({{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, {}}),
                GeometryFault::SelfIntersecting, "the outline crosses or touches itself",
                "外轮廓自相交或自相接触"},
        Refusal{"TurnsBackOnItself", one({{{0, 0}, {2, 0}, {2, 2}, {2, 1}, {0, 2}}, {}}),
                GeometryFault::SelfIntersecting, "the outline crosses or touches itself",
                "外轮廓自相交或自相接触"},
        Refusal{"HoleOutside", one(square(0, 0, 10, {hole(20, 0, 2)})), GeometryFault::HoleOutside,
                "hole 1 is not wholly inside its outline", "孔 1不完全在外轮廓之内"},
        Refusal{"HoleAcrossTheOutline", one(square(0, 0, 10, {hole(1, 1, 2), hole(8, 4, 4)})),
                GeometryFault::HoleOutside, "hole 2 is not wholly inside its outline",
                "孔 2不完全在外轮廓之内"},
        Refusal{"HoleOnTheOutline", one(square(0, 0, 10, {hole(0, 4, 2)})),
                GeometryFault::HoleOutside, "hole 1 is not wholly inside its outline",
                "孔 1不完全在外轮廓之内"},
        Refusal{"HolesOverlapping", one(square(0, 0, 10, {hole(1, 1, 4), hole(3, 3, 4)})),
                GeometryFault::HolesOverlap, "hole 1 and hole 2 overlap or touch",
                "孔 1与孔 2相互重叠或接触"},
        Refusal{"HoleInAHole", one(square(0, 0, 10, {hole(1, 1, 8), hole(3, 3, 2)})),
                GeometryFault::HolesOverlap, "hole 1 and hole 2 overlap or touch",
                "孔 1与孔 2相互重叠或接触"},
        // Two holes in holes, the later pair found first along u: the first pair is named.
        Refusal{"TheFirstOfTwoNestedPairs",
                one(square(0, 0, 100,
                           {hole(1, 1, 2), hole(50, 50, 20), hole(10, 10, 20), hole(55, 55, 5),
                            hole(12, 12, 5)})),
                GeometryFault::HolesOverlap, "hole 2 and hole 4 overlap or touch",
                "孔 2与孔 4相互重叠或接触"},
        Refusal{"HolesTouchingAtACorner", one(square(0, 0, 10, {hole(1, 1, 2), hole(3, 3, 2)})),
                GeometryFault::HolesOverlap, "hole 1 and hole 2 overlap or touch",
                "孔 1与孔 2相互重叠或接触"},
        Refusal{"PiecesOverlapping",
                {{square(0, 0, 10), square(5, 5, 10)}, {}},
                GeometryFault::PiecesOverlap,
                "pieces 1 and 2 overlap or touch",
                "第 1 块与第 2 块相互重叠或接触"},
        Refusal{"PieceInsideAnother",
                {{square(0, 0, 10), square(2, 2, 2)}, {}},
                GeometryFault::PiecesOverlap,
                "pieces 1 and 2 overlap or touch",
                "第 1 块与第 2 块相互重叠或接触"},
        Refusal{"PiecesSharingAnEdge",
                {{square(0, 0, 10), square(10, 0, 10)}, {}},
                GeometryFault::PiecesOverlap,
                "pieces 1 and 2 overlap or touch",
                "第 1 块与第 2 块相互重叠或接触"},
        Refusal{"FaultInTheSecondPiece",
                {{square(0, 0, 10), {{{20, 0}, {30, 10}, {30, 0}, {20, 10}}, {}}}, {}},
                GeometryFault::SelfIntersecting,
                "the outline of piece 2 crosses or touches itself",
                "第 2 块的外轮廓自相交或自相接触"}),
    [](const auto& info) { return info.param.name; });

TEST(Check, NormalFormRunsOuterRingsCounterClockwiseAndHolesClockwise) {
  // The outline given clockwise, the hole counter-clockwise; corners repeated,
  // the start repeated at the end, a corner straight on between two others.
  const SectionGeometry given{{{{{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 5}, {10, 0}, {0, 0}},
                                {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}}},
                              {{{0.005, 0.005}, 0.012}}};
  const auto result = checked(given);
  ASSERT_TRUE(std::holds_alternative<SectionGeometry>(result));
  const SectionGeometry& g = std::get<SectionGeometry>(result);
  ASSERT_EQ(g.polygons.size(), 1u);
  EXPECT_EQ(g.polygons[0].outer, (Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  ASSERT_EQ(g.polygons[0].holes.size(), 1u);
  EXPECT_EQ(g.polygons[0].holes[0], (Ring{{2, 2}, {2, 4}, {4, 4}, {4, 2}}));
  ASSERT_EQ(g.bars.size(), 1u);  // passed through
  EXPECT_EQ(g.bars[0].diameter, 0.012);
}

TEST(Check, PiecesApartAndAPieceInAnothersHoleAreASection) {
  const SectionGeometry g{{square(0, 0, 10, {hole(2, 2, 6)}), square(4, 4, 2), square(20, 0, 3)},
                          {}};
  const auto result = checked(g);
  ASSERT_TRUE(std::holds_alternative<SectionGeometry>(result))
      << std::get<GeometryProblem>(result).english;
  EXPECT_EQ(std::get<SectionGeometry>(result).polygons.size(), 3u);
}

TEST(Check, HoldsFarFromTheOriginAndAtAnyScale) {
  for (const double scale : {1e-300, 1e-9, 1.0, 1e12, 1e300}) {
    for (const double offset : {0.0, 1e6 * scale}) {  // a million times its size away
      Polygon p = square(0, 0, 10, {hole(2, 2, 6)});
      for (SectionPoint& c : p.outer) c = {c.u * scale + offset, c.v * scale};
      for (SectionPoint& c : p.holes[0]) c = {c.u * scale + offset, c.v * scale};
      const auto result = checked(one(p));
      EXPECT_TRUE(std::holds_alternative<SectionGeometry>(result)) << scale << " " << offset;
    }
  }
}

// Rings of random corners, many crossing themselves, some repeating corners or
// holding no number: the check ends every time with a section or a fault, and
// a section it gives back is given back unchanged.
TEST(Check, AnyRingEndsInASectionOrAFault) {
  std::mt19937_64 random(18);
  std::uniform_int_distribution<int> grid(0, 6);
  int sections = 0, faults = 0;
  for (int n = 0; n < 3000; ++n) {
    Ring ring;
    const int corners = 1 + n % 9;
    for (int k = 0; k < corners; ++k) ring.push_back({double(grid(random)), double(grid(random))});
    if (n % 97 == 0) ring[0].u = kNaN;
    const auto result = checked(one({ring, {}}));
    if (const auto* g = std::get_if<SectionGeometry>(&result)) {
      ++sections;
      const auto again = checked(*g);
      ASSERT_TRUE(std::holds_alternative<SectionGeometry>(again));
      EXPECT_EQ(std::get<SectionGeometry>(again).polygons[0].outer, g->polygons[0].outer);
      EXPECT_GT(signed_area(g->polygons[0].outer), 0);
    } else {
      ++faults;
    }
  }
  EXPECT_GT(sections, 100);
  EXPECT_GT(faults, 100);
}

}  // namespace
}  // namespace kolbrant
