#include "cad/dxf_export.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <variant>

#include "cad/dxf_file.h"
#include "cad/section_drawing.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/system_reason.h"
#include "calc/units.h"
#include "procedure/failure.h"

namespace kolbrant::cad {

namespace {

using Evaluated = std::variant<EvaluatedSection, ExportProblem>;

// Why the geometry of a computed section cannot be drawn as one outline.
ExportProblem no_area() {
  return {ExportProblem::Kind::NotReal, "截面面积为零，没有可画的轮廓",
          "the section has no area to draw"};
}
ExportProblem not_one_piece() {
  return {ExportProblem::Kind::NotReal, "截面分成互不相连的几部分，不能画成一个轮廓",
          "the section falls apart into pieces that make no single outline"};
}
ExportProblem not_finite() {
  return {ExportProblem::Kind::NotReal, "截面尺寸不是有限的数，不能画出",
          "the section's sizes are no finite numbers"};
}

// The bars, in metres in the geometry's axes, added to its drawing in millimetres.
void add_bars(EvaluatedSection& s, std::span<const Bar> bars) {
  for (const Bar& b : bars) {
    s.millimetres.bars.push_back(
        {{millimetres(b.centre.u), millimetres(b.centre.v)}, millimetres(b.diameter)});
  }
}

}  // namespace

std::optional<ExportProblem> not_drawable(const EvaluatedSection& s) {
  if (!s.flaws.empty()) {
    ExportProblem problem{ExportProblem::Kind::NotReal, "", ""};
    for (const std::string& flaw : s.flaws) {
      if (!problem.chinese.empty()) problem.chinese += "；";
      problem.chinese += flaw;
    }
    problem.english = s.origin ? warning_text(s.origin->evaluation.flaws) +
                                     ": the inputs describe no real section"
                               : "the geometry describes no real section";
    return problem;
  }
  if (s.millimetres.polygons.empty()) return no_area();
  if (s.millimetres.polygons.size() > 1) return not_one_piece();
  if (s.origin && !s.millimetres.polygons.front().holes.empty()) return not_one_piece();
  if (!s.properties) return not_finite();
  return std::nullopt;
}

Evaluated evaluate_for_drawing(const Shape& shape, const FieldStore& fields, const Evaluation& e,
                               std::span<const Bar> bars) {
  if (!e.ok()) {
    const std::string number = std::to_string(kolbrant::number(*e.outcome.failure));
    return ExportProblem{ExportProblem::Kind::Failed,
                         "计算失败（" + number + " " +
                             std::string(chinese_name(*e.outcome.failure)) + "）：" +
                             e.explanation.chinese,
                         failure_line(e)};
  }
  EvaluatedSection s = evaluated_template(shape, fields, e);
  add_bars(s, bars);
  return s;
}

Evaluated evaluate_for_drawing(const Shape& shape, std::span<const TypedInput> inputs) {
  FieldStore fields = fields_with(shape, inputs);
  const Evaluation e = evaluate(shape, fields);
  return evaluate_for_drawing(shape, fields, e);
}

Evaluated evaluate_for_drawing(const PolygonEvaluation& e, std::span<const Bar> bars) {
  if (!e.ok()) return ExportProblem{ExportProblem::Kind::Failed, e.chinese, e.english};
  EvaluatedSection s = evaluated_polygon(e);
  add_bars(s, bars);
  return s;
}

namespace {

// Writes through a temporary file beside the target, renamed over it once
// complete: a reader never sees half a drawing, a failure leaves what was.
// A link is followed and stays a link. Anything but a plain file (a device,
// a pipe) is refused: renaming over it would replace it, not write to it.
std::optional<ExportProblem> write_whole(const Drawing& drawing,
                                         const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string shown = file.string();
  auto problem = [&](const std::string& reason, const std::string& chinese = {}) {
    return ExportProblem{ExportProblem::Kind::Unwritable,
                         "无法写入 " + shown + "：" + (chinese.empty() ? reason : chinese),
                         "cannot write " + shown + ": " + reason};
  };
  // The system's reason, in Chinese where it is a usual one.
  auto refused = [&](const std::error_code& why) {
    return problem(why.message(), chinese_reason(why));
  };
  std::error_code ec;
  fs::path target = file;
  for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
    if (links == 40) {
      return refused(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    const fs::path named = fs::read_symlink(target, ec);
    if (ec) return refused(ec);
    target = named.is_absolute() ? named : target.parent_path() / named;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    return refused(std::make_error_code(std::errc::is_a_directory));
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return problem("not a regular file", "不是普通文件");
  }

  // A name of its own, made exclusively, so that no other file is taken.
  std::random_device random;
  fs::path temporary;
  for (int attempt = 1;; ++attempt) {
    temporary = target;
    temporary += ".part" + std::to_string(random() % 1000000);
    errno = 0;
    if (std::FILE* made = std::fopen(temporary.string().c_str(), "wx")) {
      std::fclose(made);
      break;
    }
    if (errno != EEXIST || attempt == 100) {
      return refused(std::error_code(errno, std::generic_category()));
    }
  }
  // A file replaced keeps its permissions (a drawing kept private stays so),
  // the owner able to write the new one meanwhile; a new file has the umask's.
  // Where the file system has no permissions to set, there are none to keep.
  const bool replaced = fs::exists(status);
  const fs::perms kept = status.permissions() & fs::perms::all;
  std::error_code unset;
  if (replaced) fs::permissions(temporary, kept | fs::perms::owner_write, unset);
  if (const std::optional<std::string> failed = write_dxf(drawing, temporary)) {
    fs::remove(temporary, ec);
    return problem(*failed);
  }
  if (replaced) fs::permissions(temporary, kept, unset);
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return refused(ec);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const EvaluatedSection& section) {
  if (std::optional<ExportProblem> problem = not_drawable(section)) return problem;
  return write_whole(section_drawing(section), file);
}

namespace {

// A section evaluated for drawing, written, or the problem that kept it from being.
std::optional<ExportProblem> write_evaluated(const std::filesystem::path& file,
                                             const Evaluated& evaluated) {
  if (const auto* problem = std::get_if<ExportProblem>(&evaluated)) return *problem;
  return export_section_dxf(file, std::get<EvaluatedSection>(evaluated));
}

// A row's section, or why it is left out of a schedule's drawing.
Evaluated drawable(Evaluated evaluated) {
  if (const auto* s = std::get_if<EvaluatedSection>(&evaluated)) {
    if (std::optional<ExportProblem> problem = not_drawable(*s)) return *problem;
  }
  return evaluated;
}

}  // namespace

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape,
                                                std::span<const TypedInput> inputs) {
  return write_evaluated(file, evaluate_for_drawing(shape, inputs));
}

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape, const FieldStore& fields,
                                                const Evaluation& evaluation,
                                                std::span<const Bar> bars) {
  return write_evaluated(file, evaluate_for_drawing(shape, fields, evaluation, bars));
}

std::optional<ExportProblem> export_polygon_dxf(const std::filesystem::path& file,
                                                const PolygonEvaluation& evaluation,
                                                std::span<const Bar> bars) {
  return write_evaluated(file, evaluate_for_drawing(evaluation, bars));
}

namespace {

// A row's section as drawn, or why it is not.
Evaluated row_section(const ScheduleRow& row) {
  const std::span<const Bar> bars = row.reinforced()
                                        ? std::span<const Bar>(row.reinforced()->geometry.bars)
                                        : std::span<const Bar>();
  if (const PolygonEvaluation* polygon = row.polygon()) {
    return drawable(evaluate_for_drawing(*polygon, bars));
  }
  if (row.shape() == nullptr) {
    return ExportProblem{ExportProblem::Kind::Failed, "截面形状无法识别", "no shape of that name"};
  }
  return drawable(evaluate_for_drawing(*row.shape(), row.fields(), row.evaluation(), bars));
}

}  // namespace

ScheduleSection schedule_section(std::string id, const ScheduleRow& row) {
  Evaluated section = row_section(row);
  // A row whose reinforcement or loads could not be read failed, as its
  // window shows it: drawn, it would be a section without the bars it has.
  const RowProblem& problem = row.reinforcement_problem();
  if (std::holds_alternative<EvaluatedSection>(section) && !problem.english.empty()) {
    section = ExportProblem{ExportProblem::Kind::Failed, problem.chinese, problem.english};
  }
  return {std::move(id), std::move(section)};
}

ScheduleSection schedule_section(std::string id, const Shape& shape,
                                 std::span<const TypedInput> inputs) {
  return {std::move(id), drawable(evaluate_for_drawing(shape, inputs))};
}

ScheduleExport export_schedule_dxf(const std::filesystem::path& file,
                                   std::span<const ScheduleSection> rows) {
  ScheduleExport result;
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> taken;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScheduleSection& row = rows[i];
    if (const auto* problem = std::get_if<ExportProblem>(&row.section)) {
      result.left_out.push_back({row.id, *problem, i});
      continue;
    }
    entries.push_back({row.id, block_name(row.id, taken), std::get<EvaluatedSection>(row.section)});
  }
  if (entries.empty()) {
    result.error = ExportProblem{ExportProblem::Kind::NotReal, "柱表中没有可以画出的截面",
                                 "no section of the schedule can be drawn"};
    return result;
  }
  result.error = write_whole(schedule_drawing(entries), file);
  if (!result.error) result.drawn = entries.size();
  return result;
}

}  // namespace kolbrant::cad
