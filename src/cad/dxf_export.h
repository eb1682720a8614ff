#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cad/section_drawing.h"
#include "calc/evaluated_section.h"
#include "calc/evaluation.h"
#include "calc/field.h"
#include "calc/polygon.h"
#include "calc/schedule.h"
#include "calc/shape.h"
#include "calc/typed_inputs.h"
#include "procedure/field_store.h"
#include "section/properties.h"

namespace kolbrant::cad {

// Why a drawing was not written, or a section not drawn.
struct ExportProblem {
  enum class Kind {
    Failed,      // the computation failed
    NotReal,     // the inputs describe no real section, or no single outline
    Unwritable,  // the file could not be written
  };
  Kind kind;
  std::string chinese;
  std::string english;
};

// Writes the drawing of an evaluated section (calc/evaluated_section.h) as
// DXF, in millimetres in the section's own coordinates (a template's and a
// polygon's have the origin at the lower left corner of the outline): the
// outline and its holes as closed polylines on layer 截面, bars as circles on
// 钢筋, the centroid and its axes on 形心轴, the principal axes and θ on 主轴,
// the equivalent rectangle on 等效矩形, a dimension for each input and a
// text with the section's name, A, Ix and Iy on 尺寸, every label where the
// drawing placed it. Nothing when the file is written; else why not: inputs
// that describe no real section, a section of several pieces, or the
// system's reason why the file could not be written. The file is replaced
// whole or not at all.
std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const EvaluatedSection& section);

// The same for a template section from its inputs as typed (the shape's
// defaults for those not given); for one as a window holds it, `fields` as
// evaluate() left them; for a polygon. A failed computation is named. `bars`
// (rc/reinforced_section.h: in metres in the geometry's axes) are drawn as
// circles of their diameters on layer 钢筋.
std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape,
                                                std::span<const TypedInput> inputs);
std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape, const FieldStore& fields,
                                                const Evaluation& evaluation,
                                                std::span<const Bar> bars = {});
std::optional<ExportProblem> export_polygon_dxf(const std::filesystem::path& file,
                                                const PolygonEvaluation& evaluation,
                                                std::span<const Bar> bars = {});

// Why a section cannot be drawn for CAD, or nothing when it can.
std::optional<ExportProblem> not_drawable(const EvaluatedSection& section);

// A template section from its inputs as typed (the shape's defaults for those
// not given), or a failed computation named.
std::variant<EvaluatedSection, ExportProblem> evaluate_for_drawing(
    const Shape& shape, std::span<const TypedInput> inputs);
// A template section as a window holds it, `fields` as evaluate() left them.
// `bars` in metres as above, carried into `millimetres.bars`.
std::variant<EvaluatedSection, ExportProblem> evaluate_for_drawing(const Shape& shape,
                                                                   const FieldStore& fields,
                                                                   const Evaluation& evaluation,
                                                                   std::span<const Bar> bars = {});
// A polygon, or why it computed no section, in the words of its evaluation.
std::variant<EvaluatedSection, ExportProblem> evaluate_for_drawing(
    const PolygonEvaluation& evaluation, std::span<const Bar> bars = {});

// One row of a column schedule: its id (the first column) and its section,
// or why it is left out.
struct ScheduleSection {
  std::string id;
  std::variant<EvaluatedSection, ExportProblem> section;
};

// A row as it was computed: its section from its one evaluation, not
// computed again, with its bars where it has any.
ScheduleSection schedule_section(std::string id, const ScheduleRow& row);

// A row from its inputs as typed, for a caller that has not computed it.
ScheduleSection schedule_section(std::string id, const Shape& shape,
                                 std::span<const TypedInput> inputs);

struct LeftOut {
  std::string id;
  ExportProblem why;
  std::size_t index = 0;  // in the rows given
};

struct ScheduleExport {
  std::optional<ExportProblem> error;  // nothing was written
  std::vector<LeftOut> left_out;       // rows not drawn, in their order
  std::size_t drawn = 0;
};

// Writes every section of the schedule that has a drawing into one drawing: each a block named
// after its id (made safe and unique for a block name), inserted on a grid with the id under it.
// Rows that fail or whose inputs describe no real section are left out and listed; when none is
// left, nothing is written.
ScheduleExport export_schedule_dxf(const std::filesystem::path& file,
                                   std::span<const ScheduleSection> rows);

}  // namespace kolbrant::cad
