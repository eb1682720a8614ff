// The whole Compute procedure of every shape on any texts in its window's
// fields. It ends with all its writes or with one of the four failures, and
// only in a step that can fail with it; every result it leaves reads as a
// number in the form the writer gives it, or is "对称"; and texts typed into
// the result fields beforehand change nothing.
//
// The input: its first byte picks the shape (its index in all_shapes(), taken
// modulo their number, so '0' is L), then lines "TL1=600" set a field's text
// in place of the shape's default. A line naming no field of the window is
// ignored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/evaluation.h"
#include "fuzz_check.h"
#include "procedure/number_text.h"
#include "shapes/shapes.h"

namespace {

using namespace kolbrant;
using fuzz::require;

// Every window has the seven result fields and its shape's inputs.
bool has_field(const Shape& shape, Field f) { return !is_input(f) || has_input(shape, f); }

void type_lines(const Shape& shape, std::string_view lines, FieldStore& f) {
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::optional<Field> field = field_named(line.substr(0, eq));
    if (field && has_field(shape, *field)) f.set_text(*field, std::string(line.substr(eq + 1)));
  }
}

// The failures each step can end with: reading an input fails as a type
// mismatch or an overflow; the shape stage divides by the area; the equivalent
// rectangle also takes square roots; the display rounding only multiplies.
bool can_fail_with(Step step, FailureCode code) {
  using enum FailureCode;
  switch (step) {
    case Step::Input:
      return code == TypeMismatch || code == Overflow;
    case Step::ShapeStage:
      return code == DivisionByZero || code == Overflow;
    case Step::EquivalentRectangle:
      return code == DivisionByZero || code == Overflow || code == InvalidArgument;
    case Step::DisplayRounding:
      return code == Overflow;
  }
  return false;
}

void check_failure(const Evaluation& e, const FieldStore& typed, const FieldStore& after) {
  const Outcome& outcome = e.outcome;
  const FailureCode code = *outcome.failure;
  require(can_fail_with(outcome.step, code), "a failure is one its step can have");
  if (outcome.step == Step::Input) {
    require(outcome.field && is_input(*outcome.field), "a failed input step names the input");
    require(after.log().empty(), "a failed input step writes no field");
    for (Field f : kAllFields) {
      require(after.text(f) == typed.text(f), "a failed input step changes no text", after.text(f));
    }
    require(!outcome.millimetres && e.flaws.empty(), "unread inputs have no flaws");
  }
  require(!e.explanation.chinese.empty() && !e.explanation.english.empty(),
          "every failure is explained");
  require(!e.properties, "a failed section has no properties");
}

void check_success(const Shape& shape, const Evaluation& e, const FieldStore& typed,
                   const FieldStore& after) {
  for (Field f : kAllFields) {
    if (!has_field(shape, f)) continue;
    const std::string_view text = after.text(f);
    if (is_input(f)) {
      require(text == typed.text(f), "inputs keep their texts", text);
      continue;
    }
    bool written = false;
    for (const Write& w : after.log()) written |= w.field == f;
    require(written, "every result field is written", name(f));
    if (after.written_symmetric(f)) {
      require(text == kSymmetric, "a symmetric centroid field holds 对称", text);
      continue;
    }
    const auto read = read_number(text);
    require(std::holds_alternative<double>(read), "a result reads as a number", text);
    require(write_number(std::get<double>(read)) == text, "a result is in the written form", text);
  }
  require(e.outcome.millimetres.has_value(), "inputs that computed were read");
  require(!e.properties || e.flaws.empty(), "only a real section has properties");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto shapes = all_shapes();
  const Shape& shape = *shapes[data[0] % shapes.size()];
  const std::string_view lines(reinterpret_cast<const char*>(data) + 1, size - 1);

  FieldStore typed = fresh_fields(shape);
  type_lines(shape, lines, typed);
  FieldStore after = typed;
  const Evaluation e = evaluate(shape, after);
  if (e.ok()) {
    check_success(shape, e, typed, after);
  } else {
    check_failure(e, typed, after);
  }

  // The same inputs with the result fields as a new calculation has them.
  FieldStore fresh = fresh_fields(shape);
  for (const Input& input : shape.inputs) fresh.set_text(input.field, typed.text(input.field));
  const Evaluation again = evaluate(shape, fresh);
  require(again.outcome.failure == e.outcome.failure && again.outcome.step == e.outcome.step &&
              again.outcome.field == e.outcome.field && fresh.log() == after.log() &&
              again.explanation.english == e.explanation.english,
          "texts typed into result fields change nothing");
  return 0;
}
