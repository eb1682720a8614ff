#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/details.h"
#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "procedure/field_store.h"
#include "section/geometry.h"
#include "section/properties.h"

namespace kolbrant {

// One evaluated section, whatever made it: a template (its shape, fields and
// evaluation), a polygon, or any geometry (a custom section read from DXF, a
// section with bars). The one type the details window, the calculation sheet,
// `kolbrant --report` and the DXF export take:
//
//   EvaluatedSection s = evaluated_template(shape, fields, evaluation);  // or
//   EvaluatedSection s = evaluated_polygon(evaluate_polygon(texts));     // or
//   EvaluatedSection s = evaluated_geometry("自定义截面", millimetres);
//   s.id = "KZ1";                                      // 构件编号, where known
//   drawing::draw_section(s, text_height)              // the drawing (drawing/section_drawing.h)
//   cad::export_section_dxf(file, s)                   // a DXF (cad/dxf_export.h)
//   app::DetailsWindow::show_section(...), app::write_pdf(...)  // the window, the sheet
//
// A front end that knows more of the section (bars, loads, capacity) puts
// the bars into `millimetres.bars` and adds its own findings to `findings`;
// its panels, tabs and pages hook in where app/details_window.h and
// app/section_sheet.h say.
struct EvaluatedSection {
  // What a template section was computed from; none for a section given by
  // its geometry.
  struct Template {
    const Shape* shape;
    FieldStore fields;  // as evaluate() left them
    Evaluation evaluation;
  };
  // An input as typed, for the line of inputs: "L1", 600.
  struct Input {
    std::string name;
    double millimetres;
  };
  // A finding to list, in Chinese; `fails` marks one that does not hold.
  struct FindingLine {
    std::string text;
    bool fails = false;
  };

  std::string title;  // "L型截面", "多边形截面": the section's name in a drawing and on the sheet
  std::string id;  // 构件编号 (a schedule row's id); empty unless a caller gives it
  std::optional<Template> origin;

  // The section as drawn, in millimetres, u to the right and v upwards: a
  // template's as its formulas give it (for flawed inputs too), a polygon's in
  // normal form; its bars too, where it has any.
  SectionGeometry millimetres;
  // In metres; only for a real section whose properties are finite numbers.
  std::optional<SectionProperties> properties;
  // The dimension lines a drawing shows, in millimetres (none for a polygon).
  std::vector<DimensionLine> dimensions;

  std::vector<Input> inputs;          // empty for a section given by its geometry
  std::vector<DetailRow> rows;        // every property as the table shows it
  std::vector<std::string> flaws;     // why the inputs describe no real section; empty when they do
  std::vector<FindingLine> findings;  // the JGJ 149 checks, or why there are none
  // The seven results as the window shows them (A x y Ix Iy b h; x and y may be "对称").
  std::array<std::string, 7> results;

  bool real() const { return flaws.empty() && properties.has_value(); }
  const std::string& result(std::size_t k) const { return results[k]; }
};

// Indices of `results`, in the window's order.
enum class ResultIndex : std::size_t { A, x, y, Ix, Iy, b, h };
inline const std::string& result_text(const EvaluatedSection& s, ResultIndex k) {
  return s.results[static_cast<std::size_t>(k)];
}

// A computed template section; `evaluation` must be one that ran every step
// (evaluation.ok()), `fields` those it was evaluated on.
EvaluatedSection evaluated_template(const Shape& shape, FieldStore fields, Evaluation evaluation);

// A polygon that computed (evaluation.ok()).
EvaluatedSection evaluated_polygon(const PolygonEvaluation& evaluation);

// The findings of an outline's legs (shapes/outline_legs.h): the template it
// is read as with the inputs measured on it, then that template's checks; or
// why the rules on legs do not cover it. In millimetres, in normal form.
std::vector<EvaluatedSection::FindingLine> leg_findings(const SectionGeometry& millimetres);

// Any geometry in millimetres, checked or not: its properties when it has
// them, every value to 15 significant digits as kolbrant-calc writes a
// polygon's; `findings` says that no legs are checked.
EvaluatedSection evaluated_geometry(std::string title, const SectionGeometry& millimetres);

}  // namespace kolbrant
