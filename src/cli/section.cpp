#include "cli/section.h"

#include <algorithm>
#include <cmath>

#include "calc/explain.h"
#include "calc/section_properties.h"
#include "shapes/shapes.h"

namespace kolbrant::cli {

namespace {

// The names and signs of the main window's buttons, besides the Latin names.
struct Alias {
  std::string_view name;
  ShapeId shape;
};
constexpr Alias kAliases[] = {
    {"I1", ShapeId::Channel},
    {"[", ShapeId::Channel},
    {"十", ShapeId::Cross},
    {"+", ShapeId::Cross},
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<std::array<double, kExtended.size()>> extended_properties(const Shape& shape,
                                                                        Dimensions millimetres) {
  Dimensions metres;
  for (Field input : shape.inputs) metres[input] = millimetres[input].value() / 1000;
  const SectionProperties p = section_properties(shape.outline(metres));
  const std::array<double, kExtended.size()> values = {p.Ixy,   p.I1,        p.I2,
                                                       p.theta, p.ix * 1000, p.iy * 1000};
  if (p.area == 0 || !std::ranges::all_of(values, [](double v) { return std::isfinite(v); })) {
    return std::nullopt;
  }
  return values;
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char p, char q) { return lower(p) == lower(q); });
}

const Shape* shape_named(std::string_view typed) {
  for (const Shape* shape : all_shapes()) {
    if (same_ignoring_case(shape->name, typed)) return shape;
  }
  for (const Alias& alias : kAliases) {
    if (same_ignoring_case(alias.name, typed)) return find_shape(alias.shape);
  }
  return nullptr;
}

std::vector<std::string_view> names_of(const Shape& shape) {
  std::vector<std::string_view> names{shape.name};
  for (const Alias& alias : kAliases) {
    if (alias.shape == shape.id) names.push_back(alias.name);
  }
  return names;
}

std::optional<Field> input_named(std::string_view typed) {
  for (Field f : kAllFields) {
    if (is_input(f) && same_ignoring_case(name(f), typed)) return f;
  }
  return std::nullopt;
}

bool has_input(const Shape& shape, Field input) {
  return std::ranges::find(shape.inputs, input) != shape.inputs.end();
}

void open_window(const Shape& shape, FieldStore& fields) {
  std::array<std::string_view, kFieldCount> texts{};  // "" for a field the window lacks
  for (const FieldRow& row : shape.window.fields) texts[index(row.field)] = row.text;
  for (Field f : kAllFields) fields.set_text(f, texts[index(f)]);  // each field once
}

Evaluation evaluate(const Shape& shape, FieldStore& fields) {
  Evaluation e;
  e.outcome = compute(shape, fields);
  e.at_fault = e.outcome.field;
  if (!e.outcome.ok() && !e.at_fault) e.at_fault = fields.last_written();
  const std::optional<Dimensions> millimetres = read_inputs(shape, fields);
  if (!millimetres) return e;
  e.flaws = flaws(shape, *millimetres);
  if (e.outcome.ok() && e.flaws.empty()) e.extended = extended_properties(shape, *millimetres);
  return e;
}

std::string failure_cell(const Evaluation& e) {
  if (e.outcome.ok()) return "";
  std::string cell = std::to_string(number(*e.outcome.failure));
  cell += ' ';
  cell += english_name(*e.outcome.failure);
  if (e.at_fault) {
    cell += ' ';
    cell += name(*e.at_fault);
  }
  return cell;
}

std::string explanation(const Evaluation& e, const FieldStore& fields) {
  if (e.outcome.ok()) return "";
  return failure_cell(e) + ": " + printable(explain(e.outcome, fields).english);
}

std::string warning_text(const std::vector<Flaw>& flaws) {
  std::string text;
  for (const Flaw& flaw : flaws) {
    if (!text.empty()) text += "; ";
    text += flaw.english;
  }
  return text;
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
  }
  return out;
}

}  // namespace kolbrant::cli
