#include "procedure/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace kolbrant {
namespace {

struct Accepted {
  const char* text;
  double value;
};

TEST(ReadNumber, AcceptsPlainSignedDecimalAndExponentForms) {
  const Accepted cases[] = {
      {"600", 600},
      {"-600", -600},
      {"+12", 12},
      {"0.5", 0.5},
      {".5", 0.5},
      {"5.", 5},
      {"1.5E3", 1500},
      {"1.5e3", 1500},
      {"2E+2", 200},
      {"25e-1", 2.5},
      {"  180\t", 180},
      {"600\r\n", 600},  // pasted from a spreadsheet cell
      {"\n-1.5E3\r", -1500},
      {"0", 0},
      {"-0", 0},
      {"000123.4500", 123.45},
      {"0.213529411764706", 0.213529411764706},
      {"1E-05", 1e-5},
      {"1.23456789012346E+15", 1.23456789012346e15},
      {"1e-400", 0},       // below the smallest subnormal: zero, no failure
      {"4e-320", 4e-320},  // a subnormal
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases) {
    const auto read = read_number(c.text);
    ASSERT_TRUE(std::holds_alternative<double>(read)) << c.text;
    EXPECT_EQ(std::get<double>(read), c.value) << c.text;
  }
}

// Short decimals, the texts typed and written most, read as the C library
// reads them, bit for bit: with and without a point, an exponent, a sign,
// leading and trailing zeros, up to 19 digits and beyond.
TEST(ReadNumber, ShortDecimalsReadAsTheCLibraryReadsThem) {
  std::mt19937_64 random(404);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 21), exponent(-40, 40);
  for (int i = 0; i < 50000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int count = length(random);
    const int point = static_cast<int>(random() % static_cast<unsigned>(count + 1));
    for (int d = 0; d < count; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    if (random() % 3 == 0) {
      text += random() % 2 ? 'E' : 'e';
      text += std::to_string(exponent(random));
    }
    const auto read = read_number(text);
    ASSERT_TRUE(std::holds_alternative<double>(read)) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(read)),
              std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)))
        << text;
  }
}

TEST(ReadNumber, FoldsFullWidthFormsOfAChineseInputMethod) {
  const Accepted cases[] = {
      {"６００", 600},     {"－１．５Ｅ３", -1500},
      {"＋２ｅ－１", 0.2}, {"\u3000１８０\u3000", 180},  // ideographic spaces around
      {"1８0", 180},                                     // mixed widths
  };
  for (const auto& c : cases) {
    const auto read = read_number(c.text);
    ASSERT_TRUE(std::holds_alternative<double>(read)) << c.text;
    EXPECT_EQ(std::get<double>(read), c.value) << c.text;
  }
}

TEST(ReadNumber, RejectsEverythingElseAsTypeMismatch) {
  const char* cases[] = {"",       " ",   "abc",    "对称", "1,5",   "0x10",  "inf",
                         "nan",    "1e",  "--5",    "+-5",  ".",     "-",     "1e+",
                         "1 2",    "5a",  "１，５", "e5",   "1.2.3", "1e5.5", "Infinity",
                         "\u3000", "1\v", "一",     "\r\n", "6\n0"};
  for (const char* text : cases) {
    const auto read = read_number(text);
    ASSERT_TRUE(std::holds_alternative<FailureCode>(read)) << '"' << text << '"';
    EXPECT_EQ(std::get<FailureCode>(read), FailureCode::TypeMismatch) << text;
  }
}

TEST(ReadNumber, ValueBeyondTheRangeOfADoubleIsAnOverflow) {
  for (const char* text : {"1e400", "-1e400", "1.8e308", "0.001e312"}) {
    const auto read = read_number(text);
    ASSERT_TRUE(std::holds_alternative<FailureCode>(read)) << text;
    EXPECT_EQ(std::get<FailureCode>(read), FailureCode::Overflow) << text;
  }
  std::string huge(400, '9');
  EXPECT_EQ(std::get<FailureCode>(read_number(huge)), FailureCode::Overflow);
}

TEST(WriteNumber, WritesTheShortestTextOfThe15DigitValue) {
  const Accepted cases[] = {
      {"0.1836", 0.1836},
      {"0.213529411764706", 0.2135294117647058823},
      {"505", 505},
      {"213.53", 213.53},
      {"0.0054053", 0.0054053},
      {"0", 0},
      {"0", -0.0},  // never "-0"
      {"-2.5", -2.5},
      {"0.00312", 0.00312},
      {"0.0001", 1e-4},
      {"1E-05", 1e-5},
      {"-1.5E-07", -1.5e-7},
      {"123456789012345", 123456789012345},
      {"1.23456789012346E+15", 1234567890123456},
      {"1E+15", 1e15},
      {"1E+300", 1e300},
      {"1E-300", 1e-300},
      {"0.1", 0.1000000000000000055},
      {"0.3", 0.1 + 0.2},  // 0.30000000000000004 rounds to 15 digits
      {"10", 9.9999999999999999},
      {"100", 99.99999999999999},
  };
  for (const auto& c : cases) EXPECT_EQ(write_number(c.value), c.text) << c.value;
}

// The written text reads back as the C library's 15-digit rounding of v, and
// writing that value again gives the same text. Where the writer tells what
// the text reads as, that is the very double read, bit for bit.
void expect_15_digit_text(double v) {
  const NumberText written = number_text(v);
  const std::string text(written.text());
  EXPECT_EQ(write_number(v), text);
  char expected[40];
  std::snprintf(expected, sizeof expected, "%.14e", v);  // C locale: the test's own
  const auto read = read_number(text);
  ASSERT_TRUE(std::holds_alternative<double>(read)) << text;
  EXPECT_EQ(std::get<double>(read), std::strtod(expected, nullptr)) << text << " for " << expected;
  EXPECT_EQ(write_number(std::get<double>(read)), text);
  if (written.value) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*written.value),
              std::bit_cast<std::uint64_t>(std::get<double>(read)))
        << text << " told " << *written.value;
  }
}

TEST(WriteNumber, ReadingAWrittenTextGivesExactlyThe15DigitValue) {
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 20000; ++i)
    expect_15_digit_text(mantissa(random) * std::pow(10.0, exponent(random)));
}

// Where calculations live, about 1E-13 to 1E+15: short binary fractions whose
// sixteenth digit is an exact tie (5.217524068977485E+14 rounds to even), and
// the neighbours of powers of ten, where rounding carries into a new digit.
TEST(WriteNumber, RoundsTiesToEvenAndCarriesAcrossPowersOfTen) {
  std::mt19937_64 random(7);
  for (int k = 0; k < 80; ++k) {
    for (int i = 0; i < 200; ++i) {
      expect_15_digit_text(std::ldexp(static_cast<double>(random() >> (11 + random() % 40)), -k));
    }
  }
  EXPECT_EQ(write_number(5.217524068977485e14), "521752406897748");
  EXPECT_EQ(number_text(5.217524068977485e14).value, 521752406897748.0);
  EXPECT_EQ(write_number(1.313177789754375e14), "131317778975438");
  for (int p = -14; p <= 16; ++p) {
    double below = std::pow(10.0, p), above = below;
    for (int i = 0; i < 40; ++i) {
      expect_15_digit_text(below = std::nextafter(below, 0.0));
      expect_15_digit_text(above = std::nextafter(above, 1e300));
    }
  }
}

// The field store keeps what the writer tells instead of reading the text
// again, so the writer must tell it for every magnitude a calculation meets.
TEST(WriteNumber, TellsWhatTheTextReadsAsForTheMagnitudesOfACalculation) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (int exponent = -8; exponent <= 36; ++exponent) {
    for (double sign : {1.0, -1.0}) {
      const double v = sign * mantissa(random) * std::pow(10.0, exponent);
      const NumberText written = number_text(v);
      ASSERT_TRUE(written.value) << v;
      EXPECT_EQ(*written.value, std::get<double>(read_number(written.text()))) << v;
    }
  }
  for (double zero : {0.0, -0.0}) {
    ASSERT_TRUE(number_text(zero).value);
    EXPECT_FALSE(std::signbit(*number_text(zero).value));  // "0" reads as +0
  }
}

}  // namespace
}  // namespace kolbrant
