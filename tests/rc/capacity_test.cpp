// The capacity's invariants: the axial capacities by their formulas, the
// ultimate planes by their definition, a mirrored or turned section giving a
// mirrored or turned surface, the verdict against the surface it searches.
#include "rc/capacity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "rc/capacity_fixture.h"

namespace kolbrant {
namespace {

using namespace kolbrant::capacity_fixture;

constexpr double kInf = std::numeric_limits<double>::infinity();

// A 400 × 600 rectangle, three 20 mm bars along the top and the bottom faces.
SectionGeometry rectangle_400x600() {
  return {{rectangle(0, 0, 0.4, 0.6)},
          bars({{0.04, 0.04}, {0.2, 0.04}, {0.36, 0.04}, {0.04, 0.56}, {0.2, 0.56}, {0.36, 0.56}},
               0.02)};
}

// The L with a bar in each of its six corners and one more on the long leg:
// no axis of symmetry, and bars off the concrete's centroid.
SectionGeometry reinforced_l() {
  return {{l_section()},
          bars({{0.04, 0.04},
                {0.56, 0.04},
                {0.56, 0.14},
                {0.14, 0.14},
                {0.14, 0.56},
                {0.04, 0.56},
                {0.04, 0.3}},
               0.022)};
}

double d_of(SectionPoint p, SectionPoint ref, double alpha) {
  const double a = alpha * std::numbers::pi / 180;
  return (p.u - ref.u) * std::cos(a) + (p.v - ref.v) * std::sin(a);
}

// --- The axial capacities ---------------------------------------------------

struct AxialCase {
  std::string name;
  SectionGeometry geometry;
  ConcreteLaw concrete;
  SteelLaw steel;
};

class AxialCapacity : public ::testing::TestWithParam<AxialCase> {};

TEST_P(AxialCapacity, PureCompressionAndPureTensionByTheirFormulas) {
  const AxialCase& c = GetParam();
  const CapacitySection section = made(input(c.geometry, c.concrete, c.steel));
  double area = 0;
  for (const Polygon& p : c.geometry.polygons) {
    area += signed_area(p.outer);
    for (const Ring& h : p.holes) area += signed_area(h);
  }
  const double as = bar_area(c.geometry);
  // kN from MPa·m²: uniform ε0, every bar displacing its concrete.
  const double compression = 1000 * (c.concrete.fc * (area - as) +
                                     std::min(c.steel.fy_c, c.steel.Es * c.concrete.eps0) * as);
  EXPECT_NEAR(section.N_max(), compression, 1e-12 * compression);
  EXPECT_NEAR(section.N_min(), -1000 * c.steel.fy * as, 1e-12 * compression);
  // And the ultimate path ends at them, in any direction.
  for (double alpha : {0.0, 90.0, 123.0}) {
    EXPECT_NEAR(section.resultants(section.ultimate_plane(alpha, 1)).N, section.N_max(),
                1e-12 * compression);
    EXPECT_NEAR(section.resultants(section.ultimate_plane(alpha, 0)).N, section.N_min(),
                1e-12 * compression);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, AxialCapacity,
    ::testing::Values(
        AxialCase{"RectangleC30Hrb400", rectangle_400x600(), kC30, kHrb400},
        AxialCase{"LC80Hrb400", reinforced_l(), kC80, kHrb400},
        // A steel assumed for the test, fy′ above Es·ε0 = 400 MPa: the bars
        // stop at Es·ε0.
        AxialCase{"SteelBeyondEsEps0", rectangle_400x600(), kC30, SteelLaw{450, 450, 2.0e5}},
        AxialCase{"HollowWithBars",
                  {{hollow_section()}, bars({{0.05, 0.05}, {0.35, 0.05}, {0.2, 0.35}}, 0.025)},
                  kC30,
                  kHrb400},
        AxialCase{"PlainConcrete", {{l_section()}, {}}, kC30, kHrb400}),
    [](const auto& info) { return info.param.name; });

// --- The ultimate planes ----------------------------------------------------

TEST(UltimatePlanes, EachThirdHoldsItsLimitAndTheThirdsMeet) {
  const SectionGeometry g = reinforced_l();
  const CapacityInput in = input(g, kC80);
  const CapacitySection section = made(in);
  const ConcreteLaw& law = in.concrete;
  for (double alpha : {90.0, 37.0, 225.0}) {
    double top = -1e9, bottom = 1e9, deepest_bar = 1e9;
    for (SectionPoint p : g.polygons[0].outer) {
      top = std::max(top, d_of(p, in.reference, alpha));
      bottom = std::min(bottom, d_of(p, in.reference, alpha));
    }
    for (const Bar& b : g.bars)
      deepest_bar = std::min(deepest_bar, d_of(b.centre, in.reference, alpha));
    const double h = top - bottom;
    auto strain = [&](const StrainPlane& p, double d) { return p.eps_top - p.kappa * (top - d); };
    for (int i = 0; i <= 30; ++i) {
      const double s = i / 30.0;
      const StrainPlane p = section.ultimate_plane(alpha, s);
      SCOPED_TRACE(::testing::Message() << "alpha " << alpha << ", s " << s);
      EXPECT_EQ(p.alpha, alpha);
      EXPECT_GE(p.kappa, 0);
      EXPECT_LE(p.eps_top, law.eps_cu * (1 + 1e-15));
      if (s <= 1.0 / 3) {
        EXPECT_NEAR(strain(p, deepest_bar), -0.01, 1e-15);  // the bar furthest in tension
      } else if (s <= 2.0 / 3) {
        EXPECT_EQ(p.eps_top, law.eps_cu);
        EXPECT_LE(strain(p, bottom), 1e-15);  // the neutral axis still in the section
      } else {
        // Whole section in compression, turning about ε0 at (1 − ε0/εcu)·h.
        EXPECT_NEAR(strain(p, top - (1 - law.eps0 / law.eps_cu) * h), law.eps0, 1e-15);
        EXPECT_GE(strain(p, bottom), -1e-15);
      }
    }
    EXPECT_NEAR(strain(section.ultimate_plane(alpha, 2.0 / 3), bottom), 0, 1e-15);
    EXPECT_EQ(section.ultimate_plane(alpha, 1).kappa, 0);
    EXPECT_EQ(section.ultimate_plane(alpha, 0).kappa, 0);
  }
}

// --- Mirroring and turning --------------------------------------------------

SectionGeometry mirrored(const SectionGeometry& g, double axis_u) {
  SectionGeometry m = g;
  auto flip = [&](Ring& r) {
    for (SectionPoint& p : r) p.u = 2 * axis_u - p.u;
    std::ranges::reverse(r);
  };
  for (Polygon& p : m.polygons) {
    flip(p.outer);
    for (Ring& h : p.holes) flip(h);
  }
  for (Bar& b : m.bars) b.centre.u = 2 * axis_u - b.centre.u;
  return m;
}

SectionGeometry turned(const SectionGeometry& g, SectionPoint about, double degrees) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  auto turn = [&](SectionPoint& p) {
    const double u = p.u - about.u, v = p.v - about.v;
    p = {about.u + c * u - s * v, about.v + s * u + c * v};
  };
  SectionGeometry t = g;
  for (Polygon& p : t.polygons) {
    for (SectionPoint& q : p.outer) turn(q);
    for (Ring& h : p.holes) {
      for (SectionPoint& q : h) turn(q);
    }
  }
  for (Bar& b : t.bars) turn(b.centre);
  return t;
}

double angle_between(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(Mirroring, MirrorsTheSurface) {
  const CapacityInput in = input(reinforced_l());
  CapacityInput mirror = in;
  mirror.geometry = mirrored(in.geometry, in.reference.u);
  const auto original = std::get<std::vector<CapacityPoint>>(made(in).interaction(72, 20));
  const auto image = std::get<std::vector<CapacityPoint>>(made(mirror).interaction(72, 20));
  const double scale = made(in).N_max();
  for (int i = 0; i < 72; ++i) {
    const int j = (72 + 36 - i) % 72;  // α ↦ 180° − α
    for (int k = 0; k < 20; ++k) {
      const CapacityPoint& a = original[i * 20 + k];
      const CapacityPoint& b = image[j * 20 + k];
      ASSERT_NEAR(b.forces.N, a.forces.N, 1e-11 * scale) << i << " " << k;
      ASSERT_NEAR(b.forces.Mx, a.forces.Mx, 1e-11 * scale) << i << " " << k;
      ASSERT_NEAR(b.forces.My, -a.forces.My, 1e-11 * scale) << i << " " << k;
    }
  }
  // And a verdict with it.
  const LoadVerdict v = made(in).verdict({1500, 120, -200});
  const LoadVerdict w = made(mirror).verdict({1500, 120, 200});
  ASSERT_TRUE(v.holds() || v.ratio > 1);
  EXPECT_NEAR(w.ratio, v.ratio, 1e-9);
  EXPECT_NEAR(angle_between(w.capacity.at->plane.alpha, 180 - v.capacity.at->plane.alpha), 0, 1e-6);
}

TEST(Turning, TheSectionWithItsLoadsChangesNothingButTheAngle) {
  const CapacityInput in = input(reinforced_l(), kC80);
  const CapacitySection section = made(in);
  const std::vector<Load> loads = {
      {2500, 180, -60}, {800, -250, 90}, {-300, 40, 60}, {4000, 0, 120}, {1200, 0, -300}};
  for (double theta : {30.0, 90.0, 197.5}) {
    CapacityInput t = in;
    t.geometry = turned(in.geometry, in.reference, theta);
    const CapacitySection turned_section = made(t);
    EXPECT_NEAR(turned_section.N_max(), section.N_max(), 1e-12 * section.N_max());
    EXPECT_NEAR(turned_section.N_min(), section.N_min(), 1e-12 * section.N_max());
    const double a = theta * std::numbers::pi / 180;
    for (const Load& load : loads) {
      // The moment (My, Mx) is a vector of the section's plane.
      const Load moved{load.N, std::sin(a) * load.My + std::cos(a) * load.Mx,
                       std::cos(a) * load.My - std::sin(a) * load.Mx};
      const LoadVerdict v = section.verdict(load), w = turned_section.verdict(moved);
      SCOPED_TRACE(::testing::Message() << "theta " << theta << ", N " << load.N);
      ASSERT_EQ(v.capacity.status, SearchStatus::converged);
      ASSERT_EQ(w.capacity.status, SearchStatus::converged);
      EXPECT_NEAR(w.ratio, v.ratio, 1e-8 * v.ratio);
      EXPECT_NEAR(w.capacity.Mu, v.capacity.Mu, 1e-8 * v.capacity.Mu);
      EXPECT_NEAR(angle_between(w.capacity.at->plane.alpha, v.capacity.at->plane.alpha + theta), 0,
                  1e-6);
    }
  }
}

// --- The direction of the neutral axis --------------------------------------

TEST(NeutralAxis, PerpendicularToTheMomentOfADoublySymmetricSectionBentAboutAnAxis) {
  const CapacitySection section = made(input(rectangle_400x600()));
  struct Case {
    Load load;
    double alpha;
  };
  for (const Case c : {Case{{1500, 200, 0}, 90}, Case{{1500, -200, 0}, 270}, Case{{-200, 0, 80}, 0},
                       Case{{3000, 0, -60}, 180}}) {
    const LoadVerdict v = section.verdict(c.load);
    ASSERT_EQ(v.capacity.status, SearchStatus::converged);
    EXPECT_NEAR(angle_between(v.capacity.at->plane.alpha, c.alpha), 0, 1e-9);
    const Resultants& r = v.capacity.at->forces;
    EXPECT_NEAR(c.load.Mx == 0 ? r.Mx : r.My, 0, 1e-9 * v.capacity.Mu);
  }
}

TEST(NeutralAxis, TurnsAwayFromTheMomentOfAnUnsymmetricSection) {
  const CapacitySection section = made(input(reinforced_l()));
  // Bent along its axis of symmetry (45°) the L would keep its neutral
  // axis square to the moment but for the odd bar; across it, it does not.
  for (const Load load : {Load{1500, 250, 0}, Load{600, 0, -180}, Load{2200, 150, -150}}) {
    const LoadVerdict v = section.verdict(load);
    ASSERT_EQ(v.capacity.status, SearchStatus::converged);
    const Resultants& r = v.capacity.at->forces;
    // The capacity's moment lies along the load's, at the load's N...
    EXPECT_NEAR(r.N, load.N, 1e-9 * section.N_max());
    EXPECT_NEAR(
        std::remainder(std::atan2(r.Mx, r.My) - std::atan2(load.Mx, load.My), 2 * std::numbers::pi),
        0, 1e-9);
    // ...while the neutral axis is not perpendicular to it.
    const double beta = std::atan2(load.Mx, load.My) * 180 / std::numbers::pi;
    EXPECT_GT(angle_between(v.capacity.at->plane.alpha, beta), 10);
  }
}

// --- The verdict against the surface ----------------------------------------

TEST(Verdict, ALoadOnTheSurfaceScaledDownHasTheScaleAsItsRatio) {
  for (const SectionGeometry& g : {reinforced_l(), rectangle_400x600()}) {
    const CapacitySection section = made(input(g, kC80));
    const auto surface = std::get<std::vector<CapacityPoint>>(section.interaction(12, 10));
    for (const CapacityPoint& p : surface) {
      // Near pure compression the L's contour, pulled off M = 0 by its bars,
      // runs almost through the origin: a ray along it may leave and enter
      // the capacity more than once, and the verdict takes the first exit.
      if (p.forces.N <= section.N_min() + 1 || p.forces.N >= 0.7 * section.N_max()) continue;
      const double scale = 0.8;
      const Load load{p.forces.N, scale * p.forces.Mx, scale * p.forces.My};
      if (std::hypot(load.Mx, load.My) < 1) continue;  // the plateau of yielded bars at the pole
      const LoadVerdict v = section.verdict(load);
      SCOPED_TRACE(::testing::Message()
                   << "plane " << p.plane.alpha << " " << p.plane.eps_top << " " << p.plane.kappa);
      ASSERT_EQ(v.kind, VerdictKind::bending);
      ASSERT_EQ(v.capacity.status, SearchStatus::converged);
      EXPECT_NEAR(v.ratio, scale, 1e-7);
      EXPECT_TRUE(v.holds());
      EXPECT_NEAR(angle_between(v.capacity.at->plane.alpha, p.plane.alpha), 0, 1e-5);
    }
  }
}

struct AxialVerdictCase {
  std::string name;
  Load load;
  double ratio;  // in N_max or N_min, as `on`
  int on;        // +1 N_max, −1 N_min, 0 neither
  bool plain;    // the section without bars
};

class AxialVerdict : public ::testing::TestWithParam<AxialVerdictCase> {};

TEST_P(AxialVerdict, TakesNAgainstTheAxialCapacityOnItsSide) {
  const AxialVerdictCase& c = GetParam();
  SectionGeometry g = rectangle_400x600();
  if (c.plain) g.bars.clear();
  const CapacitySection section = made(input(g));
  const double n_side = c.on > 0 ? section.N_max() : section.N_min();
  Load load = c.load;
  if (c.on != 0) load.N = c.load.N * n_side;  // the case gives N as a share of the capacity
  const LoadVerdict v = section.verdict(load);
  EXPECT_EQ(v.kind, VerdictKind::axial);
  if (c.on != 0) {
    EXPECT_EQ(v.axial_capacity, n_side);
  }
  EXPECT_DOUBLE_EQ(v.ratio, c.ratio);
  EXPECT_EQ(v.holds(), c.ratio <= 1);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, AxialVerdict,
    ::testing::Values(AxialVerdictCase{"Compression", {0.6, 0, 0}, 0.6, 1, false},
                      AxialVerdictCase{"Tension", {0.25, 0, 0}, 0.25, -1, false},
                      AxialVerdictCase{"Nothing", {0, 0, 0}, 0, 0, false},
                      // Beyond the range a moment does not change the ratio.
                      AxialVerdictCase{
                          "BeyondCompressionWithMoment", {1.25, 50, 10}, 1.25, 1, false},
                      AxialVerdictCase{"BeyondTensionWithMoment", {1.5, -5, 20}, 1.5, -1, false},
                      AxialVerdictCase{"PlainConcreteInCompression", {0.5, 0, 0}, 0.5, 1, true},
                      AxialVerdictCase{"PlainConcreteInTension", {-10, 0, 0}, kInf, 0, true}),
    [](const auto& info) { return info.param.name; });

TEST(Verdict, PlainConcreteCarriesMomentOnlyUnderCompression) {
  SectionGeometry g = rectangle_400x600();
  g.bars.clear();
  const CapacitySection section = made(input(g));
  EXPECT_EQ(section.N_min(), 0);
  const LoadVerdict compressed = section.verdict({1500, 100, 0});
  EXPECT_EQ(compressed.capacity.status, SearchStatus::converged);
  EXPECT_GT(compressed.capacity.Mu, 100);  // 1500 kN well inside the middle third
  EXPECT_TRUE(compressed.holds());
  const LoadVerdict bent = section.verdict({0, 1, 0});
  EXPECT_EQ(bent.ratio, kInf);
  EXPECT_FALSE(bent.holds());
}

// The tensile strain limit is the steel's: without bars the top fibre at εcu
// is the only ultimate state, whatever the strain at the bottom. Mu of a
// b × h rectangle in closed form for the parabola and plateau of n = 2:
// N = fc·b·x·(1 − ρ/3), M = N·h/2 − fc·b·x²·((1 − ρ)²/2 + ρ·(2/3 − 5ρ/12)),
// ρ = ε0/εcu. At 20 kN the compressed depth is 4 mm, well short of the 99 mm
// at which the bottom of the 400 mm section would reach −0.01.
TEST(Verdict, PlainConcreteFailsOnlyWhereItsTopReachesEpsCu) {
  const SectionGeometry g{{rectangle(0, 0, 0.4, 0.4)}, {}};
  const CapacitySection section = made(input(g));
  const double fc_b = kC30.fc * 1000 * 0.4, r = kC30.eps0 / kC30.eps_cu;  // kN/m
  for (double n : {20.0, 100.0, 300.0, 1500.0}) {
    SCOPED_TRACE(::testing::Message() << "N " << n);
    const double x = n / (fc_b * (1 - r / 3));
    const double mu = n * 0.2 - fc_b * x * x * ((1 - r) * (1 - r) / 2 + r * (2.0 / 3 - 5 * r / 12));
    const LoadVerdict v = section.verdict({n, 1, 0});
    ASSERT_EQ(v.capacity.status, SearchStatus::converged);
    EXPECT_NEAR(v.capacity.Mu, mu, 1e-9 * mu);
    EXPECT_EQ(v.capacity.at->plane.eps_top, kC30.eps_cu);
  }
}

TEST(Verdict, AtThePolesNoMomentIsCarried) {
  const CapacitySection section = made(input(rectangle_400x600()));
  for (double n : {section.N_max(), section.N_min()}) {
    const LoadVerdict v = section.verdict({n, 10, 0});
    EXPECT_EQ(v.kind, VerdictKind::bending);
    EXPECT_EQ(v.ratio, kInf);
    EXPECT_FALSE(v.holds());
  }
}

TEST(Verdict, BarsOffTheCentroidLeaveNoMomentFreeCapacityNearPureCompression) {
  // Bars along the top face only: under nearly uniform ε0 they pull the
  // resultant up, and the contour at that N no longer surrounds M = 0.
  const SectionGeometry g{{rectangle(0, 0, 0.4, 0.4)},
                          bars({{0.05, 0.35}, {0.2, 0.35}, {0.35, 0.35}}, 0.032)};
  const CapacitySection section = made(input(g));
  const double n = section.N_max() - 0.002 * (section.N_max() - section.N_min());
  for (const Load load : {Load{n, -5, 0}, Load{n, 0, 5}}) {
    const LoadVerdict v = section.verdict(load);
    EXPECT_EQ(v.capacity.status, SearchStatus::not_enclosed);
    EXPECT_EQ(v.ratio, kInf);
    EXPECT_FALSE(v.holds());
  }
  // Lower down it does again.
  EXPECT_EQ(section.verdict({0.5 * section.N_max(), -5, 0}).capacity.status,
            SearchStatus::converged);
}

// --- Several loads ----------------------------------------------------------

TEST(Check, NamesTheGoverningLoadAndWhetherAllHold) {
  const CapacitySection section = made(input(reinforced_l()));
  const std::vector<Load> loads = {{1000, 100, 0}, {1000, 300, -100}, {1000, 200, 0}};
  const auto check = std::get<CapacityCheck>(section.check(loads));
  EXPECT_EQ(check.N_max, section.N_max());
  EXPECT_EQ(check.N_min, section.N_min());
  ASSERT_EQ(check.loads.size(), 3u);
  for (std::size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(check.loads[i].load.Mx, loads[i].Mx);  // in the order given
    EXPECT_EQ(check.loads[i].ratio, section.verdict(loads[i]).ratio);
  }
  const auto largest =
      std::ranges::max_element(check.loads, {}, [](const LoadVerdict& v) { return v.ratio; });
  EXPECT_EQ(check.governing, static_cast<std::size_t>(largest - check.loads.begin()));
  EXPECT_EQ(check.holds(), largest->ratio <= 1);
}

TEST(Check, EmptyListHoldsAndNamesNone) {
  const auto check = std::get<CapacityCheck>(made(input(reinforced_l())).check({}));
  EXPECT_TRUE(check.loads.empty());
  EXPECT_TRUE(check.holds());
}

TEST(Check, RefusesALoadThatIsNoFiniteNumber) {
  const CapacitySection section = made(input(reinforced_l()));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Load> loads = {{1000, 100, 0}, {1000, 100, 0}, {1000, nan, 0}};
  const auto refusal = std::get<CapacityRefusal>(section.check(loads));
  EXPECT_EQ(refusal.fault, CapacityFault::non_finite_load);
  EXPECT_EQ(refusal.index, 2u);
  EXPECT_EQ(describe(refusal), "load 3: N, Mx and My must be finite numbers");
  const std::vector<Load> infinite = {{kInf, 0, 0}};
  EXPECT_EQ(std::get<CapacityRefusal>(section.check(infinite)).index, 0u);
}

TEST(Search, ABoundedSearchEndsAndSaysItDidNotConverge) {
  const CapacitySection section = made(input(reinforced_l()), SearchLimits{2});
  const std::vector<Load> loads = {{1000, 1, 0}, {1000, 100, 50}};
  const auto check = std::get<CapacityCheck>(section.check(loads));
  const LoadVerdict& v = check.loads[1];
  EXPECT_EQ(v.capacity.status, SearchStatus::not_converged);
  EXPECT_FALSE(v.holds());
  EXPECT_FALSE(check.holds());
  EXPECT_LE(v.capacity.planes, 12 * 3 + 12 * 3);  // a dozen directions, each search stopped at 2
  // A search that did not end governs before any ratio.
  EXPECT_EQ(check.governing,
            check.loads[0].capacity.status == SearchStatus::not_converged ? 0u : 1u);
}

// --- Refused inputs ---------------------------------------------------------

struct RefusalCase {
  std::string name;
  void (*spoil)(CapacityInput&);
  CapacityFault fault;
  std::size_t index;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheFault) {
  CapacityInput in = input(reinforced_l());
  GetParam().spoil(in);
  const auto made = CapacitySection::make(in);
  ASSERT_TRUE(std::holds_alternative<CapacityRefusal>(made));
  EXPECT_EQ(std::get<CapacityRefusal>(made).fault, GetParam().fault);
  EXPECT_EQ(std::get<CapacityRefusal>(made).index, GetParam().index);
  EXPECT_FALSE(describe(std::get<CapacityRefusal>(made)).empty());
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refusal,
    ::testing::Values(
        RefusalCase{"NoPolygon", [](CapacityInput& in) { in.geometry.polygons.clear(); },
                    CapacityFault::no_concrete, 0},
        RefusalCase{"TwoCorners",
                    [](CapacityInput& in) { in.geometry.polygons[0].outer.resize(2); },
                    CapacityFault::no_concrete, 0},
        RefusalCase{"NoArea",
                    [](CapacityInput& in) {
                      in.geometry.polygons[0].outer = {{0, 0}, {1, 0}, {2, 0}};
                      in.geometry.bars.clear();
                    },
                    CapacityFault::no_concrete, 0},
        RefusalCase{"NanCorner",
                    [](CapacityInput& in) { in.geometry.polygons[0].outer[3].v = kNan; },
                    CapacityFault::non_finite_geometry, 0},
        RefusalCase{"InfiniteHoleCorner",
                    [](CapacityInput& in) {
                      in.geometry.polygons[0] = hollow_section();
                      in.geometry.polygons[0].holes[0][1].u = kInf;
                    },
                    CapacityFault::non_finite_geometry, 0},
        RefusalCase{"Overflowing",
                    [](CapacityInput& in) {
                      for (SectionPoint& p : in.geometry.polygons[0].outer) {
                        p = {p.u * 1e160, p.v * 1e160};  // an area beyond any double
                      }
                      in.geometry.bars.clear();
                    },
                    CapacityFault::non_finite_geometry, 0},
        RefusalCase{"NanReference", [](CapacityInput& in) { in.reference.u = kNan; },
                    CapacityFault::non_finite_geometry, 0},
        RefusalCase{"NanBar", [](CapacityInput& in) { in.geometry.bars[4].centre.v = kNan; },
                    CapacityFault::non_finite_geometry, 0},
        RefusalCase{"ZeroDiameter", [](CapacityInput& in) { in.geometry.bars[2].diameter = 0; },
                    CapacityFault::bad_bar, 2},
        RefusalCase{"BarInTheNotch",
                    [](CapacityInput& in) {
                      in.geometry.bars[5].centre = {0.4, 0.4};
                    },
                    CapacityFault::bar_outside_concrete, 5},
        RefusalCase{"NanFc", [](CapacityInput& in) { in.concrete.fc = kNan; },
                    CapacityFault::bad_concrete, 0},
        RefusalCase{"Eps0BeyondEpsCu", [](CapacityInput& in) { in.concrete.eps0 = 0.004; },
                    CapacityFault::bad_concrete, 0},
        RefusalCase{"ZeroN", [](CapacityInput& in) { in.concrete.n = 0; },
                    CapacityFault::bad_concrete, 0},
        RefusalCase{"NegativeFy", [](CapacityInput& in) { in.steel.fy = -360; },
                    CapacityFault::bad_steel, 0},
        RefusalCase{"InfiniteEs", [](CapacityInput& in) { in.steel.Es = kInf; },
                    CapacityFault::bad_steel, 0},
        RefusalCase{"BlockAboveOne",
                    [](CapacityInput& in) {
                      in.block = StressBlock{1.1, 0.8};
                    },
                    CapacityFault::bad_stress_block, 0},
        RefusalCase{"BlockNan",
                    [](CapacityInput& in) {
                      in.block = StressBlock{1, kNan};
                    },
                    CapacityFault::bad_stress_block, 0}),
    [](const auto& info) { return info.param.name; });

// --- The pictures' data -----------------------------------------------------

TEST(Interaction, EachDirectionRunsFromPureTensionToPureCompression) {
  const CapacitySection section = made(input(reinforced_l()));
  const auto points = std::get<std::vector<CapacityPoint>>(section.interaction(72, 40));
  ASSERT_EQ(points.size(), 72u * 40u);
  for (int i = 0; i < 72; ++i) {
    EXPECT_EQ(points[i * 40].plane.alpha, 5.0 * i);
    EXPECT_NEAR(points[i * 40].forces.N, section.N_min(), 1e-9 * section.N_max());
    EXPECT_NEAR(points[i * 40 + 39].forces.N, section.N_max(), 1e-9 * section.N_max());
    for (int k = 1; k < 40; ++k) {
      EXPECT_GE(points[i * 40 + k].forces.N, points[i * 40 + k - 1].forces.N - 1e-9);
    }
  }
  for (auto [angles, count] : {std::pair{0, 40}, {72, 1}, {3601, 2}, {2000, 1000}}) {
    const auto refused = section.interaction(angles, count);
    ASSERT_TRUE(std::holds_alternative<CapacityRefusal>(refused)) << angles << " " << count;
    EXPECT_EQ(std::get<CapacityRefusal>(refused).fault, CapacityFault::bad_count);
  }
}

TEST(Contour, EveryPointAtTheAskedNAndNoneBeyondTheRange) {
  const CapacitySection section = made(input(reinforced_l()));
  const auto contour = std::get<std::vector<ContourPoint>>(section.contour(1200, 36));
  ASSERT_EQ(contour.size(), 36u);
  for (std::size_t i = 0; i < contour.size(); ++i) {
    EXPECT_EQ(contour[i].status, SearchStatus::converged);
    EXPECT_EQ(contour[i].point.plane.alpha, 10.0 * static_cast<double>(i));
    EXPECT_NEAR(contour[i].point.forces.N, 1200, 1e-9 * section.N_max());
  }
  EXPECT_TRUE(
      std::get<std::vector<ContourPoint>>(section.contour(section.N_max() + 1, 36)).empty());
  EXPECT_EQ(std::get<CapacityRefusal>(section.contour(kNan, 36)).fault,
            CapacityFault::non_finite_load);
}

TEST(Meridian, IsTheVerdictsCapacityAtEachN) {
  const CapacitySection section = made(input(reinforced_l()));
  const double beta = 135;
  const auto curve = std::get<std::vector<MomentCapacity>>(section.meridian(beta, 9));
  ASSERT_EQ(curve.size(), 9u);
  EXPECT_EQ(curve.front().Mu, 0);
  EXPECT_EQ(curve.back().Mu, 0);
  const double b = beta * std::numbers::pi / 180;
  for (std::size_t j = 1; j + 1 < curve.size(); ++j) {
    ASSERT_TRUE(curve[j].at);
    const double n = curve[j].at->forces.N;
    const LoadVerdict v = section.verdict({n, std::sin(b), std::cos(b)});
    EXPECT_NEAR(curve[j].Mu, v.capacity.Mu, 1e-9 * v.capacity.Mu) << j;
  }
}

}  // namespace
}  // namespace kolbrant
