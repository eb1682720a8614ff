#include "procedure/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kolbrant {

namespace {

// Folds the full-width characters of a Chinese input method to ASCII; any
// other non-ASCII character becomes a byte the grammar rejects.
std::string fold_to_ascii(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 < 0x80) {
      out += static_cast<char>(c0);
      ++i;
      continue;
    }
    char folded = '\x7f';
    if (s.size() - i >= 3) {
      const auto c1 = static_cast<unsigned char>(s[i + 1]);
      const auto c2 = static_cast<unsigned char>(s[i + 2]);
      if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) {
        folded = ' ';  // U+3000 ideographic space
      } else if (c0 == 0xEF && c1 == 0xBC) {
        if (c2 >= 0x90 && c2 <= 0x99) folded = static_cast<char>('0' + (c2 - 0x90));
        if (c2 == 0x8E) folded = '.';
        if (c2 == 0x8B) folded = '+';
        if (c2 == 0x8D) folded = '-';
        if (c2 == 0xA5) folded = 'E';
      } else if (c0 == 0xEF && c1 == 0xBD && c2 == 0x85) {
        folded = 'e';
      }
    }
    out += folded;
    i += folded == '\x7f' ? 1 : 3;
  }
  return out;
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
// A value pasted from a spreadsheet cell arrives with its line end.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 10^0 to 10^22, each exact in a double: 10^k is 5^k × 2^k, and 5^22 is the
// last power of five within the 53 bits of a double's significand.
constexpr std::array<double, 23> kPowersOf10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to m × 10^k where one IEEE operation gives it: m and
// 10^|k| are both exact then, so the product or quotient is rounded once, to
// the same double as any correct reading of the decimal (Clinger's fast path).
std::optional<double> exact_decimal(std::uint64_t m, int k) {
  constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;
  if (m > kExactIntegers || k < -22 || k > 22) return std::nullopt;
  const double whole = static_cast<double>(m);
  return k < 0 ? whole / kPowersOf10[static_cast<std::size_t>(-k)]
               : whole * kPowersOf10[static_cast<std::size_t>(k)];
}

// A decimal of at most 19 digits with an exponent of at most 4, where one
// IEEE operation reads it.
std::optional<double> short_decimal(std::string_view whole, std::string_view fraction,
                                    std::string_view exponent, bool exponent_negative) {
  if (whole.size() + fraction.size() > 19 || exponent.size() > 4) return std::nullopt;
  std::uint64_t m = 0;  // below 10^19, within 64 bits
  for (char c : whole) m = m * 10 + static_cast<unsigned>(c - '0');
  for (char c : fraction) m = m * 10 + static_cast<unsigned>(c - '0');
  int e = 0;
  for (char c : exponent) e = e * 10 + (c - '0');
  return exact_decimal(m, (exponent_negative ? -e : e) - static_cast<int>(fraction.size()));
}

std::variant<double, FailureCode> read_ascii(std::string_view s) {
  // Typed dimensions are mostly whole millimetres ("600"): up to 15 digits
  // are a whole number a double holds exactly, as the general reading below
  // gives it too.
  if (!s.empty() && s.size() <= 15 && std::all_of(s.begin(), s.end(), is_digit)) {
    std::uint64_t m = 0;
    for (char c : s) m = m * 10 + static_cast<unsigned>(c - '0');
    return static_cast<double>(m);
  }
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&] {
    const std::size_t start = i;
    while (i < n && is_digit(s[i])) ++i;
    return s.substr(start, i - start);
  };

  while (i < n && is_blank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t number_start = i;
  const std::string_view whole = digits();
  std::string_view fraction;
  bool point = false;
  if (i < n && s[i] == '.') {
    point = true;
    ++i;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) return FailureCode::TypeMismatch;
  bool exponent_negative = false, exponent_in_plain_form = true;
  std::string_view exponent;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    exponent_in_plain_form = s[i++] == 'e';
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      exponent_negative = s[i] == '-';
      exponent_in_plain_form = exponent_in_plain_form && exponent_negative;
      ++i;
    }
    exponent = digits();
    if (exponent.empty()) return FailureCode::TypeMismatch;
  }
  const std::size_t number_end = i;
  while (i < n && is_blank(s[i])) ++i;
  if (i != n) return FailureCode::TypeMismatch;

  // Typed dimensions such as 600 or 180.5 need no general conversion.
  if (const std::optional<double> v = short_decimal(whole, fraction, exponent, exponent_negative)) {
    return negative ? -*v : *v;
  }

  // The plain form std::from_chars takes: no sign, digits on both sides, the
  // exponent as e or e-. Most texts have it already and are read where they
  // stand; the others are rewritten, on the stack when they fit.
  const bool in_plain_form =
      !whole.empty() && (!point || !fraction.empty()) && exponent_in_plain_form;
  const std::size_t length = std::max<std::size_t>(whole.size(), 1) +
                             (fraction.empty() ? 0 : 1 + fraction.size()) +
                             (exponent.empty() ? 0 : 2 + exponent.size());
  std::array<char, 64> small;
  std::string large;
  const char* plain = s.data() + number_start;
  const char* end_of_plain = s.data() + number_end;
  if (!in_plain_form) {
    char* const rewritten =
        length <= small.size() ? small.data() : (large.resize(length), large.data());
    char* out = rewritten;
    auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    put(whole.empty() ? "0" : whole);
    if (!fraction.empty()) {
      put(".");
      put(fraction);
    }
    if (!exponent.empty()) {
      put(exponent_negative ? "e-" : "e");
      put(exponent);
    }
    plain = rewritten;
    end_of_plain = out;
  }

  double value = 0;
  const auto [end, ec] = std::from_chars(plain, end_of_plain, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Either beyond the largest double or below the smallest subnormal: the
    // decimal exponent of the first significant digit tells which.
    long long e = 0;
    for (char c : exponent) e = e < 100000000 ? e * 10 + (c - '0') : e;
    if (exponent_negative) e = -e;
    const auto lead = whole.find_first_not_of('0');
    if (lead != std::string_view::npos) {
      e += static_cast<long long>(whole.size() - lead) - 1;
    } else {
      e -= static_cast<long long>(fraction.find_first_not_of('0')) + 1;
    }
    if (e >= 0) return FailureCode::Overflow;
    value = 0;
  } else if (ec != std::errc() || end != end_of_plain) {
    return FailureCode::TypeMismatch;
  }
  return negative ? -value : value;
}

// A positive value rounded to 15 significant digits: d.dddddddddddddd × 10^exponent;
// as a whole number, significand × 10^(exponent − 14).
struct Digits {
  std::array<char, 15> digits;  // all 15, trailing zeros too
  std::size_t count;            // up to the last digit that is not 0
  int exponent;
  std::uint64_t significand;
};

// The standard library's conversion: exact for every double, but slow.
Digits digits_by_library(double magnitude) {
  char buf[40];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  const std::string_view s(buf, static_cast<std::size_t>(result.ptr - buf));  // d.ddd…de±XX
  const std::size_t e_pos = s.find('e');
  Digits d{};
  d.digits[0] = s[0];
  std::copy(s.begin() + 2, s.begin() + static_cast<std::ptrdiff_t>(e_pos), d.digits.begin() + 1);
  d.count = e_pos - 1;
  std::from_chars(s.data() + e_pos + (s[e_pos + 1] == '+' ? 2 : 1), s.data() + s.size(),
                  d.exponent);
  for (char c : d.digits) d.significand = d.significand * 10 + static_cast<unsigned>(c - '0');
  while (d.digits[d.count - 1] == '0') --d.count;
  return d;
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Wide;  // the compiler's own, much faster
#else
// An unsigned 128-bit number in two halves, for the exact products below.
struct Wide {
  std::uint64_t high, low;
};

Wide multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p10 & 0xFFFFFFFF) + p01;
  return {p11 + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// Bit i of w (0 <= i < 128), and whether any bit below i is set (0 < i < 128).
bool bit(Wide w, int i) { return ((i < 64 ? w.low >> i : w.high >> (i - 64)) & 1) != 0; }
bool any_below(Wide w, int i) {
  if (i <= 64) return (w.low & (~std::uint64_t{0} >> (64 - i))) != 0;
  return w.low != 0 || (w.high & (~std::uint64_t{0} >> (128 - i))) != 0;
}
// w / 2^n for 0 < n < 128, when the quotient fits 64 bits.
std::uint64_t shift_right(Wide w, int n) {
  if (n < 64) return (w.low >> n) | (w.high << (64 - n));
  return w.high >> (n - 64);
}

#endif

constexpr std::array<std::uint64_t, 28> kPowersOf5 = [] {
  std::array<std::uint64_t, 28> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();
constexpr std::uint64_t kLow15 = 100'000'000'000'000;  // 10^14, the least 15-digit number

// magnitude × 10^s in whole numbers: magnitude = m × 2^e, so the product is
// m × 5^s × 2^(e+s). Its floor, and whether rounding to nearest, ties to even
// (the library's rounding) goes up from there. Nothing where the exact
// product needs more than this arithmetic holds.
struct Scaled {
  std::uint64_t floor;
  bool round_up;
};
std::optional<Scaled> scaled(std::uint64_t m, int e, int s) {
  if (s < 0 || s >= static_cast<int>(kPowersOf5.size())) return std::nullopt;
  const int shift = -(e + s);
  if (shift <= 0 || shift >= 128) return std::nullopt;
#ifdef __SIZEOF_INT128__
  const Wide product = static_cast<Wide>(m) * kPowersOf5[static_cast<std::size_t>(s)];
  const auto q = static_cast<std::uint64_t>(product >> shift);
  const bool half = ((product >> (shift - 1)) & 1) != 0;
  const bool above_half = shift > 1 && (product & ((static_cast<Wide>(1) << (shift - 1)) - 1)) != 0;
#else
  const Wide product = multiply(m, kPowersOf5[static_cast<std::size_t>(s)]);
  const std::uint64_t q = shift_right(product, shift);
  const bool half = bit(product, shift - 1);
  const bool above_half = shift > 1 && any_below(product, shift - 1);
#endif
  return Scaled{q, half && (above_half || (q & 1) != 0)};
}

// "00" to "99" one after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes n < 100^count as exactly 2 × count digits, leading zeros included.
void put_digit_pairs(std::uint32_t n, std::size_t count, char* out) {
  for (std::size_t i = count; i-- > 0; n /= 100) {
    std::copy_n(&kDigitPairs[2 * (n % 100)], 2, out + 2 * i);
  }
}

// The same digits as digits_by_library, for the magnitudes a calculation
// meets (about 1E-13 up to 1E+15), in exact integer arithmetic.
std::optional<Digits> digits_exact(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return std::nullopt;  // subnormal
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;
  // floor(log10(magnitude)) is floor(log10(2^(e+52))) or one more.
  int exponent = ((e + 52) * 78913) >> 18;
  auto q = scaled(m, e, 14 - exponent);
  if (q && q->floor >= 10 * kLow15) q = scaled(m, e, 14 - ++exponent);
  if (!q || q->floor < kLow15 || q->floor >= 10 * kLow15) return std::nullopt;
  std::uint64_t rounded = q->floor + (q->round_up ? 1 : 0);
  if (rounded == 10 * kLow15) {  // 9.99…95 rounds up to the next power of ten
    rounded = kLow15;
    ++exponent;
  }
  Digits d{};
  d.exponent = exponent;
  d.significand = rounded;
  // Seven digits and eight, each in 32 bits, two digits per division.
  const auto high = static_cast<std::uint32_t>(rounded / 100'000'000);
  const auto low = static_cast<std::uint32_t>(rounded % 100'000'000);
  d.digits[0] = static_cast<char>('0' + high / 1'000'000);
  put_digit_pairs(high % 1'000'000, 3, &d.digits[1]);
  // A rounded result often ends in eight zeros or more.
  if (low == 0) {
    std::fill_n(&d.digits[7], 8, '0');
    d.count = 7;
  } else {
    put_digit_pairs(low, 4, &d.digits[7]);
    d.count = d.digits.size();
  }
  while (d.digits[d.count - 1] == '0') --d.count;
  return d;
}

}  // namespace

std::variant<double, FailureCode> read_number(std::string_view text) {
  // Typed digits and every written text are ASCII and read where they stand. A
  // byte beyond ASCII fails that reading; such a text is folded and read again.
  auto read = read_ascii(text);
  if (std::holds_alternative<FailureCode>(read) && !is_ascii(text)) {
    read = read_ascii(fold_to_ascii(text));
  }
  return read;
}

NumberText number_text(double v) {
  NumberText written{};
  if (v == 0) {  // -0 too
    written.chars[0] = '0';
    written.size = 1;
    written.value = 0.0;
    return written;
  }
  const double magnitude = v < 0 ? -v : v;
  // A whole number of up to 15 digits (rounded millimetres) is its own text
  // and value: the general writing below gives the same digits.
  // (Converted and back rather than floor(), a call of its own on this target.)
  if (magnitude < 1e15 && static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
    char* out = written.chars.data();
    if (v < 0) *out++ = '-';
    out = std::to_chars(out, written.chars.data() + written.chars.size(),
                        static_cast<std::uint64_t>(magnitude))
              .ptr;
    written.size = static_cast<std::size_t>(out - written.chars.data());
    written.value = v;
    return written;
  }
  const std::optional<Digits> exact = digits_exact(magnitude);
  const Digits d = exact ? *exact : digits_by_library(magnitude);
  if (const std::optional<double> value = exact_decimal(d.significand, d.exponent - 14)) {
    written.value = v < 0 ? -*value : *value;  // as the reader negates what it reads
  }
  const std::string_view digits(d.digits.data(), d.count);

  char* out = written.chars.data();
  auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
  if (v < 0) put("-");
  if (d.exponent < -4 || d.exponent >= 15) {
    put(digits.substr(0, 1));
    if (digits.size() > 1) {
      put(".");
      put(digits.substr(1));
    }
    put(d.exponent < 0 ? "E-" : "E+");
    const int magnitude_of_exponent = d.exponent < 0 ? -d.exponent : d.exponent;
    if (magnitude_of_exponent < 10) put("0");
    out =
        std::to_chars(out, written.chars.data() + written.chars.size(), magnitude_of_exponent).ptr;
  } else if (d.exponent >= 0) {
    // All 15 digits at once: past the significant ones they are the zeros a
    // whole number ends in. A fraction moves one place right for the point.
    const auto whole = static_cast<std::size_t>(d.exponent) + 1;
    std::copy_n(d.digits.data(), d.digits.size(), out);
    if (d.count <= whole) {
      out += whole;
    } else {
      std::copy_backward(out + whole, out + d.count, out + d.count + 1);
      out[whole] = '.';
      out += d.count + 1;
    }
  } else {
    const auto zeros = static_cast<std::size_t>(-d.exponent - 1);  // 0 to 3
    std::copy_n("0.000", 5, out);
    std::copy_n(d.digits.data(), d.digits.size(), out + 2 + zeros);
    out += 2 + zeros + d.count;
  }
  written.size = static_cast<std::size_t>(out - written.chars.data());
  return written;
}

std::string write_number(double v) { return std::string(number_text(v).text()); }

}  // namespace kolbrant
