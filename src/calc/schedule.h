#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "procedure/field_store.h"
#include "procedure/number_text.h"

namespace kolbrant {

// A column schedule (柱表): a table whose header names a `shape` column, any
// of the inputs TL1 … TT3 (an absent input means the shape's default) and
// other columns that pass through. Every row gets the result columns. A row
// whose shape is `polygon` takes its corners from the `outline` column and
// its holes from the `hole`, `hole2`, `hole3`… columns (calc/polygon.h).

// The result columns, in the order they follow a row's own cells: the
// window's results, the properties from the outline, the JGJ 149 findings
// that do not hold (jgj149), the flaws (warning) and the failure (error).
inline constexpr std::size_t kResultColumnCount = kResults.size() + kExtended.size() + 3;
std::string_view result_column_name(std::size_t column);

// What a header cell makes of its column.
enum class ColumnRole {
  PassThrough,  // kept as it is
  Shape,        // the shape's name
  Input,        // an input: TL1, L1 or L1(mm), in any case, blanks around
  Result,       // a result column of a computed file, computed again in place
  Outline,      // a polygon's corners: outline
  Hole,         // one of its holes: hole (hole1), hole2, hole3…
};

struct HeaderCell {
  ColumnRole role = ColumnRole::PassThrough;
  std::size_t index = 0;  // of the input's Field, of the result column, or the hole's from 0
};

// How a schedule's columns are read, and how the computed schedule is laid
// out: the file's own columns, its result columns recomputed in place, then
// the result columns it lacks. Computing a computed file again changes
// nothing.
struct ScheduleColumns {
  std::size_t count = 0;          // cells in the header
  std::vector<HeaderCell> cells;  // one per header cell
  std::optional<std::size_t> shape;
  std::array<std::optional<std::size_t>, kFieldCount> inputs;
  std::array<std::optional<std::size_t>, kResultColumnCount> results;
  std::vector<std::size_t> appended;  // result columns, after the row's own cells
  std::optional<std::size_t> outline;
  std::vector<std::size_t> holes;  // the holes' columns in the order of their numbers

  // Columns of the computed schedule.
  std::size_t width() const { return count + appended.size(); }
  // Whether a column of the computed schedule holds only numbers, "对称" or
  // nothing: a window's result or a property of the outline, which no
  // comma, quote or line break can be in.
  bool holds_numbers(std::size_t column) const;
};

// A header the schedule cannot be read by: what is wrong with it.
struct HeaderError {
  std::string what;
  std::string chinese;  // the same, for the window program
};

// Reads a schedule's header. A file that kolbrant-calc computed is known by
// its `error` column; only then are the cells named as results (A … error,
// the same case, blanks around) its result columns, the last of a name where
// it repeats; in any other file a column "b" is the user's own. The shape
// column is "shape" or a Chinese name of it (calc/column_names.h). Throws
// HeaderError for a header without a shape column, one that names the shape,
// an input, the outline or a hole twice, or one with a cell that looks like
// an input but is none ("T4", "TL7", "L1(cm)").
ScheduleColumns read_header(std::span<const std::string> header);

// The input a header cell names as read_header() reads it: TL1, L1 or
// L1(mm), in any case, blanks around.
std::optional<Field> input_column(std::string_view header_cell);

// The ring of a polygon a header cell names as read_header() reads it: 0 the
// outline ("outline"), k the k-th hole ("hole" or "hole1" the first, "hole2"
// the second…), in any case, blanks around.
std::optional<std::size_t> ring_column(std::string_view header_cell);

// The header of the computed schedule, column by column (width() of them).
std::string_view output_header(const ScheduleColumns& columns, std::span<const std::string> header,
                               std::size_t column);

// One row of a schedule, computed; used again for the next row, keeping its
// storage.
class ScheduleRow {
 public:
  // Rows name their shape among `shapes` (shapes/shapes.h: all_shapes()).
  explicit ScheduleRow(std::span<const Shape* const> shapes);

  // Computes the row from its cells. Cells missing at the end are empty (a
  // spreadsheet leaves them off); a row with more cells than the header fails
  // alone, its error saying how many it had.
  void compute(const ScheduleColumns& columns, std::span<const std::string> cells);

  // Null when the row failed before its shape, or is a polygon.
  const Shape* shape() const { return shape_; }
  const Evaluation& evaluation() const { return evaluation_; }
  const FieldStore& fields() const { return fields_; }
  // The polygon's evaluation, for a polygon's row.
  const PolygonEvaluation* polygon() const { return is_polygon_ ? &polygon_ : nullptr; }
  bool ok() const { return is_polygon_ ? polygon_.ok() : shape_ != nullptr && evaluation_.ok(); }

  // The text of a result column.
  std::string_view cell(std::size_t column) const;

  // The text of a column of the computed schedule (width() of them): the
  // row's own cell, or a result; the row's cells beyond the header are left
  // out, so that the schedule stays rectangular.
  std::string_view output_cell(const ScheduleColumns& columns, std::span<const std::string> cells,
                               std::size_t column) const;

 private:
  std::span<const Shape* const> shapes_;
  const Shape* shape_ = nullptr;
  FieldStore fields_;
  Evaluation evaluation_;
  bool is_polygon_ = false;
  PolygonEvaluation polygon_;
  PolygonTexts polygon_texts_;
  std::array<NumberText, kExtended.size()> extended_{};
  std::string jgj149_, warning_, error_;
};

}  // namespace kolbrant
