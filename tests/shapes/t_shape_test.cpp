#include <gtest/gtest.h>

#include "procedure/compute.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;
using testing::readable;

TEST(TShape, DefaultInputsWriteTheFieldsInOrder) {
  FieldStore f = fields_of(kTShape);
  ASSERT_TRUE(compute(kTShape, f).ok());
  // Equal overhangs: y is half the flange, step 7 adds nothing to step 6.
  EXPECT_EQ(readable(f.log()), readable({{A, "0.2484"},
                                         {x, "0.259565217391304"},
                                         {y, "0.39"},
                                         {Ix, "0.00740988"},
                                         {Ix, "0.0129037930434783"},
                                         {Iy, "0.00740988"},
                                         {Iy, "0.00740988"},
                                         {h, "0.672338429800137"},
                                         {b, "0.509489019385478"},
                                         {b, "509"},
                                         {h, "672"},
                                         {x, "259.57"},
                                         {y, "390"},
                                         {Ix, "0.0129038"},
                                         {Iy, "0.0074099"}}));
}

TEST(TShape, UnequalOverhangsWriteTheFieldsInOrder) {
  FieldStore f =
      fields_of(kTShape, {{TL1, "400"}, {TL2, "200"}, {TL3, "500"}, {TT1, "200"}, {TT2, "150"}});
  ASSERT_TRUE(compute(kTShape, f).ok());
  EXPECT_EQ(readable(f.log()), readable({{A, "0.22"},
                                         {x, "0.222727272727273"},
                                         {y, "0.445454545454545"},
                                         {Ix, "0.00474583333333333"},
                                         {Ix, "0.00806969696969697"},
                                         {Iy, "0.00673333333333333"},
                                         {Iy, "0.00727878787878788"},
                                         {h, "0.565079287081531"},
                                         {b, "0.536673692495756"},
                                         {b, "537"},
                                         {h, "565"},
                                         {x, "222.73"},
                                         {y, "445.45"},
                                         {Ix, "0.0080697"},
                                         {Iy, "0.0072788"}}));
}

struct Final {
  const char* what;
  testing::Texts inputs;
  testing::Texts results;
};

TEST(TShape, DegenerateInputsLeaveAPlainRectangle) {
  const Final cases[] = {
      {"no stem: the flange alone, 600 × 180",
       {{TT1, "0"}},
       {{A, "0.108"},
        {x, "90"},
        {y, "300"},
        {Ix, "0.0002916"},
        {Iy, "0.00324"},
        {b, "600"},
        {h, "180"}}},
      {"no overhangs: the stem over the full depth, 180 × 780",
       {{TL1, "0"}, {TL2, "0"}},
       {{A, "0.1404"},
        {x, "390"},
        {y, "90"},
        {Ix, "0.0071183"},
        {Iy, "0.0003791"},
        {b, "180"},
        {h, "780"}}},
  };
  for (const auto& c : cases) {
    FieldStore f = fields_of(kTShape, c.inputs);
    ASSERT_TRUE(compute(kTShape, f).ok()) << c.what;
    EXPECT_EQ(testing::texts_like(f, c.results), readable(c.results)) << c.what;
  }
}

TEST(TShape, FlawsAreOnlyNegativeInputs) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{300, 300, 600, 180, 180, 0}, {}},
      {{300, 300, 600, 0, 0, 0}, {}},  // zero thicknesses: degenerate, real
      {{0, 0, 0, 900, 900, 0}, {}},    // thicknesses beyond every length: still a T
      {{300, -300, 600, 180, 180, 0}, {"L2 < 0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const Flaw& flaw : flaws(kTShape, c.mm)) found.push_back(flaw.english);
    EXPECT_EQ(found, c.expected);
  }
}

}  // namespace
}  // namespace kolbrant
