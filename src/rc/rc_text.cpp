#include "rc/rc_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kolbrant::rc_text {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view without_blanks_around(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

std::string_view folded(std::string_view text, std::string& storage) {
  // ASCII needs no folding, only the blanks cut off: nothing is copied.
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return without_blanks_around(text);
  }
  storage = folded(text);
  return storage;
}

std::string folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 == 0xEF && i + 2 < text.size()) {
      // U+FF01 … U+FF3F are EF BC 81 … EF BC BF, U+FF40 … U+FF5E EF BD 80 … EF BD 9E.
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      int code = -1;
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) code = 0xFF00 + (b2 - 0x80);
      if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) code = 0xFF40 + (b2 - 0x80);
      if (code >= 0) {
        out += static_cast<char>(code - 0xFF00 + 0x20);
        i += 3;
        continue;
      }
    }
    if (b0 == 0xE3 && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\x80') {
      out += ' ';  // U+3000 IDEOGRAPHIC SPACE
      i += 3;
      continue;
    }
    out += text[i];
    ++i;
  }
  return std::string(without_blanks_around(out));
}

namespace {

// The general form of a number whose plain writing has at most `digits` ≤ 6
// significant digits and no exponent, found by scaling it to a whole number
// of `digits` digits: false where that could round otherwise than the exact
// value does (near a half, near a power of ten) or the form would need an
// exponent, for the general writing to decide. The scaled number is off from
// the exact one by less than 10⁻¹⁰ of a unit, far inside the margins.
bool append_plain(std::string& out, double v, int digits) {
  constexpr int kMostDigits = 6;
  constexpr double kMargin = 1e-6;
  if (digits < 1 || digits > kMostDigits || !std::isfinite(v) || v == 0) return false;
  const double magnitude = v < 0 ? -v : v;
  int exponent = 0;  // of the leading digit
  if (magnitude >= 1) {
    while (exponent < digits && magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
    if (exponent >= digits) return false;  // the exponent form
  } else {
    exponent = -1;
    while (exponent >= -4 && magnitude * kPowersOfTen[-exponent] < 1) --exponent;
    if (exponent < -4) return false;  // the exponent form
  }
  const double scaled = magnitude * kPowersOfTen[digits - 1 - exponent];
  const double low = kPowersOfTen[digits - 1], high = kPowersOfTen[digits];
  if (!(scaled >= low + kMargin && scaled < high - 0.5 - kMargin)) return false;
  const auto whole = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (fraction > 0.5 - kMargin && fraction < 0.5 + kMargin) return false;
  std::int64_t rounded = fraction > 0.5 ? whole + 1 : whole;

  std::array<char, 8> written;  // the digits, most significant first
  for (int k = digits - 1; k >= 0; --k) {
    written[static_cast<std::size_t>(k)] = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  }
  int kept = digits;  // without the trailing zeros of the fraction
  const int whole_digits = exponent >= 0 ? exponent + 1 : 0;
  while (kept > whole_digits && written[static_cast<std::size_t>(kept - 1)] == '0') --kept;
  if (v < 0) out += '-';
  if (exponent >= 0) {
    out.append(written.data(), static_cast<std::size_t>(whole_digits));
    if (kept > whole_digits) {
      out += '.';
      out.append(written.data() + whole_digits, static_cast<std::size_t>(kept - whole_digits));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(written.data(), static_cast<std::size_t>(kept));
  }
  return true;
}

// A number of more whole digits than `digits`, up to 15, rounded to `digits`
// significant ones and written whole, zeros after them (2500000, 46333200):
// the exponent form (2.5e+06) hid the size by which an engineer sees a force
// typed in N for kN. False for any other number.
bool append_whole(std::string& out, double v, int digits) {
  constexpr int kMostWholeDigits = 15;
  if (digits < 1 || digits >= kMostWholeDigits || !std::isfinite(v)) return false;
  const double magnitude = std::abs(v);
  // 999999.7 to six digits is 1000000 too.
  if (!(magnitude >= kPowersOfTen[static_cast<std::size_t>(digits - 1)])) return false;
  std::array<char, 32> written;  // d.ddddde+XX
  const char* begin = written.data();
  const char* end = std::to_chars(written.data(), written.data() + written.size(), magnitude,
                                  std::chars_format::scientific, digits - 1)
                        .ptr;
  const char* e = std::find(begin, end, 'e');
  if (e == end) return false;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  if (exponent < digits || exponent >= kMostWholeDigits) return false;
  if (v < 0) out += '-';
  out += written[0];
  if (digits > 1) out.append(begin + 2, e);  // the digits after the point
  out.append(static_cast<std::size_t>(exponent + 1 - digits), '0');
  return true;
}

}  // namespace

void append_number(std::string& out, double v, int digits) {
  std::array<char, 32> buffer;
  // A whole number of at most `digits` digits (an axial force, a cover, a
  // count) is its own text in the general form: written as the integer it
  // is, without the general form's rounding search. Not -0, which keeps its
  // sign there.
  const double limit = digits >= 1 && digits <= 15 ? kPowersOfTen[digits] : 0;
  if (v > -limit && v < limit && !(v == 0 && std::signbit(v))) {
    const auto whole = static_cast<std::int64_t>(v);
    if (static_cast<double>(whole) == v) {
      out.append(buffer.data(),
                 std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole).ptr);
      return;
    }
  }
  if (append_plain(out, v, digits)) return;
  if (append_whole(out, v, digits)) return;
  out.append(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                          std::chars_format::general, digits)
                                .ptr);
}

std::string number(double v, int digits) {
  std::string out;
  append_number(out, v, digits);
  return out;
}

}  // namespace kolbrant::rc_text
