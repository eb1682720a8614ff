#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrant::app {

// What the window program's arguments ask for. Everything is decided before
// the application object exists, so that --help and --version work without
// a display.
struct CommandLine {
  enum class Action {
    Run,      // open the main window; the toolkit takes its own options
    Help,     // print help_text() and exit
    Version,  // print version_text() and exit
    Usage,    // print `error` and exit with kExitUsage
    Report,   // --report FILE.pdf SHAPE [FIELD=TEXT]...: the calculation sheet, no window
  };
  Action action = Action::Run;
  std::string error;
};

inline constexpr int kExitUsage = 1;

// `args` without the program name.
CommandLine parse_command_line(std::span<const std::string_view> args);

// The column schedules to open, each in a schedule window: the arguments the
// toolkit left (QApplication takes its own options out), options aside; after
// "--" every argument is a file.
std::vector<std::string> schedule_files(std::span<const std::string_view> args_left);

// Whether a file left by schedule_files() is a DXF drawing, by its name
// (".dxf" in any case): it opens in a 自定义截面 window, any other file in a
// schedule window.
bool is_drawing_file(std::string_view file);

std::string help_text();
std::string version_text();

}  // namespace kolbrant::app
