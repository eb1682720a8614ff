#pragma once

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

}  // namespace kolbrant::app
