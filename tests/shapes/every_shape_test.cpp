// What every shape's calculation does alike, one named row per shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/evaluation.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::readable;

class EveryShape : public ::testing::TestWithParam<const Shape*> {
 protected:
  const Shape& shape = *GetParam();

  // Thickness inputs are those whose dimension name starts with T, such as T1.
  static bool is_thickness(Field f) { return dimension_name(f).starts_with("T"); }
};

// True when the log records any write to field, whatever its text.
bool written(const FieldStore& f, Field field) {
  return std::ranges::any_of(f.log(), [field](const Write& w) { return w.field == field; });
}

TEST_P(EveryShape, ZeroThicknessesFailWithAnOverflowAfterAZeroAreaAndLeaveTheRestAlone) {
  // Every thickness is zeroed and every non-input field preset to "keep". The run must write A =
  // "0" first and then fail with Overflow, and each non-input field it never wrote must still hold
  // "keep". No properties come back, but a Chinese explanation does.
  FieldStore f = fresh_fields(shape);
  for (const Input& input : shape.inputs) {
    if (is_thickness(input.field)) f.set_text(input.field, "0");
  }
  for (Field r : kAllFields) {
    if (!is_input(r)) f.set_text(r, "keep");
  }
  const Evaluation e = evaluate(shape, f);
  EXPECT_EQ(e.outcome.failure, FailureCode::Overflow);
  ASSERT_FALSE(f.log().empty());
  EXPECT_EQ(readable({f.log().front()}), readable({{A, "0"}}));
  for (Field r : kAllFields) {
    if (!is_input(r) && !written(f, r)) {
      EXPECT_EQ(f.text(r), "keep") << name(r);
    }
  }
  EXPECT_FALSE(e.properties);
  EXPECT_FALSE(e.explanation.chinese.empty());
}

TEST_P(EveryShape, AnInputThatIsNoNumberStopsTheInputStepAtTheFirstInReadingOrder) {
  struct Bad {
    const char* text;
    FailureCode failure;
  };
  // "1e" lacks its exponent digits and is a type mismatch, whereas "1e400" is well formed but
  // beyond the double range, hence Overflow.
  constexpr Bad kBad[] = {{"abc", FailureCode::TypeMismatch},
                          {"", FailureCode::TypeMismatch},
                          {"对称", FailureCode::TypeMismatch},
                          {"1e", FailureCode::TypeMismatch},
                          {"1e400", FailureCode::Overflow}};
  // k covers every pair of input position and bad text: at = k % n picks the input and k / n the
  // text. For example, with n = 6, k = 8 puts "" into the third input.
  for (std::size_t k = 0; k < shape.inputs.size() * std::size(kBad); ++k) {
    const std::size_t at = k % shape.inputs.size();
    const Bad& bad = kBad[k / shape.inputs.size()];
    FieldStore f = fresh_fields(shape);
    // Inputs before at keep their defaults, and those after it get "xyz". The failure must
    // therefore name the first unreadable input in reading order.
    for (std::size_t later = at; later < shape.inputs.size(); ++later) {
      f.set_text(shape.inputs[later].field, later == at ? bad.text : "xyz");
    }
    const Field first = shape.inputs[at].field;
    const Evaluation e = evaluate(shape, f);
    EXPECT_EQ(e.outcome.failure, bad.failure) << name(first) << " = " << bad.text;
    EXPECT_EQ(e.outcome.step, Step::Input);
    EXPECT_EQ(e.outcome.field, first);
    EXPECT_TRUE(f.log().empty());
    EXPECT_TRUE(e.flaws.empty()) << "inputs that cannot be read have no flaws";
    // The explanation names the input together with its unit, for example "T1(mm)".
    EXPECT_NE(e.explanation.chinese.find(std::string(dimension_name(first)) + "(mm)"),
              std::string::npos)
        << e.explanation.chinese;
  }
}

TEST_P(EveryShape, ResultTextsTypedBeforehandChangeNothingAndARepeatChangesNothing) {
  FieldStore typed = fresh_fields(shape), clean = fresh_fields(shape);
  // Both stores are evaluated once per junk text, so from the second pass on each run repeats over
  // its own earlier results. The typed store's log must still equal the clean one.
  for (const char* junk : {"abc", "对称", "", "-1"}) {
    for (Field r : kAllFields) {
      if (!is_input(r)) typed.set_text(r, junk);
    }
    ASSERT_TRUE(evaluate(shape, typed).ok()) << junk;
    ASSERT_TRUE(evaluate(shape, clean).ok());
    EXPECT_EQ(typed.log(), clean.log()) << junk;
  }
}

TEST_P(EveryShape, ANegativeInputIsAFlawThatNamesIt) {
  for (const Input& input : shape.inputs) {
    FieldStore f = fresh_fields(shape);
    f.set_text(input.field, "-1");
    const Evaluation e = evaluate(shape, f);
    // For example "L2 < 0", naming that field alone.
    const std::string expected = std::string(dimension_name(input.field)) + " < 0";
    EXPECT_TRUE(std::ranges::any_of(e.flaws, [&](const Flaw& flaw) {
      return flaw.english == expected && flaw.fields == std::vector<Field>{input.field};
    })) << expected;
    EXPECT_FALSE(e.properties) << "no properties for a section that is not real";
  }
}

TEST_P(EveryShape, DefaultInputsDescribeARealSectionWhoseOutlineHasTheWindowsArea) {
  FieldStore f = fresh_fields(shape);
  const Evaluation e = evaluate(shape, f);
  ASSERT_TRUE(e.ok());
  EXPECT_TRUE(e.flaws.empty());
  ASSERT_TRUE(e.properties);
  // The window's A text must agree with the outline's area to a relative 5e-15.
  const double area = std::stod(std::string(f.text(A)));
  EXPECT_NEAR(e.properties->area, area, 5e-15 * area);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, EveryShape, ::testing::ValuesIn(all_shapes()),
                         [](const ::testing::TestParamInfo<const Shape*>& info) {
                           return std::string(info.param->name);
                         });

TEST(Dimensions, AResultFieldHoldsNoDimension) {
  Dimensions d;
  // Indexing Dimensions with a result field trips a debug assertion, and EXPECT_DEBUG_DEATH
  // expects that death only in debug builds.
  EXPECT_DEBUG_DEATH(d[Field::A], "holds no dimension");
}

}  // namespace
}  // namespace kolbrant
