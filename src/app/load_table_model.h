#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include "rc/capacity.h"

class QUndoStack;

namespace kolbrant::app {

// The loads of the 承载力 tab: N, Mx, My as typed (kN, kN·m), one load a row,
// and beside them what the capacity made of each: Mu, α, the ratio and the
// verdict, the governing load marked. Edits go through the undo stack.
class LoadTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns: three inputs, then the results (read-only).
  enum Column { N, Mx, My, Mu, Alpha, Ratio, Verdict, kColumns };
  static constexpr int kInputs = 3;

  explicit LoadTableModel(QObject* parent = nullptr);

  QUndoStack* undo_stack() const { return undo_; }

  // The loads read from the rows: every row that is not blank must hold
  // three finite numbers; a blank row is passed over. `problems` names the
  // load and the column of every cell that is not one, in Chinese.
  struct Reading {
    std::vector<Load> loads;
    std::vector<int> rows;  // the row of each load
    QStringList problems;
  };
  Reading reading() const;

  // The verdicts for the loads of the last reading (in its order), or none.
  void set_check(const std::optional<CapacityCheck>& check, const std::vector<int>& rows);
  // The row of the governing load, or -1.
  int governing_row() const { return governing_row_; }

  // A row's texts, and setting a cell without undo (for the commands), which
  // call edited() once after their cells, so that the loads are checked once.
  QString text(int row, int column) const;
  void set_text(int row, int column, const QString& text);
  void edited() { emit loads_changed(); }

  // Every row replaced by `rows`' texts (N, Mx, My), as a schedule row gives
  // them: a new set of loads, which no earlier edit can be undone into.
  void set_rows(std::span<const std::array<std::string, kInputs>> rows);

  // Pastes tab-separated text at `at` through the undo stack: a first line
  // that names the columns (N, Mx, My, with or without units, in any order)
  // puts each column under its name from `at`'s row on; otherwise the cells
  // go from `at` on. Rows are added as needed. Returns what was not taken,
  // in Chinese, or an empty string.
  QString paste(const QString& text, QModelIndex at);

  // The cells of `indexes` as tab-separated text, rows by lines.
  QString copy(const QModelIndexList& indexes) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

 signals:
  // After any change of the inputs.
  void loads_changed();

 private:
  using Texts = std::array<QString, kInputs>;
  std::vector<Texts> rows_;
  std::vector<std::optional<LoadVerdict>> verdicts_;
  int governing_row_ = -1;
  QUndoStack* undo_;
};

// A pasted block: its cells, and for a block whose first line names the
// columns, the input column of each of its columns (-1 for one it does not
// know).
struct LoadPaste {
  std::vector<QStringList> cells;
  std::optional<std::vector<int>> columns;
};
LoadPaste parse_load_paste(const QString& text);

// The input column a header cell names: "N", "N(kN)", "Mx（kN·m）", "my" …;
// -1 for none.
int load_column_named(const QString& header);

}  // namespace kolbrant::app
