// The number reader on any bytes: a text reads as a finite number or fails
// with a type mismatch or an overflow, and agrees with the C library where
// both read plain ASCII; a number read and written back reads again as its
// value rounded to 15 significant digits, which is the value the writer tells.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "procedure/number_text.h"

namespace {

using kolbrant::FailureCode;
using kolbrant::fuzz::require;

bool ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The double nearest to v rounded to 15 significant digits, as the C library
// (in the C locale a fuzz run keeps) rounds and reads it: infinite when that
// rounding lies beyond the largest double.
double rounded_to_15_digits(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", v);
  return std::strtod(text, nullptr);
}

// What strtod makes of a text the reader took or refused as too large: the
// same value, and nothing but blanks after it.
void agrees_with_strtod(std::string_view text, const std::variant<double, FailureCode>& read) {
  const std::string s(text);
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  if (const auto* v = std::get_if<double>(&read)) {
    require(value == *v, "the reader gives the value strtod gives", text);
    require(std::string_view(end).find_first_not_of(" \t\r\n") == std::string_view::npos,
            "strtod reads the whole text the reader takes", text);
  } else {
    require(std::isinf(value), "a text read as an overflow is beyond a double for strtod too",
            text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = kolbrant::read_number(text);
  if (const auto* code = std::get_if<FailureCode>(&read)) {
    require(*code == FailureCode::TypeMismatch || *code == FailureCode::Overflow,
            "a text that is no number is a type mismatch or an overflow", text);
    if (*code == FailureCode::Overflow && ascii(text)) agrees_with_strtod(text, read);
    return 0;
  }
  const double v = std::get<double>(read);
  require(std::isfinite(v), "a number read is finite", text);
  if (ascii(text)) agrees_with_strtod(text, read);

  const kolbrant::NumberText text_of_v = kolbrant::number_text(v);
  const std::string written(text_of_v.text());
  const double expected = rounded_to_15_digits(v);
  const auto again = kolbrant::read_number(written);
  if (std::isinf(expected)) {
    // Only just below the largest double: its 15-digit text lies beyond it.
    require(std::holds_alternative<FailureCode>(again) &&
                std::get<FailureCode>(again) == FailureCode::Overflow,
            "a written text beyond the largest double reads as an overflow", written);
    return 0;
  }
  require(std::holds_alternative<double>(again), "a written text reads as a number", written);
  require(std::get<double>(again) == expected, "a written text reads as the 15-digit value",
          written);
  if (text_of_v.value) {
    require(std::bit_cast<std::uint64_t>(*text_of_v.value) ==
                std::bit_cast<std::uint64_t>(std::get<double>(again)),
            "what the writer says its text reads as is what the text reads as", written);
  }
  require(kolbrant::write_number(expected) == written, "writing the 15-digit value again", written);
  return 0;
}
