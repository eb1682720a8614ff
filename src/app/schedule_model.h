#pragma once

#include <QAbstractTableModel>
#include <QUndoStack>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/schedule_row_state.h"
#include "app/schedule_rows.h"
#include "app/table_text.h"
#include "calc/csv.h"
#include "calc/schedule.h"

namespace kolbrant::app {

// A change of one of a row's own cells (not of a table's column).
struct CellEdit {
  int row;
  std::size_t cell;
  std::string before, after;
};

// A column schedule as a table: the schedule's own columns in its order, then
// the result columns as kolbrant-calc --csv writes them. Rows are computed by
// the core when they are loaded and whenever one of their cells changes; the
// table keeps their texts only and serves the cells the view asks for.
//
// Every edit is a command on the model's undo stack (schedule_commands.h),
// also the standard insertRows and removeRows, so that a view or a proxy
// model may drive them; the commands change the model through the plain
// changes below.
class ScheduleModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // A new schedule: an ID, the shape and every input, no rows.
  explicit ScheduleModel(QObject* parent = nullptr);
  ~ScheduleModel() override;

  // Replaces the schedule with the one read from `in`, and clears the undo
  // stack. Throws CsvError for a file that cannot be read as a schedule,
  // CsvReadError for one that cannot be read at all, leaving the model as it
  // was. `progress` hears the rows read so far now and then; when it
  // answers false the loading stops and the model stays as it was.
  // Rows of shape dxf read their drawings relative to `folder`, the
  // schedule's own; with none they fail, saying that drawings are not read.
  using Progress = std::function<bool(std::size_t rows)>;
  bool load(std::istream& in, const Progress& progress = {},
            const std::filesystem::path& folder = {});
  // The folder a dxf row's file is taken relative to, once the schedule is
  // saved somewhere else.
  void set_drawing_folder(const std::filesystem::path& folder);

  // The schedule as kolbrant-calc --csv writes it for the same rows, in the
  // file's format.
  void write_csv(std::ostream& out) const;
  // How the schedule's file is written: its encoding, delimiter and line end.
  const CsvFormat& format() const { return format_; }
  void set_encoding(Encoding encoding) { format_.encoding = encoding; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Blank rows, and rows taken out, each an undoable command.
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  // Whether a column of the table is a result, computed, or one of the
  // schedule's own cells.
  bool is_result(int column) const { return layout_[static_cast<std::size_t>(column)].result; }
  // The row's own cell a column of the table shows (not for a result column).
  std::size_t own_cell(int column) const { return layout_[static_cast<std::size_t>(column)].index; }
  bool is_shape_column(int column) const;
  // The table's column of that name, or -1.
  int column_named(std::string_view name) const;
  const std::vector<std::string>& header() const { return header_; }
  const ScheduleColumns& columns() const { return columns_; }
  std::string_view text(int row, int column) const;
  // The row's own cell, as the file had it; empty beyond the row's end.
  std::string_view cell(int row, std::size_t cell) const { return stored(row).cell(cell); }
  std::vector<std::string> cells(int row) const { return stored(row).cells(); }
  RowState state(int row) const { return stored(row).state(); }
  // The row computed again, with all the core knows of it.
  const ScheduleRow& computed(int row) const;

  int failed_rows() const { return failed_; }
  int flagged_rows() const { return flagged_; }

  QUndoStack* undo_stack() { return &undo_; }

  // Edits, each one undoable command. A cell whose row would no longer fit
  // in a record of a file (kMaxRecordBytes) is refused: `refused` says so,
  // and set_cell returns false.
  bool set_cell(int row, int column, std::string text);
  void clear_cells(const QModelIndexList& cells);
  // Removes any rows, as one step.
  void remove_rows(std::vector<int> rows);

  // Pastes tab-separated text at the cell (row, column); a row of -1 appends.
  // A block whose first line names columns goes into the columns of those
  // names (into a schedule without rows it brings its own columns);
  // otherwise it fills the cells from (row, column) on, adding rows as
  // needed. Returns what was done, or why nothing was, in a sentence.
  QString paste(const std::string& text, int row, int column);

  // The cells of a rectangle of the table, for the clipboard.
  TextTable cells_in(int top, int left, int bottom, int right) const;

  // The text of the tooltip of a row: its failure or its flaws.
  QString row_note(int row) const;

  // The bytes of the row's record in the file, with `cells` for its own cells.
  std::size_t record_size(std::span<const std::string> cells) const;
  // Why a row of those cells cannot be saved, or nothing: a record longer
  // than a file may hold, which the file could not be opened with again.
  std::optional<QString> too_long(int row, std::span<const std::string> cells) const;

  // The first character of the schedule that its file's encoding cannot
  // hold, and where: in the header (row -1) or a row's own cell.
  struct Unencodable {
    int row;
    std::size_t cell;
    char32_t character;
  };
  std::optional<Unencodable> first_unencodable() const;

  // The plain changes the commands are made of; they are not undone by
  // themselves. Cell edits are applied in order, or taken back in reverse.
  void write_cells(std::span<const CellEdit> edits, bool forward);
  void put_rows(int at, std::vector<StoredRow> rows);
  std::vector<StoredRow> take_rows(int at, int count);
  StoredRow blank_row() const;
  // Gives a schedule without rows other columns; returns the ones it had.
  std::vector<std::string> replace_header(std::vector<std::string> header);

 signals:
  // The number of rows, failed rows or flagged rows changed.
  void counts_changed();
  // An edit was refused, and why.
  void refused(const QString& why);

 private:
  // What a column of the table shows: a result, or one of the row's cells.
  struct Slot {
    bool result;
    std::size_t index;  // of the result column, or of the row's cell
  };

  const StoredRow& stored(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  StoredRow make_row(const ScheduleColumns& columns, std::span<const std::string> cells) const;
  void count(const StoredRow& row, int sign);
  void lay_out();

  std::vector<std::string> header_;
  ScheduleColumns columns_;
  std::vector<Slot> layout_;  // one per column of the table
  // How the file is written: a new one as spreadsheets on Windows like it.
  CsvFormat format_{Encoding::utf8_bom, ',', "\r\n"};
  std::shared_ptr<const RecordForm> header_form_;  // as for a row
  std::string after_;                              // the empty lines that ended the file
  std::vector<StoredRow> rows_;
  int failed_ = 0, flagged_ = 0;
  mutable ScheduleRow computer_;
  QUndoStack undo_;
};

}  // namespace kolbrant::app
