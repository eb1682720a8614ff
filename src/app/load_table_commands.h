#pragma once

#include <QString>
#include <QUndoCommand>
#include <vector>

namespace kolbrant::app {

class LoadTableModel;

// The load table's edits as undoable commands, acting through the model's
// public changes only.

// A cell's new text.
struct LoadCellEdit {
  int row, column;
  QString text, previous;
};

// Cell edits, with the blank rows they need appended first.
class EditLoadsCommand : public QUndoCommand {
 public:
  EditLoadsCommand(LoadTableModel* model, const QString& text, std::vector<LoadCellEdit> edits,
                   int appended);
  void redo() override;
  void undo() override;

 private:
  LoadTableModel* model_;
  std::vector<LoadCellEdit> edits_;
  int appended_;
};

// Rows inserted (blank) or removed (with their texts, to come back).
class LoadRowsCommand : public QUndoCommand {
 public:
  LoadRowsCommand(LoadTableModel* model, const QString& text, int at, int count, bool insert);
  void redo() override;
  void undo() override;

 private:
  void insert();
  void remove();
  LoadTableModel* model_;
  int at_, count_;
  bool insert_;
  std::vector<std::vector<QString>> removed_;
};

}  // namespace kolbrant::app
