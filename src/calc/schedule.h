#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "procedure/field_store.h"
#include "procedure/number_text.h"
#include "rc/capacity.h"
#include "rc/load_input.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"

namespace kolbrant {

// A column schedule (柱表): a table whose header names a `shape` column, any
// of the inputs TL1 … TT3 (an absent input means the shape's default) and
// other columns that pass through. Every row gets the result columns. A row
// whose shape is `polygon`, or empty with an outline, takes its corners from
// the `outline` column and its holes from the `hole`, `hole2`, `hole3`…
// columns (calc/polygon.h); one whose shape is `dxf` its section from a
// drawing (DrawingReader below).

// The result columns, in the order they follow a row's own cells: the
// window's results, the properties from the outline, the reinforcement's
// results (As … N_Nu, then its findings), the capacity's (the governing
// load's ratio and its number), the JGJ 149 findings that do not hold
// (jgj149), the flaws (warning) and the failure (error). The reinforcement's
// columns are written only for a schedule with a reinforcement input column,
// the capacity's only for one with a load's moment column; without them a
// schedule is written as it was before they existed.
inline constexpr std::size_t kAxialColumn = kResults.size() + kExtended.size();
inline constexpr std::size_t kFindingsColumn = kAxialColumn + kAxialLines.size();
inline constexpr std::size_t kRatioColumn = kFindingsColumn + 1;
inline constexpr std::size_t kGoverningColumn = kRatioColumn + 1;
inline constexpr std::size_t kJgj149Column = kGoverningColumn + 1;
inline constexpr std::size_t kWarningColumn = kJgj149Column + 1;
inline constexpr std::size_t kErrorColumn = kWarningColumn + 1;
inline constexpr std::size_t kResultColumnCount = kErrorColumn + 1;
std::string_view result_column_name(std::size_t column);
// What a result column holds, in Chinese, and its unit as the details window
// shows it ("主惯性矩（大）", "m⁴"; no unit for a ratio or a text).
struct ColumnMeaning {
  std::string_view chinese, unit;
};
ColumnMeaning result_column_meaning(std::size_t column);
// Those written whatever the header names: A … Wy_right, jgj149, warning, error.
inline constexpr std::size_t kSectionResultColumnCount = kAxialColumn + 3;

// Which inputs a result column needs in the header to be written.
enum class ResultGroup { Section, Reinforcement, Capacity };
ResultGroup result_group(std::size_t column);

// What a header cell makes of its column.
enum class ColumnRole {
  PassThrough,    // kept as it is
  Shape,          // the shape's name
  Input,          // an input: TL1, L1 or L1(mm), in any case, blanks around
  Result,         // a result column of a computed file, computed again in place
  Outline,        // a polygon's corners: outline
  Hole,           // one of its holes: hole (hole1), hole2, hole3…
  Reinforcement,  // a reinforcement input (rc/reinforcement_input.h), index the RcKey
  Load,   // a load's Mx or My, or the N of a load after the first: index 3·load + component
  File,   // a dxf row's drawing: file, relative to the schedule's folder
  Layer,  // its layer: layer
  Loop,   // its loop: loop, counted from 1 as --list counts them
  Units,  // its units where the drawing's own are not converted: units (mm, cm, dm, m)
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
  std::array<std::optional<std::size_t>, kRcKeys.size()> reinforcement;  // by RcKey
  // Each load's N, Mx, My by LoadComponent; the first load's N is the
  // reinforcement's N column.
  std::vector<std::array<std::optional<std::size_t>, 3>> loads;
  std::vector<std::string> names;  // each header cell, blanks off: what messages call it
  std::optional<std::size_t> file, layer, loop, units;
  bool has_reinforcement = false;  // a reinforcement input column: As … findings written
  bool has_loads = false;          // a moment or a further load: ratio and governing written

  // Columns of the computed schedule.
  std::size_t width() const { return count + appended.size(); }
  // Whether a column of the computed schedule holds only numbers, "对称" or
  // nothing: a window's result or a property of the outline, which no
  // comma, quote or line break can be in.
  bool holds_numbers(std::size_t column) const;
};

// What a row gives besides its section, as written, for a window that shows
// the row's section: the row's id, its reinforcement inputs and its loads.
struct RowInputs {
  // The id column's cell (id, 编号, 柱号); without one, the first column's
  // when it is none the schedule reads; otherwise empty.
  std::string id;
  // Every reinforcement input the schedule has a column for, in the order of
  // RcKey, blank where the row leaves the cell empty. N is the axial force as
  // the row's computation takes it: with loads, the first load's N, and only
  // where it is a compression (a number above 0); blank otherwise.
  std::vector<std::pair<RcKey, std::string>> reinforcement;
  // Each load the row gives (N, Mx, My), the wholly blank ones left out.
  std::vector<std::array<std::string, 3>> loads;
};
RowInputs row_inputs(const ScheduleColumns& columns, std::span<const std::string> cells);
// A row's id alone, as RowInputs takes it.
std::string row_id(const ScheduleColumns& columns, std::span<const std::string> cells);

// A header the schedule cannot be read by: what is wrong with it.
struct HeaderError {
  std::string what;
  std::string chinese;  // the same, for the window program
};

// Reads a schedule's header. A file that kolbrant-calc computed is known by
// its `error` column; only then are the cells named as results (A … error,
// the same case, blanks around) its result columns, the last of a name where
// it repeats; in any other file a column "b" is the user's own. The shape
// column is "shape" or a Chinese name of it (calc/column_names.h). The
// reinforcement inputs are named as rc_key_named() reads them, but for the
// columns a schedule knows by name (calc/column_names.h: 楼层 and storey
// are the storey's own column, not the kind of storey); the loads as
// load_key_named() reads them; a dxf row's drawing by file, layer and loop.
// Throws HeaderError for a header without a shape column, one that names
// the shape, an input, the outline, a hole, a reinforcement input, a load's
// component, the file, the layer or the loop twice, or one with a cell that
// looks like an input but is none ("T4", "TL7", "L1(cm)", "l0(m)").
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

// Why a row's drawing, reinforcement or loads could not be read or computed.
struct RowProblem {
  std::string chinese, english;
};

// A section read from a drawing for a row whose shape is `dxf`: the file as
// the row names it, its layer and loop cells (empty when not given). The
// reader gives the chosen loop with its holes in millimetres in the
// drawing's own coordinates, or why there is none. Reading drawings is the
// business of the front ends (src/cad), which the core does not link.
struct DrawingRequest {
  std::string_view file, layer, loop, units;
};
// The section read, and what of the drawing was not read or was assumed
// ("splines not read", "no $INSUNITS: read as millimetres"), each language's
// notes joined by "; ", empty when there are none: the row's warning.
struct DrawnSection {
  SectionGeometry geometry;
  RowProblem notes;
};
using DrawingReader = std::function<std::variant<DrawnSection, RowProblem>(const DrawingRequest&)>;

// The name users type in a row for a section read from a drawing, any case.
inline constexpr std::string_view kDrawingShapeName = "dxf";

// One row of a schedule, computed; used again for the next row, keeping its
// storage.
class ScheduleRow {
 public:
  // Rows name their shape among `shapes` (shapes/shapes.h: all_shapes()).
  // Rows of shape dxf read their drawings through `drawings`; without one,
  // such a row fails, saying that drawings are not read here.
  explicit ScheduleRow(std::span<const Shape* const> shapes, DrawingReader drawings = {});

  // Computes the row from its cells. Cells missing at the end are empty (a
  // spreadsheet leaves them off); a row with more cells than the header fails
  // alone, its error saying how many it had.
  void compute(const ScheduleColumns& columns, std::span<const std::string> cells);

  // Whether every cell of the row is empty: a row still to be filled in,
  // computed to nothing and not failed (ok() is false, error empty).
  bool blank() const { return blank_; }

  // Null when the row failed before its shape, or is a polygon.
  const Shape* shape() const { return shape_; }
  // The inputs of the row's shape that the schedule has no column for,
  // computed with their defaults: a warning, never silently.
  const std::vector<Field>& defaulted() const { return defaulted_; }
  // The input columns the row fills that its shape has no input for: not
  // used, and said so.
  const std::vector<Field>& unused() const { return unused_; }
  const Evaluation& evaluation() const { return evaluation_; }
  // The JGJ 149 checks of the row's legs: a template's, or a polygon's whose
  // outline is one of straight legs (shapes/outline_legs.h); null for none.
  const Jgj149Checks* leg_checks() const {
    if (polygon_checks_) return &*polygon_checks_;
    return !is_polygon_ && evaluation_.checks ? &*evaluation_.checks : nullptr;
  }
  const FieldStore& fields() const { return fields_; }
  // The polygon's evaluation, for a polygon's row and a drawing's.
  const PolygonEvaluation* polygon() const { return is_polygon_ ? &polygon_ : nullptr; }
  // Whether the section computed and its reinforcement and loads were read
  // and computed.
  bool ok() const { return section_ok() && reinforcement_problem_.english.empty(); }
  // Whether the section itself computed.
  bool section_ok() const {
    return is_polygon_ ? polygon_.ok() : shape_ != nullptr && evaluation_.ok();
  }

  // The reinforcement and loads: why they could not be read or computed
  // (empty when they were, or when the row has none), in both languages.
  const RowProblem& reinforcement_problem() const { return reinforcement_problem_; }
  // The section with its bars and the axial results, for a computed row
  // with reinforcement inputs.
  const ReinforcedSection* reinforced() const { return reinforced_given_ ? &reinforced_ : nullptr; }
  // The verdicts for the row's loads, where it has any and they computed.
  const std::optional<CapacityCheck>& capacity() const { return capacity_; }
  // The governing load's ratio, where the loads computed.
  std::optional<double> ratio() const;
  // Whether a load does not hold: its ratio above 1, or a search that did
  // not converge. What a window flags.
  bool overloaded() const { return capacity_ && !capacity_->holds(); }
  // Whether a check of the reinforcement does not hold: ρ below ρmin or
  // above 5 %, μN above its limit, N above Nu. What a window flags too.
  bool check_fails() const {
    return reinforced_given_ && reinforced_.reinforcement.results.failing_check() != nullptr;
  }

  // The text of a result column.
  std::string_view cell(std::size_t column) const;

  // The text of a column of the computed schedule (width() of them): the
  // row's own cell, or a result; the row's cells beyond the header are not
  // among them (the writer puts them after the results).
  std::string_view output_cell(const ScheduleColumns& columns, std::span<const std::string> cells,
                               std::size_t column) const;

 private:
  void compute_reinforcement(const ScheduleColumns& columns, std::span<const std::string> cells);

  std::span<const Shape* const> shapes_;
  DrawingReader drawings_;
  const Shape* shape_ = nullptr;
  std::vector<Field> defaulted_, unused_;
  bool blank_ = false;
  FieldStore fields_;
  Evaluation evaluation_;
  bool is_polygon_ = false;
  PolygonEvaluation polygon_;
  PolygonTexts polygon_texts_;
  std::optional<Jgj149Checks> polygon_checks_;
  std::array<NumberText, kExtended.size()> extended_{};
  std::string jgj149_, warning_, error_;

  std::vector<RcPair> pairs_;
  std::vector<Load> loads_;
  RowProblem reinforcement_problem_;
  bool reinforced_given_ = false;
  ReinforcedSection reinforced_;
  std::optional<CapacityCheck> capacity_;
  std::array<NumberText, kAxialLines.size()> axial_{};
  std::string findings_, ratio_, governing_;
};

}  // namespace kolbrant
