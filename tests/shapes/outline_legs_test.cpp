// The legs of an outline drawn as a polygon: a template's outline, however it
// is drawn, has the template's legs and findings; anything else is named.
#include "shapes/outline_legs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "section/check.h"
#include "shapes/shapes.h"

namespace kolbrant {
namespace {

using enum Field;

struct Template {
  const char* name;
  const Shape* shape;
  std::vector<std::pair<Field, double>> typed;  // mm; the rest at the defaults
  friend void PrintTo(const Template& t, std::ostream* os) { *os << t.name; }
};

const Template kTemplates[] = {
    {"L_default", &kLShape, {}},
    {"T_default", &kTShape, {}},
    {"I_default", &kIShape, {}},
    {"channel_default", &kChannelShape, {}},
    {"Z_default", &kZShape, {}},
    {"cross_default", &kCrossShape, {}},
    {"L_stubby_thick_leg", &kLShape, {{TL1, 300}, {TT1, 400}}},
    {"L_at_the_limits", &kLShape, {{TL1, 1000}, {TL2, 500}, {TT1, 200}, {TT2, 250}}},
    {"T_unequal_overhangs", &kTShape, {{TL1, 100}, {TL2, 500}, {TL3, 900}, {TT1, 250}, {TT2, 200}}},
    {"cross_a_wall_and_a_short_leg_wall",
     &kCrossShape,
     {{TL1, 2000}, {TL2, 1600}, {TT1, 200}, {TT2, 200}}},
    {"Z_unequal",
     &kZShape,
     {{TL1, 1200}, {TL2, 400}, {TL3, 700}, {TT1, 200}, {TT2, 300}, {TT3, 150}}},
    {"Z_web_at_the_limit", &kZShape, {{TL3, 800}, {TT3, 200}, {TT1, 250}}},
};

Dimensions millimetres_of(const Template& t) {
  Dimensions d;
  for (const Input& input : t.shape->inputs) {
    d[input.field] = std::stod(std::string(input.default_text));
  }
  for (const auto& [field, value] : t.typed) d[field] = value;
  return d;
}

// Ways to draw the same outline: turned, mirrored, run the other way from
// another corner, moved far off. Exact in doubles for the whole-millimetre
// corners of the templates.
struct Drawing {
  const char* name;
  std::function<SectionPoint(SectionPoint)> map;
  bool reversed;
  std::size_t start;
};
const Drawing kDrawings[] = {
    {"as_built", [](SectionPoint p) { return p; }, false, 0},
    {"quarter_turn",
     [](SectionPoint p) {
       return SectionPoint{-p.v, p.u};
     },
     false, 0},
    {"half_turn",
     [](SectionPoint p) {
       return SectionPoint{-p.u, -p.v};
     },
     false, 2},
    {"three_quarters",
     [](SectionPoint p) {
       return SectionPoint{p.v, -p.u};
     },
     true, 1},
    {"mirrored",
     [](SectionPoint p) {
       return SectionPoint{-p.u, p.v};
     },
     false, 3},
    {"reversed_from_another_corner", [](SectionPoint p) { return p; }, true, 3},
    {"moved_far",
     [](SectionPoint p) {
       return SectionPoint{p.u + 123456, p.v - 98765};
     },
     false, 1},
};

SectionGeometry drawn(const SectionGeometry& g, const Drawing& d) {
  Ring ring;
  for (SectionPoint p : g.polygons.front().outer) ring.push_back(d.map(p));
  if (d.reversed) std::ranges::reverse(ring);
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(d.start % ring.size()),
              ring.end());
  auto normal = checked(SectionGeometry{{Polygon{std::move(ring), {}}}, {}});
  return std::get<SectionGeometry>(std::move(normal));
}

// What the findings find, leaving aside which leg: a quarter turn makes the
// templates' horizontal leg the vertical one.
using Found = std::tuple<LegCheck, double, bool, LegKind>;
std::vector<Found> found(const Jgj149Checks& checks) {
  std::vector<Found> out;
  for (const Finding& f : checks.findings()) out.emplace_back(f.check, f.value, f.holds, f.kind);
  std::ranges::sort(out);
  return out;
}
std::vector<std::string> briefs(const Jgj149Checks& checks) {
  std::vector<std::string> out;
  for (const Finding& f : checks.findings()) out.push_back(brief_text(f));
  return out;
}

class TemplateDrawnAsPolygon : public ::testing::TestWithParam<std::tuple<Template, Drawing>> {};

TEST_P(TemplateDrawnAsPolygon, HasTheTemplatesLegsAndFindings) {
  const auto& [t, drawing] = GetParam();
  const Dimensions d = millimetres_of(t);
  const Jgj149Checks expected = check_jgj149(*t.shape, d);
  const auto got = outline_legs(drawn(t.shape->geometry(d), drawing));
  if (!expected.covered) {
    ASSERT_TRUE(std::holds_alternative<BandsProblem>(got));
    const BandsProblem& p = std::get<BandsProblem>(got);
    EXPECT_EQ(p.fault, t.shape == &kChannelShape ? BandsFault::Channel : BandsFault::OtherLayout);
    EXPECT_FALSE(p.chinese.empty());
    return;
  }
  ASSERT_TRUE(std::holds_alternative<OutlineLegs>(got)) << std::get<BandsProblem>(got).english;
  const OutlineLegs& legs = std::get<OutlineLegs>(got);
  EXPECT_EQ(legs.shape, t.shape);
  EXPECT_EQ(found(legs.checks), found(expected));
  if (std::string_view(drawing.name) == "as_built" || t.shape == &kTShape) {
    // Drawn as the template draws it, or a T in any way: the very findings,
    // leg by leg.
    EXPECT_EQ(briefs(legs.checks), briefs(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplateDrawnAsPolygon,
                         ::testing::Combine(::testing::ValuesIn(kTemplates),
                                            ::testing::ValuesIn(kDrawings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST(OutlineLegs, MeasureTheTemplatesInputsOnTheBands) {
  // A T drawn upside down with the stem off centre: its overhangs, stem and
  // thicknesses come back as the T's inputs.
  const Ring t = {{0, 0},     {1000, 0},  {1000, 200}, {400, 200},
                  {400, 900}, {150, 900}, {150, 200},  {0, 200}};
  const auto got =
      outline_legs(std::get<SectionGeometry>(checked(SectionGeometry{{Polygon{t, {}}}, {}})));
  ASSERT_TRUE(std::holds_alternative<OutlineLegs>(got));
  const OutlineLegs& legs = std::get<OutlineLegs>(got);
  EXPECT_EQ(legs.shape, &kTShape);
  EXPECT_EQ(legs.millimetres[TL1].value(), 150);
  EXPECT_EQ(legs.millimetres[TL2].value(), 600);
  EXPECT_EQ(legs.millimetres[TL3].value(), 700);
  EXPECT_EQ(legs.millimetres[TT1].value(), 250);
  EXPECT_EQ(legs.millimetres[TT2].value(), 200);
}

TEST(OutlineLegs, CornersADrawingRoundedStillMakeStraightBands) {
  const Ring l = {{0, 0},     {600.0000000001, 0}, {600, 180},
                  {180, 180}, {180, 600},          {0, 599.9999999999}};
  const auto got =
      outline_legs(std::get<SectionGeometry>(checked(SectionGeometry{{Polygon{l, {}}}, {}})));
  ASSERT_TRUE(std::holds_alternative<OutlineLegs>(got)) << std::get<BandsProblem>(got).english;
  EXPECT_EQ(std::get<OutlineLegs>(got).shape, &kLShape);
}

struct Uncovered {
  const char* name;
  SectionGeometry geometry;
  BandsFault fault;
  const char* english;
  friend void PrintTo(const Uncovered& u, std::ostream* os) { *os << u.name; }
};

SectionGeometry outline(Ring outer, std::vector<Ring> holes = {}) {
  return {{Polygon{std::move(outer), std::move(holes)}}, {}};
}

const Ring kL = {{0, 0}, {600, 0}, {600, 180}, {180, 180}, {180, 600}, {0, 600}};

class OutlinesNotCovered : public ::testing::TestWithParam<Uncovered> {};

TEST_P(OutlinesNotCovered, SayWhyInBothLanguages) {
  const Uncovered& u = GetParam();
  const auto normal = checked(u.geometry);
  ASSERT_TRUE(std::holds_alternative<SectionGeometry>(normal));
  const auto got = outline_legs(std::get<SectionGeometry>(normal));
  ASSERT_TRUE(std::holds_alternative<BandsProblem>(got));
  const BandsProblem& p = std::get<BandsProblem>(got);
  EXPECT_EQ(p.fault, u.fault);
  EXPECT_EQ(p.english, u.english);
  EXPECT_FALSE(p.chinese.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlinesNotCovered,
    ::testing::Values(
        Uncovered{
            "chamfered_L",
            outline({{0, 0}, {600, 0}, {600, 180}, {230, 180}, {180, 230}, {180, 600}, {0, 600}}),
            BandsFault::SkewedEdge,
            "the outline's edge from (230, 180) to (180, 230) is neither horizontal nor "
            "vertical (a chamfer or a sloping edge): no straight bands"},
        Uncovered{"skewed_edge",
                  outline({{0, 0}, {600, 0}, {600, 180}, {180, 180}, {200, 600}, {0, 600}}),
                  BandsFault::SkewedEdge,
                  "the outline's edge from (180, 180) to (200, 600) is neither horizontal nor "
                  "vertical (a chamfer or a sloping edge): no straight bands"},
        Uncovered{"L_with_a_hole", outline(kL, {{{50, 50}, {50, 100}, {100, 100}, {100, 50}}}),
                  BandsFault::Holes, "the section has holes"},
        Uncovered{"two_pieces",
                  SectionGeometry{{Polygon{kL, {}},
                                   Polygon{{{1000, 0}, {1100, 0}, {1100, 100}, {1000, 100}}, {}}},
                                  {}},
                  BandsFault::NotOnePiece, "the section is not one piece (2 pieces)"},
        // Its corners 400 mm apart are one at a billionth of its length.
        Uncovered{"sliver", outline({{0, 0}, {400, 0}, {400, 400}, {0, 4.0555555555555e14}}),
                  BandsFault::NoWidth,
                  "the outline is narrower than a billionth of its length: no straight bands"},
        Uncovered{"rectangle", outline({{0, 0}, {400, 0}, {400, 600}, {0, 600}}),
                  BandsFault::Rectangle, "the section is a rectangle: it has no legs"},
        Uncovered{"steps",
                  outline({{0, 0},
                           {900, 0},
                           {900, 300},
                           {600, 300},
                           {600, 600},
                           {300, 600},
                           {300, 900},
                           {0, 900}}),
                  BandsFault::OtherLayout,
                  "the outline makes 3 straight bands, not arranged as an L, T, cross or Z"},
        Uncovered{"L_with_a_notch",
                  outline({{0, 0},
                           {600, 0},
                           {600, 180},
                           {180, 180},
                           {180, 600},
                           {120, 600},
                           {120, 550},
                           {60, 550},
                           {60, 600},
                           {0, 600}}),
                  BandsFault::OtherLayout,
                  "the outline makes 4 straight bands, not arranged as an L, T, cross or Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutlinesNotCovered, ManyCornersAreRefusedBeforeTheSearch) {
  Ring comb;
  for (int k = 0; k < 20; ++k) {  // 20 teeth on a back
    comb.push_back({k * 20.0, 100});
    comb.push_back({k * 20.0, 200});
    comb.push_back({k * 20.0 + 10, 200});
    comb.push_back({k * 20.0 + 10, 100});
  }
  comb.push_back({400, 100});
  comb.push_back({400, 0});
  comb.push_back({0, 0});
  std::ranges::reverse(comb);
  const auto normal = checked(outline(comb));
  ASSERT_TRUE(std::holds_alternative<SectionGeometry>(normal));
  const auto got = outline_legs(std::get<SectionGeometry>(normal));
  ASSERT_TRUE(std::holds_alternative<BandsProblem>(got));
  EXPECT_EQ(std::get<BandsProblem>(got).fault, BandsFault::TooManyCorners);
}

}  // namespace
}  // namespace kolbrant
