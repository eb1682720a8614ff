#include "rc/rc_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kolbrant::rc_text {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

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
  std::size_t begin = 0, end = out.size();
  while (begin < end && blank(out[begin])) ++begin;
  while (end > begin && blank(out[end - 1])) --end;
  return out.substr(begin, end - begin);
}

std::string number(double v, int digits) {
  std::array<char, 32> buffer;
  // A whole number of at most `digits` digits (an axial force, a cover, a
  // count) is its own text in the general form: written as the integer it
  // is, without the general form's rounding search. Not -0, which keeps its
  // sign there.
  const double limit = digits >= 1 && digits <= 15 ? kPowersOfTen[digits] : 0;
  if (v > -limit && v < limit && !(v == 0 && std::signbit(v))) {
    const auto whole = static_cast<std::int64_t>(v);
    if (static_cast<double>(whole) == v) {
      return {buffer.data(),
              std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole).ptr};
    }
  }
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                 std::chars_format::general, digits)
                       .ptr;
  return {buffer.data(), end};
}

}  // namespace kolbrant::rc_text
