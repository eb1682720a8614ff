#include "rc/materials.h"

#include <algorithm>
#include <string>

#include "calc/field.h"
#include "rc/rc_text.h"

namespace kolbrant {

const ConcreteGrade* concrete_grade(std::string_view typed) {
  std::string storage;
  const std::string_view text = rc_text::folded(typed, storage);
  for (const ConcreteGrade& grade : kConcreteGrades) {
    if (same_ignoring_case(grade.name, text)) return &grade;
  }
  return nullptr;
}

ConcreteLaw concrete_law(const ConcreteGrade& grade) {
  const double above50 = grade.fcu_k - 50.0;
  return {
      .fc = grade.fc,
      .n = std::min(2.0, 2.0 - above50 / 60.0),
      .eps0 = std::max(0.002, 0.002 + 0.5 * above50 * 1e-5),
      .eps_cu = std::min(0.0033, 0.0033 - above50 * 1e-5),
  };
}

StressBlock stress_block(const ConcreteGrade& grade) { return {grade.alpha1, grade.beta1}; }

const SteelGrade* steel_grade(std::string_view typed) {
  std::string storage;
  const std::string_view text = rc_text::folded(typed, storage);
  for (const SteelGrade& grade : kSteelGrades) {
    if (same_ignoring_case(grade.name, text)) return &grade;
  }
  return nullptr;
}

SteelLaw steel_law(const SteelGrade& grade) { return {grade.fy, grade.fy_c, grade.Es}; }

}  // namespace kolbrant
