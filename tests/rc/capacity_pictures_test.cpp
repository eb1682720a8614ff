#include "rc/capacity_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calc/evaluation.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"
#include "shapes/shapes.h"

namespace kolbrant {
namespace {

// The default L (600 × 600, legs 180) as the windows compute it.
struct DefaultL : testing::Test {
  FieldStore fields = fresh_fields(kLShape);
  Evaluation e = evaluate(kLShape, fields);
  SectionConcrete concrete = *concrete_of(kLShape, e);
  const SectionGeometry& geometry = concrete.geometry;

  std::optional<CapacitySection> capacity_of(const ReinforcedSection& r,
                                             const ReinforcementInput& in) {
    auto made = capacity_section(r, concrete, in);
    if (auto* section = std::get_if<CapacitySection>(&made)) return std::move(*section);
    return std::nullopt;
  }

  ReinforcementInput input(std::initializer_list<RcPair> pairs) {
    ReadReinforcement r = read_reinforcement(pairs);
    EXPECT_TRUE(r.problems.empty());
    return r.input;
  }
};

TEST_F(DefaultL, BarsGoIntoTheGeometryAsTheCoreLaysThemOut) {
  const ReinforcementInput in =
      input({{"concrete", "C30"}, {"steel", "HRB400"}, {"bars", "12C20"}, {"N", "1500"}});
  const ReinforcedSection r = reinforce(concrete, in);
  const ReinforcementEvaluation alone =
      evaluate_reinforcement(geometry, e.properties->area, e.properties->i_min, in);
  ASSERT_EQ(r.geometry.bars.size(), 12u);
  ASSERT_EQ(r.geometry.bars.size(), alone.bars.size());
  for (std::size_t i = 0; i < alone.bars.size(); ++i) {
    EXPECT_EQ(r.geometry.bars[i].centre, alone.bars[i].centre);
    EXPECT_EQ(r.geometry.bars[i].diameter, alone.bars[i].diameter);
  }
  EXPECT_EQ(r.reinforcement.results.muN, alone.results.muN);
  EXPECT_EQ(r.geometry.polygons.size(), geometry.polygons.size());
  const std::optional<CapacitySection> capacity = capacity_of(r, in);
  ASSERT_TRUE(capacity.has_value());
  // Pure compression with the bars displacing concrete: fc·(A − As) + fy′·As
  // (Es·ε0 = 400 MPa is above fy′ = 360 MPa).
  const double As = 12 * std::numbers::pi * 0.02 * 0.02 / 4;
  EXPECT_NEAR(capacity->N_max(), (14.3 * (e.properties->area - As) + 360 * As) * 1000, 1e-6);
}

TEST_F(DefaultL, TheCapacityIsTakenAboutTheCentroid) {
  // Bars symmetric about the L's diagonal: a load along the diagonal turns the
  // neutral axis square to it only when the moments are taken about the centroid.
  const ReinforcementInput in =
      input({{"concrete", "C30"}, {"steel", "HRB400"}, {"bars", "12C20"}});
  const std::optional<CapacitySection> capacity = capacity_of(reinforce(concrete, in), in);
  ASSERT_TRUE(capacity);
  const LoadVerdict v = capacity->verdict({1000, 100, 100});
  ASSERT_TRUE(v.capacity.at);
  EXPECT_NEAR(v.capacity.at->plane.alpha, 45, 1e-6);
}

TEST(MomentDirection, AngleOfMyMxCounterClockwiseFromU) {
  struct Case {
    Load load;
    double degrees;
  };
  const Case cases[] = {{{0, 0, 10}, 0},    {{0, 10, 0}, 90},  {{0, 0, -10}, 180},
                        {{0, -10, 0}, -90}, {{0, 10, 10}, 45}, {{500, 0, 0}, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(moment_direction_degrees(c.load), c.degrees, 1e-12)
        << c.load.N << " " << c.load.Mx << " " << c.load.My;
  }
}

TEST_F(DefaultL, PicturesAreTakenAtTheGoverningLoad) {
  const ReinforcementInput in =
      input({{"concrete", "C30"}, {"steel", "HRB400"}, {"bars", "12C20"}});
  const std::optional<CapacitySection> capacity = capacity_of(reinforce(concrete, in), in);
  ASSERT_TRUE(capacity);
  const Load loads[] = {{1000, 50, 0}, {1500, -80, 250}, {800, 10, 10}};
  auto checked = capacity->check(loads);
  const CapacityCheck& check = std::get<CapacityCheck>(checked);
  ASSERT_EQ(check.governing, 1u);
  const CapacityPictures pictures = capacity_pictures(*capacity, check, 36, 20);
  EXPECT_EQ(pictures.N, 1500);
  EXPECT_NEAR(pictures.beta, std::atan2(-80.0, 250.0) * 180 / std::numbers::pi, 1e-12);
  ASSERT_EQ(pictures.contour.size(), 36u);
  for (const ContourPoint& p : pictures.contour) EXPECT_NEAR(p.point.forces.N, 1500, 1e-6);
  ASSERT_EQ(pictures.meridian.size(), 20u);
  // The curve lies in the governing load's moment direction: every Mu's plane
  // has its moment along beta.
  ASSERT_EQ(pictures.meridian_N.size(), 20u);
  EXPECT_EQ(pictures.meridian_N.front(), capacity->N_min());
  EXPECT_EQ(pictures.meridian_N.back(), capacity->N_max());
  for (std::size_t j = 0; j < pictures.meridian.size(); ++j) {
    const MomentCapacity& m = pictures.meridian[j];
    if (!m.at || m.Mu < 1) continue;
    const Resultants& f = m.at->forces;
    EXPECT_NEAR(f.N, pictures.meridian_N[j], 1e-6);
    EXPECT_NEAR(std::remainder(moment_direction_degrees({f.N, f.Mx, f.My}) - pictures.beta, 360), 0,
                1e-3);
  }

  // A governing load beyond pure compression has no contour.
  const Load beyond[] = {{capacity->N_max() * 1.1, 0, 0}};
  const CapacityCheck axial = std::get<CapacityCheck>(capacity->check(beyond));
  EXPECT_TRUE(capacity_pictures(*capacity, axial).contour.empty());
}

}  // namespace
}  // namespace kolbrant
