#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/field.h"
#include "calc/shape.h"
#include "procedure/field_store.h"

namespace kolbrant {

// An input of a section as typed (millimetres): on a command line as
// FIELD=TEXT, in a window's field or a schedule's cell.
struct TypedInput {
  Field field;
  std::string text;
};

// One FIELD=TEXT argument split at its first "=": the field's name as typed
// and its text; or the usage message "expected FIELD=TEXT, got …". The one
// split of them, for a template's inputs and a polygon's corners.
struct FieldText {
  std::string_view field, text;
};
std::variant<FieldText, std::string> split_field_text(std::string_view argument);

// The FIELD=TEXT arguments of one section of `shape`, each input once, named
// as the fields are (TL1 … TT3, L1 … T3, any case); or what is wrong with
// them, as a usage message names it: "expected FIELD=TEXT, got …", "unknown
// field … for shape L; fields: TL1 TL2 TT1 TT2", "TL1 given twice". The one
// reader of them for kolbrant-calc and kolbrant --report.
std::variant<std::vector<TypedInput>, std::string> read_typed_inputs(
    const Shape& shape, std::span<const std::string_view> arguments);

// The shape's fields as its calculation starts from the inputs typed: the
// defaults where none is typed.
FieldStore fields_with(const Shape& shape, std::span<const TypedInput> inputs);

}  // namespace kolbrant
