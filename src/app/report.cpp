#include "app/report.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDate>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/fonts.h"
#include "app/section_sheet.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/exit_status.h"
#include "calc/safe_text.h"
#include "calc/typed_inputs.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

int say(const std::string& line, int status) {
  std::fputs(("kolbrant: " + line + "\n").c_str(), stderr);
  return status;
}

int usage_error(const std::string& what) {
  return say(what + " (see kolbrant --help)", kExitUsage);
}

}  // namespace

int run_report(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  if (args.empty()) return usage_error("--report needs a FILE.pdf");
  if (args.size() < 2) return usage_error("no shape given");
  const std::string_view path = args[0];
  const Shape* shape = shape_named(args[1]);
  if (shape == nullptr) {
    return usage_error("unknown shape " + safe_text(args[1]) + "; shapes: " + shape_list());
  }
  // project= and id= name the title block's 工程名称 and 构件编号; the rest are inputs.
  std::string project, id;
  std::vector<std::string_view> field_arguments;
  for (auto arg = args.begin() + 2; arg != args.end(); ++arg) {
    if (arg->starts_with("project=")) {
      project = std::string(arg->substr(8));
    } else if (arg->starts_with("id=")) {
      id = std::string(arg->substr(3));
    } else {
      field_arguments.push_back(*arg);
    }
  }
  const auto typed = read_typed_inputs(*shape, field_arguments);
  if (const auto* what = std::get_if<std::string>(&typed)) return usage_error(*what);
  FieldStore fields = fields_with(*shape, std::get<std::vector<TypedInput>>(typed));
  fields.log_writes(false);
  Evaluation e = evaluate(*shape, fields);
  if (!e.flaws.empty()) {
    say("warning: " + warning_text(e.flaws) + ": the inputs describe no real section", 0);
  }
  if (!e.ok()) return say(failure_line(e), kExitFailure);

  // Fonts and the PDF writer need the toolkit, but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // From cron or ssh there is no runtime folder, and the toolkit would say so
  // on standard error before taking the same one in the temporary folder: it
  // is made here, private as the toolkit wants it, so that success is silent.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("runtime-" + std::to_string(getuid()))).string();
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    if (!ec && ::chmod(folder.c_str(), 0700) == 0) qputenv("XDG_RUNTIME_DIR", folder.c_str());
  }
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  register_font_substitutions();
  Section section = evaluated_template(*shape, std::move(fields), std::move(e));
  section.id = id;
  const QString file = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
  const QString error =
      write_pdf(file, Sheet{section, QDate::currentDate(), {}, QString::fromStdString(project)});
  if (!error.isEmpty()) {
    return say("cannot write " + safe_text(path) + ": " + error.toStdString(), kExitOutput);
  }
  return kExitOk;
}

}  // namespace kolbrant::app
