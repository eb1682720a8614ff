// Section properties by Green's theorem over the edges, against values worked
// out by hand or published, and the laws every section obeys.
#include "section/properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "calc/evaluation.h"
#include "section/check.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

SectionGeometry one(Ring outer, std::vector<Ring> holes = {}) {
  return {{Polygon{std::move(outer), std::move(holes)}}, {}};
}

TEST(SectionProperties, RectangleByHand) {
  // b = 0.4 wide, h = 0.6 high, anywhere: I = b·h³/12, W = b·h²/6, i_min = b/√12.
  const SectionProperties p =
      section_properties(one({{0.2, -0.1}, {0.6, -0.1}, {0.6, 0.5}, {0.2, 0.5}}));
  EXPECT_NEAR(p.area, 0.24, 1e-16);
  EXPECT_NEAR(p.u, 0.4, 1e-16);
  EXPECT_NEAR(p.v, 0.2, 1e-16);
  EXPECT_NEAR(p.Ix, 0.4 * 0.216 / 12, 1e-17);
  EXPECT_NEAR(p.Iy, 0.6 * 0.064 / 12, 1e-17);
  EXPECT_EQ(p.Ixy, 0);
  EXPECT_NEAR(p.W_top, 0.024, 1e-15);
  EXPECT_NEAR(p.W_bottom, 0.024, 1e-15);
  EXPECT_NEAR(p.W_left, 0.016, 1e-15);
  EXPECT_NEAR(p.W_right, 0.016, 1e-15);
  EXPECT_NEAR(p.i_min, 0.4 / std::sqrt(12.0), 1e-15);
  EXPECT_NEAR(equivalent_rectangle(p).b, 0.4, 1e-15);  // a rectangle is its own equivalent
  EXPECT_NEAR(equivalent_rectangle(p).h, 0.6, 1e-15);
  EXPECT_NEAR(p.rectangle_ratio, 1, 1e-15);
}

TEST(SectionProperties, HollowSquareByHand) {
  // 0.4 square with a 0.2 square hole in the middle, the hole given either way
  // round: A = 0.16 − 0.04, I = (0.4⁴ − 0.2⁴)/12 about both axes.
  const Ring outer = {{0, 0}, {0.4, 0}, {0.4, 0.4}, {0, 0.4}};
  for (const Ring& hole : {Ring{{0.1, 0.1}, {0.1, 0.3}, {0.3, 0.3}, {0.3, 0.1}},
                           Ring{{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}}}) {
    const SectionProperties p = section_properties(one(outer, {hole}));
    EXPECT_NEAR(p.area, 0.12, 1e-16);
    EXPECT_NEAR(p.u, 0.2, 1e-16);
    EXPECT_NEAR(p.Ix, (0.0256 - 0.0016) / 12, 1e-17);
    EXPECT_NEAR(p.Iy, (0.0256 - 0.0016) / 12, 1e-17);
    EXPECT_EQ(p.Ixy, 0);
    EXPECT_EQ(p.theta, 0);  // I1 = I2: every axis principal
    EXPECT_NEAR(p.W_top, 0.002 / 0.2, 1e-15);
  }
}

// Published values, independent of our formulas.
TEST(SectionProperties, ZWithTopFlangeToTheLeftMatchesPeery) {
  // Peery, Aircraft Structures, Ex. 7.2.1, in metres: flanges 0.6 × 0.2, web 0.2 × 1.2.
  const SectionProperties p = section_properties(one(
      {{0.4, 0}, {1.0, 0}, {1.0, 0.2}, {0.6, 0.2}, {0.6, 1.2}, {0, 1.2}, {0, 1.0}, {0.4, 1.0}}));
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
  const SectionProperties p = section_properties(
      one({{0, 0}, {0.1, 0}, {0.1, 0.008}, {0.008, 0.008}, {0.008, 0.1}, {0, 0.1}}));
  EXPECT_NEAR(p.area, 0.001536, 1e-16);
  EXPECT_NEAR(p.u, 0.027958, 5e-7);
  EXPECT_NEAR(p.v, 0.027958, 5e-7);
  EXPECT_NEAR(p.Ix, 1.481725e-6, 5e-13);
  EXPECT_NEAR(p.Ixy, -8.81667e-7, 5e-13);
  EXPECT_NEAR(p.I1, 2.363392e-6, 5e-13);
  EXPECT_NEAR(p.I2, 6.000587e-7, 5e-14);
  EXPECT_DOUBLE_EQ(p.theta, 45);
  // The least radius lies on the axis of symmetry (tables: 19.7 mm without the root fillet);
  // the outer faces are the far fibres: Ix / (0.1 − 0.0279583), Ix / 0.0279583.
  EXPECT_NEAR(p.i_min, 0.0197652, 5e-8);
  EXPECT_NEAR(p.W_top, 2.056762e-5, 5e-12);
  EXPECT_NEAR(p.W_bottom, 5.299763e-5, 5e-12);
}

// The L as a polygon typed corner by corner gives the L template's
// properties: the template is its geometry, nothing more.
TEST(SectionProperties, LAsAPolygonIsTheLTemplate) {
  FieldStore fields = testing::fields_of(kLShape, {{Field::TL1, "750"}, {Field::TL2, "520"}});
  const Evaluation e = evaluate(kLShape, fields);
  ASSERT_TRUE(e.properties);
  const SectionProperties p = section_properties(
      one({{0, 0}, {0.75, 0}, {0.75, 0.18}, {0.18, 0.18}, {0.18, 0.52}, {0, 0.52}}));
  const SectionProperties& t = *e.properties;
  for (double SectionProperties::*m :
       {&SectionProperties::area, &SectionProperties::u, &SectionProperties::v,
        &SectionProperties::Ix, &SectionProperties::Iy, &SectionProperties::Ixy,
        &SectionProperties::I1, &SectionProperties::I2, &SectionProperties::theta,
        &SectionProperties::i_min, &SectionProperties::W_top, &SectionProperties::W_bottom,
        &SectionProperties::W_left, &SectionProperties::W_right}) {
    EXPECT_NEAR(p.*m, t.*m, 1e-12 * std::abs(t.*m));
  }
}

SectionPoint turned(SectionPoint p, double phi) {
  return {p.u * std::cos(phi) - p.v * std::sin(phi), p.u * std::sin(phi) + p.v * std::cos(phi)};
}

TEST(SectionProperties, ARotatedCopyHasTheSamePrincipalMoments) {
  const Ring l = {{0, 0}, {0.6, 0}, {0.6, 0.18}, {0.18, 0.18}, {0.18, 0.6}, {0, 0.6}};
  const SectionProperties p = section_properties(one(l));
  const double phi = 0.3;  // rad, counter-clockwise
  Ring copy;
  for (const SectionPoint& c : l) copy.push_back(turned(c, phi));
  const SectionProperties q = section_properties(one(copy));
  EXPECT_NEAR(q.area, p.area, 1e-15);
  EXPECT_NEAR(q.I1, p.I1, 1e-15);
  EXPECT_NEAR(q.I2, p.I2, 1e-15);
  // The axis of I1 turns with the section.
  EXPECT_NEAR(q.theta, p.theta + phi * 180 / std::numbers::pi, 1e-9);
}

// Random simple polygons (star-shaped about their first point), with a hole:
// moving one leaves Ix, Iy and Ixy as they are; turning it by φ turns them as
// a tensor, Ix' = Ix cos²φ + Iy sin²φ + Ixy sin 2φ with u right and v up, and
// so on.
TEST(SectionProperties, TranslationAndRotationAsATensorOnRandomPolygons) {
  std::mt19937_64 random(1813);
  std::uniform_real_distribution<double> radius(0.2, 1), angle_step(0.05, 0.6), any(-1, 1);
  for (int n = 0; n < 200; ++n) {
    Ring outer;
    for (double a = 0; a < 2 * std::numbers::pi; a += angle_step(random)) {
      const double r = radius(random);
      outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (outer.size() < 3) continue;
    const Ring hole = {{-0.05, -0.05}, {-0.05, 0.05}, {0.05, 0.05}, {0.05, -0.05}};
    const SectionGeometry g = one(outer, {hole});
    ASSERT_TRUE(std::holds_alternative<SectionGeometry>(checked(g))) << n;
    const SectionProperties p = section_properties(g);
    const double scale = p.Ix + p.Iy, tolerance = 1e-12 * scale;

    const SectionPoint shift{1e3 * any(random), 1e3 * any(random)};
    SectionGeometry moved = g;
    for (Ring* ring : {&moved.polygons[0].outer, &moved.polygons[0].holes[0]}) {
      for (SectionPoint& c : *ring) c = {c.u + shift.u, c.v + shift.v};
    }
    const SectionProperties m = section_properties(moved);
    EXPECT_NEAR(m.Ix, p.Ix, 1e3 * tolerance) << n;  // coordinates a thousand times larger
    EXPECT_NEAR(m.Iy, p.Iy, 1e3 * tolerance) << n;
    EXPECT_NEAR(m.Ixy, p.Ixy, 1e3 * tolerance) << n;
    EXPECT_NEAR(m.u, p.u + shift.u, 1e-12) << n;

    const double phi = std::numbers::pi * any(random);
    SectionGeometry turned_copy = g;
    for (Ring* ring : {&turned_copy.polygons[0].outer, &turned_copy.polygons[0].holes[0]}) {
      for (SectionPoint& c : *ring) c = turned(c, phi);
    }
    const SectionProperties t = section_properties(turned_copy);
    const double c = std::cos(phi), s = std::sin(phi);
    EXPECT_NEAR(t.Ix, p.Ix * c * c + p.Iy * s * s + 2 * p.Ixy * s * c, tolerance) << n;
    EXPECT_NEAR(t.Iy, p.Ix * s * s + p.Iy * c * c - 2 * p.Ixy * s * c, tolerance) << n;
    EXPECT_NEAR(t.Ixy, (p.Iy - p.Ix) * s * c + p.Ixy * (c * c - s * s), tolerance) << n;
    EXPECT_NEAR(t.I1, p.I1, tolerance) << n;
    EXPECT_NEAR(t.I2, p.I2, tolerance) << n;
  }
}

TEST(SectionProperties, SymmetricIByHand) {
  // Flanges 0.4 × 0.1, web 0.1 × 0.4, 0.6 deep: Ix = (0.4·0.6³ − 0.3·0.4³)/12 = 0.0056,
  // Iy = 2·0.1·0.4³/12 + 0.4·0.1³/12 = 0.0011, A = 0.12; no product, no tilt.
  const SectionProperties p = section_properties(one({{-0.2, 0},
                                                      {0.2, 0},
                                                      {0.2, 0.1},
                                                      {0.05, 0.1},
                                                      {0.05, 0.5},
                                                      {0.2, 0.5},
                                                      {0.2, 0.6},
                                                      {-0.2, 0.6},
                                                      {-0.2, 0.5},
                                                      {-0.05, 0.5},
                                                      {-0.05, 0.1},
                                                      {-0.2, 0.1}}));
  EXPECT_NEAR(p.area, 0.12, 1e-16);
  EXPECT_NEAR(p.Ix, 0.0056, 1e-16);
  EXPECT_NEAR(p.Iy, 0.0011, 1e-16);
  EXPECT_EQ(p.Ixy, 0);
  EXPECT_EQ(p.I1, p.Ix);
  EXPECT_EQ(p.theta, 0);
  EXPECT_NEAR(p.W_top, 0.0056 / 0.3, 1e-15);
  EXPECT_NEAR(p.W_left, 0.0011 / 0.2, 1e-15);
  // (144 · 0.0056 · 0.0011)^¼ / 0.12: the rectangle is larger than the I.
  EXPECT_NEAR(p.rectangle_ratio, std::sqrt(std::sqrt(144 * 0.0056 * 0.0011)) / 0.12, 1e-12);
}

TEST(SectionProperties, PiecesApartAddUp) {
  // Two 0.2 squares 1 apart: A = 0.08, Iy = 2 (0.2⁴/12 + 0.04 · 0.6²).
  const SectionProperties p =
      section_properties({{Polygon{{{0, 0}, {0.2, 0}, {0.2, 0.2}, {0, 0.2}}, {}},
                           Polygon{{{1.2, 0}, {1.4, 0}, {1.4, 0.2}, {1.2, 0.2}}, {}}},
                          {}});
  EXPECT_NEAR(p.area, 0.08, 1e-16);
  EXPECT_NEAR(p.u, 0.7, 1e-15);
  EXPECT_NEAR(p.Iy, 2 * (0.0016 / 12 + 0.04 * 0.36), 1e-15);
  EXPECT_NEAR(p.W_left, p.Iy / 0.7, 1e-14);
}

// A bar 100 km long and half a millimetre thick: its smaller principal moment
// is b·h³/12 to the last digits, not what is left of the mean less the
// radius; and the same along the direction (3, 4), where every corner is
// exact and the product of area is not 0.
TEST(SectionProperties, TheSmallerMomentOfALongThinBarKeepsItsDigits) {
  const double b = 1e5, h = 0.0005;
  const SectionProperties p =
      section_properties(one({{-b / 2, -h / 2}, {b / 2, -h / 2}, {b / 2, h / 2}, {-b / 2, h / 2}}));
  EXPECT_NEAR(p.I2, b * h * h * h / 12, 1e-12 * (b * h * h * h / 12));

  const double l = 20000, t = 0x1p-13;  // the bar 5l long, 5t thick
  const SectionProperties q = section_properties(
      one({{0, 0}, {3 * l, 4 * l}, {3 * l - 4 * t, 4 * l + 3 * t}, {-4 * t, 3 * t}}));
  const double length = 5 * l, thickness = 5 * t;
  EXPECT_NEAR(q.I1, thickness * length * length * length / 12,
              1e-12 * (thickness * length * length * length / 12));
  EXPECT_NEAR(q.I2, length * thickness * thickness * thickness / 12,
              1e-9 * (length * thickness * thickness * thickness / 12));
  // The axis of I1 square to the bar: 90° past atan(4/3), brought into (−90, 90].
  EXPECT_NEAR(q.theta, std::atan2(4.0, 3.0) * 180 / std::numbers::pi - 90, 1e-9);
}

// A square with a small block on one corner: its product of area is small
// beside Ix and Iy, and the sums that make it cancel to a ten-thousandth;
// summed again in twice the precision it keeps the digits the rectangles'
// own formula gives in extended precision.
TEST(SectionProperties, ASmallProductAmongLargeTermsKeepsItsDigits) {
  const double s = 0x1p-10;  // the block's side, exact
  const SectionProperties p = section_properties(one({{-0.5, -0.5},
                                                      {0.5, -0.5},
                                                      {0.5, 0.5 - s},
                                                      {0.5 + s, 0.5 - s},
                                                      {0.5 + s, 0.5},
                                                      {-0.5, 0.5}}));
  // Two rectangles: the unit square about the origin and the block, each
  // with no product about its own centre.
  const long double a1 = 1, a2 = (long double)s * s, area = a1 + a2;
  const long double bu = 0.5L + s / 2.0L, bv = 0.5L - s / 2.0L;  // the block's centre
  const long double cu = a2 * bu / area, cv = a2 * bv / area;
  const long double ixy = a1 * (0 - cu) * (0 - cv) + a2 * (bu - cu) * (bv - cv);
  EXPECT_NEAR(p.Ixy, static_cast<double>(ixy), 1e-14 * std::abs(static_cast<double>(ixy)));
}

// A spike a hundred orders of magnitude thinner than it is long, far from
// the rest: no digit of the moments survives, so none is given.
TEST(SectionProperties, NoPropertyWhereNoDigitSurvives) {
  const SectionProperties p =
      section_properties(one({{0, 0}, {1, 0}, {1, 1}, {1e-300, 1}, {1e-300, 1e100}, {0, 1e100}}));
  EXPECT_FALSE(std::isfinite(p.Ix));
}

}  // namespace
}  // namespace kolbrant
