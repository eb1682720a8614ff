#include "app/corner_model.h"

#include <QBrush>
#include <QColor>
#include <QRegularExpression>
#include <algorithm>

#include "app/corner_commands.h"
#include "procedure/number_text.h"

namespace kolbrant::app {

namespace {

// As the schedule marks a cell at fault.
const QColor kFaultColour(255, 221, 221);

QString& cell(CornerText& c, int column) { return column == 0 ? c.u : c.v; }
const QString& cell(const CornerText& c, int column) { return column == 0 ? c.u : c.v; }

}  // namespace

std::optional<double> number_of(const QString& text) {
  const QByteArray utf8 = text.trimmed().toUtf8();
  const auto read = read_number({utf8.constData(), static_cast<std::size_t>(utf8.size())});
  if (const double* v = std::get_if<double>(&read)) return *v;
  return std::nullopt;
}

bool is_number_text(const QString& text) { return number_of(text).has_value(); }

CornerModel::CornerModel(QUndoStack* undo, QObject* parent)
    : QAbstractTableModel(parent), undo_(undo) {}

int CornerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(corners_.size());
}

int CornerModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CornerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CornerText& c = corners_[static_cast<std::size_t>(index.row())];
  const QString& text = cell(c, index.column());
  const QString& other = cell(c, 1 - index.column());
  const bool missing = text.trimmed().isEmpty() && !other.trimmed().isEmpty();
  const bool wrong = !text.trimmed().isEmpty() && !is_number_text(text);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text;
    case Qt::BackgroundRole:
      if (missing || wrong) return QBrush(kFaultColour);
      return {};
    case Qt::ToolTipRole:
      if (wrong) return QStringLiteral("“%1”不是数").arg(text);
      if (missing) return QStringLiteral("缺少 %1").arg(index.column() == 0 ? 'u' : 'v');
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant CornerModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    return section == 0 ? QStringLiteral("u (mm)") : QStringLiteral("v (mm)");
  }
  return section + 1;
}

Qt::ItemFlags CornerModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CornerModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
  const QString after = value.toString();
  const QString& before = cell(corners_[static_cast<std::size_t>(index.row())], index.column());
  if (after == before) return true;
  undo_->push(new EditCornerCommand(this, index.row(), index.column(), before, after));
  return true;
}

void CornerModel::type(int row, int column, const QString& text, int session) {
  if (row < 0 || row >= rowCount()) return;
  const QString& before = cell(corners_[static_cast<std::size_t>(row)], column);
  if (text == before) return;
  undo_->push(new EditCornerCommand(this, row, column, before, text, session));
}

bool CornerModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count <= 0) return false;
  undo_->push(new InsertCornersCommand(this, row, count));
  return true;
}

bool CornerModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  undo_->push(new RemoveCornersCommand(this, row, count));
  return true;
}

bool CornerModel::paste(int row, const QString& text) {
  const std::optional<CornerTexts> pasted = pasted_corners(text);
  if (!pasted) return false;
  CornerTexts after = corners_;
  const std::size_t from = static_cast<std::size_t>(std::clamp(row, 0, rowCount()));
  for (std::size_t k = 0; k < pasted->size(); ++k) {
    if (from + k < after.size()) {
      after[from + k] = (*pasted)[k];
    } else {
      after.push_back((*pasted)[k]);
    }
  }
  undo_->push(
      new ReplaceCornersCommand(this, QStringLiteral("粘贴 %1 行").arg(pasted->size()), after));
  return true;
}

void CornerModel::write(int row, int column, const QString& text) {
  cell(corners_[static_cast<std::size_t>(row)], column) = text;
  // Both cells: a partner missing shows on the other one.
  emit dataChanged(index(row, 0), index(row, 1));
  emit corners_changed();
}

void CornerModel::put(int at, const CornerTexts& rows) {
  if (rows.empty()) return;
  beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
  corners_.insert(corners_.begin() + at, rows.begin(), rows.end());
  endInsertRows();
  emit corners_changed();
}

CornerTexts CornerModel::take(int at, int count) {
  if (count <= 0) return {};
  beginRemoveRows({}, at, at + count - 1);
  const auto first = corners_.begin() + at;
  CornerTexts taken(first, first + count);
  corners_.erase(first, first + count);
  endRemoveRows();
  emit corners_changed();
  return taken;
}

void CornerModel::replace(const CornerTexts& rows) {
  beginResetModel();
  corners_ = rows;
  endResetModel();
  emit corners_changed();
}

std::optional<CornerTexts> pasted_corners(const QString& text) {
  static const QRegularExpression kLines(QStringLiteral("\r\n|\r|\n"));
  static const QRegularExpression kSeparators(QStringLiteral("[,;，；\\s\u3000]+"));
  CornerTexts corners;
  bool first = true;
  for (const QString& raw : text.split(kLines)) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    QStringList cells = line.contains(u'\t') ? line.split(u'\t') : line.split(kSeparators);
    for (QString& c : cells) c = c.trimmed();
    if (!line.contains(u'\t')) cells.removeAll(QString());
    if (cells.size() < 2) return std::nullopt;
    const bool names = !is_number_text(cells[0]) && !is_number_text(cells[1]);
    if (first && names) {
      first = false;
      continue;
    }
    first = false;
    corners.push_back({cells[0], cells[1]});
  }
  if (corners.empty()) return std::nullopt;
  return corners;
}

}  // namespace kolbrant::app
