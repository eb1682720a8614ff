#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/compute.h"
#include "calc/field_store.h"
#include "calc/shape.h"

namespace kolbrant::testing {

// A window's fields with the design's default texts, as when it is first shown.
inline FieldStore fields_of(const Shape& shape,
                            std::initializer_list<std::pair<Field, const char*>> typed = {}) {
  FieldStore f;
  for (const FieldRow& row : shape.window.fields) f.set_text(row.field, std::string(row.text));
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

}  // namespace kolbrant::testing
