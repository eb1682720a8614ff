#include "app/report.h"

#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fonts.h"
#include "app/section_sheet.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/safe_text.h"
#include "cli/exit_status.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

int say(const std::string& line, int status) {
  std::fputs(("kolbrant: " + line + "\n").c_str(), stderr);
  return status;
}

int usage_error(const std::string& what) {
  return say(what + " (see kolbrant --help)", cli::kExitUsage);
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
  FieldStore fields = fresh_fields(*shape);
  std::vector<Field> given;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      return usage_error("expected FIELD=TEXT, got " + safe_text(arg));
    }
    const std::string_view field_name = arg.substr(0, eq);
    const std::optional<Field> field = input_named(field_name);
    if (!field || !has_input(*shape, *field)) {
      std::string inputs;
      for (const Input& input : shape->inputs) inputs.append(" ").append(name(input.field));
      return usage_error("unknown field " + safe_text(field_name) + " for shape " +
                         std::string(shape->name) + "; fields:" + inputs);
    }
    if (std::ranges::find(given, *field) != given.end()) {
      return usage_error(std::string(name(*field)) + " given twice");
    }
    given.push_back(*field);
    fields.set_text(*field, arg.substr(eq + 1));
  }
  fields.log_writes(false);
  Evaluation e = evaluate(*shape, fields);
  if (!e.flaws.empty()) {
    say("warning: " + warning_text(e.flaws) + ": the inputs describe no real section", 0);
  }
  if (!e.ok()) return say(failure_line(e), cli::kExitFailure);

  // Fonts and the PDF writer need the toolkit, but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  register_font_substitutions();
  const Section section(*shape, std::move(fields), std::move(e));
  const QString file = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
  const QString error = write_pdf(file, section, QDate::currentDate());
  if (!error.isEmpty()) {
    return say("cannot write " + safe_text(path) + ": " + error.toStdString(), cli::kExitMalformed);
  }
  return cli::kExitOk;
}

}  // namespace kolbrant::app
