#pragma once

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace kolbrant::app {

// Where a paste goes in a table: the top-left cell of the selection, as
// spreadsheets take it (a selection made with Shift+Down has its current
// cell at the bottom), else the current cell; invalid for neither.
inline QModelIndex paste_anchor(const QTableView& view) {
  const QItemSelection selection =
      view.selectionModel() ? view.selectionModel()->selection() : QItemSelection();
  if (selection.isEmpty()) return view.currentIndex();
  int top = selection.front().top(), left = selection.front().left();
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    left = std::min(left, range.left());
  }
  return view.model()->index(top, left);
}

}  // namespace kolbrant::app
