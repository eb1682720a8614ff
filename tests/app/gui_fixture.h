#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>
#include <vector>

#include "app/main_window.h"

// Readable failure messages for Qt strings and fields.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace kolbrant {
inline void PrintTo(Field f, std::ostream* os) { *os << name(f); }
}  // namespace kolbrant

namespace kolbrant::app::testing {

// A main window whose failure reports are recorded instead of shown, whose
// schedules hear `answer` when they ask whether to save, and whose windows
// hear `discard` when they ask whether to close with entries typed in their
// details.
struct Gui : ::testing::Test {
  std::vector<FailureMessage> reports;
  std::vector<QString> questions;
  SaveAnswer answer = SaveAnswer::cancel;
  std::vector<QString> discard_questions;
  bool discard = true;
  MainWindow main{[this](QWidget*, const FailureMessage& m) { reports.push_back(m); },
                  [this](QWidget*, const QString& name) {
                    questions.push_back(name);
                    return answer;
                  },
                  [this](QWidget*, const QString& name) {
                    discard_questions.push_back(name);
                    return discard;
                  }};

  // On a real window system the windows are mapped by the X server: wait for
  // it, so that each test starts from a main window really on the screen.
  void SetUp() override {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  }

  // Runs deferred deletions, as the event loop would after a close box.
  static void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  static void click(QWidget* window, const char* button) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
  }
};

// A file of those bytes in `dir`; its path.
inline QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// The widgets that take the focus, in tab order, by object name, starting
// with the one that has it first.
inline QStringList focus_chain(QWidget* window) {
  QStringList names;
  QWidget* first = window->focusWidget();
  if (!first) return names;
  QWidget* w = first;
  do {
    if (w->focusPolicy() & Qt::TabFocus && w->isEnabled()) names << w->objectName();
    w = w->nextInFocusChain();
  } while (w != first);
  return names;
}

}  // namespace kolbrant::app::testing
