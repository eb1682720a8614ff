#include "app/schedule_model.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <variant>

#include "app/qs.h"
#include "app/quantity_text.h"
#include "app/schedule_commands.h"
#include "app/schedule_paste.h"
#include "app/schedule_row_note.h"
#include "cad/drawing_sections.h"
#include "calc/schedule_file.h"
#include "procedure/failure.h"
#include "procedure/number_text.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

std::vector<std::string> new_schedule_header() {
  std::vector<std::string> header = {"id", "shape"};
  for (Field f : kAllFields) {
    if (is_input(f)) header.emplace_back(name(f));
  }
  return header;
}

bool is_number(std::string_view text) { return std::holds_alternative<double>(read_number(text)); }

// The rows' computer, its dxf rows' drawings read relative to `folder`, each
// file once.
ScheduleRow row_computer(const std::filesystem::path& folder) {
  if (folder.empty()) return ScheduleRow(all_shapes());
  auto drawings = std::make_shared<cad::ScheduleDrawings>(folder);
  return ScheduleRow(all_shapes(),
                     [drawings](const DrawingRequest& request) { return (*drawings)(request); });
}

}  // namespace

ScheduleModel::ScheduleModel(QObject* parent)
    : QAbstractTableModel(parent), computer_(all_shapes()) {
  header_ = new_schedule_header();
  columns_ = read_header(header_);
  lay_out();
}

ScheduleModel::~ScheduleModel() {
  undo_.clear();  // the commands refer to this model
}

// The columns as kolbrant-calc writes them: the schedule's own, those of a
// computed file's results computed again in place, then the results it lacks.
void ScheduleModel::lay_out() {
  layout_.clear();
  for (std::size_t c = 0; c < columns_.count; ++c) {
    const HeaderCell& cell = columns_.cells[c];
    layout_.push_back(cell.role == ColumnRole::Result ? Slot{true, cell.index} : Slot{false, c});
  }
  for (std::size_t r : columns_.appended) layout_.push_back({true, r});
}

StoredRow ScheduleModel::make_row(const ScheduleColumns& columns,
                                  std::span<const std::string> cells) const {
  computer_.compute(columns, cells);
  return StoredRow(cells, computer_);
}

StoredRow ScheduleModel::blank_row() const {
  return make_row(columns_, std::vector<std::string>(header_.size()));
}

void ScheduleModel::count(const StoredRow& row, int sign) {
  if (row.state() == RowState::failed) failed_ += sign;
  if (row.state() == RowState::flagged) flagged_ += sign;
}

bool ScheduleModel::load(std::istream& in, const Progress& progress,
                         const std::filesystem::path& folder) {
  ScheduleReader reader(in);
  ScheduleRow computer = row_computer(folder);
  std::vector<StoredRow> rows;
  std::vector<std::string> cells;
  while (reader.next(cells)) {
    computer.compute(reader.columns(), cells);
    rows.emplace_back(cells, computer);
    if (!reader.form().plain(reader.line_ending())) {
      rows.back().set_form(std::make_shared<const RecordForm>(reader.form()));
    }
    if (progress && rows.size() % 2048 == 0 && !progress(rows.size())) return false;
  }
  beginResetModel();
  computer_ = std::move(computer);
  header_ = reader.header();
  columns_ = reader.columns();
  lay_out();
  format_ = reader.format();
  header_form_ = nullptr;
  if (!reader.header_form().plain(reader.line_ending())) {
    header_form_ = std::make_shared<const RecordForm>(reader.header_form());
  }
  after_ = reader.form().before;
  rows_ = std::move(rows);
  failed_ = flagged_ = 0;
  for (const StoredRow& row : rows_) count(row, 1);
  endResetModel();
  undo_.clear();
  emit counts_changed();
  return true;
}

void ScheduleModel::set_drawing_folder(const std::filesystem::path& folder) {
  computer_ = row_computer(folder);
}

void ScheduleModel::write_csv(std::ostream& out) const {
  ScheduleWriter writer(out, header_, columns_, format_, header_form_.get());
  std::vector<std::string> own;
  for (int r = 0; r < rowCount(); ++r) {
    own = cells(r);
    computer_.compute(columns_, own);
    writer.row(own, computer_, stored(r).form());
  }
  writer.finish(after_);
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(layout_.size());
}

std::string_view ScheduleModel::text(int row, int column) const {
  const StoredRow& r = stored(row);
  const Slot slot = layout_[static_cast<std::size_t>(column)];
  return slot.result ? r.result(slot.index) : r.cell(slot.index);
}

bool ScheduleModel::is_shape_column(int column) const {
  const Slot slot = layout_[static_cast<std::size_t>(column)];
  return !slot.result && columns_.shape == slot.index;
}

int ScheduleModel::column_named(std::string_view name) const {
  for (int c = 0; c < columnCount(); ++c) {
    if (headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() == name) return c;
  }
  return -1;
}

const ScheduleRow& ScheduleModel::computed(int row) const {
  computer_.compute(columns_, cells(row));
  return computer_;
}

namespace {

// A result as the grid shows it: a number to six significant digits, as the
// details window shows the properties (I1 0.00966667, not the file's
// 0.00966666666666667); the file, a copy and the cell's edit text keep every
// digit. Text (对称, a finding) as it is.
QString shown_result(std::string_view text) {
  constexpr int kShownDigits = 6;
  if (text.empty()) return {};
  const std::variant<double, FailureCode> number = read_number(text);
  const double* v = std::get_if<double>(&number);
  if (v == nullptr || !std::isfinite(*v)) return qs(text);
  return significant_text(*v, kShownDigits);
}

}  // namespace

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row(), column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (is_result(column)) return shown_result(text(row, column));
      return qs(text(row, column));
    case Qt::EditRole:
      return qs(text(row, column));
    case Qt::BackgroundRole:
      switch (state(row)) {
        case RowState::failed:
          return QColor(kFailedShade);
        case RowState::flagged:
          return QColor(kFlaggedShade);
        default:
          return is_result(column) ? QVariant(QColor(kResultShade)) : QVariant();
      }
    case Qt::ToolTipRole:
      if (state(row) == RowState::failed || state(row) == RowState::flagged) return row_note(row);
      return {};
    case Qt::TextAlignmentRole: {
      const Slot slot = layout_[static_cast<std::size_t>(column)];
      const bool number = slot.result ? slot.index < kResults.size() + kExtended.size()
                                      : is_number(text(row, column));
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && is_result(section)) {
    // What the column holds and its unit: the header is the file's name for it.
    const ColumnMeaning m = result_column_meaning(layout_[static_cast<std::size_t>(section)].index);
    QString tip = qs(m.chinese);
    if (!m.unit.empty()) tip += QStringLiteral("，单位 ") + qs(m.unit);
    return tip;
  }
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  return qs(output_header(columns_, header_, static_cast<std::size_t>(section)));
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  return is_result(index.column()) ? flags : flags | Qt::ItemIsEditable;
}

bool ScheduleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || is_result(index.column())) return false;
  return set_cell(index.row(), index.column(), value.toString().toStdString());
}

bool ScheduleModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count <= 0) return false;
  undo_.push(new InsertRowsCommand(this, tr("插入 %1 行").arg(count), row, count));
  return true;
}

bool ScheduleModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  undo_.push(new RemoveRowsCommand(this, tr("删除 %1 行").arg(count), row, count));
  return true;
}

bool ScheduleModel::set_cell(int row, int column, std::string text) {
  if (is_result(column)) return false;
  std::string before(this->text(row, column));
  if (before == text) return true;
  const std::size_t cell = own_cell(column);
  std::vector<std::string> own = cells(row);
  if (own.size() <= cell) own.resize(cell + 1);
  own[cell] = text;
  if (const std::optional<QString> why = too_long(row, own)) {
    emit refused(*why);
    return false;
  }
  undo_.push(new EditCellsCommand(this, tr("编辑 %1 行 %2").arg(row + 1).arg(qs(header_[cell])),
                                  {{row, cell, std::move(before), std::move(text)}}));
  return true;
}

std::size_t ScheduleModel::record_size(std::span<const std::string> cells) const {
  computer_.compute(columns_, cells);
  return kolbrant::record_size(columns_, cells, computer_);
}

std::optional<QString> ScheduleModel::too_long(int row, std::span<const std::string> cells) const {
  const std::size_t size = record_size(cells);
  if (size <= kMaxRecordBytes) return std::nullopt;
  return tr("第 %1 行将有 %2 字节，超过一行记录的上限 1 MiB（%3 字节）：这样的文件无法再打开，"
            "未作更改。")
      .arg(row + 1)
      .arg(size)
      .arg(kMaxRecordBytes);
}

std::optional<ScheduleModel::Unencodable> ScheduleModel::first_unencodable() const {
  UnencodableFinder finder(format_.encoding);
  for (std::size_t c = 0; c < header_.size(); ++c) {
    if (const std::optional<char32_t> found = finder.first(header_[c])) {
      return Unencodable{-1, c, *found};
    }
  }
  for (int r = 0; r < rowCount(); ++r) {
    const StoredRow& row = stored(r);
    for (std::size_t c = 0; c < row.cell_count(); ++c) {
      if (const std::optional<char32_t> found = finder.first(row.cell(c))) {
        return Unencodable{r, c, *found};
      }
    }
  }
  return std::nullopt;
}

void ScheduleModel::clear_cells(const QModelIndexList& cells) {
  std::vector<CellEdit> edits;
  for (const QModelIndex& i : cells) {
    if (!i.isValid() || is_result(i.column()) || text(i.row(), i.column()).empty()) continue;
    edits.push_back({i.row(), own_cell(i.column()), std::string(text(i.row(), i.column())), {}});
  }
  if (edits.empty()) return;
  std::ranges::sort(edits, {}, [](const CellEdit& e) { return std::pair(e.row, e.cell); });
  undo_.push(new EditCellsCommand(this, tr("清除 %1 格").arg(edits.size()), std::move(edits)));
}

void ScheduleModel::remove_rows(std::vector<int> rows) {
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return;
  // Runs of adjacent rows, removed from the bottom up so that the places of
  // the ones above stay valid.
  std::vector<std::pair<int, int>> runs;
  for (int r : rows) {
    if (!runs.empty() && runs.back().first + runs.back().second == r) {
      ++runs.back().second;
    } else {
      runs.emplace_back(r, 1);
    }
  }
  undo_.beginMacro(tr("删除 %1 行").arg(rows.size()));
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) removeRows(run->first, run->second);
  undo_.endMacro();
}

QString ScheduleModel::paste(const std::string& text, int row, int column) {
  PastePlan plan = plan_paste(*this, text, row, column);
  if (plan.changes()) {
    undo_.push(new EditCellsCommand(this, tr("粘贴 %1 行").arg(plan.lines), std::move(plan.edits),
                                    plan.appended, std::move(plan.header)));
  }
  return plan.message;
}

TextTable ScheduleModel::cells_in(int top, int left, int bottom, int right) const {
  TextTable table;
  for (int r = top; r <= bottom; ++r) {
    auto& line = table.emplace_back();
    for (int c = left; c <= right; ++c) line.emplace_back(text(r, c));
  }
  return table;
}

QString ScheduleModel::row_note(int row) const {
  return app::row_note(columns_, stored(row).cell_count(), computed(row));
}

std::vector<std::string> ScheduleModel::replace_header(std::vector<std::string> header) {
  beginResetModel();
  std::swap(header_, header);
  columns_ = read_header(header_);
  lay_out();
  endResetModel();
  return header;
}

void ScheduleModel::write_cells(std::span<const CellEdit> edits, bool forward) {
  if (edits.empty()) return;
  int top = rowCount(), bottom = -1;
  std::vector<std::string> own;
  int current = -1;
  const auto flush = [&] {
    if (current < 0) return;
    StoredRow& row = rows_[static_cast<std::size_t>(current)];
    count(row, -1);
    std::shared_ptr<const RecordForm> form = row.shared_form();
    row = make_row(columns_, own);
    row.set_form(std::move(form));
    count(row, 1);
    top = std::min(top, current);
    bottom = std::max(bottom, current);
  };
  const auto apply = [&](const CellEdit& edit) {
    if (edit.row != current) {
      flush();
      current = edit.row;
      own = cells(current);
    }
    if (own.size() <= edit.cell) own.resize(edit.cell + 1);  // a short row
    own[edit.cell] = forward ? edit.after : edit.before;
  };
  if (forward) {
    for (const CellEdit& edit : edits) apply(edit);
  } else {
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) apply(*e);
  }
  flush();
  emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
  emit counts_changed();
}

void ScheduleModel::put_rows(int at, std::vector<StoredRow> rows) {
  if (rows.empty()) return;
  beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
  for (const StoredRow& row : rows) count(row, 1);
  rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  endInsertRows();
  emit counts_changed();
}

std::vector<StoredRow> ScheduleModel::take_rows(int at, int count) {
  std::vector<StoredRow> taken;
  if (count <= 0) return taken;
  beginRemoveRows({}, at, at + count - 1);
  const auto first = rows_.begin() + at, last = first + count;
  taken.assign(std::make_move_iterator(first), std::make_move_iterator(last));
  rows_.erase(first, last);
  for (const StoredRow& row : taken) this->count(row, -1);
  endRemoveRows();
  emit counts_changed();
  return taken;
}

}  // namespace kolbrant::app
