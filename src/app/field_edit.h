#pragma once

#include <QLineEdit>

namespace kolbrant::app {

// A calculator field. A line edit scrolls to its cursor, so a written text
// wider than the field would show its tail: 0.18394563471 as "94563471",
// a magnitude easy to misread. This one shows the start of its text after
// every write and whenever it loses the focus, and a text that does not fit
// becomes its tooltip, followed by the note the window puts there.
class FieldEdit : public QLineEdit {
 public:
  FieldEdit(const QString& text, QWidget* parent);

  // Why the window marks this field, shown below the text in the tooltip.
  void set_note(const QString& note);
  bool text_fits() const;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void text_changed();
  void update_tooltip();

  QString note_;
};

}  // namespace kolbrant::app
