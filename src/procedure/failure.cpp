#include "procedure/failure.h"

namespace kolbrant {

std::string_view english_name(FailureCode c) {
  switch (c) {
    case FailureCode::TypeMismatch:
      return "type mismatch";
    case FailureCode::DivisionByZero:
      return "division by zero";
    case FailureCode::Overflow:
      return "overflow";
    case FailureCode::InvalidArgument:
      return "invalid argument";
  }
  return "";
}

std::string_view chinese_name(FailureCode c) {
  switch (c) {
    case FailureCode::TypeMismatch:
      return "类型不匹配";
    case FailureCode::DivisionByZero:
      return "除数为零";
    case FailureCode::Overflow:
      return "溢出";
    case FailureCode::InvalidArgument:
      return "无效的过程调用或参数";
  }
  return "";
}

}  // namespace kolbrant
