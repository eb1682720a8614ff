#include "cad/dxf_export.h"

#include <random>
#include <system_error>
#include <variant>

#include "cad/dxf_file.h"
#include "cad/outline_polygon.h"
#include "cad/section_drawing.h"
#include "calc/compute.h"
#include "calc/explain.h"
#include "calc/failure.h"
#include "calc/section_properties.h"

namespace kolbrant::cad {

namespace {

using Sketched = std::variant<SectionSketch, ExportProblem>;

ExportProblem polygon_problem(PolygonFault fault) {
  switch (fault) {
    case PolygonFault::Empty:
      return {"截面面积为零，没有可画的轮廓", "the section has no area to draw"};
    case PolygonFault::NotOnePiece:
      return {"截面分成互不相连的几部分，不能画成一个轮廓",
              "the section falls apart into pieces that make no single outline"};
    case PolygonFault::Invalid:
    case PolygonFault::None:
      break;
  }
  return {"截面尺寸不是有限的数，不能画出", "the section's sizes are no finite numbers"};
}

}  // namespace

Sketched sketch_section(const Shape& shape, std::span<const TypedInput> inputs) {
  FieldStore fields;
  for (const FieldRow& row : shape.window.fields) fields.set_text(row.field, row.text);
  for (const TypedInput& input : inputs) fields.set_text(input.field, input.text);
  const Outcome outcome = compute(shape, fields);
  if (!outcome.ok()) {
    const Explanation why = explain(outcome, fields);
    const std::string number = std::to_string(kolbrant::number(*outcome.failure));
    return ExportProblem{
        "计算失败（" + number + " " + std::string(chinese_name(*outcome.failure)) + "）：" +
            why.chinese,
        number + " " + std::string(english_name(*outcome.failure)) + ": " + why.english};
  }
  const std::optional<Dimensions> mm = read_inputs(shape, fields);
  if (!mm) return ExportProblem{"输入不是数", "an input is no number"};
  const std::vector<Flaw> found = flaws(shape, *mm);
  if (!found.empty()) {
    ExportProblem problem;
    for (const Flaw& flaw : found) {
      if (!problem.chinese.empty()) problem.chinese += "；";
      if (!problem.english.empty()) problem.english += "; ";
      problem.chinese += flaw.chinese;
      problem.english += flaw.english;
    }
    problem.english += ": the inputs describe no real section";
    return problem;
  }

  // The outline's formulas hold in any unit: in millimetres the corners are
  // the typed numbers themselves.
  const Outline outline = shape.outline(*mm);
  const std::span<const Piece> pieces(outline.pieces.data(), outline.count);
  const Polygon polygon = outline_polygon(pieces);
  if (polygon.fault != PolygonFault::None) return polygon_problem(polygon.fault);
  const SectionProperties properties = section_properties(outline);

  Bounds box;
  for (const SectionPoint& p : polygon.corners) box.add(p);
  auto moved = [&](SectionPoint p) { return SectionPoint{p.u - box.min_u, p.v - box.min_v}; };
  SectionSketch sketch{
      .title = std::string(shape.window.caption),
      .properties = {"A = " + fields.text(Field::A) + " m2",
                     "Ix = " + fields.text(Field::Ix) + " m4",
                     "Iy = " + fields.text(Field::Iy) + " m4"},
      .corners = {},
      .centroid = moved({properties.u, properties.v}),
      .theta = properties.theta,
      .dimensions = shape.dimension_lines(*mm),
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
std::optional<ExportProblem> write_whole(const Drawing& drawing,
                                         const std::filesystem::path& file) {
  const std::string shown = file.string();
  auto problem = [&](const std::string& reason) {
    return ExportProblem{"无法写入 " + shown + "：" + reason,
                         "cannot write " + shown + ": " + reason};
  };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    return problem(std::make_error_code(std::errc::is_a_directory).message());
  }
  std::random_device random;
  std::filesystem::path temporary = file;
  temporary += ".part" + std::to_string(random() % 1000000);
  if (const std::optional<std::string> failed = write_dxf(drawing, temporary)) {
    std::filesystem::remove(temporary, ec);
    return problem(*failed);
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return problem(ec.message());
  }
  return std::nullopt;
}

}  // namespace

std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape,
                                                std::span<const TypedInput> inputs) {
  Sketched sketched = sketch_section(shape, inputs);
  if (auto* problem = std::get_if<ExportProblem>(&sketched)) return *problem;
  return write_whole(section_drawing(std::get<SectionSketch>(sketched)), file);
}

ScheduleExport export_schedule_dxf(const std::filesystem::path& file,
                                   std::span<const ScheduleRow> rows) {
  ScheduleExport result;
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> taken;
  for (const ScheduleRow& row : rows) {
    Sketched sketched = sketch_section(*row.shape, row.inputs);
    if (auto* problem = std::get_if<ExportProblem>(&sketched)) {
      result.left_out.push_back({row.id, *problem});
      continue;
    }
    entries.push_back({row.id, block_name(row.id, taken), std::get<SectionSketch>(sketched)});
  }
  if (entries.empty()) {
    result.error =
        ExportProblem{"柱表中没有可以画出的截面", "no section of the schedule can be drawn"};
    return result;
  }
  result.error = write_whole(schedule_drawing(entries), file);
  if (!result.error) result.drawn = entries.size();
  return result;
}

}  // namespace kolbrant::cad
