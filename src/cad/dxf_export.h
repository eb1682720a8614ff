#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cad/section_drawing.h"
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

// What the drawing of a section shows, or why the section cannot be drawn:
// from the fields and the evaluation that evaluate() left them with, and its
// bars (rc/reinforced_section.h: in metres in the geometry's axes), each a
// circle of its diameter on layer 钢筋.
std::variant<SectionSketch, ExportProblem> sketch_section(const Shape& shape,
                                                          const FieldStore& fields,
                                                          const Evaluation& evaluation,
                                                          std::span<const Bar> bars = {});

// Writes the drawing of one section as DXF, in millimetres with the origin
// at the lower left corner of the outline: the outline as one closed
// polyline on layer 截面, the centroid and its axes on 形心轴, the principal
// axes on 主轴, a dimension for each input and a text with the shape, A, Ix
// and Iy on 尺寸. Inputs not given keep the shape's defaults. Nothing when
// the file is written; else why not: a failed computation, inputs that
// describe no real section, or the system's reason why the file could not be
// written. The file is replaced whole or not at all.
std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape,
                                                std::span<const TypedInput> inputs);

// The drawing of a polygon: its outline and its holes as closed polylines, no
// dimension lines; or why it cannot be drawn, in the words of its evaluation.
std::variant<SectionSketch, ExportProblem> sketch_polygon(const PolygonEvaluation& evaluation,
                                                          std::span<const Bar> bars = {});
std::optional<ExportProblem> export_polygon_dxf(const std::filesystem::path& file,
                                                const PolygonEvaluation& evaluation,
                                                std::span<const Bar> bars = {});

// The same for a section already evaluated, as a window holds it: `fields` as
// evaluate() left them.
std::optional<ExportProblem> export_section_dxf(const std::filesystem::path& file,
                                                const Shape& shape, const FieldStore& fields,
                                                const Evaluation& evaluation,
                                                std::span<const Bar> bars = {});

// The drawing of a section from its geometry in millimetres (one polygon; its
// holes drawn too), moved so that the lower left corner of its outline is the
// origin: the centroid and θ from its properties (metres), the texts of its
// title and properties, its dimension lines in millimetres.
SectionSketch sketch_geometry(const SectionGeometry& millimetres, std::string title,
                              std::vector<std::string> properties, const SectionProperties& p,
                              std::vector<DimensionLine> dimensions);

// One row of a column schedule: its id (the first column) and its drawing,
// or why it is left out.
struct ScheduleSection {
  std::string id;
  std::variant<SectionSketch, ExportProblem> section;
};

// A row as it was computed: its drawing made from its one evaluation, with
// its bars where it has any.
ScheduleSection schedule_section(std::string id, const ScheduleRow& row);

// A row from its inputs as typed, for a caller that has not computed it.
ScheduleSection schedule_section(std::string id, const Shape& shape,
                                 std::span<const TypedInput> inputs);

struct LeftOut {
  std::string id;
  ExportProblem why;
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
