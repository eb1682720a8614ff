#include "app/choice_box.h"

#include <QList>
#include <QPushButton>

namespace kolbrant::app {

int ask_choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               std::initializer_list<Choice> choices, int preferred, int escape) {
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  QList<QPushButton*> buttons;
  for (const Choice& c : choices) buttons << box.addButton(c.text, c.role);
  box.setDefaultButton(buttons.at(preferred));
  box.setEscapeButton(buttons.at(escape));
  box.exec();
  const auto clicked = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  return clicked < 0 ? escape : static_cast<int>(clicked);
}

}  // namespace kolbrant::app
