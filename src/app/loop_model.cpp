#include "app/loop_model.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

namespace kolbrant::app {

namespace {

QString millimetres(double v) { return QLocale::c().toString(v, 'g', 6); }

QString source_name(cad::DxfLoop::Source s) {
  switch (s) {
    case cad::DxfLoop::Source::Polyline:
      return QStringLiteral("多段线");
    case cad::DxfLoop::Source::Circle:
      return QStringLiteral("圆");
    case cad::DxfLoop::Source::Chain:
      return QStringLiteral("线段相连");
  }
  return {};
}

}  // namespace

void LoopModel::set_loops(cad::DxfLoops loops, const std::vector<std::size_t>& chosen) {
  beginResetModel();
  loops_ = std::move(loops);
  chosen_.assign(loops_.loops.size(), false);
  for (std::size_t k : chosen) {
    if (k < chosen_.size()) chosen_[k] = true;
  }
  endResetModel();
}

std::vector<std::size_t> LoopModel::chosen() const {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < chosen_.size(); ++k) {
    if (chosen_[k]) out.push_back(k);
  }
  return out;
}

int LoopModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(loops_.loops.size());
}

int LoopModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoopModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::size_t row = static_cast<std::size_t>(index.row());
  const cad::DxfLoop& loop = loops_.loops[row];
  if (role == Qt::CheckStateRole && index.column() == Chosen) {
    return chosen_[row] ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::BackgroundRole && loop.self_intersecting) return QBrush(QColor(255, 221, 221));
  if (role == Qt::ToolTipRole && loop.self_intersecting) {
    return QStringLiteral("此环自相交（边相互交叉或接触），不能作为截面的轮廓");
  }
  if (role == Qt::TextAlignmentRole && index.column() != Layer && index.column() != Source) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Chosen:
      return loop.self_intersecting ? QStringLiteral("自相交") : QString::number(row + 1);
    case Layer:
      return QString::fromStdString(loop.layer);
    case Corners:
      return static_cast<qulonglong>(loop.corners.size());
    case Area:
      return millimetres(loop.area);
    case Size:
      return QStringLiteral("%1 × %2").arg(millimetres(loop.bounds.width()),
                                           millimetres(loop.bounds.height()));
    case Source:
      return source_name(loop.source);
    case Line:
      return static_cast<qulonglong>(loop.line);
    default:
      return {};
  }
}

QVariant LoopModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  switch (section) {
    case Chosen:
      return QStringLiteral("选用");
    case Layer:
      return QStringLiteral("图层");
    case Corners:
      return QStringLiteral("角点数");
    case Area:
      return QStringLiteral("面积 (mm²)");
    case Size:
      return QStringLiteral("外包尺寸 (mm)");
    case Source:
      return QStringLiteral("来源");
    case Line:
      return QStringLiteral("文件行号");
    default:
      return {};
  }
}

Qt::ItemFlags LoopModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const bool usable = !loops_.loops[static_cast<std::size_t>(index.row())].self_intersecting;
  if (index.column() == Chosen && usable) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool LoopModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != Chosen || role != Qt::CheckStateRole) return false;
  const std::size_t row = static_cast<std::size_t>(index.row());
  if (loops_.loops[row].self_intersecting) return false;
  const bool checked = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  if (chosen_[row] == checked) return true;
  chosen_[row] = checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit chosen_changed();
  return true;
}

}  // namespace kolbrant::app
