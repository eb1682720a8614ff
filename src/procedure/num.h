#pragma once

#include <cmath>

#include "procedure/failure.h"

namespace kolbrant {

// A double whose every operation is one IEEE operation, checked: an infinite
// result or zero divided by zero is an overflow, any other number divided by
// zero a division by zero, the square root of a negative number an invalid
// argument. Results too small for a double become zero or subnormal silently.
// With it a shape stage reads like its formulas, grouping and all.
class Num {
 public:
  constexpr Num() = default;
  constexpr Num(double v) : v_(v) {}  // NOLINT: literals such as 2 and 12 mix in freely

  constexpr double value() const { return v_; }

  friend Num operator+(Num a, Num b) { return checked(a.v_ + b.v_); }
  friend Num operator-(Num a, Num b) { return checked(a.v_ - b.v_); }
  friend Num operator*(Num a, Num b) { return checked(a.v_ * b.v_); }
  friend Num operator/(Num a, Num b) {
    if (b.v_ == 0) {
      throw Failure{a.v_ == 0 ? FailureCode::Overflow : FailureCode::DivisionByZero};
    }
    return checked(a.v_ / b.v_);
  }
  friend Num sqrt(Num a) {
    if (a.v_ < 0) throw Failure{FailureCode::InvalidArgument};
    return Num(std::sqrt(a.v_));
  }
  friend Num floor(Num a) { return Num(std::floor(a.v_)); }

 private:
  static Num checked(double r) {
    if (!std::isfinite(r)) throw Failure{FailureCode::Overflow};
    return Num(r);
  }

  double v_ = 0;
};

}  // namespace kolbrant
