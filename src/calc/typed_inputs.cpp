#include "calc/typed_inputs.h"

#include <algorithm>
#include <optional>

#include "calc/evaluation.h"
#include "calc/safe_text.h"

namespace kolbrant {

std::variant<FieldText, std::string> split_field_text(std::string_view argument) {
  const std::size_t eq = argument.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return "expected FIELD=TEXT, got " + safe_text(argument);
  return FieldText{argument.substr(0, eq), argument.substr(eq + 1)};
}

std::variant<std::vector<TypedInput>, std::string> read_typed_inputs(
    const Shape& shape, std::span<const std::string_view> arguments) {
  std::vector<TypedInput> typed;
  for (std::string_view arg : arguments) {
    const auto split = split_field_text(arg);
    if (const auto* what = std::get_if<std::string>(&split)) return *what;
    const std::string_view field_name = std::get<FieldText>(split).field;
    const std::optional<Field> field = input_named(field_name);
    if (!field || !has_input(shape, *field)) {
      std::string inputs;
      for (const Input& input : shape.inputs) inputs.append(" ").append(name(input.field));
      return "unknown field " + safe_text(field_name) + " for shape " + std::string(shape.name) +
             "; fields:" + inputs;
    }
    if (std::ranges::any_of(typed, [&](const TypedInput& t) { return t.field == *field; })) {
      return std::string(name(*field)) + " given twice";
    }
    typed.push_back({*field, std::string(std::get<FieldText>(split).text)});
  }
  return typed;
}

FieldStore fields_with(const Shape& shape, std::span<const TypedInput> inputs) {
  FieldStore fields = fresh_fields(shape);
  for (const TypedInput& input : inputs) fields.set_text(input.field, input.text);
  return fields;
}

}  // namespace kolbrant
