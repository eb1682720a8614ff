#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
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
  // With a `source` (the drawing or file they come from), the corners take
  // its name, and an undo gives back the name before with the corners before.
  void replace_rings(const std::vector<CornerTexts>& rings, const QString& text,
                     const std::optional<QString>& source = std::nullopt);

  // The rings as the commands set them.
  void set_rings(std::vector<CornerModel*> rings);

  // The name of what the corners came from ("未命名", a file's name).
  const QString& source() const { return source_; }
  void set_source(const QString& source);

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
  void source_changed();

 private:
  QUndoStack undo_;
  std::vector<CornerModel*> rings_;
  QString source_ = QStringLiteral("未命名");
};

// "外轮廓", "孔 2": a ring as the tabs and messages name it.
QString ring_name(std::size_t ring);

}  // namespace kolbrant::app
