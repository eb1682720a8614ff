#include "procedure/compute.h"

#include <gtest/gtest.h>

#include <string>

#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::readable;

struct TailCase {
  const char* what;
  const char *Ix_text, *Iy_text, *x_text, *y_text;
  std::initializer_list<std::pair<Field, const char*>> writes;
};

// C3 then C4 on the texts a shape stage leaves behind.
TEST(CommonSteps, EquivalentRectangleThenDisplayRounding) {
  const TailCase cases[] = {
      {"300 wide, 600 deep rectangle",
       "0.0054",
       "0.00135",
       "0.3",
       "0.15",
       {{h, "0.6"},
        {b, "0.3"},
        {b, "300"},
        {h, "600"},
        {x, "300"},
        {y, "150"},
        {Ix, "0.0054"},
        {Iy, "0.00135"}}},
      {"unequal second moments",
       "0.0133",
       "0.0041",
       "0.25",
       "0.1234567",
       {{h, "0.732220181536287"},
        {b, "0.406544231001966"},
        {b, "407"},
        {h, "732"},
        {x, "250"},
        {y, "123.46"},
        {Ix, "0.0133"},
        {Iy, "0.0041"}}},
      {"equal second moments",
       "0.00540527294117647",
       "0.00540527294117647",
       "0",
       "0",
       {{h, "0.50466097066978"},
        {b, "0.50466097066978"},
        {b, "505"},
        {h, "505"},
        {x, "0"},
        {y, "0"},
        {Ix, "0.0054053"},
        {Iy, "0.0054053"}}},
      {"equal, h and b differ in the last digit",
       "0.0008703125",
       "0.0008703125",
       "0",
       "0",
       {{h, "0.319679006473444"},
        {b, "0.319679006473445"},
        {b, "320"},
        {h, "320"},
        {x, "0"},
        {y, "0"},
        {Ix, "0.0008703"},
        {Iy, "0.0008703"}}},
  };
  for (const auto& c : cases) {
    FieldStore f;
    f.set_text(Ix, c.Ix_text);
    f.set_text(Iy, c.Iy_text);
    f.set_text(x, c.x_text);
    f.set_text(y, c.y_text);
    equivalent_rectangle(f);
    display_rounding(f);
    EXPECT_EQ(readable(f.log()), readable(c.writes)) << c.what;
  }
}

TEST(CommonSteps, DisplayRoundingIsHalfUpOnTheDoubleProduct) {
  struct Case {
    Field field;
    const char *before, *after;
  };
  const Case cases[] = {
      {b, "0.2135", "214"},        {b, "0.5005", "500"},  // 0.5005 × 1000 is just below 500.5
      {h, "-0.0025", "-2"},                               // half up, towards positive infinity
      {x, "0.213525", "213.53"},   {y, "0.1234567", "123.46"}, {Ix, "0.0054053499", "0.0054053"},
      {Iy, "0.00000012", "1E-07"},
  };
  for (const auto& c : cases) {
    FieldStore f;
    for (Field r : {b, h, x, y, Ix, Iy}) f.set_text(r, "0");
    f.set_text(c.field, c.before);
    display_rounding(f);
    EXPECT_EQ(f.text(c.field), c.after) << name(c.field) << " " << c.before;
  }
}

TEST(CommonSteps, DisplayRoundingLeavesSymmetricFieldsAlone) {
  FieldStore f;
  for (Field r : {b, h, x, Ix, Iy}) f.set_text(r, "0.5");
  f.write_symmetric(y);
  f.clear_log();
  display_rounding(f);
  EXPECT_EQ(f.text(y), "对称");
  EXPECT_EQ(readable(f.log()),
            readable({{b, "500"}, {h, "500"}, {x, "500"}, {Ix, "0.5"}, {Iy, "0.5"}}));
}

TEST(CommonSteps, EquivalentRectangleFailsWhereTheSecondMomentsAllowNoRectangle) {
  struct Case {
    const char *Ix_text, *Iy_text;
    FailureCode code;
    const char* h_after;  // "9" means untouched
  };
  const Case cases[] = {
      {"0.0041", "0", FailureCode::DivisionByZero, "9"},
      {"0", "0", FailureCode::Overflow, "9"},
      {"-0.001", "0.0041", FailureCode::InvalidArgument, "9"},
      {"0", "0.0041", FailureCode::Overflow, "0"},  // h written, then 0 / 0 for b
  };
  for (const auto& c : cases) {
    FieldStore f;
    f.set_text(Ix, c.Ix_text);
    f.set_text(Iy, c.Iy_text);
    f.set_text(h, "9");
    f.set_text(b, "9");
    try {
      equivalent_rectangle(f);
      ADD_FAILURE() << c.Ix_text << " " << c.Iy_text << " did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, c.code) << c.Ix_text << " " << c.Iy_text;
    }
    EXPECT_EQ(f.text(h), c.h_after);
    EXPECT_EQ(f.text(b), "9");
  }
}

TEST(CheckedArithmetic, EachOperationFailsWithItsNumber) {
  auto code_of = [](auto operation) -> std::optional<FailureCode> {
    try {
      operation();
    } catch (const Failure& f) {
      return f.code;
    }
    return std::nullopt;
  };
  EXPECT_EQ(code_of([] { return Num(1) / 0; }), FailureCode::DivisionByZero);
  EXPECT_EQ(code_of([] { return Num(0) / 0; }), FailureCode::Overflow);
  EXPECT_EQ(code_of([] { return Num(1e300) * 1e300; }), FailureCode::Overflow);
  EXPECT_EQ(code_of([] { return Num(-1.7e308) - 1.7e308; }), FailureCode::Overflow);
  EXPECT_EQ(code_of([] { return Num(1e308) / 1e-10; }), FailureCode::Overflow);
  EXPECT_EQ(code_of([] { return sqrt(Num(-1e-300)); }), FailureCode::InvalidArgument);
  EXPECT_EQ(code_of([] { return Num(1e-300) * 1e-300; }), std::nullopt);  // underflow is silent
  EXPECT_EQ(code_of([] { return sqrt(Num(-0.0)); }), std::nullopt);
}

TEST(FieldOperand, ReadingAFieldThatHoldsNoNumberNamesTheField) {
  FieldStore f;
  f.set_text(x, "对称");
  f.set_text(y, "1e999");
  try {
    (void)f[x];
    ADD_FAILURE();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::TypeMismatch);
    EXPECT_EQ(failure.field, x);
  }
  try {
    (void)f[y];
    ADD_FAILURE();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::Overflow);
    EXPECT_EQ(failure.field, y);
  }
}

// A field read once must not keep answering with that number after its text
// changes, whichever way the text changes.
TEST(FieldOperand, EveryReadSeesTheTextAsItStandsNow) {
  FieldStore f;
  f.set_text(Ix, "1.5");
  EXPECT_EQ(f[Ix].value(), 1.5);
  f.set_text(Ix, "2.5");
  EXPECT_EQ(f[Ix].value(), 2.5);
  f.write(Ix, 0.1 + 0.2);
  EXPECT_EQ(f[Ix].value(), 0.3);  // the written 15-digit text, not the sum
  f.write_symmetric(Ix);
  EXPECT_THROW((void)f[Ix], Failure);
  f.set_text(Ix, "4");
  EXPECT_EQ(f[Ix].value(), 4);
  FieldStore copy = f;
  copy.set_text(Ix, "5");
  EXPECT_EQ(copy[Ix].value(), 5);
  EXPECT_EQ(f[Ix].value(), 4);
}

// A failure names the field of the last write; a store that logs nothing
// still knows it, until the log is cleared for the next run.
TEST(FieldStoreLog, TheLastWriteIsKnownWithTheLogOffUntilTheLogIsCleared) {
  FieldStore f;
  f.log_writes(false);
  EXPECT_EQ(f.last_written(), std::nullopt);
  f.write(A, 0.5);
  f.write_symmetric(y);
  EXPECT_EQ(f.last_written(), y);
  EXPECT_TRUE(f.log().empty());
  f.clear_log();
  EXPECT_EQ(f.last_written(), std::nullopt);
}

// A field keeps short texts in place and longer ones on the heap: every text
// comes back whole across that edge, through overwrites either way, copies,
// reads and writes.
TEST(FieldStoreText, TextsOfEveryLengthComeBackWhole) {
  const std::string padded = "600" + std::string(40, ' ');  // read as 600
  const std::string texts[] = {"",
                               "8",
                               std::string(29, '9'),
                               std::string(30, '7'),
                               std::string(31, '5'),
                               padded,
                               std::string(1 << 20, 'x'),
                               "对称",
                               "-1.23456789012346E+308"};
  FieldStore f;
  for (const std::string& before : texts) {
    for (const std::string& after : texts) {
      f.set_text(TL1, before);
      EXPECT_EQ(f.text(TL1), before);
      f.set_text(TL1, after);
      EXPECT_EQ(f.text(TL1), after) << after.size() << " bytes after " << before.size();
      const FieldStore copy = f;
      f.set_text(TL1, "1");
      EXPECT_EQ(copy.text(TL1), after);
    }
  }
  f.set_text(TL2, padded);
  EXPECT_EQ(f[TL2].value(), 600);
  f.write(TL2, 0.1836);
  EXPECT_EQ(f.text(TL2), "0.1836");
  f.set_text(TL2, std::string(1 << 20, 'x'));
  f.write(TL2, -1.2345678901234567e308);
  EXPECT_EQ(f.text(TL2), "-1.23456789012346E+308");
}

}  // namespace
}  // namespace kolbrant
