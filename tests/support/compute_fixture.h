#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/evaluation.h"
#include "calc/shape.h"
#include "procedure/compute.h"
#include "procedure/field_store.h"

namespace kolbrant::testing {

// Field texts as a table reads them: {{A, "0.1836"}, {x, "213.53"}}.
using Texts = std::initializer_list<std::pair<Field, const char*>>;

// A shape's fields with the default inputs, then the texts typed.
inline FieldStore fields_of(const Shape& shape,
                            std::initializer_list<std::pair<Field, const char*>> typed = {}) {
  FieldStore f = fresh_fields(shape);
  for (const auto& [field, text] : typed) f.set_text(field, text);
  return f;
}

// Writes as "A=0.1836", so that a mismatch reads like the table it came from.
inline std::vector<std::string> readable(const std::vector<Write>& log) {
  std::vector<std::string> out;
  for (const Write& w : log) out.push_back(std::string(name(w.field)) + "=" + w.text);
  return out;
}

inline std::vector<std::string> readable(std::initializer_list<std::pair<Field, const char*>> log) {
  std::vector<std::string> out;
  for (const auto& [field, text] : log) out.push_back(std::string(name(field)) + "=" + text);
  return out;
}

// The current texts of the fields that `expected` names, in its order and
// form, so that a mismatch shows beside the expected table.
inline std::vector<std::string> texts_like(
    const FieldStore& f, std::initializer_list<std::pair<Field, const char*>> expected) {
  std::vector<std::string> out;
  for (const auto& [field, text] : expected)
    out.push_back(std::string(name(field)) + "=" + std::string(f.text(field)));
  return out;
}

// The flaws of the inputs in millimetres, as "T2 > L1".
inline std::vector<std::string> flaw_names(const Shape& shape, const Dimensions& millimetres) {
  std::vector<std::string> out;
  for (const Flaw& flaw : flaws(shape, millimetres)) out.push_back(flaw.english);
  return out;
}

}  // namespace kolbrant::testing
