// A section given by its corners: the coordinate lists users type, and what
// is computed from them.
#include "calc/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "calc/evaluation.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

struct Corners {
  std::string name, text;
  Ring ring;            // when it reads
  std::string english;  // else why not
  friend void PrintTo(const Corners& c, std::ostream* os) { *os << c.name; }
};

class CornerLists : public ::testing::TestWithParam<Corners> {};

TEST_P(CornerLists, ReadAsPairsOrSayWhy) {
  const Corners& c = GetParam();
  const auto read = read_corners(c.text);
  if (c.english.empty()) {
    ASSERT_TRUE(std::holds_alternative<Ring>(read)) << std::get<CornerTextProblem>(read).english;
    EXPECT_EQ(std::get<Ring>(read), c.ring);
  } else {
    ASSERT_TRUE(std::holds_alternative<CornerTextProblem>(read));
    EXPECT_EQ(std::get<CornerTextProblem>(read).english, c.english);
    EXPECT_FALSE(std::get<CornerTextProblem>(read).chinese.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CornerLists,
    ::testing::Values(
        Corners{"CommasAndBlanks", "0,0 600,0 600,180", {{0, 0}, {600, 0}, {600, 180}}, ""},
        Corners{
            "BlanksAfterCommas", " 0, 0  600, 0\t600, 180 ", {{0, 0}, {600, 0}, {600, 180}}, ""},
        Corners{"OnlyBlanks", "0 0 600 0 600 180", {{0, 0}, {600, 0}, {600, 180}}, ""},
        Corners{"FullWidth", "０，０　６００，０；600，1.8E2", {{0, 0}, {600, 0}, {600, 180}}, ""},
        Corners{"Negative", "-1,-2.5 3,4", {{-1, -2.5}, {3, 4}}, ""},
        Corners{"Empty", "  ", {}, "no corners"},
        Corners{"OddCount", "0,0 600,0 600", {}, "an odd count of coordinates: corner 3 has no v"},
        Corners{"Letters", "0,0 6oo,0", {}, "cannot read \"6oo\" (corner 2) as a number"},
        Corners{"BeyondADouble",
                "0,0 1e400,0",
                {},
                "\"1e400\" (corner 2) is beyond the range of a double"},
        Corners{"ControlCharacter",
                "0,0 1\x1B,0",
                {},
                "cannot read \"1\\x1B\" (corner 2) as a number"}),
    [](const auto& info) { return info.param.name; });

// The L as a polygon has the L template's properties, and reports its window
// results unrounded, its centroid from the coordinates' origin.
TEST(Polygon, AnLGivesTheLTemplatesProperties) {
  const PolygonEvaluation p = evaluate_polygon({"0,0 600,0 600,180 180,180 180,600 0,600", {}});
  ASSERT_TRUE(p.ok()) << p.english;
  FieldStore fields = testing::fields_of(kLShape);
  const Evaluation l = evaluate(kLShape, fields);
  for (const Quantity& q : kExtended) {
    EXPECT_NEAR(reported(q, *p.properties), reported(q, *l.properties),
                1e-12 * std::abs(reported(q, *l.properties)))
        << q.name;
  }
  const std::string results[] = {"0.1836",
                                 "213.529411764706",
                                 "213.529411764706",
                                 "0.00540527294117647",
                                 "0.00540527294117647",
                                 "504.66097066978",
                                 "504.66097066978"};
  for (std::size_t i = 0; i < p.results.size(); ++i)
    EXPECT_EQ(p.results[i].text(), results[i]) << i;
}

TEST(Polygon, HolesAnyWayRoundComeOffTheArea) {
  const PolygonEvaluation p = evaluate_polygon(
      {"0,0 0,400 400,400 400,0", {"100,100 300,100 300,300 100,300"}});  // outline clockwise
  ASSERT_TRUE(p.ok()) << p.english;
  EXPECT_EQ(p.results[0].text(), "0.12");
  EXPECT_EQ(p.results[1].text(), "200");
  EXPECT_EQ(p.results[3].text(), "0.002");  // (0.4⁴ − 0.2⁴)/12
  // The drawing's geometry: in millimetres as typed, in normal form.
  ASSERT_EQ(p.millimetres.polygons.size(), 1u);
  EXPECT_GT(signed_area(p.millimetres.polygons[0].outer), 0);
  EXPECT_LT(signed_area(p.millimetres.polygons[0].holes[0]), 0);
}

TEST(Polygon, ProblemsNameTheRingTheyAreIn) {
  const struct {
    PolygonTexts texts;
    std::string english;
  } cases[] = {
      {{"0,0 1,x", {}}, "the outline: cannot read \"x\" (corner 2) as a number"},
      {{"0,0 4,0 4,4", {"1,1 2,1 2,2", ""}}, "hole 2: no corners"},
      {{"0,0 4,4 4,0 0,4", {}}, "the outline crosses or touches itself"},
      {{"0,0 4,0 4,4 0,4", {"5,5 6,5 6,6"}}, "hole 1 is not wholly inside its outline"},
      {{"0,0 1e300,0 1e300,1e300", {}},
       "the section's properties lie beyond the range of a double; check the coordinates"},
  };
  for (const auto& c : cases) {
    const PolygonEvaluation p = evaluate_polygon(c.texts);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.english, c.english);
    EXPECT_FALSE(p.chinese.empty());
  }
}

TEST(Polygon, ArgumentsAreAnOutlineAndAnyHoles) {
  const std::vector<std::string_view> good = {"OUTLINE=0,0 1,0 0,1", "hole=5,5 6,5 6,6",
                                              "Hole=7,7 8,7 8,8"};
  const auto texts = read_polygon_arguments(good);
  ASSERT_TRUE(std::holds_alternative<PolygonTexts>(texts));
  EXPECT_EQ(std::get<PolygonTexts>(texts).outline, "0,0 1,0 0,1");
  EXPECT_EQ(std::get<PolygonTexts>(texts).holes,
            (std::vector<std::string>{"5,5 6,5 6,6", "7,7 8,7 8,8"}));
  const struct {
    std::vector<std::string_view> args;
    std::string message;
  } mistakes[] = {
      {{}, "no outline given for shape polygon (outline=\"u,v u,v …\")"},
      {{"hole=1,1"}, "no outline given for shape polygon (outline=\"u,v u,v …\")"},
      {{"outline=1", "outline=2"}, "outline given twice"},
      {{"TL1=600"}, "unknown field TL1 for shape polygon; fields: outline hole"},
      {{"outline"}, "expected FIELD=TEXT, got outline"},
      {{"outline=0,0 1,x"}, "the outline: cannot read \"x\" (corner 2) as a number"},
      {{"outline=0,0 1,0 1,1", "hole=", "hole=1"}, "hole 1: no corners"},
  };
  for (const auto& m : mistakes) {
    const auto read = read_polygon_arguments(m.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), m.message);
  }
  EXPECT_TRUE(names_polygon("Polygon"));
  EXPECT_FALSE(names_polygon("polygons"));
}

}  // namespace
}  // namespace kolbrant
