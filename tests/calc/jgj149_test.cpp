#include "calc/jgj149.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/evaluation.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;

// Every leg of every shape and what the rules make of it, in the short form a
// schedule shows: the leg by its dimensions, the value, the limit.
struct Case {
  const char* what;
  const Shape* shape;
  std::vector<std::pair<Field, const char*>> typed;
  std::vector<std::string> findings;
};

const Case kCases[] = {
    {"L default: both legs too thin",
     &kLShape,
     {},
     {"L1/T1 t=180<200", "L1/T1 h=600>=500", "L1/T1 h/t=3.33<=4", "L2/T2 t=180<200",
      "L2/T2 h=600>=500", "L2/T2 h/t=3.33<=4"}},
    {"L at the limits, one leg a short-leg wall",
     &kLShape,
     {{TL1, "1000"}, {TL2, "500"}, {TT1, "200"}, {TT2, "250"}},
     {"L1/T1 t=200>=200", "L1/T1 h=1000>=500", "L1/T1 h/t=5>4 short-leg wall", "L2/T2 t=250>=200",
      "L2/T2 h=500>=500", "L2/T2 h/t=2<=4"}},
    {"L with a short, thick leg",
     &kLShape,
     {{TL2, "450"}, {TT1, "300"}, {TT2, "300"}},
     {"L1/T1 t=300>=200", "L1/T1 h=600>=500", "L1/T1 h/t=2<=4", "L2/T2 t=300>=200",
      "L2/T2 h=450<500", "L2/T2 h/t=1.5<=4"}},
    {"L without its vertical leg: no ratio for a zero thickness",
     &kLShape,
     {{TT2, "0"}},
     {"L1/T1 t=180<200", "L1/T1 h=600>=500", "L1/T1 h/t=3.33<=4", "L2/T2 t=0<200",
      "L2/T2 h=600>=500"}},
    {"T: flange over its full width, stem through the flange",
     &kTShape,
     {},
     {"L1+T1+L2/T2 t=180<200", "L1+T1+L2/T2 h=780>=500", "L1+T1+L2/T2 h/t=4.33>4 short-leg wall",
      "L3+T2/T1 t=180<200", "L3+T2/T1 h=780>=500", "L3+T2/T1 h/t=4.33>4 short-leg wall"}},
    {"cross: a band twice the short-leg wall's limit is a wall, ratio 8 still a short-leg wall",
     &kCrossShape,
     {{TL1, "2000"}, {TL2, "1600"}, {TT1, "200"}, {TT2, "200"}},
     {"L1/T1 t=200>=200", "L1/T1 h=2000>=500", "L1/T1 h/t=10>4 wall", "L2/T2 t=200>=200",
      "L2/T2 h=1600>=500", "L2/T2 h/t=8>4 short-leg wall"}},
    {"Z: two flanges and the web",
     &kZShape,
     {{TL3, "800"}, {TT3, "200"}, {TT1, "250"}},
     {"L1/T1 t=250>=200", "L1/T1 h=600>=500", "L1/T1 h/t=2.4<=4", "L2/T2 t=180<200",
      "L2/T2 h=600>=500", "L2/T2 h/t=3.33<=4", "L3/T3 t=200>=200", "L3/T3 h=800>=500",
      "L3/T3 h/t=4<=4"}},
    {"I: not covered", &kIShape, {}, {}},
    {"channel: not covered", &kChannelShape, {}, {}},
};

class LegFindings : public ::testing::TestWithParam<Case> {};

TEST_P(LegFindings, NameEachLegItsValueAndLimit) {
  const Case& c = GetParam();
  FieldStore fields = fields_of(*c.shape);
  for (const auto& [field, text] : c.typed) fields.set_text(field, text);
  const Evaluation e = evaluate(*c.shape, fields);
  ASSERT_TRUE(e.ok());
  ASSERT_TRUE(e.checks);
  EXPECT_EQ(e.checks->covered, !c.findings.empty());
  std::vector<std::string> briefs;
  for (const Finding& f : e.checks->findings()) {
    briefs.push_back(brief_text(f));
    // The window's text says the same in Chinese, with its verdict and clause.
    const std::string chinese = chinese_text(f);
    EXPECT_NE(chinese.find(f.leg->name), std::string::npos) << chinese;
    EXPECT_NE(chinese.find(f.holds ? "：满足" : "：不满足"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("第 "), std::string::npos) << chinese;
  }
  EXPECT_EQ(briefs, c.findings);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, LegFindings, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(LegFindings, ScheduleCellListsWhatFailsOrSaysOkOrNotCovered) {
  struct Row {
    const Shape& shape;
    testing::Texts typed;
    const char* cell;
  };
  const Row rows[] = {
      {kLShape, {}, "L1/T1 t=180<200; L2/T2 t=180<200"},
      {kLShape, {{TT1, "200"}, {TT2, "200"}}, "ok"},
      {kIShape, {}, "not covered"},
  };
  for (const Row& row : rows) {
    FieldStore fields = fields_of(row.shape, row.typed);
    const Evaluation e = evaluate(row.shape, fields);
    std::string cell = "left over";
    summary_text(*e.checks, cell);
    EXPECT_EQ(cell, row.cell);
  }
}

TEST(LegFindings, ShortLegWallAndWallSayWhatTheLegReadsAs) {
  FieldStore fields =
      fields_of(kCrossShape, {{TL1, "2000"}, {TL2, "1600"}, {TT1, "200"}, {TT2, "200"}});
  const Evaluation e = evaluate(kCrossShape, fields);
  const auto findings = e.checks->findings();
  EXPECT_EQ(chinese_text(findings[2]),
            "水平肢（L1/T1） 肢高肢厚比 10，应 ≤ 4：不满足，大于 8，按一般剪力墙（JGJ 3-2010 第 "
            "7.1.8 条）");
  EXPECT_EQ(chinese_text(findings[5]),
            "竖向肢（L2/T2） 肢高肢厚比 8，应 ≤ 4：不满足，大于 4 且不大于 8，按短肢剪力墙"
            "（JGJ 3-2010 第 7.1.8 条）");
}

TEST(LegFindings, NoneForFlawedOrFailedInputs) {
  FieldStore flawed = fields_of(kLShape, {{TL1, "100"}});  // T2 > L1
  EXPECT_FALSE(evaluate(kLShape, flawed).checks);
  FieldStore failed = fields_of(kLShape, {{TT1, "x"}});
  EXPECT_FALSE(evaluate(kLShape, failed).checks);
}

}  // namespace
}  // namespace kolbrant
