#include "procedure/explain.h"

#include <variant>

#include "calc/safe_text.h"
#include "procedure/number_text.h"

namespace kolbrant {

namespace {

bool reads_as_zero(const FieldStore& f, Field field) {
  const auto v = read_number(f.text(field));
  return std::holds_alternative<double>(v) && std::get<double>(v) == 0;
}

}  // namespace

Explanation explain(const Outcome& outcome, const FieldStore& after) {
  if (outcome.ok()) return {};
  const FailureCode code = *outcome.failure;
  if (outcome.field && is_input(*outcome.field)) {
    // As the input is labelled: "L1(mm)".
    const std::string label = std::string(dimension_name(*outcome.field)) + "(mm)";
    // Quoted as a message can show it: a pasted text may hold anything.
    const std::string_view typed = after.text(*outcome.field);
    const std::string text = safe_text(typed);
    if (code == FailureCode::Overflow) {
      return {label + " 中的数值“" + text + "”超出了双精度数的范围。",
              label + " holds \"" + text + "\", beyond the range of a double."};
    }
    if (typed.empty())
      return {label + " 为空，请输入一个数。", label + " is empty; type a number."};
    return {"无法把 " + label + " 中的“" + text + "”读作数。",
            "cannot read \"" + text + "\" in " + label + " as a number."};
  }
  switch (outcome.step) {
    case Step::ShapeStage:
      // An overflow before the first write is A's own product, whatever text
      // A held before this Compute.
      if (code != FailureCode::Overflow ||
          (after.last_written() && reads_as_zero(after, Field::A))) {
        return {"截面面积为 0（厚度为 0 或相互抵消），无法求形心。",
                "the area is 0 (zero thicknesses, or parts that cancel), so there is no centroid."};
      }
      break;
    case Step::EquivalentRectangle:
      if (code == FailureCode::InvalidArgument) {
        return {"Ix 与 Iy 符号相反，不存在等效矩形。",
                "Ix and Iy have opposite signs: there is no equivalent rectangle."};
      }
      return {"Ix 或 Iy 为 0，不存在等效矩形。",
              "Ix or Iy is 0: there is no equivalent rectangle."};
    default:
      break;
  }
  return {"计算结果超出了双精度数的范围，请检查输入的尺寸。",
          "a result lies beyond the range of a double; check the dimensions."};
}

}  // namespace kolbrant
