#include "rc/axial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kolbrant {
namespace {

// GB 50010-2010 Table 6.2.15: l0/b, l0/i and φ of every row.
struct StabilityCase {
  double l0_b, l0_i, phi;
};
constexpr StabilityCase kTable[] = {
    {8, 28, 1.00},   {10, 35, 0.98},  {12, 42, 0.95},  {14, 48, 0.92},  {16, 55, 0.87},
    {18, 62, 0.81},  {20, 69, 0.75},  {22, 76, 0.70},  {24, 83, 0.65},  {26, 90, 0.60},
    {28, 97, 0.56},  {30, 104, 0.52}, {32, 111, 0.48}, {34, 118, 0.44}, {36, 125, 0.40},
    {38, 132, 0.36}, {40, 139, 0.32}, {42, 146, 0.29}, {44, 153, 0.26}, {46, 160, 0.23},
    {48, 167, 0.21}, {50, 174, 0.19},
};

class StabilityRowTest : public testing::TestWithParam<StabilityCase> {};

TEST_P(StabilityRowTest, TableRowAndItsRectangle) {
  const StabilityCase& c = GetParam();
  const auto row = std::ranges::find(kStability, c.l0_i, &StabilityRow::l0_i);
  ASSERT_NE(row, kStability.end());
  EXPECT_EQ(row->phi, c.phi);
  EXPECT_EQ(stability_factor(c.l0_i), c.phi);
  // The l0/i column repeats the l0/b column for a rectangle, i = b/√12.
  EXPECT_LT(std::abs(c.l0_b * std::sqrt(12.0) - c.l0_i), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Gb50010, StabilityRowTest, testing::ValuesIn(kTable),
                         [](const auto& info) {
                           return "l0_i_" + std::to_string(static_cast<int>(info.param.l0_i));
                         });

TEST(Stability, EveryRowOnceAndLinearBetween) {
  ASSERT_EQ(kStability.size(), std::size(kTable));
  EXPECT_EQ(stability_factor(0), 1.0);
  EXPECT_EQ(stability_factor(20), 1.0);
  EXPECT_NEAR(*stability_factor(31.5), 0.99, 1e-15);   // half way from 28 to 35
  EXPECT_NEAR(*stability_factor(45), 0.935, 1e-15);    // half way from 42 to 48
  EXPECT_NEAR(*stability_factor(170.5), 0.20, 1e-15);  // half way from 167 to 174
  EXPECT_NEAR(*stability_factor(100), 0.56 - 0.04 * 3 / 7, 1e-15);
  EXPECT_FALSE(stability_factor(174.0001));
  EXPECT_FALSE(stability_factor(std::nan("")));
}

// A square column b wide: area and least radius of gyration b/√12, metres.
struct Square {
  double area, i_min;
};
Square square(double b) { return {b * b, b / std::sqrt(12.0)}; }

// The textbooks' cases, which they work with the l0/b column: 350 × 350 with
// l0 = 4.2 m (l0/b = 12, φ = 0.95) and 400 × 400 with l0 = 3.6 m (l0/b = 9,
// φ = 0.99). The l0/i column gives the same φ to two digits.
TEST(TextbookColumns, SlendernessFromTheLeastRadius) {
  ReinforcementInput in;
  in.l0 = 4200;
  const Square s350 = square(0.35);
  AxialResults r;
  axial_results(s350.area, s350.i_min, in, {}, r);
  EXPECT_NEAR(*r.l0_i, 41.6, 0.05);
  EXPECT_NEAR(*r.phi, 0.95, 0.005);
  in.l0 = 3600;
  const Square s400 = square(0.4);
  axial_results(s400.area, s400.i_min, in, {}, r);
  EXPECT_NEAR(*r.l0_i, 31.2, 0.05);
  EXPECT_NEAR(*r.phi, 0.99, 0.005);
}

std::vector<Bar> bars_of(int count, double diameter) {
  std::vector<Bar> bars;
  for (int k = 0; k < count; ++k) bars.push_back({{0.05 * k, 0}, diameter});
  return bars;
}

// 400 × 400, C30, HRB400, 8 bars of 20 mm, l0 = 3.6 m, N = 2000 kN, by hand:
// As = 8·π·20²/4 = 2513.27 mm², ρ = 1.571 %, φ = 1 − 0.02·(31.177 − 28)/7 =
// 0.990923, Nu = 0.9·φ·(14.3·160000 + 360·2513.27) = 2847.42 kN.
TEST(TextbookColumns, AxialCapacityByHand) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.l0 = 3600;
  in.N = 2000;
  const std::vector<Bar> bars = bars_of(8, 0.02);
  const Square s = square(0.4);
  AxialResults r;
  axial_results(s.area, s.i_min, in, bars, r);
  EXPECT_NEAR(*r.As, 2513.27, 0.01);
  EXPECT_NEAR(*r.rho, 1.5708, 1e-4);
  EXPECT_EQ(*r.rho_min, 0.55);
  EXPECT_EQ(*r.rho_max, 5);
  EXPECT_NEAR(*r.phi, 0.990923, 1e-6);
  EXPECT_NEAR(*r.Nu, 2847.42, 0.01);
  EXPECT_NEAR(*r.N_Nu, 2000 / 2847.42, 1e-5);
  EXPECT_NEAR(*r.muN, 2000e3 / (14.3 * 160000), 1e-12);
  const auto capacity = std::ranges::find(r.findings, AxialCheck::Capacity, &AxialFinding::check);
  ASSERT_NE(capacity, r.findings.end());
  EXPECT_TRUE(capacity->holds);
  EXPECT_EQ(english_text(*capacity), "N=2000<=Nu=2847.42 kN (GB 50010 6.2.15)");
}

bool has(const AxialResults& r, AxialCheck check) {
  return std::ranges::find(r.findings, check, &AxialFinding::check) != r.findings.end();
}

// Above 3 % the bars' area comes off the concrete's in Nu; at 3 % it does not.
TEST(SlenderColumnCapacity, NetConcreteAreaAboveThreePercent) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.l0 = 1000;  // φ = 1
  const double A = 0.1;
  const double d3 = std::sqrt(0.003 * 4 / std::numbers::pi);  // one bar of 3 % of A
  AxialResults r;
  const std::vector<Bar> at_three = {{{0, 0}, d3}};
  axial_results(A, 0.1, in, at_three, r);
  EXPECT_FALSE(has(r, AxialCheck::NetArea));
  EXPECT_NEAR(*r.Nu, 0.9 * (14.3 * 1e5 + 360 * *r.As) / 1000, 1e-9);
  const std::vector<Bar> above = {{{0, 0}, d3 * 1.01}};
  axial_results(A, 0.1, in, above, r);
  EXPECT_TRUE(has(r, AxialCheck::NetArea));
  EXPECT_NEAR(*r.Nu, 0.9 * (14.3 * (1e5 - *r.As) + 360 * *r.As) / 1000, 1e-9);
}

// Table 8.5.1 by strength class, 0.10 more from C60 up; 0: the 300 and 335 MPa
// row, not tabulated.
struct MinimumCase {
  const char* steel;
  const char* concrete;
  double percent;
};
class MinimumRatioTest : public testing::TestWithParam<MinimumCase> {};

TEST_P(MinimumRatioTest, ByStrengthClassAndConcrete) {
  const MinimumCase& c = GetParam();
  const auto rho_min = minimum_ratio(*steel_grade(c.steel), *concrete_grade(c.concrete));
  if (c.percent == 0) {
    EXPECT_FALSE(rho_min);  // a row not tabulated
  } else {
    ASSERT_TRUE(rho_min);
    EXPECT_NEAR(*rho_min, c.percent, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gb50010, MinimumRatioTest,
    testing::Values(MinimumCase{"HPB300", "C30", 0}, MinimumCase{"HRB335", "C60", 0},
                    MinimumCase{"HRB400", "C30", 0.55}, MinimumCase{"HRBF400", "C55", 0.55},
                    MinimumCase{"RRB400", "C30", 0.55}, MinimumCase{"HRB500", "C30", 0.50},
                    MinimumCase{"HRBF500", "C50", 0.50}, MinimumCase{"RRB400", "C75", 0.65},
                    MinimumCase{"HRB400", "C60", 0.65}, MinimumCase{"HRB500", "C80", 0.60}),
    [](const auto& info) { return std::string(info.param.steel) + "_" + info.param.concrete; });

// Table 6.2.20-2, a cast-in-place frame.
TEST(EffectiveLength, FromTheStoreyHeight) {
  ReinforcementInput in;
  in.H = 3600;
  in.storey = StoreyKind::Upper;
  AxialResults r;
  axial_results(0.16, 0.1, in, {}, r);
  EXPECT_EQ(*r.l0, 4500);
  EXPECT_EQ(english_text(r.findings.at(0)), "l0=1.25*H=4500 mm (GB 50010 Table 6.2.20-2)");
  in.storey = StoreyKind::Ground;
  axial_results(0.16, 0.1, in, {}, r);
  EXPECT_EQ(*r.l0, 3600);
}

// A line is left out when an input it needs is not given.
struct Given {
  const char* what;
  bool concrete = false, steel = false, bars = false, N = false, l0 = false;
};
class LeftOut : public testing::TestWithParam<Given> {};

TEST_P(LeftOut, LinesNeedTheirInputs) {
  const Given& g = GetParam();
  ReinforcementInput in;
  if (g.concrete) in.concrete = concrete_grade("C30");
  if (g.steel) in.steel = steel_grade("HRB400");
  if (g.N) in.N = 1000;
  if (g.l0) in.l0 = 3000;
  const std::vector<Bar> bars = g.bars ? bars_of(8, 0.02) : std::vector<Bar>{};
  AxialResults r;
  axial_results(0.1836, 0.119, in, bars, r);
  EXPECT_EQ(r.As.has_value(), g.bars);
  EXPECT_EQ(r.rho.has_value(), g.bars);
  EXPECT_EQ(r.rho_max.has_value(), g.bars);
  EXPECT_EQ(r.rho_min.has_value(), g.bars && g.steel && g.concrete);
  EXPECT_EQ(r.muN.has_value(), g.N && g.concrete);
  EXPECT_FALSE(r.muN_limit.has_value());
  EXPECT_EQ(r.l0_i.has_value(), g.l0);
  EXPECT_EQ(r.phi.has_value(), g.l0);
  EXPECT_EQ(r.Nu.has_value(), g.l0 && g.concrete && g.steel && g.bars);
  EXPECT_EQ(r.N_Nu.has_value(), g.l0 && g.concrete && g.steel && g.bars && g.N);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LeftOut,
                         testing::Values(Given{"Nothing"}, Given{"BarsOnly", false, false, true},
                                         Given{"BarsAndSteel", false, true, true},
                                         Given{"NOnly", false, false, false, true},
                                         Given{"NAndConcrete", true, false, false, true},
                                         Given{"L0Only", false, false, false, false, true},
                                         Given{"AllButN", true, true, true, false, true},
                                         Given{"Everything", true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Values the tables do not give come from the user, and the findings say so.
TEST(UserValues, LimitOfMuNAndFyPrimeAreTheUsers) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.N = 2500;
  in.seismic_grade = SeismicGrade::Two;
  in.system = StructuralSystem::Frame;
  AxialResults r;
  axial_results(0.1836, 0.119, in, {}, r);
  EXPECT_TRUE(has(r, AxialCheck::NoMuNLimit));
  EXPECT_FALSE(r.muN_limit);

  in.muN_limit = 0.9;
  axial_results(0.1836, 0.119, in, {}, r);
  EXPECT_NEAR(*r.muN, 2500e3 / (14.3 * 183600), 1e-12);  // 0.9522
  EXPECT_EQ(*r.muN_limit, 0.9);
  ASSERT_EQ(r.findings.size(), 2u);
  EXPECT_EQ(r.findings[0].check, AxialCheck::UserMuNLimit);
  EXPECT_EQ(r.findings[1].check, AxialCheck::AxialRatio);
  EXPECT_FALSE(r.findings[1].holds);
  EXPECT_EQ(chinese_text(r.findings[1]), "轴压比 μN = 0.952，应 ≤ 0.9（用户给定的限值）：不满足");

  // 500 MPa bars: no Nu without the user's fy′ for axially loaded members.
  in.steel = steel_grade("HRB500");
  in.l0 = 3000;
  const std::vector<Bar> bars = bars_of(12, 0.02);
  axial_results(0.1836, 0.119, in, bars, r);
  EXPECT_FALSE(r.Nu);
  EXPECT_TRUE(has(r, AxialCheck::NoAxialFyC));
  in.fy_c = 400;
  axial_results(0.1836, 0.119, in, bars, r);
  ASSERT_TRUE(r.Nu);
  EXPECT_TRUE(has(r, AxialCheck::UserFyC));
  EXPECT_FALSE(has(r, AxialCheck::NoAxialFyC));
  EXPECT_NEAR(*r.Nu, 0.9 * *r.phi * (14.3 * 183600 + 400 * *r.As) / 1000, 1e-9);
}

TEST(Ratios, NoMinimumForBarsOutsideTheTable) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HPB300");
  AxialResults r;
  axial_results(0.16, 0.1, in, bars_of(8, 0.02), r);
  EXPECT_FALSE(r.rho_min);
  EXPECT_TRUE(r.rho);
  EXPECT_TRUE(has(r, AxialCheck::NoMinimumRatio));
  EXPECT_FALSE(has(r, AxialCheck::MinimumRatio));
}

TEST(Slenderness, BeyondTheTableNoPhiNoCapacity) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.l0 = 18000;
  AxialResults r;
  axial_results(0.16, 0.1, in, bars_of(8, 0.02), r);
  EXPECT_NEAR(*r.l0_i, 180, 1e-12);
  EXPECT_FALSE(r.phi);
  EXPECT_FALSE(r.Nu);
  EXPECT_TRUE(has(r, AxialCheck::BeyondTable));
}

// An l0 typed in metres or an N in newtons gives a note naming the unit; a
// column's own values, at the bounds and short of them, give none.
TEST(UnitNotes, LengthBelowTheRadiusOrTenTimesFcAAskToCheckTheUnit) {
  struct Case {
    double l0, N;
    bool length_note, force_note;
  };
  // A = 0.16 m², i_min = 100 mm, fc = 14.3 MPa: μN = 10 at N = 22880 kN.
  const Case cases[] = {
      {3.6, 2500, true, false},   {3600, 2500000, false, true}, {3.6, 2500000, true, true},
      {100, 22880, false, false}, {99.9, 22881, true, true},    {3600, 2500, false, false},
  };
  for (const Case& c : cases) {
    ReinforcementInput in;
    in.concrete = concrete_grade("C30");
    in.steel = steel_grade("HRB400");
    in.l0 = c.l0;
    in.N = c.N;
    AxialResults r;
    axial_results(0.16, 0.1, in, bars_of(8, 0.02), r);
    EXPECT_EQ(has(r, AxialCheck::LengthUnit), c.length_note) << c.l0;
    EXPECT_EQ(has(r, AxialCheck::ForceUnit), c.force_note) << c.N;
    for (const AxialFinding& f : r.findings) {
      if (f.check == AxialCheck::LengthUnit || f.check == AxialCheck::ForceUnit) {
        EXPECT_TRUE(f.holds) << "a note, no failing check";
      }
    }
  }
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.l0 = 3.6;
  in.N = 2500000;
  AxialResults r;
  axial_results(0.16, 0.1, in, bars_of(8, 0.02), r);
  const auto text = [&](AxialCheck check) {
    const auto f = std::ranges::find(r.findings, check, &AxialFinding::check);
    return std::pair{english_text(*f), chinese_text(*f)};
  };
  EXPECT_EQ(text(AxialCheck::LengthUnit).first,
            "l0=3.6 mm<i_min=100 mm: l0 is in mm, check its unit");
  EXPECT_EQ(text(AxialCheck::LengthUnit).second,
            "l0 = 3.6 mm，小于截面最小回转半径 i = 100 mm：l0 以 mm 计，请核对其单位");
  EXPECT_EQ(text(AxialCheck::ForceUnit).first, "muN=1090>10: N is in kN, check its unit");
  EXPECT_EQ(text(AxialCheck::ForceUnit).second,
            "轴压比 μN = 1090，大于 10：N 以 kN 计，请核对其单位");
  // The force itself is written whole, not as 2.5e+06.
  const auto capacity = std::ranges::find(r.findings, AxialCheck::Capacity, &AxialFinding::check);
  EXPECT_EQ(english_text(*capacity).substr(0, 11), "N=2500000>N");
}

TEST(Ratios, BelowMinimumAndAboveMaximum) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C60");
  in.steel = steel_grade("HRB400");
  AxialResults r;
  axial_results(0.36, 0.17, in, bars_of(4, 0.02), r);  // ρ = 0.349 %
  const AxialFinding& low = r.findings.at(0);
  EXPECT_EQ(low.check, AxialCheck::MinimumRatio);
  EXPECT_FALSE(low.holds);
  EXPECT_EQ(english_text(low), "rho=0.349%<0.65% (GB 50010 Table 8.5.1)");
  EXPECT_EQ(chinese_text(low),
            "全部纵筋配筋率 ρ = 0.349 %，应 ≥ ρmin = 0.65 %：不满足（GB 50010-2010 表 8.5.1）");
  EXPECT_TRUE(r.findings.at(1).holds);
  axial_results(0.04, 0.06, in, bars_of(8, 0.032), r);  // ρ = 16 %
  EXPECT_FALSE(r.findings.at(1).holds);
  EXPECT_EQ(r.findings.at(1).check, AxialCheck::MaximumRatio);
}

// The report's lines are the results, each once.
TEST(ReportLines, EveryLineOnceAndPresentWithItsResult) {
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.N = 2000;
  in.l0 = 3600;
  in.muN_limit = 0.9;
  const Square s = square(0.4);
  AxialResults r;
  axial_results(s.area, s.i_min, in, bars_of(8, 0.02), r);
  for (const AxialLine& line : kAxialLines) {
    EXPECT_TRUE((r.*line.member).has_value()) << line.name;
    EXPECT_EQ(std::ranges::count(kAxialLines, line.member, &AxialLine::member), 1) << line.name;
  }
  EXPECT_EQ(*(r.*kAxialLines.front().member), *r.As);
}

// The one entry: bars by the rule or the list, in the geometry's axes.
TEST(Evaluate, BarsPlacedCheckedAndCounted) {
  const SectionGeometry rect{{Polygon{{{0.1, 0.1}, {0.5, 0.1}, {0.5, 0.5}, {0.1, 0.5}}, {}}}, {}};
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.rule = BarCount{8, 20};
  const Square s = square(0.4);
  ReinforcementEvaluation e = evaluate_reinforcement(rect, s.area, s.i_min, in);
  EXPECT_FALSE(e.refused);
  ASSERT_EQ(e.bars.size(), 8u);
  EXPECT_NEAR(e.bars[0].centre.u, 0.14, 1e-15);
  EXPECT_NEAR(*e.results.As, 8 * std::numbers::pi * 100, 1e-9);
  EXPECT_TRUE(has(e.results, AxialCheck::DefaultCover));

  in.rule.reset();
  in.bar_list = {{40, 40, 25}, {360, 360, 25}};
  evaluate_reinforcement(rect, s.area, s.i_min, in, e);
  ASSERT_EQ(e.bars.size(), 2u);
  EXPECT_NEAR(e.bars[1].centre.u, 0.46, 1e-15);
  EXPECT_NEAR(e.bars[1].centre.v, 0.46, 1e-15);
  EXPECT_FALSE(has(e.results, AxialCheck::DefaultCover));

  // Refused bars leave out the bars' lines, not the others.
  in.bar_list = {{40, 40, 25}, {50, 40, 25}};
  in.N = 1000;
  evaluate_reinforcement(rect, s.area, s.i_min, in, e);
  ASSERT_TRUE(e.refused);
  EXPECT_EQ(e.refused->fault, BarFault::Overlap);
  EXPECT_TRUE(e.bars.empty());
  EXPECT_FALSE(e.results.As);
  EXPECT_TRUE(e.results.muN);
}

}  // namespace
}  // namespace kolbrant
