#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <vector>

namespace kolbrant::app {

// One corner as typed, u and v in millimetres: the texts are kept as they
// are, so that a corner that is no number yet loses nothing.
struct CornerText {
  QString u, v;
  friend bool operator==(const CornerText&, const CornerText&) = default;
};
using CornerTexts = std::vector<CornerText>;

// The corners of one ring (the outline or a hole), a row each, u and v in
// columns. Edits from a view (setData, insertRows, removeRows, paste) go
// through the undo stack as commands (app/corner_commands.h), which change
// the model through its public changes below.
class CornerModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CornerModel(QUndoStack* undo, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  // Typing in a cell's editor, a keystroke at a time: the keystrokes of one
  // editing `session` (> 0) are one step to undo.
  void type(int row, int column, const QString& text, int session);

  // A block copied from a spreadsheet, written over the rows from `row` on
  // and appended beyond them, as one step to undo. False when it holds no
  // corners.
  bool paste(int row, const QString& text);

  const CornerTexts& corners() const { return corners_; }
  QUndoStack* undo_stack() const { return undo_; }

  // The changes the commands make; none of them is undone by itself.
  void write(int row, int column, const QString& text);
  void put(int at, const CornerTexts& rows);
  CornerTexts take(int at, int count);
  void replace(const CornerTexts& rows);

 signals:
  void corners_changed();

 private:
  QUndoStack* undo_;
  CornerTexts corners_;
};

// The corners of a block copied from a spreadsheet or a text: a line each, u
// and v in its first two cells, between tabs (a spreadsheet's cells) or else
// commas, semicolons or blanks; a first line whose cells are no numbers (u,
// v, x, y, 横坐标 …) names the columns and is left out. Nothing when a line
// has fewer than two cells, or no line is left.
std::optional<CornerTexts> pasted_corners(const QString& text);

// A cell's text as a number, as a field reads it (full-width digits,
// exponents); nothing for a text that is none.
std::optional<double> number_of(const QString& text);
bool is_number_text(const QString& text);

}  // namespace kolbrant::app
