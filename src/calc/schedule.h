#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/evaluation.h"
#include "calc/field_store.h"
#include "calc/number_text.h"
#include "calc/shape.h"

namespace kolbrant {

// A column schedule (柱表): a table whose header names a `shape` column, any
// of the inputs TL1 … TT3 (an absent input means the shape's default) and
// other columns that pass through. Every row gets the result columns.

// Where each input comes from in a schedule's rows.
struct ScheduleColumns {
  std::size_t count = 0;
  std::optional<std::size_t> shape;
  std::array<std::optional<std::size_t>, kFieldCount> inputs;
};

// A header the schedule cannot be read by: what is wrong with it.
struct HeaderError {
  std::string what;
};

// Reads a schedule's header. Throws HeaderError for a header without a shape
// column or one that names a column twice.
ScheduleColumns read_header(std::span<const std::string> header);

// The result columns, in the order they follow a row's own cells: the
// window's results, the properties from the outline, the flaws (warning) and
// the failure (error).
inline constexpr std::size_t kResultColumnCount = kResults.size() + kExtended.size() + 2;
std::string_view result_column_name(std::size_t column);

// One row of a schedule, computed; used again for the next row, keeping its
// storage.
class ScheduleRow {
 public:
  // Rows name their shape among `shapes` (shapes/shapes.h: all_shapes()).
  explicit ScheduleRow(std::span<const Shape* const> shapes);

  // Computes the row from its cells, which are as many as the header has.
  void compute(const ScheduleColumns& columns, std::span<const std::string> cells);

  const Shape* shape() const { return shape_; }  // null when the shape cell names none
  const Evaluation& evaluation() const { return evaluation_; }
  const FieldStore& fields() const { return fields_; }
  bool ok() const { return shape_ != nullptr && evaluation_.ok(); }

  // The text of a result column. Only the last two can hold a comma, a
  // quote or a line break.
  std::string_view cell(std::size_t column) const;

 private:
  std::span<const Shape* const> shapes_;
  const Shape* shape_ = nullptr;
  FieldStore fields_;
  Evaluation evaluation_;
  std::array<NumberText, kExtended.size()> extended_{};
  std::string warning_, error_;
};

}  // namespace kolbrant
