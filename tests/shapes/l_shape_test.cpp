/*
 * Checks the L shape: a horizontal arm L1 long and T1 thick, and a vertical arm of length L2 and
 * thickness T2. Tests pin the ordered write log for equal and unequal arms and check that
 * degenerate and flawed inputs still compute. They also test the flaw messages and the fields each
 * one names.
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

TEST(LShape, DefaultInputsWriteTheFieldsInOrder) {
  FieldStore f = fields_of(kLShape);
  // Ix and Iy alternate here: first about the parts' own centroids, then with the area × distance²
  // terms added. The first Ix, 0.00344412, is 0.00324 for a 180 × 600 part plus 0.00020412 for a
  // 420 × 180 part. Equal arms give x = y and h = b.
  ASSERT_TRUE(compute(kLShape, f).ok());
  EXPECT_EQ(readable(f.log()), readable({{A, "0.1836"},
                                         {x, "0.213529411764706"},
                                         {y, "0.213529411764706"},
                                         {Ix, "0.00344412"},
                                         {Iy, "0.00344412"},
                                         {Ix, "0.00540527294117647"},
                                         {Iy, "0.00540527294117647"},
                                         {h, "0.50466097066978"},
                                         {b, "0.50466097066978"},
                                         {b, "505"},
                                         {h, "505"},
                                         {x, "213.53"},
                                         {y, "213.53"},
                                         {Ix, "0.0054053"},
                                         {Iy, "0.0054053"}}));
}

TEST(LShape, UnequalArmsWriteTheFieldsInOrder) {
  FieldStore f = fields_of(kLShape, {{TL1, "800"}, {TL2, "500"}, {TT1, "200"}, {TT2, "250"}});
  // The longer horizontal arm makes Iy exceed Ix, so b > h.
  ASSERT_TRUE(compute(kLShape, f).ok());
  EXPECT_EQ(readable(f.log()), readable({{A, "0.235"},
                                         {x, "0.179787234042553"},
                                         {y, "0.312234042553192"},
                                         {Ix, "0.00297083333333333"},
                                         {Iy, "0.00892395833333334"},
                                         {Ix, "0.00428732269503546"},
                                         {Iy, "0.0127856604609929"},
                                         {h, "0.415455708283118"},
                                         {b, "0.717452622714098"},
                                         {b, "717"},
                                         {h, "415"},
                                         {x, "179.79"},
                                         {y, "312.23"},
                                         {Ix, "0.0042873"},
                                         {Iy, "0.0127857"}}));
}

// A labelled case: input overrides plus the final texts expected for some result fields.
struct Final {
  const char* what;
  testing::Texts inputs;
  testing::Texts results;
};

TEST(LShape, DegenerateAndImplausibleInputsAreComputedAsWritten) {
  // compute does not stop on flaws. L1 = 100 against T2 = 180 fails T2 > L1 below, yet results are
  // still written. With T2 = 0, L2 has no effect and the 600 × 180 arm remains. There x = 90 and y
  // = 300 show that x is measured vertically and y horizontally.
  const Final cases[] = {
      {"no vertical arm: a 600 × 180 rectangle",
       {{TT2, "0"}, {TL2, "777"}},
       {{A, "0.108"},
        {x, "90"},
        {y, "300"},
        {Ix, "0.0002916"},
        {Iy, "0.00324"},
        {b, "600"},
        {h, "180"}}},
      {"thickness larger than its length",
       {{TL1, "100"}},
       {{A, "0.0936"},
        {x, "332.31"},
        {y, "82.31"},
        {Ix, "0.0024684"},
        {Iy, "0.0002424"},
        {b, "174"},
        {h, "554"}}},
  };
  for (const auto& c : cases) {
    FieldStore f = fields_of(kLShape, c.inputs);
    ASSERT_TRUE(compute(kLShape, f).ok()) << c.what;
    EXPECT_EQ(testing::texts_like(f, c.results), readable(c.results)) << c.what;
  }
}

TEST(LShape, FlawsNameTheInputsThatDescribeNoRealSection) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  // A negative L1 is reported first, then also fails T2 > L1.
  const Case cases[] = {
      {{600, 600, 0, 180, 180, 0}, {}},
      {{600, 600, 0, 0, 0, 0}, {}},  // zero thicknesses: a degenerate, real section
      {{100, 600, 0, 180, 180, 0}, {"T2 > L1"}},
      {{600, 100, 0, 180, 180, 0}, {"T1 > L2"}},
      {{-600, 600, 0, 180, 180, 0}, {"L1 < 0", "T2 > L1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const Flaw& flaw : flaws(kLShape, c.mm)) found.push_back(flaw.english);
    EXPECT_EQ(found, c.expected);
  }
  const auto t2 = flaws(kLShape, {100, 600, 0, 180, 180, 0});
  ASSERT_EQ(t2.size(), 1u);
  // The flaw names the vertical arm's thickness before the length it exceeds.
  EXPECT_EQ(t2[0].fields, (std::vector<Field>{TT2, TL1}));
  EXPECT_EQ(t2[0].chinese, "T2 大于 L1，不构成实际截面");
}

}  // namespace
}  // namespace kolbrant
