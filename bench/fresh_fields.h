#pragma once

#include <string>

#include "calc/field_store.h"
#include "calc/shape.h"

namespace kolbrant::bench {

// A window's fields with the design's default texts, as when it is first shown.
inline FieldStore fresh_fields(const Shape& shape, bool log_writes) {
  FieldStore f;
  f.log_writes(log_writes);
  for (const FieldRow& row : shape.window.fields) f.set_text(row.field, std::string(row.text));
  return f;
}

}  // namespace kolbrant::bench
