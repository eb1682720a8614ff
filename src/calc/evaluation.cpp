#include "calc/evaluation.h"

#include <algorithm>
#include <cmath>

namespace kolbrant {

std::optional<SectionProperties> properties_of(const SectionGeometry& geometry) {
  const SectionProperties p = section_properties(geometry);
  if (p.area == 0 || !std::isfinite(p.area) ||
      !std::ranges::all_of(kExtended,
                           [&p](const Quantity& q) { return std::isfinite(reported(q, p)); })) {
    return std::nullopt;
  }
  return p;
}

void set_defaults(const Shape& shape, FieldStore& fields) {
  std::array<std::string_view, kFieldCount> texts{};  // "" for every other field
  for (const Input& input : shape.inputs) texts[index(input.field)] = input.default_text;
  for (Field f : kAllFields) fields.set_text(f, texts[index(f)]);  // each field once
}

FieldStore fresh_fields(const Shape& shape) {
  FieldStore fields;
  set_defaults(shape, fields);
  return fields;
}

Evaluation evaluate(const Shape& shape, FieldStore& fields) {
  fields.clear_log();
  Evaluation e;
  e.outcome = compute(shape, fields);
  e.at_fault = e.outcome.field;
  if (!e.outcome.ok()) {
    if (!e.at_fault) e.at_fault = fields.last_written();
    e.explanation = explain(e.outcome, fields);
  }
  if (!e.outcome.millimetres) return e;
  e.flaws = flaws(shape, *e.outcome.millimetres);
  if (e.outcome.ok() && e.flaws.empty()) {
    SectionGeometry geometry = shape.geometry(*e.outcome.metres);
    e.properties = properties_of(geometry);
    if (e.properties) e.geometry = std::move(geometry);
    e.checks = check_jgj149(shape, *e.outcome.millimetres);
  }
  return e;
}

}  // namespace kolbrant
