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
#include "calc/units.h"
#include "procedure/failure.h"

namespace kolbrant::cad {

namespace {

using Sketched = std::variant<SectionSketch, ExportProblem>;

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

}  // namespace

namespace {

// The bars, in metres in the geometry's axes, added to its drawing in millimetres.
void add_bars(SectionGeometry& mm, std::span<const Bar> bars) {
  for (const Bar& b : bars) {
    mm.bars.push_back(
        {{millimetres(b.centre.u), millimetres(b.centre.v)}, millimetres(b.diameter)});
  }
}

}  // namespace

Sketched sketch_section(const Shape& shape, const FieldStore& fields, const Evaluation& e,
                        std::span<const Bar> bars) {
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

  // The geometry's formulas hold in any unit: in millimetres the corners are
  // the typed numbers themselves.
  SectionGeometry mm = shape.geometry(*e.outcome.millimetres);
  add_bars(mm, bars);
  if (mm.polygons.empty()) return no_area();
  if (mm.polygons.size() > 1 || !mm.polygons.front().holes.empty()) return not_one_piece();
  if (!e.properties) return not_finite();
  return sketch_geometry(
      mm, std::string(shape.chinese_name),
      {"A = " + fields.text(Field::A) + " m2", "Ix = " + fields.text(Field::Ix) + " m4",
       "Iy = " + fields.text(Field::Iy) + " m4"},
      *e.properties, drawn_dimension_lines(shape, *e.outcome.millimetres, mm));
}

SectionSketch sketch_geometry(const SectionGeometry& mm, std::string title,
                              std::vector<std::string> properties, const SectionProperties& p,
                              std::vector<DimensionLine> dimensions) {
  const Bounds box = bounds_of(mm);
  auto moved = [&](SectionPoint q) { return SectionPoint{q.u - box.min_u, q.v - box.min_v}; };
  SectionSketch sketch{
      .title = std::move(title),
      .properties = std::move(properties),
      .corners = {},
      .holes = {},
      .bars = {},
      .centroid = moved({millimetres(p.u), millimetres(p.v)}),
      .theta = p.theta,
      .dimensions = std::move(dimensions),
  };
  const Polygon& polygon = mm.polygons.front();
  for (const SectionPoint& q : polygon.outer) sketch.corners.push_back(moved(q));
  for (const Ring& hole : polygon.holes) {
    std::vector<SectionPoint>& corners = sketch.holes.emplace_back();
    for (const SectionPoint& q : hole) corners.push_back(moved(q));
  }
  for (const Bar& b : mm.bars) sketch.bars.push_back({moved(b.centre), b.diameter});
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
  FieldStore fields = fields_with(shape, inputs);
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
                                                const Evaluation& evaluation,
                                                std::span<const Bar> bars) {
  Sketched sketched = sketch_section(shape, fields, evaluation, bars);
  if (auto* problem = std::get_if<ExportProblem>(&sketched)) return *problem;
  return write_whole(section_drawing(std::get<SectionSketch>(sketched)), file);
}

Sketched sketch_polygon(const PolygonEvaluation& e, std::span<const Bar> bars) {
  if (!e.ok()) return ExportProblem{ExportProblem::Kind::Failed, e.chinese, e.english};
  if (e.millimetres.polygons.size() != 1) return not_one_piece();
  SectionGeometry mm = e.millimetres;
  add_bars(mm, bars);
  return sketch_geometry(mm, "多边形截面",
                         {"A = " + std::string(e.results[0].text()) + " m2",
                          "Ix = " + std::string(e.results[3].text()) + " m4",
                          "Iy = " + std::string(e.results[4].text()) + " m4"},
                         *e.properties, {});
}

std::optional<ExportProblem> export_polygon_dxf(const std::filesystem::path& file,
                                                const PolygonEvaluation& evaluation,
                                                std::span<const Bar> bars) {
  Sketched sketched = sketch_polygon(evaluation, bars);
  if (auto* problem = std::get_if<ExportProblem>(&sketched)) return *problem;
  return write_whole(section_drawing(std::get<SectionSketch>(sketched)), file);
}

ScheduleSection schedule_section(std::string id, const ScheduleRow& row) {
  const std::span<const Bar> bars = row.reinforced()
                                        ? std::span<const Bar>(row.reinforced()->geometry.bars)
                                        : std::span<const Bar>();
  if (const PolygonEvaluation* polygon = row.polygon()) {
    return {std::move(id), sketch_polygon(*polygon, bars)};
  }
  if (row.shape() == nullptr) {
    return {std::move(id), ExportProblem{ExportProblem::Kind::Failed, "截面形状无法识别",
                                         "no shape of that name"}};
  }
  return {std::move(id), sketch_section(*row.shape(), row.fields(), row.evaluation(), bars)};
}

ScheduleSection schedule_section(std::string id, const Shape& shape,
                                 std::span<const TypedInput> inputs) {
  return {std::move(id), sketch_section(shape, inputs)};
}

ScheduleExport export_schedule_dxf(const std::filesystem::path& file,
                                   std::span<const ScheduleSection> rows) {
  ScheduleExport result;
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> taken;
  for (const ScheduleSection& row : rows) {
    if (const auto* problem = std::get_if<ExportProblem>(&row.section)) {
      result.left_out.push_back({row.id, *problem});
      continue;
    }
    entries.push_back({row.id, block_name(row.id, taken), std::get<SectionSketch>(row.section)});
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
