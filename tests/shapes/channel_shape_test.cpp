/*
 * Pins the channel shape's compute run to its exact write log and tests its flaw messages. Each
 * test builds a store from the shape's defaults plus overrides and runs compute. It then compares
 * the ordered record of every field write, so a reordered, dropped or repeated write fails even
 * when the final texts match. The flaw test calls flaws directly on millimetre dimensions in the
 * order L1, L2, L3, T1, T2, T3.
 */
#include <gtest/gtest.h>

#include "procedure/compute.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;
using testing::readable;

// Lengths default to 600 and thicknesses to 180. The first Ix, 0.00364824, is 0.00324 for the 180
// × 600 web plus 2 × 0.00020412 for the 420 × 180 flange parts, each about its own centroid; the
// second Ix adds the area × distance² terms. The tail rewrites b and h to whole millimetres, x and
// y to 0.01 mm, and Ix and Iy to 1e-7 m⁴.
TEST(ChannelShape, DefaultInputsWriteTheFieldsInOrder) {
  FieldStore f = fields_of(kChannelShape);
  // h and b are the sides of the rectangle with the section's Ix and Iy, so h/b =
  // √(0.01031616/0.00818424) ≈ 1.1227. That matches 0.6106/0.5438.
  ASSERT_TRUE(compute(kChannelShape, f).ok());
  // Equal flanges: x is half the depth.
  EXPECT_EQ(readable(f.log()), readable({{A, "0.2592"},
                                         {x, "0.3"},
                                         {y, "0.265"},
                                         {Ix, "0.00364824"},
                                         {Ix, "0.01031616"},
                                         {Iy, "0.00659664"},
                                         {Iy, "0.00818424"},
                                         {h, "0.610579604063504"},
                                         {b, "0.543841614479648"},
                                         {b, "544"},
                                         {h, "611"},
                                         {x, "300"},
                                         {y, "265"},
                                         {Ix, "0.0103162"},
                                         {Iy, "0.0081842"}}));
}

// With x measured up from the bottom, the T2 flange sits at the bottom: (0.1 × 125 + 0.18 × 450 +
// 0.04 × 800) / 0.32 = 392.1875 mm.
TEST(ChannelShape, UnequalFlangesWriteTheFieldsInOrder) {
  FieldStore f = fields_of(
      kChannelShape,
      {{TL1, "400"}, {TL2, "600"}, {TL3, "900"}, {TT1, "200"}, {TT2, "250"}, {TT3, "200"}});
  ASSERT_TRUE(compute(kChannelShape, f).ok());
  EXPECT_EQ(readable(f.log()), readable({{A, "0.32"},
                                         {x, "0.3921875"},
                                         {y, "0.21875"},
                                         {Ix, "0.0128041666666667"},
                                         {Ix, "0.0271971354166667"},
                                         {Iy, "0.00586666666666667"},
                                         {Iy, "0.00815416666666667"},
                                         {h, "0.878656345728148"},
                                         {b, "0.481113186157214"},
                                         {b, "481"},
                                         {h, "879"},
                                         {x, "392.19"},
                                         {y, "218.75"},
                                         {Ix, "0.0271971"},
                                         {Iy, "0.0081542"}}));
}

// Only the listed fields' texts are compared, not the log. With no flanges, b and h are the web's
// thickness T3 and height L3.
TEST(ChannelShape, NoFlangesLeaveTheWebAlone) {
  FieldStore f = fields_of(kChannelShape, {{TT1, "0"}, {TT2, "0"}});
  ASSERT_TRUE(compute(kChannelShape, f).ok());
  const testing::Texts expected = {{A, "0.108"},      {x, "300"}, {y, "90"}, {Ix, "0.00324"},
                                   {Iy, "0.0002916"}, {b, "180"}, {h, "600"}};
  EXPECT_EQ(testing::texts_like(f, expected), testing::readable(expected));
}

TEST(ChannelShape, FlawsNameTheInputsThatDescribeNoRealSection) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  // Equal values pass, so T3 may equal L1 or L2 and T1 + T2 may equal L3. When several checks
  // fail, the flaws come back as T3 > L1, T3 > L2, T1 + T2 > L3.
  const Case cases[] = {
      {{600, 600, 600, 180, 180, 180}, {}},
      {{600, 600, 600, 0, 0, 0}, {}},        // zero thicknesses: degenerate, real
      {{180, 180, 360, 180, 180, 180}, {}},  // limits reached exactly: a rectangle
      {{100, 600, 600, 180, 180, 180}, {"T3 > L1"}},
      {{600, 100, 600, 180, 180, 180}, {"T3 > L2"}},
      {{100, 100, 300, 180, 180, 180}, {"T3 > L1", "T3 > L2", "T1 + T2 > L3"}},
      {{600, 600, 600, 180, 180, -180}, {"T3 < 0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const Flaw& flaw : flaws(kChannelShape, c.mm)) found.push_back(flaw.english);
    EXPECT_EQ(found, c.expected);
  }
  const auto web = flaws(kChannelShape, {100, 600, 600, 180, 180, 180});
  ASSERT_EQ(web.size(), 1u);
  // A flaw names the thickness before the length it is checked against.
  EXPECT_EQ(web[0].fields, (std::vector<Field>{TT3, TL1}));
  EXPECT_EQ(web[0].chinese, "T3 大于 L1，不构成实际截面");
}

}  // namespace
}  // namespace kolbrant
