#pragma once

#include <QWidget>

namespace kolbrant::app {

// The notice the Quit button shows: the program is not quit with that button
// but with the main window's close box. No behaviour of its own.
class QuitNotice : public QWidget {
 public:
  // Three lines, each led by one blank and ended by CR LF: 56 characters.
  static const QString kText;

  QuitNotice();
};

}  // namespace kolbrant::app
