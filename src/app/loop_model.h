#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "cad/loops.h"

namespace kolbrant::app {

// The closed loops found in a drawing, a row each (the largest first): a
// check box to choose it, its layer, corners, area and size. A loop that
// crosses itself is shown but cannot be chosen.
class LoopModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Chosen, Layer, Corners, Area, Size, Source, Line, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // The loops, with those chosen to start with.
  void set_loops(cad::DxfLoops loops, const std::vector<std::size_t>& chosen);
  const cad::DxfLoops& loops() const { return loops_; }
  // The chosen loops' indices, in the list's order.
  std::vector<std::size_t> chosen() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // A check box changed by the user.
  void chosen_changed();

 private:
  cad::DxfLoops loops_;
  std::vector<bool> chosen_;
};

}  // namespace kolbrant::app
