#include "app/load_table_commands.h"

#include "app/load_table_model.h"

namespace kolbrant::app {

EditLoadsCommand::EditLoadsCommand(LoadTableModel* model, const QString& text,
                                   std::vector<LoadCellEdit> edits, int appended)
    : QUndoCommand(text), model_(model), edits_(std::move(edits)), appended_(appended) {}

void EditLoadsCommand::redo() {
  if (appended_ > 0) model_->insertRows(model_->rowCount(), appended_);
  for (const LoadCellEdit& e : edits_) model_->set_text(e.row, e.column, e.text);
  model_->edited();
}

void EditLoadsCommand::undo() {
  for (auto e = edits_.rbegin(); e != edits_.rend(); ++e) {
    model_->set_text(e->row, e->column, e->previous);
  }
  if (appended_ > 0) {
    model_->removeRows(model_->rowCount() - appended_, appended_);
  } else {
    model_->edited();
  }
}

LoadRowsCommand::LoadRowsCommand(LoadTableModel* model, const QString& text, int at, int count,
                                 bool insert)
    : QUndoCommand(text), model_(model), at_(at), count_(count), insert_(insert) {}

void LoadRowsCommand::insert() {
  model_->insertRows(at_, count_);
  for (std::size_t r = 0; r < removed_.size(); ++r) {
    for (int c = 0; c < LoadTableModel::kInputs; ++c) {
      model_->set_text(at_ + static_cast<int>(r), c, removed_[r][static_cast<std::size_t>(c)]);
    }
  }
  if (!removed_.empty()) model_->edited();
}

void LoadRowsCommand::remove() {
  removed_.clear();
  for (int r = at_; r < at_ + count_; ++r) {
    std::vector<QString> texts;
    for (int c = 0; c < LoadTableModel::kInputs; ++c) texts.push_back(model_->text(r, c));
    removed_.push_back(std::move(texts));
  }
  model_->removeRows(at_, count_);
}

void LoadRowsCommand::redo() { insert_ ? insert() : remove(); }
void LoadRowsCommand::undo() { insert_ ? remove() : insert(); }

}  // namespace kolbrant::app
