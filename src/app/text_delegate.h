#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kolbrant::app {

// Paints a read-only view's one-line texts from a layout made once per text,
// where the style lays each text out again to size it, to place it and to
// draw it: the details window's table and findings are most of its first
// paint. Background, selection and focus are the style's own.
class TextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void use_font(const QFont& font) const;  // forgets what was laid out in another
  const QStaticText& laid_out(const QString& text, const QFont& font) const;

  mutable QHash<QString, QStaticText> texts_;
  mutable QFont font_;
  mutable int row_height_ = -1;  // the style's, for one line in font_
};

}  // namespace kolbrant::app
