#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "procedure/failure.h"

namespace kolbrant {

// Reads a field text as a number, independent of the locale. Accepted: blanks
// around the number (space, tab, CR, LF, the ideographic space), an optional sign,
// digits with an optional decimal point (".5" and "5." too) and an optional
// exponent (E or e, optional sign, digits). The full-width forms a Chinese
// input method types (０-９ ． ＋ － Ｅ ｅ) read as their ASCII counterparts.
// Anything else is a type mismatch; a value beyond the range of a double is an
// overflow; a value too small for one reads as zero or a subnormal.
std::variant<double, FailureCode> read_number(std::string_view text);

// A field text written in place, for writers that copy it where it belongs.
struct NumberText {
  std::array<char, 24> chars;  // "-1.23456789012346E+308" is the longest
  std::size_t size;
  // Exactly what read_number gives for the text, never the unrounded number
  // written; known where it comes cheaply: for 0 and for magnitudes from
  // about 1E-08 to 1E+37.
  std::optional<double> value;

  std::string_view text() const { return {chars.data(), size}; }
};

// Writes a number as a field text: rounded to 15 significant digits, then the
// shortest text of that value ("0.1836", "505", "-2.5"), never "-0". Below
// 1E-04 or from 1E+15 on, in magnitude, the exponent form ("1E-05",
// "1.23456789012346E+15"). `v` must be finite.
NumberText number_text(double v);

// The same text as a string of its own.
std::string write_number(double v);

}  // namespace kolbrant
