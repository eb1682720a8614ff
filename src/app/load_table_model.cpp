#include "app/load_table_model.h"

#include <cmath>
#include <variant>

#include <QBrush>
#include <QFont>
#include <QRegularExpression>
#include <QUndoStack>

#include "app/load_table_commands.h"
#include "app/qs.h"
#include "app/quantity_text.h"
#include "procedure/number_text.h"

namespace kolbrant::app {

namespace {

const char* const kTitles[] = {"N（kN）", "Mx（kN·m）", "My（kN·m）", "Mu（kN·m）",
                               "α（°）",  "比值",       "结论"};

const QColor kResultShade(0xf2, 0xf2, 0xf2);
const QColor kFails(0xff, 0xd8, 0xd8);

QString ratio_text(double r) {
  return std::isfinite(r) ? QString::number(r, 'f', 3) : QStringLiteral("∞");
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

int load_column_named(const QString& header) {
  // The name, then an optional unit in ASCII or full-width parentheses.
  static const QRegularExpression kHeader(
      QStringLiteral(R"(^\s*(N|Mx|My)\s*(?:[(（]\s*(kN|kN[·.*]?m)\s*[)）])?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = kHeader.match(header);
  if (!m.hasMatch()) return -1;
  const QString name = m.captured(1).toLower();
  const QString unit = m.captured(2).toLower();
  const int column = name == QLatin1String("n") ? 0 : name == QLatin1String("mx") ? 1 : 2;
  // A force in kN·m or a moment in kN is some other column.
  if (!unit.isEmpty() && (column == 0) != (unit == QLatin1String("kn"))) return -1;
  return column;
}

LoadPaste parse_load_paste(const QString& text) {
  LoadPaste out;
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (const QString& line : lines) out.cells.push_back(line.split(QLatin1Char('\t')));
  if (out.cells.empty()) return out;
  std::vector<int> columns;
  bool names = false;
  for (const QString& cell : out.cells.front()) {
    columns.push_back(load_column_named(cell));
    names = names || columns.back() >= 0;
  }
  if (names) {
    out.columns = std::move(columns);
    out.cells.erase(out.cells.begin());
  }
  return out;
}

LoadTableModel::LoadTableModel(QObject* parent)
    : QAbstractTableModel(parent), undo_(new QUndoStack(this)) {}

LoadTableModel::Reading LoadTableModel::reading() const {
  Reading out;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Texts& texts = rows_[r];
    if (blank(texts[0]) && blank(texts[1]) && blank(texts[2])) continue;
    double values[kInputs] = {};
    bool ok = true;
    for (int c = 0; c < kInputs; ++c) {
      const QString& cell = texts[static_cast<std::size_t>(c)];
      const QString where =
          QStringLiteral("第 %1 行的 %2").arg(r + 1).arg(QString::fromUtf8(kTitles[c]));
      if (blank(cell)) {
        out.problems << where + QStringLiteral("未给出：没有弯矩时请填 0。");
        ok = false;
        continue;
      }
      const auto read = read_number(cell.toStdString());
      if (!std::holds_alternative<double>(read) || !std::isfinite(std::get<double>(read))) {
        out.problems << where + QStringLiteral("中的“%1”不能读作有限的数。").arg(cell);
        ok = false;
        continue;
      }
      values[c] = std::get<double>(read);
    }
    if (ok) {
      out.loads.push_back({values[0], values[1], values[2]});
      out.rows.push_back(static_cast<int>(r));
    }
  }
  return out;
}

void LoadTableModel::set_check(const std::optional<CapacityCheck>& check,
                               const std::vector<int>& rows) {
  verdicts_.assign(rows_.size(), std::nullopt);
  governing_row_ = -1;
  if (check) {
    for (std::size_t k = 0; k < check->loads.size() && k < rows.size(); ++k) {
      verdicts_[static_cast<std::size_t>(rows[k])] = check->loads[k];
    }
    if (!check->loads.empty() && check->governing < rows.size()) {
      governing_row_ = rows[check->governing];
    }
  }
  if (!rows_.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
  }
}

QString LoadTableModel::text(int row, int column) const {
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void LoadTableModel::set_text(int row, int column, const QString& text) {
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  verdicts_[static_cast<std::size_t>(row)].reset();
  emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void LoadTableModel::set_rows(std::span<const std::array<std::string, kInputs>> rows) {
  beginResetModel();
  rows_.clear();
  for (const auto& texts : rows) {
    Texts row;
    for (int c = 0; c < kInputs; ++c) {
      row[static_cast<std::size_t>(c)] =
          QString::fromStdString(texts[static_cast<std::size_t>(c)]).trimmed();
    }
    rows_.push_back(row);
  }
  verdicts_.assign(rows_.size(), std::nullopt);
  governing_row_ = -1;
  endResetModel();
  undo_->clear();
  emit loads_changed();
}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto r = static_cast<std::size_t>(index.row());
  const int c = index.column();
  const std::optional<LoadVerdict>& v = verdicts_[r];
  const bool governing = index.row() == governing_row_;
  if (role == Qt::TextAlignmentRole) {
    return c == Verdict ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                        : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::FontRole && governing) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::BackgroundRole) {
    if (v && !v->holds()) return QBrush(kFails);
    if (c >= kInputs) return QBrush(kResultShade);
    return {};
  }
  if (role == Qt::ToolTipRole && c >= kInputs && v) {
    QString tip = v->kind == VerdictKind::bending
                      ? QStringLiteral(
                            "在 N = %1 kN 处沿荷载弯矩方向的受弯承载力 Mu = %2 kN·m，"
                            "比值 |M|/Mu = %3")
                            .arg(qs(write_number(v->load.N)), force_text(v->capacity.Mu),
                                 ratio_text(v->ratio))
                      : QStringLiteral(
                            "无弯矩或 N 超出纯压/纯拉承载力：比值 N/%1 = %2，"
                            "轴向承载力 %3 kN")
                            .arg(v->load.N >= 0 ? QStringLiteral("Nmax") : QStringLiteral("Nmin"),
                                 ratio_text(v->ratio), force_text(v->axial_capacity));
    if (v->capacity.status == SearchStatus::not_converged) {
      tip += QStringLiteral("\n搜索未收敛：按不满足处理。");
    } else if (v->capacity.status == SearchStatus::not_enclosed) {
      tip += QStringLiteral("\n此 N 处承载力曲线不包围 M = 0：该方向不能承受弯矩。");
    }
    if (governing) tip += QStringLiteral("\n控制荷载");
    return tip;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (c < kInputs) return rows_[r][static_cast<std::size_t>(c)];
  if (role != Qt::DisplayRole || !v) return {};
  switch (c) {
    case Mu:
      return v->kind == VerdictKind::bending ? force_text(v->capacity.Mu) : QStringLiteral("—");
    case Alpha:
      return v->kind == VerdictKind::bending && v->capacity.at
                 ? QString::number(v->capacity.at->plane.alpha, 'f', 1)
                 : QStringLiteral("—");
    case Ratio:
      return ratio_text(v->ratio);
    case Verdict: {
      QString verdict = v->holds() ? QStringLiteral("满足") : QStringLiteral("不满足");
      if (v->kind == VerdictKind::axial) verdict += QStringLiteral("（轴向）");
      if (governing) verdict += QStringLiteral("  ◀ 控制");
      return verdict;
    }
    default:
      return {};
  }
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.column() >= kInputs) return false;
  const QString now = value.toString();
  const QString before = text(index.row(), index.column());
  if (now == before) return false;
  undo_->push(new EditLoadsCommand(this, QStringLiteral("编辑荷载"),
                                   {{index.row(), index.column(), now, before}}, 0));
  return true;
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return index.column() < kInputs ? base | Qt::ItemIsEditable : base;
}

QVariant LoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

bool LoadTableModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count < 1) return false;
  beginInsertRows({}, row, row + count - 1);
  rows_.insert(rows_.begin() + row, static_cast<std::size_t>(count), Texts{});
  verdicts_.insert(verdicts_.begin() + row, static_cast<std::size_t>(count), std::nullopt);
  endInsertRows();
  emit loads_changed();
  return true;
}

bool LoadTableModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) return false;
  beginRemoveRows({}, row, row + count - 1);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  verdicts_.erase(verdicts_.begin() + row, verdicts_.begin() + row + count);
  endRemoveRows();
  emit loads_changed();
  return true;
}

QString LoadTableModel::paste(const QString& pasted, QModelIndex at) {
  const LoadPaste block = parse_load_paste(pasted);
  const int first_row = at.isValid() ? at.row() : rowCount();
  const int first_column = at.isValid() && at.column() < kInputs ? at.column() : 0;
  std::vector<LoadCellEdit> edits;
  int last_row = first_row - 1;
  bool cut = false;
  for (std::size_t r = 0; r < block.cells.size(); ++r) {
    const QStringList& cells = block.cells[r];
    const int row = first_row + static_cast<int>(r);
    for (int k = 0; k < cells.size(); ++k) {
      const int column = block.columns ? (static_cast<std::size_t>(k) < block.columns->size()
                                              ? (*block.columns)[static_cast<std::size_t>(k)]
                                              : -1)
                                       : first_column + k;
      if (column < 0 || column >= kInputs) {
        cut = cut || !blank(cells[k]);
        continue;
      }
      const QString previous = row < rowCount() ? text(row, column) : QString();
      edits.push_back({row, column, cells[k].trimmed(), previous});
      last_row = std::max(last_row, row);
    }
  }
  if (edits.empty()) return QStringLiteral("剪贴板中没有可粘贴的荷载。");
  const int appended = std::max(0, last_row + 1 - rowCount());
  undo_->push(new EditLoadsCommand(this, QStringLiteral("粘贴荷载"), std::move(edits), appended));
  return cut ? QStringLiteral("粘贴的块中有荷载表之外的列，已略去。") : QString();
}

QString LoadTableModel::copy(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return {};
  int top = rowCount(), bottom = -1, left = kColumns, right = -1;
  for (const QModelIndex& i : indexes) {
    top = std::min(top, i.row());
    bottom = std::max(bottom, i.row());
    left = std::min(left, i.column());
    right = std::max(right, i.column());
  }
  QString out;
  for (int r = top; r <= bottom; ++r) {
    QStringList cells;
    for (int c = left; c <= right; ++c) {
      cells << (indexes.contains(index(r, c)) ? data(index(r, c), Qt::DisplayRole).toString()
                                              : QString());
    }
    out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return out;
}

}  // namespace kolbrant::app
