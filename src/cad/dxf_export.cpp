#include "cad/dxf_export.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <variant>

#include "cad/dxf_file.h"
#include "cad/outline_polygon.h"
#include "cad/section_drawing.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/failure.h"

namespace kolbrant::cad {

namespace {

using Sketched = std::variant<SectionSketch, ExportProblem>;

ExportProblem polygon_problem(PolygonFault fault) {
  switch (fault) {
    case PolygonFault::Empty:
      return {ExportProblem::Kind::NotReal, "截面面积为零，没有可画的轮廓",
              "the section has no area to draw"};
    case PolygonFault::NotOnePiece:
      return {ExportProblem::Kind::NotReal, "截面分成互不相连的几部分，不能画成一个轮廓",
              "the section falls apart into pieces that make no single outline"};
    case PolygonFault::Invalid:
    case PolygonFault::None:
      break;
  }
  return {ExportProblem::Kind::NotReal, "截面尺寸不是有限的数，不能画出",
          "the section's sizes are no finite numbers"};
}

}  // namespace

Sketched sketch_section(const Shape& shape, const FieldStore& fields, const Evaluation& e) {
  if (!e.ok()) {
    const std::string number = std::to_string(kolbrant::number(*e.outcome.failure));
    return ExportProblem{ExportProblem::Kind::Failed,
                         "计算失败（" + number + " " +
                             std::string(chinese_name(*e.outcome.failure)) + "）：" +
                             e.explanation.chinese,
                         failure_line(e)};
  }
  if (!e.flaws.empty()) {
    ExportProblem problem{ExportProblem::Kind::NotReal, "", ""};
    for (const Flaw& flaw : e.flaws) {
      if (!problem.chinese.empty()) problem.chinese += "；";
      problem.chinese += flaw.chinese;
    }
    problem.english = warning_text(e.flaws) + ": the inputs describe no real section";
    return problem;
  }

  // The outline's formulas hold in any unit: in millimetres the corners are
  // the typed numbers themselves.
  const Dimensions& mm = *e.outcome.millimetres;
  const Polygon polygon = outline_polygon(shape.outline(mm));
  if (polygon.fault != PolygonFault::None) return polygon_problem(polygon.fault);
  if (!e.properties) return polygon_problem(PolygonFault::Invalid);

  Bounds box;
  for (const SectionPoint& p : polygon.corners) box.add(p);
  auto moved = [&](SectionPoint p) { return SectionPoint{p.u - box.min_u, p.v - box.min_v}; };
  SectionSketch sketch{
      .title = std::string(shape.chinese_name),
      .properties = {"A = " + fields.text(Field::A) + " m2",
                     "Ix = " + fields.text(Field::Ix) + " m4",
                     "Iy = " + fields.text(Field::Iy) + " m4"},
      .corners = {},
      .centroid = moved({e.properties->u * 1000, e.properties->v * 1000}),
      .theta = e.properties->theta,
      .dimensions = shape.dimension_lines(mm),
  };
  for (const SectionPoint& p : polygon.corners) sketch.corners.push_back(moved(p));
  for (DimensionLine& d : sketch.dimensions) {
    d.from = moved(d.from);
    d.to = moved(d.to);
  }
  return sketch;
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
  auto problem = [&](const std::string& reason) {
    return ExportProblem{ExportProblem::Kind::Unwritable, "无法写入 " + shown + "：" + reason,
                         "cannot write " + shown + ": " + reason};
  };
  std::error_code ec;
  fs::path target = file;
  for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
    if (links == 40) {
      return problem(std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
    }
    const fs::path named = fs::read_symlink(target, ec);
    if (ec) return problem(ec.message());
    target = named.is_absolute() ? named : target.parent_path() / named;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    return problem(std::make_error_code(std::errc::is_a_directory).message());
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) return problem("not a regular file");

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
      return problem(std::error_code(errno, std::generic_category()).message());
    }
  }
  if (const std::optional<std::string> failed = write_dxf(drawing, temporary)) {
    fs::remove(temporary, ec);
    return problem(*failed);
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return problem(ec.message());
  }
  return std::nullopt;
}

Sketched sketch_section(const Shape& shape, std::span<const TypedInput> inputs) {
  FieldStore fields = fresh_fields(shape);
  for (const TypedInput& input : inputs) fields.set_text(input.field, input.text);
  const Evaluation e = evaluate(shape, fields);
  return cad::sketch_section(shape, fields, e);
}

}  // namespace

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape,
                                                std::span<const TypedInput> inputs) {
  Sketched sketched = sketch_section(shape, inputs);
  if (auto* problem = std::get_if<ExportProblem>(&sketched)) return *problem;
  return write_whole(section_drawing(std::get<SectionSketch>(sketched)), file);
}

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape, const FieldStore& fields,
                                                const Evaluation& evaluation) {
  Sketched sketched = sketch_section(shape, fields, evaluation);
  if (auto* problem = std::get_if<ExportProblem>(&sketched)) return *problem;
  return write_whole(section_drawing(std::get<SectionSketch>(sketched)), file);
}

ScheduleExport export_schedule_dxf(const std::filesystem::path& file,
                                   std::span<const ScheduleSection> rows) {
  ScheduleExport result;
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> taken;
  for (const ScheduleSection& row : rows) {
    if (row.shape == nullptr) {
      result.left_out.push_back(
          {row.id, {ExportProblem::Kind::Failed, "截面形状无法识别", "no shape of that name"}});
      continue;
    }
    Sketched sketched = sketch_section(*row.shape, row.inputs);
    if (auto* problem = std::get_if<ExportProblem>(&sketched)) {
      result.left_out.push_back({row.id, *problem});
      continue;
    }
    entries.push_back({row.id, block_name(row.id, taken), std::get<SectionSketch>(sketched)});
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
