#include "app/text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace kolbrant::app {

namespace {

// The gap the style leaves between a cell's edge and its text.
int text_margin(const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// A view's texts are a few dozen; a model that shows ever new ones starts
// the store again rather than keep them all.
constexpr qsizetype kKeptTexts = 1000;

}  // namespace

void TextDelegate::use_font(const QFont& font) const {
  if (font == font_) return;
  texts_.clear();
  font_ = font;
  row_height_ = -1;
}

const QStaticText& TextDelegate::laid_out(const QString& text, const QFont& font) const {
  use_font(font);
  if (texts_.size() >= kKeptTexts) texts_.clear();
  auto it = texts_.find(text);
  if (it == texts_.end()) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    it = texts_.insert(text, laid);
  }
  return *it;
}

void TextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  if (text.isEmpty()) return;

  const int margin = text_margin(widget);
  const QRect room = item.rect.adjusted(margin, 0, -margin, 0);
  const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                           : QPalette::Inactive;
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(
      group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  const QStaticText& laid = laid_out(text, item.font);
  const QSize size = laid.size().toSize();
  if (size.width() <= room.width()) {
    const QRect at = QStyle::alignedRect(item.direction, item.displayAlignment, size, room);
    painter->drawStaticText(at.topLeft(), laid);
  } else {  // narrower than its text: cut, as the style would
    painter->drawText(room, static_cast<int>(item.displayAlignment),
                      item.fontMetrics.elidedText(text, item.textElideMode, room.width()));
  }
  painter->restore();
}

QSize TextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QSizeF text = item.text.isEmpty() ? QSizeF() : laid_out(item.text, item.font).size();
  // A row as high as the style makes it, asked once for the font (one line
  // of it is as high whatever it says), and two pixels clear above and below
  // the line: the Song face's characters fill their whole height.
  use_font(item.font);
  if (row_height_ < 0) {
    row_height_ = std::max(QStyledItemDelegate::sizeHint(option, index).height(),
                           item.fontMetrics.height() + 4);
  }
  return {static_cast<int>(std::ceil(text.width())) + 2 * text_margin(item.widget), row_height_};
}

}  // namespace kolbrant::app
