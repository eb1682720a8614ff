#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/schedule_row_state.h"
#include "calc/csv.h"
#include "calc/schedule.h"

namespace kolbrant::app {

// One row of a schedule as the table keeps it: its own cells as the file had
// them, then the texts of its result columns, end to end in one string, and
// its state. A long schedule costs one string and one small vector a row
// instead of a string a cell.
class StoredRow {
 public:
  StoredRow() = default;
  // The row of those cells, computed as `computed` (its results and state).
  StoredRow(std::span<const std::string> cells, const ScheduleRow& computed);

  // The row's own cells: as many as the file gave it, which may be fewer or
  // more than the header has.
  std::size_t cell_count() const { return ends_.size() - kResultColumnCount; }
  // The own cell, empty beyond the row's end (the cells a spreadsheet left off).
  std::string_view cell(std::size_t cell) const;
  std::vector<std::string> cells() const;
  // The text of a result column (calc/schedule.h: result_column_name).
  std::string_view result(std::size_t column) const;
  RowState state() const { return state_; }
  // The bytes of text the row holds, its own cells and its results.
  std::size_t text_size() const { return text_.size(); }
  // How the row was written in its file, where that is more than a record
  // ending in the file's line end (calc/csv.h), so that it is saved alike;
  // kept through edits, as the form keeps only cells whose text is the same.
  const RecordForm* form() const { return form_.get(); }
  const std::shared_ptr<const RecordForm>& shared_form() const { return form_; }
  void set_form(std::shared_ptr<const RecordForm> form) { form_ = std::move(form); }

 private:
  std::string_view piece(std::size_t i) const;

  std::string text_;
  std::vector<std::uint32_t> ends_ = std::vector<std::uint32_t>(kResultColumnCount, 0);
  RowState state_ = RowState::blank;
  std::shared_ptr<const RecordForm> form_;  // none for most rows
};

}  // namespace kolbrant::app
