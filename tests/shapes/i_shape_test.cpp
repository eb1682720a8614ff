#include <gtest/gtest.h>

#include "procedure/compute.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;
using testing::readable;

TEST(IShape, DefaultInputsWriteTheFieldsInOrder) {
  FieldStore f = fields_of(kIShape);
  // Unlike the channel, Iy is written once and the trailing rounded writes skip y. Ix is written
  // twice, and the second write, 0.01031616, is the final value.
  ASSERT_TRUE(compute(kIShape, f).ok());
  // Equal flanges: x is half the depth. C4 does not touch y.
  EXPECT_EQ(readable(f.log()), readable({{A, "0.2592"},
                                         {x, "0.3"},
                                         {y, "对称"},
                                         {Ix, "0.00160704"},
                                         {Ix, "0.01031616"},
                                         {Iy, "0.00659664"},
                                         {h, "0.627262377047587"},
                                         {b, "0.501593149859241"},
                                         {b, "502"},
                                         {h, "627"},
                                         {x, "300"},
                                         {Ix, "0.0103162"},
                                         {Iy, "0.0065966"}}));
}

// x = (0.2 × 0.125 + 0.11 × 0.525 + 0.08 × 0.9) / 0.39 = 0.396795 m, taking the bottom flange, web
// and top flange upward. Iy = 0.25 × 0.8³/12 + 0.55 × 0.2³/12 + 0.2 × 0.4³/12 = 0.0121, with every
// part centred on the axis.
TEST(IShape, UnequalFlangesWriteTheFieldsInOrder) {
  FieldStore f = fields_of(
      kIShape,
      {{TL1, "400"}, {TL2, "800"}, {TL3, "1000"}, {TT1, "200"}, {TT2, "250"}, {TT3, "200"}});
  ASSERT_TRUE(compute(kIShape, f).ok());
  EXPECT_EQ(readable(f.log()), readable({{A, "0.39"},
                                         {x, "0.396794871794872"},
                                         {y, "对称"},
                                         {Ix, "0.00958125"},
                                         {Ix, "0.0409209935897436"},
                                         {Iy, "0.0121"},
                                         {h, "0.97482566353753"},
                                         {b, "0.530086268286156"},
                                         {b, "530"},
                                         {h, "975"},
                                         {x, "396.79"},
                                         {Ix, "0.040921"},
                                         {Iy, "0.0121"}}));
}

TEST(IShape, NoFlangesLeaveTheWebAlone) {
  // Zero flange thicknesses leave the web as a 180 × 600 rectangle, with x at half its height.
  FieldStore f = fields_of(kIShape, {{TT1, "0"}, {TT2, "0"}});
  ASSERT_TRUE(compute(kIShape, f).ok());
  const testing::Texts expected = {{A, "0.108"},      {x, "300"}, {y, "对称"}, {Ix, "0.00324"},
                                   {Iy, "0.0002916"}, {b, "180"}, {h, "600"}};
  EXPECT_EQ(testing::texts_like(f, expected), testing::readable(expected));
}

TEST(IShape, TextTypedIntoYIsNeverReadAndEachComputeWritesSymmetricAgain) {
  FieldStore clean = fields_of(kIShape);
  ASSERT_TRUE(compute(kIShape, clean).ok());
  // Even "1e400", which overflows as an input, passes here, so y is never parsed.
  for (const char* typed : {"abc", "", "123", "1e400"}) {
    FieldStore f = fields_of(kIShape, {{y, typed}});
    ASSERT_TRUE(compute(kIShape, f).ok()) << typed;
    EXPECT_EQ(f.log(), clean.log()) << typed;
    EXPECT_EQ(f.text(y), "对称") << typed;
  }
  // A second Compute in the same window: typed over, replaced again, and C4
  // still leaves it alone.
  FieldStore f = fields_of(kIShape);
  ASSERT_TRUE(compute(kIShape, f).ok());
  const std::vector<Write> once = f.log();
  f.set_text(y, "250");
  // Clearing the log lets the second run be compared write for write with the first.
  f.clear_log();
  ASSERT_TRUE(compute(kIShape, f).ok());
  EXPECT_EQ(f.log(), once);
  EXPECT_EQ(f.text(y), "对称");
}

TEST(IShape, FlawsNameTheInputsThatDescribeNoRealSection) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  // A top flange narrower than the web passes, since T3 is checked only against L2. T1 > L3 and T1
  // + T2 > L3 can both fire, in that order.
  const Case cases[] = {
      {{600, 600, 600, 180, 180, 180}, {}},
      {{600, 600, 600, 0, 0, 0}, {}},        // zero thicknesses: degenerate, real
      {{600, 600, 360, 180, 180, 180}, {}},  // flanges exactly fill the depth
      {{100, 600, 600, 180, 180, 180}, {}},  // top flange narrower than the web: real
      {{600, 600, 150, 180, 0, 180}, {"T1 > L3", "T1 + T2 > L3"}},
      {{600, 100, 600, 180, 180, 180}, {"T3 > L2"}},
      {{600, 600, 300, 180, 180, 180}, {"T1 + T2 > L3"}},
      {{600, 600, 600, 180, -180, 180}, {"T2 < 0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const Flaw& flaw : flaws(kIShape, c.mm)) found.push_back(flaw.english);
    EXPECT_EQ(found, c.expected);
  }
  const auto sum = flaws(kIShape, {600, 600, 300, 180, 180, 180});
  ASSERT_EQ(sum.size(), 1u);
  // The sum flaw names both thicknesses, then the depth.
  EXPECT_EQ(sum[0].fields, (std::vector<Field>{TT1, TT2, TL3}));
  EXPECT_EQ(sum[0].chinese, "T1 + T2 大于 L3，不构成实际截面");
}

}  // namespace
}  // namespace kolbrant
