#include "app/corner_commands.h"

#include <utility>

#include "app/section_corners.h"

namespace kolbrant::app {

EditCornerCommand::EditCornerCommand(CornerModel* model, int row, int column, QString before,
                                     QString after, int session)
    : QUndoCommand(QStringLiteral("输入第 %1 行 %2").arg(row + 1).arg(column == 0 ? 'u' : 'v')),
      model_(model),
      row_(row),
      column_(column),
      before_(std::move(before)),
      after_(std::move(after)),
      session_(session) {}

bool EditCornerCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const EditCornerCommand*>(other);
  if (session_ == 0 || next->session_ != session_ || next->model_ != model_ || next->row_ != row_ ||
      next->column_ != column_) {
    return false;
  }
  after_ = next->after_;
  return true;
}

void EditCornerCommand::redo() { model_->write(row_, column_, after_); }
void EditCornerCommand::undo() { model_->write(row_, column_, before_); }

InsertCornersCommand::InsertCornersCommand(CornerModel* model, int at, int count)
    : QUndoCommand(QStringLiteral("插入 %1 行").arg(count)),
      model_(model),
      at_(at),
      count_(count) {}

void InsertCornersCommand::redo() {
  model_->put(at_, CornerTexts(static_cast<std::size_t>(count_)));
}
void InsertCornersCommand::undo() { model_->take(at_, count_); }

RemoveCornersCommand::RemoveCornersCommand(CornerModel* model, int at, int count)
    : QUndoCommand(QStringLiteral("删除 %1 行").arg(count)),
      model_(model),
      at_(at),
      count_(count) {}

void RemoveCornersCommand::redo() { rows_ = model_->take(at_, count_); }
void RemoveCornersCommand::undo() { model_->put(at_, rows_); }

ReplaceCornersCommand::ReplaceCornersCommand(CornerModel* model, const QString& text,
                                             CornerTexts after)
    : QUndoCommand(text), model_(model), before_(model->corners()), after_(std::move(after)) {}

void ReplaceCornersCommand::redo() { model_->replace(after_); }
void ReplaceCornersCommand::undo() { model_->replace(before_); }

SetRingsCommand::SetRingsCommand(SectionCorners* document, const QString& text,
                                 std::vector<CornerModel*> after, QString source)
    : QUndoCommand(text),
      document_(document),
      before_(document->rings()),
      after_(std::move(after)),
      source_before_(document->source()),
      source_after_(std::move(source)) {}

// The name first: the corners' evaluation names the section by it.
void SetRingsCommand::redo() {
  document_->set_source(source_after_);
  document_->set_rings(after_);
}
void SetRingsCommand::undo() {
  document_->set_source(source_before_);
  document_->set_rings(before_);
}

}  // namespace kolbrant::app
