#include "calc/section_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/evaluation.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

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

// A cross with equal bars has Ix = Iy but for rounding noise, which must not
// turn θ from 0 to 90 from one size to the next.
TEST(SectionProperties, EqualPrincipalMomentsGiveThetaZeroAtEverySize) {
  int sections = 0;
  for (int length = 200; length <= 1500; length += 50) {
    for (int thickness = 100; thickness < length; thickness += 35) {
      const std::string l = std::to_string(length), t = std::to_string(thickness);
      FieldStore fields = testing::fields_of(kCrossShape, {{Field::TL1, l.c_str()},
                                                           {Field::TL2, l.c_str()},
                                                           {Field::TT1, t.c_str()},
                                                           {Field::TT2, t.c_str()}});
      const Evaluation e = evaluate(kCrossShape, fields);
      ASSERT_TRUE(e.properties) << l << " " << t;
      EXPECT_EQ(e.properties->theta, 0) << l << " " << t;
      EXPECT_EQ(e.properties->I1, e.properties->I2) << l << " " << t;
      ++sections;
    }
  }
  EXPECT_GT(sections, 200);
}

// An arm of zero thickness may be as long as a double allows and puts the
// rest of the section far from the outline's origin; the properties still
// hold wherever the window's values do: those of the bar that is left.
struct FarSection {
  const char* name;
  testing::Texts typed;
  double width, height;  // of the bar left, m
};

TEST(SectionProperties, HoldAtAnyDistanceFromTheOutlinesOrigin) {
  const FarSection cases[] = {
      {"vertical arm 1E+157 m",
       {{Field::TL1, "277"}, {Field::TL2, "1e160"}, {Field::TT1, "786"}, {Field::TT2, "0"}},
       0.277,
       0.786},
      {"horizontal arm 1E+157 m",
       {{Field::TL1, "1e160"}, {Field::TL2, "600"}, {Field::TT1, "0"}, {Field::TT2, "180"}},
       0.18,
       0.6},
      {"vertical arm 1E+37 m",
       {{Field::TL1, "700"}, {Field::TL2, "1e40"}, {Field::TT1, "190"}, {Field::TT2, "0"}},
       0.7,
       0.19},
  };
  for (const FarSection& c : cases) {
    FieldStore fields = testing::fields_of(kCrossShape, c.typed);
    const Evaluation e = evaluate(kCrossShape, fields);
    ASSERT_TRUE(e.ok() && e.properties) << c.name;
    const double Ix = c.width * c.height * c.height * c.height / 12;
    const double Iy = c.height * c.width * c.width * c.width / 12;
    EXPECT_NEAR(e.properties->Ix, Ix, 1e-12 * Ix) << c.name;
    EXPECT_NEAR(e.properties->Iy, Iy, 1e-12 * Iy) << c.name;
    EXPECT_EQ(e.properties->Ixy, 0) << c.name;
    EXPECT_NEAR(e.properties->I1, std::max(Ix, Iy), 1e-12 * std::max(Ix, Iy)) << c.name;
    EXPECT_NEAR(e.properties->I2, std::min(Ix, Iy), 1e-12 * std::min(Ix, Iy)) << c.name;
    EXPECT_EQ(e.properties->theta, Ix >= Iy ? 0 : 90) << c.name;
  }
}

}  // namespace
}  // namespace kolbrant
