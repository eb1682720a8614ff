#include "calc/number_text.h"

#include <charconv>
#include <cstddef>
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

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::variant<double, FailureCode> read_number(std::string_view text) {
  const std::string s = fold_to_ascii(text);
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&] {
    const std::size_t start = i;
    while (i < n && is_digit(s[i])) ++i;
    return std::string_view(s).substr(start, i - start);
  };

  while (i < n && is_blank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::string_view whole = digits();
  std::string_view fraction;
  if (i < n && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) return FailureCode::TypeMismatch;
  bool exponent_negative = false;
  std::string_view exponent;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    exponent = digits();
    if (exponent.empty()) return FailureCode::TypeMismatch;
  }
  while (i < n && is_blank(s[i])) ++i;
  if (i != n) return FailureCode::TypeMismatch;

  // The plain form std::from_chars takes: no sign, digits on both sides.
  std::string plain(whole.empty() ? "0" : whole);
  if (!fraction.empty()) plain.append(".").append(fraction);
  if (!exponent.empty()) plain.append(exponent_negative ? "e-" : "e").append(exponent);

  double value = 0;
  const auto [end, ec] =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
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
  } else if (ec != std::errc() || end != plain.data() + plain.size()) {
    return FailureCode::TypeMismatch;
  }
  return negative ? -value : value;
}

std::string write_number(double v) {
  char buf[40];
  const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string_view s(buf, static_cast<std::size_t>(result.ptr - buf));  // [-]d.ddd…de±XX
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t e_pos = s.find('e');
  std::string digits;
  digits += s[0];
  digits += s.substr(2, e_pos - 2);
  int exponent = 0;
  std::from_chars(s.data() + e_pos + (s[e_pos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.empty()) return "0";

  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out.append(digits).append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole).append(".").append(digits, whole);
    }
  } else {
    out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  }
  return out;
}

}  // namespace kolbrant
