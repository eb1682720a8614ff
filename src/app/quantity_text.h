#pragma once

#include <algorithm>
#include <cmath>

#include <QString>

namespace kolbrant::app {

// A force in kN or a moment in kN·m as the load tables, the capacity tab and
// the sheet show a computed one: one decimal, so that a column lines up, and
// never an exponent, however large ("12345.6", not "1.235e+04"); no "-0.0".
inline QString force_text(double v) {
  QString text = QString::number(v, 'f', 1);
  if (text == QStringLiteral("-0.0")) text.remove(0, 1);
  return text;
}

// A result to `digits` significant digits (As 3769.9, ρ 2.0533, φ 0.99363),
// never an exponent: a whole number where it has more digits before the
// point (As 125664, not 1.2566e+05), and the zeros written out below 1E-4
// (μN 0.000012, not 1.2e-05).
inline QString significant_text(double v, int digits) {
  double limit = 1;
  for (int k = 0; k < digits; ++k) limit *= 10;
  if (v >= limit || v <= -limit) return QString::number(v, 'f', 0);
  const double magnitude = std::abs(v);
  if (magnitude == 0 || magnitude >= 1e-4) return QString::number(v, 'g', digits);
  const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
  QString text = QString::number(v, 'f', std::min(digits - 1 - leading, 60));
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

}  // namespace kolbrant::app
