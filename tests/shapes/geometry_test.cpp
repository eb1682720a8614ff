// The windows' results against the properties computed from each shape's
// geometry, for unequal inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "calc/evaluation.h"
#include "section/properties.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;

// Where the window measures its centroid from, in millimetres, given the
// geometry's centroid (u, v) in metres; no y for a symmetric section.
struct Centroid {
  double x;
  std::optional<double> y;
};

struct Case {
  const Shape* shape;
  std::initializer_list<std::pair<Field, const char*>> inputs;
  std::function<Centroid(const Dimensions& m, const SectionProperties& p)> window_centroid;
};

TEST(Geometry, AgreesWithTheWindowToTheDigitsShown) {
  const Case cases[] = {
      // T: x down from the top face, y from the flange's left end (origin of the geometry).
      {&kTShape,
       {{TL1, "400"}, {TL2, "200"}, {TL3, "500"}, {TT1, "200"}, {TT2, "150"}},
       [](const Dimensions& m, const SectionProperties& p) {
         const double depth = m.L3.value() + m.T2.value();
         return Centroid{(depth - p.v) * 1000, p.u * 1000};
       }},
      // I: x up from the bottom face; y is "对称".
      {&kIShape,
       {{TL1, "400"}, {TL2, "800"}, {TL3, "1000"}, {TT1, "200"}, {TT2, "250"}, {TT3, "200"}},
       [](const Dimensions&, const SectionProperties& p) {
         return Centroid{p.v * 1000, std::nullopt};
       }},
      // Channel: x up from the bottom face, y from the web's outer face.
      {&kChannelShape,
       {{TL1, "400"}, {TL2, "600"}, {TL3, "900"}, {TT1, "200"}, {TT2, "250"}, {TT3, "200"}},
       [](const Dimensions&, const SectionProperties& p) {
         return Centroid{p.v * 1000, p.u * 1000};
       }},
  };
  for (const Case& c : cases) {
    const Shape& shape = *c.shape;
    SCOPED_TRACE(std::string(shape.name));
    FieldStore f = fields_of(shape, c.inputs);

    const Evaluation e = evaluate(shape, f);
    ASSERT_TRUE(e.ok());
    ASSERT_TRUE(e.flaws.empty());
    const Dimensions m = in_metres(shape, *e.outcome.millimetres);
    const SectionProperties p = section_properties(shape.geometry(m));
    const Centroid centroid = c.window_centroid(m, p);

    // A keeps its 15 significant digits; C4 shows x and y to 0.01 mm and
    // Ix and Iy to 1e-7 m⁴.
    const double area = std::stod(std::string(f.text(A)));
    EXPECT_NEAR(p.area, area, 5e-15 * area);
    EXPECT_NEAR(centroid.x, std::stod(std::string(f.text(x))), 0.005);
    if (centroid.y) {
      EXPECT_NEAR(*centroid.y, std::stod(std::string(f.text(y))), 0.005);
    } else {
      EXPECT_EQ(f.text(y), "对称");
      // The geometry lies about its axis of symmetry, u = 0.
      EXPECT_NEAR(p.u, 0, 1e-15);
    }
    EXPECT_NEAR(p.Ix, std::stod(std::string(f.text(Ix))), 0.5e-7);
    EXPECT_NEAR(p.Iy, std::stod(std::string(f.text(Iy))), 0.5e-7);
  }
}

}  // namespace
}  // namespace kolbrant
