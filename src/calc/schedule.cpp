#include "calc/schedule.h"

#include <algorithm>

#include "calc/column_names.h"
#include "calc/evaluation_text.h"

namespace kolbrant {

namespace {

constexpr std::size_t kJgj149Column = kResults.size() + kExtended.size();
constexpr std::size_t kWarningColumn = kJgj149Column + 1;
constexpr std::size_t kErrorColumn = kWarningColumn + 1;

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes a unit in parentheses, ASCII or full-width, off the end of `s`.
std::optional<std::string_view> take_unit(std::string_view& s) {
  constexpr std::pair<std::string_view, std::string_view> kParentheses[] = {
      {"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"}};  // （ ）
  for (const auto& [open, close] : kParentheses) {
    if (!s.ends_with(close)) continue;
    const std::size_t at = s.rfind(open);
    if (at == std::string_view::npos) continue;
    const std::string_view unit =
        trimmed(s.substr(at + open.size(), s.size() - close.size() - at - open.size()));
    s = trimmed(s.substr(0, at));
    return unit;
  }
  return std::nullopt;
}

// What a header cell names, blanks taken off.
struct InputName {
  bool looks_like_input = false;  // T?[LT] and a digit, in any case
  std::optional<Field> field;     // and it is one: TL1, L1 or L1(mm)
};

InputName input_name(std::string_view s) {
  std::size_t at = 0;  // the L or T of the dimension's name
  if (s.size() >= 3 && lower(s[0]) == 't' && (lower(s[1]) == 'l' || lower(s[1]) == 't') &&
      is_digit(s[2])) {
    at = 1;
  }
  if (s.size() < at + 2 || (lower(s[at]) != 'l' && lower(s[at]) != 't') || !is_digit(s[at + 1])) {
    return {};
  }
  InputName name{.looks_like_input = true, .field = std::nullopt};
  std::string_view rest = s.substr(at + 2);
  const std::optional<std::string_view> unit = take_unit(rest);
  const char digit = s[at + 1];
  if (rest.empty() && digit >= '1' && digit <= '3' && (!unit || same_ignoring_case(*unit, "mm"))) {
    const std::size_t first = lower(s[at]) == 'l' ? index(Field::TL1) : index(Field::TT1);
    name.field = kAllFields[first + static_cast<std::size_t>(digit - '1')];
  }
  return name;
}

std::string quoted(std::string_view header_cell) { return "\"" + safe_text(header_cell) + "\""; }
std::string chinese_quoted(std::string_view header_cell) {
  return "“" + safe_text(header_cell) + "”";
}

// The hole a header cell names, from 0: "hole" (or "hole1") the first, "hole2"
// the second…, in any case; a number without leading zeros.
std::optional<std::size_t> hole_named(std::string_view s) {
  if (s.size() < 4 || !same_ignoring_case(s.substr(0, 4), "hole")) return std::nullopt;
  const std::string_view number = s.substr(4);
  if (number.empty()) return 0;
  if (number.size() > 4 || number.front() == '0' ||
      !std::ranges::all_of(number, [](char c) { return is_digit(c); })) {
    return std::nullopt;
  }
  std::size_t n = 0;
  for (char c : number) n = n * 10 + static_cast<std::size_t>(c - '0');
  return n - 1;
}

}  // namespace

std::string_view result_column_name(std::size_t column) {
  if (column < kResults.size()) return name(kResults[column].field);
  column -= kResults.size();
  if (column < kExtended.size()) return kExtended[column].name;
  if (column == kExtended.size()) return "jgj149";
  return column == kExtended.size() + 1 ? "warning" : "error";
}

ScheduleColumns read_header(std::span<const std::string> header) {
  ScheduleColumns c;
  c.count = header.size();
  c.cells.resize(header.size());

  // A computed file: its result columns, the last of each name.
  const bool computed = std::ranges::any_of(header, [](const std::string& cell) {
    return trimmed(cell) == result_column_name(kErrorColumn);
  });
  for (std::size_t i = header.size(); computed && i-- > 0;) {
    for (std::size_t r = 0; r < kResultColumnCount; ++r) {
      if (!c.results[r] && trimmed(header[i]) == result_column_name(r)) {
        c.results[r] = i;
        c.cells[i] = {ColumnRole::Result, r};
        break;
      }
    }
  }

  std::vector<std::optional<std::size_t>> hole_slots;
  std::string hole_meaning;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (c.cells[i].role == ColumnRole::Result) continue;
    const std::string_view cell = trimmed(header[i]);
    std::optional<std::size_t>* slot = nullptr;
    std::string_view meaning;
    if (names_shape(cell)) {
      slot = &c.shape;
      meaning = "shape";
      c.cells[i] = {ColumnRole::Shape, 0};
    } else if (const InputName input = input_name(cell); input.field) {
      slot = &c.inputs[index(*input.field)];
      meaning = name(*input.field);
      c.cells[i] = {ColumnRole::Input, index(*input.field)};
    } else if (same_ignoring_case(cell, "outline")) {
      slot = &c.outline;
      meaning = "outline";
      c.cells[i] = {ColumnRole::Outline, 0};
    } else if (const std::optional<std::size_t> hole = hole_named(cell)) {
      if (hole_slots.size() <= *hole) hole_slots.resize(*hole + 1);
      slot = &hole_slots[*hole];
      hole_meaning = "hole " + std::to_string(*hole + 1);
      meaning = hole_meaning;
      c.cells[i] = {ColumnRole::Hole, *hole};
    } else if (input.looks_like_input) {
      throw HeaderError{
          "column " + quoted(header[i]) +
              " is no input (inputs: TL1 TL2 TL3 TT1 TT2 TT3, also as L1 or L1(mm))",
          "列" + chinese_quoted(header[i]) +
              "不是输入列（输入列为 TL1 TL2 TL3 TT1 TT2 TT3，也可写作 L1 或 L1(mm)）"};
    } else {
      continue;
    }
    if (*slot) {
      throw HeaderError{"columns " + quoted(header[**slot]) + " and " + quoted(header[i]) +
                            " both name " + std::string(meaning),
                        "列" + chinese_quoted(header[**slot]) + "和" + chinese_quoted(header[i]) +
                            "都指 " + std::string(meaning)};
    }
    *slot = i;
  }
  if (!c.shape) {
    throw HeaderError{"the header has no shape column",
                      "表头中没有截面形状列（shape、截面形状 或 形状）"};
  }
  for (const std::optional<std::size_t>& column : hole_slots) {
    if (column) c.holes.push_back(*column);
  }
  for (std::size_t r = 0; r < kResultColumnCount; ++r) {
    if (!c.results[r]) c.appended.push_back(r);
  }
  return c;
}

std::optional<Field> input_column(std::string_view header_cell) {
  return input_name(trimmed(header_cell)).field;
}

std::optional<std::size_t> ring_column(std::string_view header_cell) {
  const std::string_view cell = trimmed(header_cell);
  if (same_ignoring_case(cell, "outline")) return 0;
  if (const std::optional<std::size_t> hole = hole_named(cell)) return *hole + 1;
  return std::nullopt;
}

std::string_view output_header(const ScheduleColumns& columns, std::span<const std::string> header,
                               std::size_t column) {
  if (column < columns.count) return header[column];
  return result_column_name(columns.appended[column - columns.count]);
}

ScheduleRow::ScheduleRow(std::span<const Shape* const> shapes) : shapes_(shapes) {
  fields_.log_writes(false);  // a row needs only its texts
}

void ScheduleRow::compute(const ScheduleColumns& columns, std::span<const std::string> cells) {
  const auto cell_at = [&](std::size_t i) -> std::string_view {
    return i < cells.size() ? std::string_view(cells[i]) : std::string_view();
  };
  warning_.clear();
  jgj149_.clear();
  evaluation_ = {};
  shape_ = nullptr;
  is_polygon_ = false;
  if (cells.size() > columns.count) {
    error_ =
        std::to_string(cells.size()) + " cells, the header has " + std::to_string(columns.count);
    return;
  }
  const std::string_view shape_cell = trimmed(cell_at(*columns.shape));
  if (names_polygon(shape_cell)) {
    is_polygon_ = true;
    polygon_texts_.outline = columns.outline ? cell_at(*columns.outline) : "";
    polygon_texts_.holes.clear();
    for (std::size_t column : columns.holes) {  // an empty cell is no hole
      if (!trimmed(cell_at(column)).empty()) polygon_texts_.holes.emplace_back(cell_at(column));
    }
    polygon_ = evaluate_polygon(polygon_texts_);
    if (polygon_.ok()) {
      for (std::size_t i = 0; i < kExtended.size(); ++i) {
        extended_[i] = number_text(reported(kExtended[i], *polygon_.properties));
      }
    }
    error_ = polygon_.english;
    return;
  }
  shape_ = shape_named(shapes_, shape_cell);
  if (shape_ == nullptr) {
    error_ = shape_cell.empty() ? "unknown shape" : "unknown shape " + safe_text(shape_cell);
    return;
  }
  set_defaults(*shape_, fields_);
  for (const Input& input : shape_->inputs) {
    if (const std::optional<std::size_t> column = columns.inputs[index(input.field)]) {
      fields_.set_text(input.field, cell_at(*column));
    }
  }
  evaluation_ = evaluate(*shape_, fields_);
  if (evaluation_.properties) {
    for (std::size_t i = 0; i < kExtended.size(); ++i) {
      extended_[i] = number_text(reported(kExtended[i], *evaluation_.properties));
    }
  }
  if (evaluation_.checks) summary_text(*evaluation_.checks, jgj149_);
  warning_ = warning_text(evaluation_.flaws);
  error_ = failure_cell(evaluation_);
}

std::string_view ScheduleRow::cell(std::size_t column) const {
  if (column == kJgj149Column) return jgj149_;
  if (column == kWarningColumn) return warning_;
  if (column == kErrorColumn) return error_;
  if (!ok()) return "";
  if (is_polygon_) {
    return column < kResults.size() ? polygon_.results[column].text()
                                    : extended_[column - kResults.size()].text();
  }
  if (column < kResults.size()) return fields_.text(kResults[column].field);
  if (!evaluation_.properties) return "";
  return extended_[column - kResults.size()].text();
}

bool ScheduleColumns::holds_numbers(std::size_t column) const {
  std::size_t result = kResultColumnCount;
  if (column >= count) {
    result = appended[column - count];
  } else if (cells[column].role == ColumnRole::Result) {
    result = cells[column].index;
  }
  return result < kResults.size() + kExtended.size();
}

std::string_view ScheduleRow::output_cell(const ScheduleColumns& columns,
                                          std::span<const std::string> cells,
                                          std::size_t column) const {
  if (column >= columns.count) return cell(columns.appended[column - columns.count]);
  if (columns.cells[column].role == ColumnRole::Result) return cell(columns.cells[column].index);
  return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
}

}  // namespace kolbrant
