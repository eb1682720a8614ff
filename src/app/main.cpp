#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/fonts.h"
#include "app/main_window.h"
#include "app/program_icon.h"

namespace {

// Without a display Qt aborts with a long message; say it in one line instead.
bool display_available() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!display_available()) {
    std::fputs(
        "kolbrant: no display to show windows on (DISPLAY is not set); start it from a desktop "
        "session\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  kolbrant::app::register_font_substitutions();
  QApplication::setWindowIcon(kolbrant::app::program_icon());  // every window of the program
  kolbrant::app::MainWindow window;
  window.show();
  // `kolbrant FILE.csv …`, as a file manager starts it: a schedule window each.
  const QStringList files = QApplication::arguments().mid(1);
  for (const QString& file : files) window.open_schedule(file);
  return app.exec();
}
