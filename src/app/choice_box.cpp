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

SaveAnswer ask_to_save_changes(QWidget* window, const QString& title, const QString& question) {
  switch (ask_choice(window, QMessageBox::Warning, title, question,
                     {{QStringLiteral("保存"), QMessageBox::AcceptRole},
                      {QStringLiteral("不保存"), QMessageBox::DestructiveRole},
                      {QStringLiteral("取消"), QMessageBox::RejectRole}},
                     0, 2)) {
    case 0:
      return SaveAnswer::save;
    case 1:
      return SaveAnswer::discard;
    default:
      return SaveAnswer::cancel;
  }
}

}  // namespace kolbrant::app
