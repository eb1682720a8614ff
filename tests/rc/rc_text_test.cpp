// The numbers of the reinforcement's findings: the general form with a given
// number of significant digits, whole numbers written without its search, and
// without its exponent up to 15 whole digits.
#include "rc/rc_text.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace kolbrant {
namespace {

std::string general(double v, int digits) {
  std::array<char, 32> buffer;
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                            std::chars_format::general, digits)
                  .ptr;
  return {buffer.data(), end};
}

// The general form with an exponent below 15 written out: the mantissa's
// digits, then zeros.
std::string expected(double v, int digits) {
  const std::string g = general(v, digits);
  const std::size_t e = g.find("e+");
  if (e == std::string::npos) return g;
  const int exponent = std::stoi(g.substr(e + 2));
  if (exponent >= 15) return g;
  std::string mantissa = g.substr(0, e);
  std::erase(mantissa, '.');
  const std::size_t sign = mantissa.starts_with('-') ? 1 : 0;
  mantissa.append(static_cast<std::size_t>(exponent) + 1 + sign - mantissa.size(), '0');
  return mantissa;
}

TEST(RcTextNumber, ManyWholeDigitsAreWrittenWhole) {
  struct Case {
    double v;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {2500000, 6, "2500000"},         {-2.5e6, 6, "-2500000"}, {46333249.7, 6, "46333200"},
      {999999.7, 6, "1000000"},        {1234567, 3, "1230000"}, {1e14, 6, "100000000000000"},
      {999999999999999.0, 6, "1e+15"}, {1e15, 6, "1e+15"},      {123456, 6, "123456"},
      {0.00001234, 3, "1.23e-05"},
  };
  for (const Case& c : cases) EXPECT_EQ(rc_text::number(c.v, c.digits), c.text) << c.v;
}

// Every text the same as the general form's, written whole up to 15 digits: whole numbers at the
// edges of the digits given (where the general form turns to an exponent), -0, halves and
// fractions, decimals that round near a half or a power of ten, and numbers drawn at random of
// every kind.
TEST(RcTextNumber, IsTheGeneralFormForEveryNumber) {
  const double edges[] = {0.0, -0.0, 1, -1, 9, 10, 99, 999, 1000, 99999, 100000, 999999, 1000000,
                          1234567, 0.5, 2.5, -2.5, 1e15, -1e15, 1e16, 999999999999999.0, 40, 1109,
                          7689.96, 0.0055, 1e-5, -0.1, 123456.5,
                          // halves and near-halves in decimal, and the edges of the plain form
                          0.125, 0.375, 9.995, 99.95, 2.675, 1.0005, 0.00099995, 0.0001,
                          0.000099999, 999.5, 999.49999999, 9.9999995, 0.55, 1.1036814};
  for (int digits = 1; digits <= 17; ++digits) {
    for (double v : edges) {
      EXPECT_EQ(rc_text::number(v, digits), expected(v, digits)) << v << " to " << digits;
    }
  }
  std::mt19937_64 random(20261213);
  for (int k = 0; k < 200000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 17);
    double v = 0;
    switch (random() % 4) {
      case 0:  // whole, of every size
        v = std::trunc(
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 60) - 50));
        break;
      case 1:  // a few binary places
        v = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
            static_cast<double>(1 << (random() % 12));
        break;
      case 2:  // a decimal of a few places, where ties and near-ties lie
        v = static_cast<double>(random() % 10000000) /
            std::pow(10.0, static_cast<double>(random() % 12));
        break;
      default:
        v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60);
    }
    if (random() & 1) v = -v;
    ASSERT_EQ(rc_text::number(v, digits), expected(v, digits)) << v << " to " << digits;
  }
}

}  // namespace
}  // namespace kolbrant
