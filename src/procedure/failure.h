#pragma once

#include <optional>
#include <string_view>

#include "calc/field.h"

namespace kolbrant {

// Run-time failures of the Compute procedure. The numbers are the program's
// own and never change: messages, the command line's output and users'
// notes all cite them.
enum class FailureCode {
  TypeMismatch = 13,
  DivisionByZero = 11,
  Overflow = 6,
  InvalidArgument = 5,
};

constexpr int number(FailureCode c) { return static_cast<int>(c); }

// "type mismatch", "division by zero", "overflow", "invalid argument".
std::string_view english_name(FailureCode c);

// "类型不匹配", "除数为零", "溢出", "无效的过程调用或参数".
std::string_view chinese_name(FailureCode c);

// Thrown by a failing operation and caught by the Compute procedure, which
// stops there. `field` is the field whose text was being read, if any.
struct Failure {
  FailureCode code;
  std::optional<Field> field = std::nullopt;
};

}  // namespace kolbrant
