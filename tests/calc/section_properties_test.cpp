#include "calc/section_properties.h"

#include <gtest/gtest.h>

namespace kolbrant {
namespace {

// Published values, independent of our formulas.
TEST(SectionProperties, ZWithTopFlangeToTheLeftMatchesPeery) {
  // Peery, Aircraft Structures, Ex. 7.2.1, in metres: flanges 0.6 × 0.2, web 0.2 × 1.2.
  const Outline z{{0, 1.0, 0.4, 0.2}, {0.4, 0, 0.2, 1.2}, {0.6, 0, 0.4, 0.2}};
  const SectionProperties p = section_properties(z);
  EXPECT_NEAR(p.area, 0.4, 1e-15);
  EXPECT_NEAR(p.Ix, 0.0693333, 5e-8);
  EXPECT_NEAR(p.Iy, 0.0173333, 5e-8);
  EXPECT_NEAR(p.Ixy, -0.024, 1e-15);
  EXPECT_NEAR(p.I1, 0.0787169, 5e-8);
  EXPECT_NEAR(p.I2, 0.00794972, 5e-9);
  EXPECT_NEAR(p.theta, 21.3547, 5e-5);
}

TEST(SectionProperties, EqualAngleHasItsStrongAxisAt45Degrees) {
  // 100 × 100 × 8 angle, arms going right and up.
  const Outline angle{{0, 0, 0.1, 0.008}, {0, 0.008, 0.008, 0.092}};
  const SectionProperties p = section_properties(angle);
  EXPECT_NEAR(p.area, 0.001536, 1e-16);
  EXPECT_NEAR(p.u, 0.027958, 5e-7);
  EXPECT_NEAR(p.v, 0.027958, 5e-7);
  EXPECT_NEAR(p.Ix, 1.481725e-6, 5e-13);
  EXPECT_NEAR(p.Iy, 1.481725e-6, 5e-13);
  EXPECT_NEAR(p.Ixy, -8.81667e-7, 5e-13);
  EXPECT_NEAR(p.I1, 2.363392e-6, 5e-13);
  EXPECT_NEAR(p.I2, 6.000587e-7, 5e-14);
  EXPECT_DOUBLE_EQ(p.theta, 45);
}

TEST(SectionProperties, SymmetricSectionHasNoProductAndNoTilt) {
  // A T: flange 0.78 × 0.18 over a stem 0.18 × 0.6, centred.
  const Outline t{{0, 0.6, 0.78, 0.18}, {0.3, 0, 0.18, 0.6}};
  const SectionProperties p = section_properties(t);
  EXPECT_EQ(p.Ixy, 0);
  EXPECT_EQ(p.I1, std::max(p.Ix, p.Iy));
  EXPECT_EQ(p.I2, std::min(p.Ix, p.Iy));
  EXPECT_EQ(p.theta, p.Ix >= p.Iy ? 0 : 90);
  // A square: every axis is principal.
  const Outline square{{0, 0, 0.3, 0.3}};
  EXPECT_EQ(section_properties(square).theta, 0);
}

}  // namespace
}  // namespace kolbrant
