#include "rc/bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kolbrant {
namespace {

// Every template's default outline as a plain polygon in metres, traced from
// the shape's dimensions (the window's defaults), counter-clockwise.
struct Template {
  const char* name;
  Ring outer;
};
const Template kTemplates[] = {
    // L: L1 = L2 = 600, T1 = T2 = 180.
    {"L", {{0, 0}, {0.6, 0}, {0.6, 0.18}, {0.18, 0.18}, {0.18, 0.6}, {0, 0.6}}},
    // T: L1 = L2 = 300, L3 = 600, T1 = T2 = 180: a stem under a 780 flange.
    {"T",
     {{0.3, 0},
      {0.48, 0},
      {0.48, 0.6},
      {0.78, 0.6},
      {0.78, 0.78},
      {0, 0.78},
      {0, 0.6},
      {0.3, 0.6}}},
    // I: L1 = L2 = L3 = 600, T1 = T2 = T3 = 180, the origin on its axis.
    {"I",
     {{-0.3, 0},
      {0.3, 0},
      {0.3, 0.18},
      {0.09, 0.18},
      {0.09, 0.42},
      {0.3, 0.42},
      {0.3, 0.6},
      {-0.3, 0.6},
      {-0.3, 0.42},
      {-0.09, 0.42},
      {-0.09, 0.18},
      {-0.3, 0.18}}},
    // channel: the same, the web at the left.
    {"channel",
     {{0, 0},
      {0.6, 0},
      {0.6, 0.18},
      {0.18, 0.18},
      {0.18, 0.42},
      {0.6, 0.42},
      {0.6, 0.6},
      {0, 0.6}}},
    // Z: L1 = L2 = L3 = 600, T1 = T2 = T3 = 180.
    {"Z",
     {{0.42, 0},
      {1.02, 0},
      {1.02, 0.18},
      {0.6, 0.18},
      {0.6, 0.6},
      {0, 0.6},
      {0, 0.42},
      {0.42, 0.42}}},
    // cross: L1 = L2 = 600, T1 = T2 = 180.
    {"cross",
     {{0.21, 0},
      {0.39, 0},
      {0.39, 0.21},
      {0.6, 0.21},
      {0.6, 0.39},
      {0.39, 0.39},
      {0.39, 0.6},
      {0.21, 0.6},
      {0.21, 0.39},
      {0, 0.39},
      {0, 0.21},
      {0.21, 0.21}}},
};

SectionGeometry geometry_of(const Ring& outer, std::vector<Ring> holes = {}) {
  return {{Polygon{outer, std::move(holes)}}, {}};
}

constexpr double kCover = 0.04, kDiameter = 0.02;

double distance(SectionPoint a, SectionPoint b) { return std::hypot(a.u - b.u, a.v - b.v); }

class RuleOnTemplate : public testing::TestWithParam<Template> {};

// A bar at every corner, convex or re-entrant: on these right-angled outlines
// each lies √2·as from its corner, inside, and no bar is nearer a face than as.
TEST_P(RuleOnTemplate, BarAtEveryCornerAndTheRestInside) {
  const Template& t = GetParam();
  const SectionGeometry g = geometry_of(t.outer);
  for (int extra : {0, 1, 5, 12}) {
    const int count = static_cast<int>(t.outer.size()) + extra;
    std::vector<Bar> bars;
    const auto refusal = lay_out_bars(g, {count, kDiameter}, kCover, bars);
    ASSERT_FALSE(refusal) << t.name << " " << count << ": " << english_text(*refusal);
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(count));
    for (const SectionPoint& corner : t.outer) {
      const auto at_corner = std::ranges::count_if(bars, [&](const Bar& b) {
        return std::abs(distance(b.centre, corner) - std::sqrt(2.0) * kCover) < 1e-12;
      });
      EXPECT_EQ(at_corner, 1) << t.name << " corner " << corner.u << ", " << corner.v;
    }
    for (const Bar& b : bars) {
      EXPECT_TRUE(inside(g.polygons[0], b.centre));
      EXPECT_GE(distance_to_edges(g.polygons[0], b.centre), kCover - 1e-12);
      EXPECT_EQ(b.diameter, kDiameter);
    }
    EXPECT_FALSE(check_bars(g, bars));
  }
}

// The same bars wherever the ring starts and whichever way it runs.
TEST_P(RuleOnTemplate, IndependentOfHowTheRingIsWritten) {
  const Template& t = GetParam();
  const int count = static_cast<int>(t.outer.size()) + 7;
  std::vector<Bar> expected;
  ASSERT_FALSE(lay_out_bars(geometry_of(t.outer), {count, kDiameter}, kCover, expected));
  Ring turned = t.outer;
  std::rotate(turned.begin(), turned.begin() + 3, turned.end());
  Ring reversed(t.outer.rbegin(), t.outer.rend());
  for (const Ring& ring : {turned, reversed}) {
    std::vector<Bar> bars;
    ASSERT_FALSE(lay_out_bars(geometry_of(ring), {count, kDiameter}, kCover, bars));
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].centre.u, expected[i].centre.u, 1e-15) << t.name << " bar " << i;
      EXPECT_NEAR(bars[i].centre.v, expected[i].centre.v, 1e-15) << t.name << " bar " << i;
    }
  }
}

// No two bars closer than a diameter, and the first bar at the lower-left corner.
TEST_P(RuleOnTemplate, BarsKeepApartAndStartAtTheLowerLeftCorner) {
  const Template& t = GetParam();
  std::vector<Bar> bars;
  ASSERT_FALSE(lay_out_bars(geometry_of(t.outer), {30, kDiameter}, kCover, bars));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_GE(distance(bars[i].centre, bars[j].centre), kDiameter);
    }
  }
  const auto lowest = std::ranges::min_element(t.outer, [](SectionPoint a, SectionPoint b) {
    return a.v < b.v || (a.v == b.v && a.u < b.u);
  });
  EXPECT_NEAR(distance(bars.front().centre, *lowest), std::sqrt(2.0) * kCover, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Templates, RuleOnTemplate, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

bool has_bar_at(const std::vector<Bar>& bars, double u, double v) {
  return std::ranges::any_of(bars, [&](const Bar& b) {
    return std::abs(b.centre.u - u) < 1e-12 && std::abs(b.centre.v - v) < 1e-12;
  });
}

// The L of 600 × 600 with 180 legs and 12 bars, worked by hand: the bar path
// has faces of 520, 100, 420, 420, 100 and 520 mm; the six bars beyond the
// corners go to the faces left widest, 260, 260, 210, 210, 173 and 173 mm.
TEST(Rule, LWithTwelveBarsByHand) {
  std::vector<Bar> bars;
  ASSERT_FALSE(lay_out_bars(geometry_of(kTemplates[0].outer), {12, kDiameter}, kCover, bars));
  ASSERT_EQ(bars.size(), 12u);
  const double third = 0.52 / 3;
  for (auto [u, v] : {std::pair{0.04, 0.04},
                      {0.04 + third, 0.04},
                      {0.04 + 2 * third, 0.04},
                      {0.56, 0.04},
                      {0.56, 0.14},
                      {0.35, 0.14},
                      {0.14, 0.14},
                      {0.14, 0.35},
                      {0.14, 0.56},
                      {0.04, 0.56},
                      {0.04, 0.56 - third},
                      {0.04, 0.56 - 2 * third}}) {
    EXPECT_TRUE(has_bar_at(bars, u, v)) << u << ", " << v;
  }
}

// A doubly symmetric cross whose bars beyond the corners fill its eight side
// faces evenly: turning the layout a quarter about the centre gives the same
// bars.
TEST(Rule, SymmetricOutlineSymmetricBars) {
  const Ring& cross = kTemplates[5].outer;
  for (int count : {12, 20, 28, 36}) {
    std::vector<Bar> bars;
    ASSERT_FALSE(lay_out_bars(geometry_of(cross), {count, kDiameter}, kCover, bars)) << count;
    for (const Bar& b : bars) {
      const double u = 0.3 - (b.centre.v - 0.3), v = 0.3 + (b.centre.u - 0.3);
      EXPECT_TRUE(std::ranges::any_of(bars,
                                      [&](const Bar& o) {
                                        return std::abs(o.centre.u - u) < 1e-12 &&
                                               std::abs(o.centre.v - v) < 1e-12;
                                      }))
          << count << ": " << b.centre.u << ", " << b.centre.v;
    }
  }
}

// An outline symmetric about a line keeps its bars so for every count its
// faces allow: faces whose spacings tie take their bars together, and a bar
// too few for them goes to a face the line crosses (the T's flange top, the
// channel's web). Before, the twelfth bar of a T went to one side of its stem.
// The I, symmetric about two lines, keeps one of them where an odd bar cannot
// keep both.
struct Mirror {
  bool about_u;  // the line u = at, else v = at
  double at;
};

bool mirrored(const std::vector<Bar>& bars, Mirror m) {
  return std::ranges::all_of(bars, [&](const Bar& b) {
    const SectionPoint image = m.about_u ? SectionPoint{2 * m.at - b.centre.u, b.centre.v}
                                         : SectionPoint{b.centre.u, 2 * m.at - b.centre.v};
    return std::ranges::any_of(bars,
                               [&](const Bar& o) { return distance(o.centre, image) < 1e-12; });
  });
}

TEST(Rule, MirrorSymmetricOutlinesKeepMirrorSymmetricBars) {
  struct Case {
    const char* name;
    const Ring& outer;
    std::vector<Mirror> mirrors;  // the bars keep one of them
    int fewest, most;
  };
  const Case cases[] = {
      {"T", kTemplates[1].outer, {{true, 0.39}}, 8, 18},
      {"I", kTemplates[2].outer, {{true, 0}, {false, 0.3}}, 12, 24},
      {"channel", kTemplates[3].outer, {{false, 0.3}}, 8, 18},
  };
  for (const Case& c : cases) {
    for (int count = c.fewest; count <= c.most; ++count) {
      std::vector<Bar> bars;
      ASSERT_FALSE(lay_out_bars(geometry_of(c.outer), {count, kDiameter}, kCover, bars))
          << c.name << " " << count;
      EXPECT_TRUE(std::ranges::any_of(c.mirrors, [&](Mirror m) { return mirrored(bars, m); }))
          << c.name << " " << count;
    }
  }
}

// A point where the outline runs straight on is no corner: a rectangle drawn
// with extra points on its faces takes four corner bars, like the plain one.
TEST(Rule, StraightOnPointsAreNoCorners) {
  const Ring plain = {{0, 0}, {0.4, 0}, {0.4, 0.4}, {0, 0.4}};
  const Ring dotted = {{0, 0},     {0.1, 0},   {0.4, 0}, {0.4, 0.3},
                       {0.4, 0.4}, {0.2, 0.4}, {0, 0.4}, {0, 0}};
  std::vector<Bar> a, b;
  ASSERT_FALSE(lay_out_bars(geometry_of(plain), {8, kDiameter}, kCover, a));
  ASSERT_FALSE(lay_out_bars(geometry_of(dotted), {8, kDiameter}, kCover, b));
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].centre.u, b[i].centre.u, 1e-15);
    EXPECT_NEAR(a[i].centre.v, b[i].centre.v, 1e-15);
  }
  std::vector<Bar> four;
  EXPECT_FALSE(lay_out_bars(geometry_of(dotted), {4, kDiameter}, kCover, four));
}

// The bars start at the lowest, leftmost corner and run counter-clockwise
// however the outline is written: clockwise, from another corner, or with its
// lowest point where the outline all but runs straight on (no corner).
TEST(Rule, BarsStartAtTheLowestLeftmostCornerHoweverTheOutlineIsWritten) {
  const Ring plain = {{0, 0}, {0.4, 0}, {0.4, 0.4}, {0, 0.4}};
  const Ring written[] = {
      {{0.4, 0.4}, {0.4, 0}, {0, 0}, {0, 0.4}},                    // clockwise
      {{0.4, 0.4}, {0, 0.4}, {0, 0}, {0.4, 0}},                    // from the upper right
      {{0, 1e-13}, {0.2, 0}, {0.4, 1e-13}, {0.4, 0.4}, {0, 0.4}},  // a lowest point in a face
  };
  std::vector<Bar> expected;
  ASSERT_FALSE(lay_out_bars(geometry_of(plain), {8, kDiameter}, kCover, expected));
  for (const Ring& ring : written) {
    std::vector<Bar> bars;
    ASSERT_FALSE(lay_out_bars(geometry_of(ring), {8, kDiameter}, kCover, bars));
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].centre.u, expected[i].centre.u, 1e-12) << i;
      EXPECT_NEAR(bars[i].centre.v, expected[i].centre.v, 1e-12) << i;
    }
  }
}

// A sloped face: the corner bars still lie `as` from both faces.
TEST(Rule, SlopedFacesKeepTheCover) {
  const Ring trapezium = {{0, 0}, {0.6, 0}, {0.45, 0.4}, {0.15, 0.4}};
  const SectionGeometry g = geometry_of(trapezium);
  std::vector<Bar> bars;
  ASSERT_FALSE(lay_out_bars(g, {10, kDiameter}, kCover, bars));
  for (const Bar& b : bars) EXPECT_NEAR(distance_to_edges(g.polygons[0], b.centre), kCover, 1e-12);
}

// Holes get no bars; bars keep clear of them, or are refused.
TEST(Rule, HollowSectionBarsOnTheOuterRingOnly) {
  const Ring square = {{0, 0}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}};
  const Ring hole = {{0.2, 0.2}, {0.2, 0.4}, {0.4, 0.4}, {0.4, 0.2}};
  const SectionGeometry g = geometry_of(square, {hole});
  std::vector<Bar> bars;
  ASSERT_FALSE(lay_out_bars(g, {12, kDiameter}, kCover, bars));
  ASSERT_EQ(bars.size(), 12u);
  for (const Bar& b : bars) {
    EXPECT_NEAR(distance_to_edges(square, b.centre), kCover, 1e-12);
    EXPECT_GT(distance_to_edges(hole, b.centre), 0.1);
  }
  const Ring thin_wall_hole = {{0.045, 0.045}, {0.045, 0.555}, {0.555, 0.555}, {0.555, 0.045}};
  const auto refusal =
      lay_out_bars(geometry_of(square, {thin_wall_hole}), {12, kDiameter}, kCover, bars);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->fault, BarFault::TooCloseToFace);
  EXPECT_EQ(refusal->bar, 1u);  // at the lower-left corner, 5 mm off both of the hole's faces
  EXPECT_NEAR(refusal->value, 5 * std::sqrt(2.0), 1e-9);
  EXPECT_TRUE(bars.empty());
}

// The faces of the L take 104 bars of 20 mm: 6 at the corners and 25, 4, 20,
// 20, 4 and 25 between them.
TEST(Rule, AsManyBarsAsTheFacesTake) {
  const SectionGeometry l = geometry_of(kTemplates[0].outer);
  std::vector<Bar> bars;
  EXPECT_FALSE(lay_out_bars(l, {104, kDiameter}, kCover, bars));
  const auto refusal = lay_out_bars(l, {105, kDiameter}, kCover, bars);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->fault, BarFault::TooManyForFaces);
  EXPECT_EQ(refusal->limit, 104);
}

// Refusals: what each kind of fault is found as.
struct RefusalCase {
  const char* what;
  SectionGeometry geometry;
  int count;     // by the rule, or 0: the list below
  double cover;  // m
  std::vector<Bar> list;
  BarFault fault;
  std::size_t bar = 0, other = 0;
};

const Ring& kL = kTemplates[0].outer;
const Ring kThinL = {{0, 0}, {0.6, 0}, {0.6, 0.06}, {0.18, 0.06}, {0.18, 0.6}, {0, 0.6}};

std::vector<RefusalCase> refusal_cases() {
  const double nan = std::nan("");
  return {
      {"FewerBarsThanCorners", geometry_of(kL), 4, kCover, {}, BarFault::FewerThanCorners},
      {"CoverBelowRadius", geometry_of(kL), 12, 0.008, {}, BarFault::CoverBelowRadius},
      {"LegThinnerThanTwiceTheCover", geometry_of(kThinL), 12, kCover, {}, BarFault::TooNarrow},
      {"TwoPieces",
       {{Polygon{kL, {}}, Polygon{{{1, 0}, {1.4, 0}, {1.4, 0.4}, {1, 0.4}}, {}}}, {}},
       8,
       kCover,
       {},
       BarFault::SeveralPieces},
      {"NoCount", geometry_of(kL), -3, kCover, {}, BarFault::NotPositive},
      {"NoCover", geometry_of(kL), 12, nan, {}, BarFault::NotFinite},
      {"BarOutside",
       geometry_of(kL),
       0,
       0,
       {{{0.04, 0.04}, 0.02}, {{0.7, 0.04}, 0.02}},
       BarFault::Outside,
       2},
      {"BarInTheNotch", geometry_of(kL), 0, 0, {{{0.3, 0.3}, 0.02}}, BarFault::Outside, 1},
      {"BarInAHole",
       geometry_of({{0, 0}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}},
                   {{{0.2, 0.2}, {0.2, 0.4}, {0.4, 0.4}, {0.4, 0.2}}}),
       0,
       0,
       {{{0.3, 0.3}, 0.02}},
       BarFault::InHole,
       1},
      {"BarTooCloseToAFace",
       geometry_of(kL),
       0,
       0,
       {{{0.005, 0.04}, 0.02}},
       BarFault::TooCloseToFace,
       1},
      {"BarsOverlap",
       geometry_of(kL),
       0,
       0,
       {{{0.04, 0.04}, 0.02}, {{0.055, 0.04}, 0.02}},
       BarFault::Overlap,
       2,
       1},
      // Bars one above the other, apart in the list, and bars of two diameters.
      {"BarsOverlapInAColumn",
       geometry_of(kL),
       0,
       0,
       {{{0.04, 0.04}, 0.02}, {{0.04, 0.3}, 0.02}, {{0.1, 0.04}, 0.02}, {{0.04, 0.315}, 0.02}},
       BarFault::Overlap,
       4,
       2},
      {"BarsOfTwoDiametersOverlap",
       geometry_of(kL),
       0,
       0,
       {{{0.04, 0.04}, 0.02}, {{0.1, 0.1}, 0.02}, {{0.07, 0.04}, 0.05}},
       BarFault::Overlap,
       3,
       1},
      {"DiameterNotANumber", geometry_of(kL), 0, 0, {{{0.04, 0.04}, nan}}, BarFault::NotFinite, 1},
      {"ZeroDiameter", geometry_of(kL), 0, 0, {{{0.04, 0.04}, 0}}, BarFault::NotPositive, 1},
  };
}

class BarRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(BarRefusalTest, NamesTheFaultAndTheBar) {
  const RefusalCase& c = GetParam();
  std::optional<BarRefusal> r;
  if (c.count != 0) {
    std::vector<Bar> bars = {{{0, 0}, 1}};
    r = lay_out_bars(c.geometry, {c.count, kDiameter}, c.cover, bars);
    EXPECT_TRUE(bars.empty());
  } else {
    r = check_bars(c.geometry, c.list);
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(r->fault, c.fault);
  EXPECT_EQ(r->bar, c.bar);
  EXPECT_EQ(r->other, c.other);
  EXPECT_TRUE(chinese_text(*r).starts_with("纵筋："));
  EXPECT_TRUE(english_text(*r, "KZ1 bars").starts_with("KZ1 bars: "));
}

INSTANTIATE_TEST_SUITE_P(Bars, BarRefusalTest, testing::ValuesIn(refusal_cases()),
                         [](const auto& info) { return std::string(info.param.what); });

// Messages speak millimetres in the drawing's axes, whatever the geometry's origin.
TEST(RefusalText, MillimetresFromTheLowerLeftCorner) {
  const SectionGeometry i_section = geometry_of(kTemplates[2].outer);  // its origin on the axis
  const SectionPoint origin = drawing_origin(i_section);
  EXPECT_EQ(origin.u, -0.3);
  EXPECT_EQ(origin.v, 0);
  const std::vector<Bar> bars = {bar_from_drawing(origin, 5, 40, 20)};
  EXPECT_NEAR(bars[0].centre.u, -0.295, 1e-15);
  const auto r = check_bars(i_section, bars);
  ASSERT_TRUE(r);
  EXPECT_EQ(english_text(*r),
            "bars: bar 1 at (5, 40) mm is 5 mm from a face, less than its radius 10 mm");
  EXPECT_EQ(chinese_text(*r), "纵筋：第 1 根钢筋（(5, 40) mm）距截面边缘 5 mm，小于其半径 10 mm。");
}

// A distance that is the coordinates' rounding of 0 is said as 0, not as
// 5.55112e-14 mm: here the rule's second bar falls on a hole's corner.
TEST(RefusalText, ADistanceOfRoundingIsZero) {
  const Ring hole = {{0.3, 0.04}, {0.3, 0.08}, {0.34, 0.08}, {0.34, 0.04}};
  std::vector<Bar> bars;
  const auto r = lay_out_bars(geometry_of(kL, {hole}), {8, 0.016}, kCover, bars);
  ASSERT_TRUE(r);
  EXPECT_EQ(chinese_text(*r),
            "纵筋：第 2 根钢筋（(300, 40) mm）距截面边缘 0 mm，小于其半径 8 mm。");
}

TEST(RefusalText, RuleFaultsSayWhatWouldFit) {
  std::vector<Bar> bars;
  const auto few = lay_out_bars(geometry_of(kL), {4, kDiameter}, kCover, bars);
  EXPECT_EQ(english_text(*few),
            "bars: 4 bars cannot be laid out by the rule: the outline has 6 corners, one bar "
            "each, so at least 6 are needed");
  const auto many = lay_out_bars(geometry_of(kL), {105, kDiameter}, kCover, bars);
  EXPECT_EQ(chinese_text(*many, "纵筋"),
            "纵筋：105 根直径 20 mm 的钢筋放不下：各边最多可容纳 104 根而不重叠。");
}

TEST(BarArea, SumOfCircles) {
  const std::vector<Bar> bars = {{{0, 0}, 0.02}, {{1, 0}, 0.02}, {{2, 0}, 0.025}};
  EXPECT_NEAR(bar_area(bars), std::numbers::pi * (2 * 0.0004 + 0.000625) / 4, 1e-18);
  EXPECT_EQ(bar_area({}), 0);
}

}  // namespace
}  // namespace kolbrant
