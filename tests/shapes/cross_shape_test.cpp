/*
 * Checks the cross shape: a horizontal bar L1 long and T1 thick crossed by a vertical bar L2 long
 * and T2 thick. The section is symmetric both ways, so x and y are written as "对称" (symmetric) and
 * never read. Tests pin the write log for two input sets and probe the zero-thickness cases. They
 * also test the flaw messages and check the window's texts against properties computed from the
 * shape's geometry.
 */
#include <gtest/gtest.h>

#include "procedure/compute.h"
#include "section/properties.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"
#include "support/outline_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;
using testing::flaw_names;
using testing::readable;
using testing::shown_as_in_window;
using testing::texts_like;

using testing::Texts;

// Unequal bars, shared by the write-log test and the geometry test so both describe the same
// section.
constexpr Texts kSecondSet = {{TL1, "800"}, {TL2, "600"}, {TT1, "200"}, {TT2, "300"}};

TEST(CrossShape, BothInputSetsWriteTheFieldsInOrder) {
  struct Case {
    const char* what;
    Texts inputs;
    Texts writes;
  };
  // Ix and Iy are each written once, with no second write as in the channel. For the unequal set,
  // Ix = 0.3 × 0.6³/12 + 0.5 × 0.2³/12 = 0.0057333 and Iy = 0.2 × 0.8³/12 + 0.4 × 0.3³/12 =
  // 0.0094333. Iy exceeds Ix, so b > h.
  const Case cases[] = {
      {"default inputs: equal bars",
       {},
       {{A, "0.1836"},
        {x, "对称"},
        {y, "对称"},
        {Ix, "0.00344412"},
        {Iy, "0.00344412"},
        {h, "0.450884058057429"},
        {b, "0.450884058057429"},
        {b, "451"},
        {h, "451"},
        {Ix, "0.0034441"},
        {Iy, "0.0034441"}}},
      {"unequal bars",
       kSecondSet,
       {{A, "0.28"},
        {x, "对称"},
        {y, "对称"},
        {Ix, "0.00573333333333333"},
        {Iy, "0.00943333333333334"},
        {h, "0.481243482603255"},
        {b, "0.617296557872416"},
        {b, "617"},
        {h, "481"},
        {Ix, "0.0057333"},
        {Iy, "0.0094333"}}},
  };
  for (const auto& c : cases) {
    FieldStore f = fields_of(kCrossShape, c.inputs);
    ASSERT_TRUE(compute(kCrossShape, f).ok()) << c.what;
    EXPECT_EQ(readable(f.log()), readable(c.writes)) << c.what;
  }
}

TEST(CrossShape, WithoutTheHorizontalBarTheVerticalBarAloneIsComputed) {
  // Zeroing T1 removes the horizontal bar, so b and h become the vertical bar's thickness and
  // length.
  FieldStore f = fields_of(kCrossShape, {{TT1, "0"}});
  ASSERT_TRUE(compute(kCrossShape, f).ok());
  // A 180 × 600 rectangle.
  const Texts bar = {{A, "0.108"},      {x, "对称"}, {y, "对称"}, {Ix, "0.00324"},
                     {Iy, "0.0002916"}, {b, "180"},  {h, "600"}};
  EXPECT_EQ(texts_like(f, bar), readable(bar));
}

TEST(CrossShape, ZeroThicknessesStopTheEquivalentRectangleWithAnOverflowBeforeWritingH) {
  // h and b are preset so the test can prove the run stops before either is written. A, Ix and Iy
  // are all 0, and the rectangle matching Ix = Iy = 0 has no defined sides.
  FieldStore f = fields_of(kCrossShape, {{TT1, "0"}, {TT2, "0"}, {h, "keep h"}, {b, "keep b"}});
  const Outcome outcome = compute(kCrossShape, f);
  EXPECT_EQ(outcome.failure, FailureCode::Overflow);
  EXPECT_EQ(outcome.step, Step::EquivalentRectangle);
  EXPECT_EQ(readable(f.log()),
            readable({{A, "0"}, {x, "对称"}, {y, "对称"}, {Ix, "0"}, {Iy, "0"}}));
  EXPECT_EQ(f.text(h), "keep h");
  EXPECT_EQ(f.text(b), "keep b");
}

TEST(CrossShape, EqualBarsCanGiveHAndBDifferingInTheLastDigitYetShowingTheSame) {
  // Ix and Iy are written identical, yet h and b differ in the fifteenth significant digit. The
  // log pins that difference, while both still show as 320.
  FieldStore f = fields_of(kCrossShape, {{TL1, "400"}, {TL2, "400"}, {TT1, "150"}, {TT2, "150"}});
  ASSERT_TRUE(compute(kCrossShape, f).ok());
  // Arms 250 × 150 and a bar 150 × 400: 0.0375 + 0.06 m².
  EXPECT_EQ(readable(f.log()), readable({{A, "0.0975"},
                                         {x, "对称"},
                                         {y, "对称"},
                                         {Ix, "0.0008703125"},
                                         {Iy, "0.0008703125"},
                                         {h, "0.319679006473444"},
                                         {b, "0.319679006473445"},
                                         {b, "320"},
                                         {h, "320"},
                                         {Ix, "0.0008703"},
                                         {Iy, "0.0008703"}}));
}

TEST(CrossShape, TextTypedIntoTheCentroidFieldsIsReplacedAndNeverRead) {
  // Were either read as a number, "abc" would stop the procedure.
  FieldStore typed = fields_of(kCrossShape, {{x, "abc"}, {y, "123"}});
  FieldStore clean = fields_of(kCrossShape);
  ASSERT_TRUE(compute(kCrossShape, typed).ok());
  ASSERT_TRUE(compute(kCrossShape, clean).ok());
  EXPECT_EQ(typed.text(x), "对称");
  EXPECT_EQ(typed.text(y), "对称");
  // The whole log must match a run whose fields were left untouched, not just the texts of x and
  // y.
  EXPECT_EQ(typed.log(), clean.log());
}

TEST(CrossShape, FlawsNameTheInputsThatDescribeNoRealSection) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  // Equality passes, as the 180 square shows. When both checks fail, T2 > L1 is reported before T1
  // > L2.
  const Case cases[] = {
      {{600, 600, 0, 180, 180, 0}, {}},
      {{600, 600, 0, 0, 0, 0}, {}},      // zero thicknesses: a degenerate, real section
      {{180, 180, 0, 180, 180, 0}, {}},  // a square: bars no longer than they are thick
      {{100, 600, 0, 180, 180, 0}, {"T2 > L1"}},
      {{600, 100, 0, 180, 180, 0}, {"T1 > L2"}},
      {{100, 100, 0, 180, 180, 0}, {"T2 > L1", "T1 > L2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(flaw_names(kCrossShape, c.mm), c.expected);
  const auto t2 = flaws(kCrossShape, {100, 600, 0, 180, 180, 0});
  ASSERT_EQ(t2.size(), 1u);
  // The flaw names the vertical bar's thickness first, then the horizontal bar's length that it
  // exceeds.
  EXPECT_EQ(t2[0].fields, (std::vector<Field>{TT2, TL1}));
}

TEST(CrossShape, GeometryAgreesWithTheWindowToTheDigitsShown) {
  FieldStore window = fields_of(kCrossShape, kSecondSet);
  ASSERT_TRUE(compute(kCrossShape, window).ok());
  // geometry takes metres in the order L1, L2, L3, T1, T2, T3, so these values are kSecondSet.
  // shown_as_in_window formats the properties as the window shows them.
  const SectionProperties p = section_properties(kCrossShape.geometry({0.8, 0.6, 0, 0.2, 0.3, 0}));
  const FieldStore geometry = shown_as_in_window(p);
  for (Field r : {A, Ix, Iy}) EXPECT_EQ(geometry.text(r), window.text(r)) << name(r);
  // "对称": the centroid is the crossing point, the geometry's origin.
  EXPECT_EQ(geometry.text(x), "0");
  EXPECT_EQ(geometry.text(y), "0");
  // Symmetry about both axes through the origin makes the product of inertia exactly zero.
  EXPECT_EQ(p.Ixy, 0);
}

}  // namespace
}  // namespace kolbrant
