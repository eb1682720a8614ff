#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

#include "app/fonts.h"

namespace {

QtMessageHandler toolkit_handler = nullptr;

// The offscreen platform warns at every raise() that it cannot raise a window;
// the thousands of them of a stress run would bury a message that matters.
void without_raise_warnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (message == QLatin1String("This plugin does not support raise()")) return;
  if (toolkit_handler) {
    toolkit_handler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

}  // namespace

// The window tests share one application object, as the program does.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  toolkit_handler = qInstallMessageHandler(without_raise_warnings);
  QApplication app(argc, argv);
  // Schedules' recovery copies and any other data in a folder of the tests'
  // own, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  kolbrant::app::register_font_substitutions();
  QApplication::setFont(kolbrant::app::application_font(QApplication::font()));
  return RUN_ALL_TESTS();
}
