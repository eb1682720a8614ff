#include "rc/reinforced_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "calc/typed_inputs.h"
#include "rc/load_input.h"
#include "shapes/shapes.h"

namespace kolbrant {
namespace {

ReinforcementInput c30_hrb400(int count, double diameter) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.rule = BarCount{count, diameter};
  in.N = 2500;
  in.l0 = 3600;
  return in;
}

// The default L of the window and the same L typed as a polygon.
struct TwoLs {
  SectionConcrete from_template, from_polygon;
};
TwoLs two_ls() {
  const Shape& l = *shape_named("L");
  FieldStore fields = fresh_fields(l);
  const Evaluation e = evaluate(l, fields);
  const PolygonEvaluation p =
      evaluate_polygon(PolygonTexts{"0,0 600,0 600,180 180,180 180,600 0,600", {}});
  return {*concrete_of(l, e), *concrete_of(p)};
}

TEST(ReinforcedSection, ATemplateAndItsPolygonGetTheSameBarsAndResults) {
  const TwoLs ls = two_ls();
  const ReinforcementInput in = c30_hrb400(12, 20);
  const ReinforcedSection a = reinforce(ls.from_template, in);
  const ReinforcedSection b = reinforce(ls.from_polygon, in);
  ASSERT_FALSE(a.reinforcement.refused);
  ASSERT_EQ(a.geometry.bars.size(), 12u);
  ASSERT_EQ(b.geometry.bars.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(a.geometry.bars[i].centre.u, b.geometry.bars[i].centre.u, 1e-12) << i;
    EXPECT_NEAR(a.geometry.bars[i].centre.v, b.geometry.bars[i].centre.v, 1e-12) << i;
  }
  // The bars are the geometry's too, for a drawing.
  EXPECT_EQ(a.geometry.bars.size(), a.reinforcement.bars.size());
  EXPECT_EQ(a.geometry.polygons.size(), 1u);
  for (const AxialLine& line : kAxialLines) {
    const auto& x = a.reinforcement.results.*line.member;
    const auto& y = b.reinforcement.results.*line.member;
    ASSERT_EQ(x.has_value(), y.has_value()) << line.name;
    if (x) {
      EXPECT_NEAR(*x, *y, 1e-9 * std::abs(*y)) << line.name;
    }
  }
}

TEST(ReinforcedSection, NoConcreteWhereTheSectionDidNotComputeOrIsNoRealSection) {
  const Shape& l = *shape_named("L");
  const TypedInput bad[] = {{Field::TT1, "x"}};
  FieldStore failed = fields_with(l, bad);
  EXPECT_FALSE(concrete_of(l, evaluate(l, failed)));
  const TypedInput flawed[] = {{Field::TT2, "700"}};  // thicker than its leg is long
  FieldStore not_real = fields_with(l, flawed);
  EXPECT_FALSE(concrete_of(l, evaluate(l, not_real)));
  EXPECT_FALSE(concrete_of(evaluate_polygon(PolygonTexts{"0,0 1,0 2,0", {}})));
}

TEST(ReinforcedSection, TheCapacityNeedsBothGradesAndBarsThatWereNotRefused) {
  const TwoLs ls = two_ls();
  struct Case {
    const char* what;
    ReinforcementInput input;
    const char* english;  // empty: computed
  };
  ReinforcementInput no_steel = c30_hrb400(12, 20);
  no_steel.steel = nullptr;
  ReinforcementInput too_few = c30_hrb400(3, 20);
  ReinforcementInput plain = c30_hrb400(12, 20);
  plain.rule.reset();
  const Case cases[] = {
      {"no steel", no_steel,
       "the capacity needs the concrete grade (concrete=) and the bar grade (steel=)"},
      {"refused bars", too_few,
       "bars: 3 bars cannot be laid out by the rule: the outline has 6 corners, one bar each, so "
       "at least 6 are needed"},
      {"plain concrete", plain, ""},
      {"bars", c30_hrb400(12, 20), ""},
  };
  for (const Case& c : cases) {
    const ReinforcedSection r = reinforce(ls.from_template, c.input);
    const auto made = capacity_section(r, ls.from_template, c.input);
    if (std::string(c.english).empty()) {
      ASSERT_TRUE(std::holds_alternative<CapacitySection>(made))
          << c.what << ": " << std::get<CapacityProblem>(made).english;
      // The gross centroid is the reference: a load through it of pure
      // compression below N_max holds, and one beyond it does not.
      const CapacitySection& s = std::get<CapacitySection>(made);
      EXPECT_TRUE(s.verdict({s.N_max() * 0.99, 0, 0}).holds()) << c.what;
      EXPECT_FALSE(s.verdict({s.N_max() * 1.01, 0, 0}).holds()) << c.what;
    } else {
      ASSERT_TRUE(std::holds_alternative<CapacityProblem>(made)) << c.what;
      EXPECT_EQ(std::get<CapacityProblem>(made).english, c.english);
      EXPECT_FALSE(std::get<CapacityProblem>(made).chinese.empty());
    }
  }
}

TEST(ReinforcedSection, TheCapacityIsTheSameForATemplateAndItsPolygon) {
  const TwoLs ls = two_ls();
  const ReinforcementInput in = c30_hrb400(12, 20);
  const ReinforcedSection a = reinforce(ls.from_template, in);
  const ReinforcedSection b = reinforce(ls.from_polygon, in);
  const auto sa = std::get<CapacitySection>(capacity_section(a, ls.from_template, in));
  const auto sb = std::get<CapacitySection>(capacity_section(b, ls.from_polygon, in));
  const Load load{2500, 180, -60};
  EXPECT_NEAR(sa.verdict(load).ratio, sb.verdict(load).ratio, 1e-9);
  EXPECT_NEAR(sa.N_max(), sb.N_max(), 1e-9 * sb.N_max());
}

}  // namespace
}  // namespace kolbrant
