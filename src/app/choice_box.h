#pragma once

#include <QMessageBox>
#include <QString>
#include <initializer_list>

class QWidget;

namespace kolbrant::app {

// A button of a question: its text and what it does to the box.
struct Choice {
  QString text;
  QMessageBox::ButtonRole role;
};

// Asks `text` in a message box with the buttons in the order given, the
// button `preferred` the default one and `escape` what Esc and the close box
// answer. The index of the button the user gave.
int ask_choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               std::initializer_list<Choice> choices, int preferred, int escape);

// The answer to "save the changes?" when a window with unsaved changes is
// closed: 保存, 不保存 or 取消 (Esc).
enum class SaveAnswer { save, discard, cancel };
SaveAnswer ask_to_save_changes(QWidget* window, const QString& title, const QString& question);

}  // namespace kolbrant::app
