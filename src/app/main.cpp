#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "app/report.h"
#include "app/translations.h"

using namespace kolbrant::app;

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

// Help and version go to standard output; a write that fails (a closed pipe,
// a full disk) is an error, not a silent exit 0.
int print(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (written && std::fflush(stdout) == 0) return 0;
  std::fputs("kolbrant: cannot write to standard output\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const CommandLine command = parse_command_line(args);
  switch (command.action) {
    case CommandLine::Action::Help:
      return print(help_text());
    case CommandLine::Action::Version:
      return print(version_text());
    case CommandLine::Action::Usage:
      std::fprintf(stderr, "kolbrant: %s (see kolbrant --help)\n", command.error.c_str());
      return kExitUsage;
    case CommandLine::Action::Report:
      return run_report(argc, argv);
    case CommandLine::Action::Run:
      break;
  }
  if (!display_available()) {
    std::fputs(
        "kolbrant: no display to show windows on (DISPLAY is not set); start it from a desktop "
        "session\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  install_toolkit_translations();  // without them the dialogs speak English
  register_font_substitutions();
  QApplication::setFont(application_font(QApplication::font()));  // Latin letters plain
  QApplication::setWindowIcon(program_icon());                    // every window of the program
  MainWindow window;
  window.show();
  // Schedules a crash or a power cut left unsaved, once the window is up.
  QTimer::singleShot(0, &window, [&window] { window.offer_recovery(); });
  // `kolbrant FILE.csv …`, as a file manager starts it: a schedule window each,
  // and a 自定义截面 window for each drawing.
  std::vector<std::string> left;
  for (const QString& arg : QApplication::arguments().mid(1)) left.push_back(arg.toStdString());
  const std::vector<std::string_view> left_views(left.begin(), left.end());
  for (const std::string& file : schedule_files(left_views)) {
    if (is_drawing_file(file)) {
      window.open_custom_section(QString::fromStdString(file));
    } else {
      window.open_schedule(QString::fromStdString(file));
    }
  }
  return app.exec();
}
