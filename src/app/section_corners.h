#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <variant>
#include <vector>

#include "app/corner_model.h"
#include "calc/polygon.h"

namespace kolbrant::app {

// The corners of a custom section as typed: the outline and its holes, each
// a table, with one undo stack for every edit of any of them. Ring 0 is the
// outline; the holes follow.
class SectionCorners : public QObject {
  Q_OBJECT

 public:
  explicit SectionCorners(QObject* parent = nullptr);

  QUndoStack* undo_stack() { return &undo_; }
  const std::vector<CornerModel*>& rings() const { return rings_; }

  // A table for a ring, owned here for as long as the document lives (an
  // undo may bring it back), not yet among the rings.
  CornerModel* make_ring(const CornerTexts& corners = {});

  // Undoable: a hole added after the last, a hole removed (ring ≥ 1), every
  // ring replaced by these (the first the outline).
  void add_hole();
  void remove_hole(int ring);
  void replace_rings(const std::vector<CornerTexts>& rings, const QString& text);

  // The rings as the commands set them.
  void set_rings(std::vector<CornerModel*> rings);

  // Whether any corner holds a text.
  bool has_corners() const;

  // The corner lists to evaluate (calc/polygon.h), each number read as a
  // field reads it and written back in full; or what keeps a cell from being
  // read, in Chinese ("孔 1 第 3 行：u“abc”不是数"). Rows with both cells
  // blank, and holes without corners, are left out.
  std::variant<PolygonTexts, QString> texts() const;

 signals:
  void rings_changed();
  void corners_changed();

 private:
  QUndoStack undo_;
  std::vector<CornerModel*> rings_;
};

// "外轮廓", "孔 2": a ring as the tabs and messages name it.
QString ring_name(std::size_t ring);

}  // namespace kolbrant::app
