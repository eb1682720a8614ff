#include "app/command_line.h"

#include <algorithm>
#include <array>

#include "procedure/failure.h"

namespace kolbrant::app {

namespace {

// The toolkit's own options, which it also takes with two dashes (--style=fusion);
// any other option with two dashes is a typing error.
constexpr std::array<std::string_view, 18> kToolkitOptions{"platform",      "platformpluginpath",
                                                           "platformtheme", "plugin",
                                                           "qmljsdebugger", "qwindowgeometry",
                                                           "qwindowicon",   "qwindowtitle",
                                                           "reverse",       "session",
                                                           "style",         "stylesheet",
                                                           "widgetcount",   "display",
                                                           "geometry",      "title",
                                                           "name",          "nograb"};

bool is_toolkit_option(std::string_view name) {
  name = name.substr(0, name.find('='));
  return std::find(kToolkitOptions.begin(), kToolkitOptions.end(), name) != kToolkitOptions.end();
}

std::string failure_list() {
  std::string list;
  for (FailureCode code : {FailureCode::TypeMismatch, FailureCode::DivisionByZero,
                           FailureCode::Overflow, FailureCode::InvalidArgument}) {
    const std::string n = std::to_string(number(code));
    list += std::string(4 - n.size(), ' ') + n + "  " + std::string(chinese_name(code)) + " / " +
            std::string(english_name(code)) + "\n";
  }
  return list;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
  // What follows --report is its own: a file, a shape and inputs.
  if (!args.empty() && args.front() == "--report") return {CommandLine::Action::Report, {}};
  for (std::string_view arg : args) {
    if (arg == "--") break;  // what follows is no option
    if (arg == "--help" || arg == "-h") return {CommandLine::Action::Help, {}};
    if (arg == "--version") return {CommandLine::Action::Version, {}};
  }
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg.starts_with("--") && !is_toolkit_option(arg.substr(2))) {
      return {CommandLine::Action::Usage, "unknown option " + std::string(arg)};
    }
  }
  return {};
}

std::vector<std::string> schedule_files(std::span<const std::string_view> args_left) {
  std::vector<std::string> files;
  bool options = true;
  for (std::string_view arg : args_left) {
    if (options && arg == "--") {
      options = false;
    } else if (!options || !arg.starts_with("-") || arg == "-") {
      files.emplace_back(arg);
    }
  }
  return files;
}

bool is_drawing_file(std::string_view file) {
  if (file.size() < 4) return false;
  std::string ext(file.substr(file.size() - 4));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return ext == ".dxf";
}

std::string help_text() {
  return "kolbrant：异形柱截面特性计算器 / section properties of special-shaped columns\n"
         "\n"
         "Usage: kolbrant [OPTION]... [FILE.csv | FILE.dxf]...\n"
         "       kolbrant --report FILE.pdf SHAPE [FIELD=TEXT]... [project=NAME] [id=ID]\n"
         "\n"
         "打开主窗口：选择截面形状，输入尺寸 (mm)，按“计算”得出面积 A、形心 x y、惯性矩 Ix Iy\n"
         "和等效矩形截面 b h。\n"
         "\n"
         "Opens the main window: pick a section shape, type its dimensions in mm and press\n"
         "计算 (compute) for the area A, the centroid x y, the second moments Ix Iy and the\n"
         "equivalent rectangle b h. The same calculations without windows: kolbrant-calc.\n"
         "\n"
         "每个 FILE.csv 在一个柱表窗口中打开，逐行计算 / each FILE.csv opens in a column\n"
         "schedule window (柱表), every row computed.\n"
         "每个 FILE.dxf 在一个自定义截面窗口中打开 / each FILE.dxf opens in a custom\n"
         "section window (自定义截面), its largest closed loop and the loops inside it taken.\n"
         "\n"
         "Options:\n"
         "  -h, --help     显示本帮助并退出 / show this help and exit\n"
         "      --version  显示版本并退出 / show the version and exit\n"
         "      --report FILE.pdf SHAPE [FIELD=TEXT]... [project=NAME] [id=ID]\n"
         "                 不开窗口，写出一个截面的计算书（A4 PDF）/ write one section's\n"
         "                 calculation sheet (A4, PDF) without a window; SHAPE (polygon\n"
         "                 too) and FIELD=TEXT as for kolbrant-calc, with its reinforcement\n"
         "                 keys (concrete= steel= bars= as= N= l0= H= storey= ...): then a\n"
         "                 second page, 配筋与正截面承载力; loads N= Mx= My=, repeated for\n"
         "                 more, as kolbrant-calc --capacity reads them, where a moment is\n"
         "                 given (the first load's N, a compression, is the axial force);\n"
         "                 project= and id= fill the title block's 工程名称 and 构件编号\n"
         "\n"
         "Qt 的选项（如 -platform、-style）同样适用 / Qt's own options such as -platform and\n"
         "-style apply too.\n"
         "\n"
         "Exit status:\n"
         "  0  正常 / ok\n"
         "  1  用法错误，或没有可显示窗口的显示器 / usage error, or no display to show the\n"
         "     windows on; --report: 配筋或荷载的值无法读取 / also a reinforcement or load\n"
         "     value that cannot be read\n"
         "  3  --report: 截面计算失败、钢筋无法布置、荷载无承载力可验算（不写文件），或有荷载\n"
         "     不满足（照写计算书）/ the section failed, bars that cannot be placed, loads\n"
         "     without a capacity (no file written), or a load that does not hold (the sheet\n"
         "     is written), as kolbrant-calc\n"
         "  4  --report: FILE 无法写出 / FILE cannot be written\n"
         "\n"
         "Failure numbers:\n"
         "  计算失败时，消息框给出编号与名称，窗口保留原有文本 / a failed calculation is reported\n"
         "  with its number and name, and the window keeps its texts:\n"
         "\n" +
         failure_list();
}

std::string version_text() { return "kolbrant " KOLBRANT_VERSION "\n"; }

}  // namespace kolbrant::app
