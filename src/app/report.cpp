#include "app/report.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDate>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/capacity_sheet_page.h"
#include "app/fonts.h"
#include "app/qs.h"
#include "app/reinforcement_panel.h"
#include "app/section_sheet.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/exit_status.h"
#include "calc/polygon.h"
#include "calc/safe_text.h"
#include "calc/section_arguments.h"
#include "calc/typed_inputs.h"
#include "calc/units.h"
#include "procedure/number_text.h"
#include "rc/bars.h"
#include "rc/capacity_pictures.h"
#include "rc/reinforced_section.h"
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

// The section of the report computed: a template's or a polygon's, or the
// status it ended with (its message said).
std::variant<Section, int> computed_section(std::string_view shape_name,
                                            std::span<const std::string_view> section_arguments) {
  if (names_polygon(shape_name)) {
    const auto texts = read_polygon_arguments(section_arguments);
    if (const auto* what = std::get_if<std::string>(&texts)) return usage_error(*what);
    const PolygonEvaluation e = evaluate_polygon(std::get<PolygonTexts>(texts));
    if (!e.ok()) return say(safe_text(e.english, 2 * kQuotedCharacters), kExitFailure);
    return evaluated_polygon(e);
  }
  const Shape& shape = *shape_named(shape_name);
  const auto typed = read_typed_inputs(shape, section_arguments);
  if (const auto* what = std::get_if<std::string>(&typed)) return usage_error(*what);
  FieldStore fields = fields_with(shape, std::get<std::vector<TypedInput>>(typed));
  fields.log_writes(false);
  Evaluation e = evaluate(shape, fields);
  if (!e.flaws.empty()) {
    say("warning: " + warning_text(e.flaws) + ": the inputs describe no real section", 0);
  }
  if (!e.ok()) return say(failure_line(e), kExitFailure);
  return evaluated_template(shape, std::move(fields), std::move(e));
}

// The inputs as the sheet lists them: each reinforcement key as typed, and
// with loads the axial force the first load gives.
std::vector<GivenInput> given_texts(const SectionArguments& arguments,
                                    const ReinforcementAndLoads& read) {
  std::vector<std::pair<RcKey, std::string>> texts;
  for (const RcPair& pair : arguments.reinforcement) {
    if (const std::optional<RcKey> key = rc_key_named(pair.key).key) {
      texts.emplace_back(*key, std::string(pair.value));
    }
  }
  if (!read.loads.empty() && read.input.N) {
    texts.emplace_back(RcKey::N, write_number(*read.input.N));
  }
  return given_inputs(texts);
}

// The sheet's page of the reinforcement and loads, as the details window's
// tabs would show it for the same inputs; or the status it ended with.
std::variant<CapacitySheet, int> capacity_page(Section& section, const SectionArguments& arguments,
                                               const ReinforcementAndLoads& read) {
  const std::optional<SectionConcrete> concrete = concrete_of(section);
  if (!concrete) {  // computed, but flawed: its warning said why
    return say("no reinforcement results: the inputs describe no real section", kExitFailure);
  }
  ReinforcedSection with_bars = reinforce(*concrete, read.input);
  if (const auto& refused = with_bars.reinforcement.refused) {
    return say(english_text(*refused) + "; no sheet written", kExitFailure);
  }
  auto capacity = capacity_section(with_bars, *concrete, read.input);
  std::shared_ptr<CapacityFigures> figures;
  if (!read.loads.empty()) {
    const auto* loaded = std::get_if<CapacitySection>(&capacity);
    if (loaded == nullptr) return say(std::get<CapacityProblem>(capacity).english, kExitFailure);
    auto checked = loaded->check(read.loads);
    if (const auto* refusal = std::get_if<CapacityRefusal>(&checked)) {
      return say(describe(*refusal), kExitFailure);
    }
    figures = std::make_shared<CapacityFigures>();
    figures->check = std::get<CapacityCheck>(std::move(checked));
    figures->pictures = capacity_pictures(*loaded, figures->check);
  }
  // The first page draws the bars, in millimetres, as the window does.
  for (const Bar& b : with_bars.geometry.bars) {
    section.millimetres.bars.push_back(
        {{millimetres(b.centre.u), millimetres(b.centre.v)}, millimetres(b.diameter)});
  }
  return CapacitySheet{
      qs(section.title), given_texts(arguments, read), read.input,
      std::make_shared<const Reinforced>(Reinforced{std::move(with_bars), std::move(capacity)}),
      std::move(figures)};
}

// The loads that do not hold, each named on standard error.
bool loads_hold(const CapacityCheck& check) {
  for (std::size_t k = 0; k < check.loads.size(); ++k) {
    const LoadVerdict& v = check.loads[k];
    const std::string load = "load " + std::to_string(k + 1);
    if (v.capacity.status == SearchStatus::not_converged) {
      say(load + ": the search for the capacity did not converge; the load is taken as not held",
          0);
    } else if (v.capacity.status == SearchStatus::not_enclosed) {
      say(load + ": at this N the section carries no moment in the load's direction", 0);
    } else if (!v.holds()) {
      // To the sheet's three decimals, which say it too.
      char ratio[32] = "inf";
      if (std::isfinite(v.ratio)) std::snprintf(ratio, sizeof ratio, "%.3f", v.ratio);
      say(load + " does not hold: ratio " + ratio + " above 1", 0);
    }
  }
  return check.holds();
}

}  // namespace

int run_report(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  if (args.empty()) return usage_error("--report needs a FILE.pdf");
  if (args.size() < 2) return usage_error("no shape given");
  const std::string_view path = args[0];
  const std::string_view shape_name = args[1];
  const bool polygon = names_polygon(shape_name);
  if (!polygon && shape_named(shape_name) == nullptr) {
    return usage_error("unknown shape " + safe_text(shape_name) + "; shapes: " + shape_list() +
                       " polygon");
  }
  // project= and id= name the title block's 工程名称 and 构件编号; the rest are
  // the section's, its reinforcement's and its loads' keys, read as
  // kolbrant-calc reads them.
  std::string project, id;
  std::vector<std::string_view> key_arguments;
  for (auto arg = args.begin() + 2; arg != args.end(); ++arg) {
    if (arg->starts_with("project=")) {
      project = std::string(arg->substr(8));
    } else if (arg->starts_with("id=")) {
      id = std::string(arg->substr(3));
    } else {
      key_arguments.push_back(*arg);
    }
  }
  auto sorted =
      sort_section_arguments(key_arguments, polygon ? SectionKind::Polygon : SectionKind::Template,
                             {LoadKeys::WithMoments, false});
  if (const auto* what = std::get_if<std::string>(&sorted)) return usage_error(*what);
  const SectionArguments& arguments = std::get<SectionArguments>(sorted);
  auto read = read_reinforcement_and_loads(arguments);
  if (const auto* what = std::get_if<std::string>(&read)) return usage_error(*what);
  const ReinforcementAndLoads& reinforcement = std::get<ReinforcementAndLoads>(read);

  auto computed = computed_section(shape_name, arguments.section);
  if (const int* status = std::get_if<int>(&computed)) return *status;
  Section& section = std::get<Section>(computed);
  section.id = id;
  std::optional<CapacitySheet> capacity;
  int status = kExitOk;
  if (arguments.reinforced()) {
    auto page = capacity_page(section, arguments, reinforcement);
    if (const int* failed = std::get_if<int>(&page)) return *failed;
    capacity = std::get<CapacitySheet>(std::move(page));
    // A load that does not hold ends with 3, as with kolbrant-calc --capacity;
    // the sheet that shows it is written all the same.
    if (capacity->figures && !loads_hold(capacity->figures->check)) status = kExitFailure;
    // So does a check of the reinforcement that fails (ρ, μN, N above Nu).
    const AxialResults& axial = capacity->section->section.reinforcement.results;
    for (const AxialFinding& f : axial.findings) {
      if (!f.holds) say("a check does not hold: " + english_text(f), 0);
    }
    if (axial.failing_check() != nullptr) status = kExitFailure;
  }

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
  const QDate date = QDate::currentDate();
  Sheet sheet{section, date, {}, QString::fromStdString(project)};
  if (capacity) sheet.more = capacity_sheet_pages(*capacity, date);
  const QString file = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
  const QString error = write_pdf(file, sheet);
  if (!error.isEmpty()) {
    return say("cannot write " + safe_text(path) + ": " + error.toStdString(), kExitOutput);
  }
  return status;
}

}  // namespace kolbrant::app
