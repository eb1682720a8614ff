#include "calc/schedule.h"

#include "calc/evaluation_text.h"

namespace kolbrant {

namespace {
constexpr std::size_t kWarningColumn = kResults.size() + kExtended.size();
constexpr std::size_t kErrorColumn = kWarningColumn + 1;
}  // namespace

ScheduleColumns read_header(std::span<const std::string> header) {
  ScheduleColumns c;
  c.count = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::optional<std::size_t>* slot = nullptr;
    if (const std::optional<Field> f = input_named(header[i])) {
      slot = &c.inputs[index(*f)];
    } else if (same_ignoring_case(header[i], "shape")) {
      slot = &c.shape;
    }
    if (slot == nullptr) continue;
    if (*slot) throw HeaderError{"column " + printable(header[i]) + " appears twice"};
    *slot = i;
  }
  if (!c.shape) throw HeaderError{"the header has no shape column"};
  return c;
}

std::string_view result_column_name(std::size_t column) {
  if (column < kResults.size()) return name(kResults[column].field);
  column -= kResults.size();
  if (column < kExtended.size()) return kExtended[column].name;
  return column == kExtended.size() ? "warning" : "error";
}

ScheduleRow::ScheduleRow(std::span<const Shape* const> shapes) : shapes_(shapes) {
  fields_.log_writes(false);  // a row needs only its texts
}

void ScheduleRow::compute(const ScheduleColumns& columns, std::span<const std::string> cells) {
  const std::string& shape_cell = cells[*columns.shape];
  shape_ = shape_named(shapes_, shape_cell);
  warning_.clear();
  if (shape_ == nullptr) {
    evaluation_ = {};
    error_ = shape_cell.empty() ? "unknown shape" : "unknown shape " + shape_cell;
    return;
  }
  set_defaults(*shape_, fields_);
  for (const Input& input : shape_->inputs) {
    if (const std::optional<std::size_t> column = columns.inputs[index(input.field)]) {
      fields_.set_text(input.field, cells[*column]);
    }
  }
  evaluation_ = evaluate(*shape_, fields_);
  if (evaluation_.properties) {
    for (std::size_t i = 0; i < kExtended.size(); ++i) {
      extended_[i] = number_text(reported(kExtended[i], *evaluation_.properties));
    }
  }
  warning_ = warning_text(evaluation_.flaws);
  error_ = failure_cell(evaluation_);
}

std::string_view ScheduleRow::cell(std::size_t column) const {
  if (column == kWarningColumn) return warning_;
  if (column == kErrorColumn) return error_;
  if (!ok()) return "";
  if (column < kResults.size()) return fields_.text(kResults[column].field);
  if (!evaluation_.properties) return "";
  return extended_[column - kResults.size()].text();
}

}  // namespace kolbrant
