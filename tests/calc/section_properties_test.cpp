#include "calc/section_properties.h"

#include <gtest/gtest.h>

#include <cmath>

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
  // The centroid is the centre of the 1.0 × 1.2 bounding box.
  EXPECT_NEAR(p.i_min, std::sqrt(0.00794972 / 0.4), 5e-8);
  EXPECT_NEAR(p.W_top, 0.0693333 / 0.6, 1e-7);
  EXPECT_NEAR(p.W_bottom, 0.0693333 / 0.6, 1e-7);
  EXPECT_NEAR(p.W_left, 0.0173333 / 0.5, 1e-7);
  EXPECT_NEAR(p.W_right, 0.0173333 / 0.5, 1e-7);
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
  // The least radius lies on the axis of symmetry (tables: 19.7 mm without the root fillet);
  // the outer faces are the far fibres: Ix / (0.1 − 0.0279583), Ix / 0.0279583.
  EXPECT_NEAR(p.i_min, 0.0197652, 5e-8);
  EXPECT_NEAR(p.W_top, 2.056762e-5, 5e-12);
  EXPECT_NEAR(p.W_right, 2.056762e-5, 5e-12);
  EXPECT_NEAR(p.W_bottom, 5.299763e-5, 5e-12);
  EXPECT_NEAR(p.W_left, 5.299763e-5, 5e-12);
}

TEST(SectionProperties, RectangleModuliAndLeastRadiusByHand) {
  // b = 0.4 wide, h = 0.6 high: W = b·h²/6 about X, h·b²/6 about Y, i_min = b/√12.
  const SectionProperties p = section_properties({{0.2, -0.1, 0.4, 0.6}});
  EXPECT_NEAR(p.W_top, 0.024, 1e-15);
  EXPECT_NEAR(p.W_bottom, 0.024, 1e-15);
  EXPECT_NEAR(p.W_left, 0.016, 1e-15);
  EXPECT_NEAR(p.W_right, 0.016, 1e-15);
  EXPECT_NEAR(p.i_min, 0.4 / std::sqrt(12.0), 1e-15);
  EXPECT_NEAR(p.rectangle_ratio, 1, 1e-15);  // a rectangle is its own equivalent
}

TEST(SectionProperties, SymmetricIModuliByHand) {
  // Flanges 0.4 × 0.1, web 0.1 × 0.4, 0.6 deep: Ix = (0.4·0.6³ − 0.3·0.4³)/12 = 0.0056,
  // Iy = 2·0.1·0.4³/12 + 0.4·0.1³/12 = 0.0011, A = 0.12.
  const Outline i{{-0.2, 0, 0.4, 0.1}, {-0.05, 0.1, 0.1, 0.4}, {-0.2, 0.5, 0.4, 0.1}};
  const SectionProperties p = section_properties(i);
  EXPECT_NEAR(p.W_top, 0.0056 / 0.3, 1e-15);
  EXPECT_NEAR(p.W_bottom, 0.0056 / 0.3, 1e-15);
  EXPECT_NEAR(p.W_left, 0.0011 / 0.2, 1e-15);
  EXPECT_NEAR(p.W_right, 0.0011 / 0.2, 1e-15);
  EXPECT_NEAR(p.i_min, std::sqrt(0.0011 / 0.12), 1e-15);
  // (144 · 0.0056 · 0.0011)^¼ / 0.12: the rectangle is larger than the I.
  EXPECT_NEAR(p.rectangle_ratio, std::sqrt(std::sqrt(144 * 0.0056 * 0.0011)) / 0.12, 1e-12);
  EXPECT_GT(p.rectangle_ratio, 1);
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
