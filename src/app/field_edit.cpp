#include "app/field_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kolbrant::app {

namespace {
// QLineEdit keeps this margin between its contents rectangle and the text.
constexpr int kInnerMargin = 2;
}  // namespace

FieldEdit::FieldEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setCursorPosition(0);
  connect(this, &QLineEdit::textChanged, this, &FieldEdit::text_changed);
  update_tooltip();
}

void FieldEdit::set_note(const QString& note) {
  note_ = note;
  update_tooltip();
}

bool FieldEdit::text_fits() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const QMargins margins = textMargins();
  const int room = contents.width() - margins.left() - margins.right() - 2 * kInnerMargin;
  return fontMetrics().horizontalAdvance(text()) <= room;
}

void FieldEdit::text_changed() {
  // Typing goes on where the cursor is; a text the program wrote (setText
  // clears the modified flag) is shown from its start.
  if (!hasFocus() || !isModified()) setCursorPosition(0);
  update_tooltip();
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A context menu or a visit to another window comes back to the same place.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
    setCursorPosition(0);
  }
}

void FieldEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  update_tooltip();
}

void FieldEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    update_tooltip();
  }
}

void FieldEdit::update_tooltip() {
  QStringList parts;
  if (!text_fits()) parts << text();
  if (!note_.isEmpty()) parts << note_;
  const QString tip = parts.join(QLatin1Char('\n'));
  if (toolTip() != tip) setToolTip(tip);
}

}  // namespace kolbrant::app
