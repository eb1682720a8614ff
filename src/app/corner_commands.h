#pragma once

#include <QUndoCommand>
#include <vector>

#include "app/corner_model.h"

namespace kolbrant::app {

class SectionCorners;

// The edits of the corner tables as undoable commands. Each acts through the
// public changes of the model or the document, and keeps what it needs to
// take itself back.

// One cell typed. The keystrokes of one editing session (session > 0) merge
// into one command, as typing does.
class EditCornerCommand : public QUndoCommand {
 public:
  EditCornerCommand(CornerModel* model, int row, int column, QString before, QString after,
                    int session = 0);
  void redo() override;
  void undo() override;
  int id() const override { return 1; }
  bool mergeWith(const QUndoCommand* other) override;

 private:
  CornerModel* model_;
  int row_, column_;
  QString before_, after_;
  int session_;
};

// Blank rows inserted at one place.
class InsertCornersCommand : public QUndoCommand {
 public:
  InsertCornersCommand(CornerModel* model, int at, int count);
  void redo() override;
  void undo() override;

 private:
  CornerModel* model_;
  int at_, count_;
};

// Adjacent rows removed; they wait in the command to come back.
class RemoveCornersCommand : public QUndoCommand {
 public:
  RemoveCornersCommand(CornerModel* model, int at, int count);
  void redo() override;
  void undo() override;

 private:
  CornerModel* model_;
  int at_, count_;
  CornerTexts rows_;
};

// A ring's rows all replaced at once: a paste.
class ReplaceCornersCommand : public QUndoCommand {
 public:
  ReplaceCornersCommand(CornerModel* model, const QString& text, CornerTexts after);
  void redo() override;
  void undo() override;

 private:
  CornerModel* model_;
  CornerTexts before_, after_;
};

// The rings replaced: a hole added or removed, a drawing's loops imported.
// The models stay alive in the document, so commands on them stay valid.
class SetRingsCommand : public QUndoCommand {
 public:
  SetRingsCommand(SectionCorners* document, const QString& text, std::vector<CornerModel*> after,
                  QString source);
  void redo() override;
  void undo() override;

 private:
  SectionCorners* document_;
  std::vector<CornerModel*> before_, after_;
  QString source_before_, source_after_;  // what the corners came from
};

}  // namespace kolbrant::app
