#include "calc/evaluated_section.h"

#include <utility>

#include "calc/jgj149.h"

namespace kolbrant {

namespace {

// Why a section given by its corners lists no findings.
constexpr const char* kNoLegs =
    "任意截面不按肢检查（JGJ 149 的肢厚、肢高和肢高厚比只对异形柱的肢适用）。";
constexpr const char* kNotChecked = "输入不构成实际截面，未作检查。";

EvaluatedSection from_polygon(std::string title, const PolygonEvaluation& e) {
  EvaluatedSection s;
  s.title = std::move(title);
  s.millimetres = e.millimetres;
  s.properties = e.properties;
  for (std::size_t k = 0; k < s.results.size(); ++k)
    s.results[k] = std::string(e.results[k].text());
  s.rows = detail_rows(s.results, s.properties);
  // Its centroid is u and v from the corners' origin: a template's x and y
  // are measured from one of its faces, x often upwards.
  for (DetailRow& row : s.rows) {
    if (row.key == Detail::x) {
      row.chinese = "形心位置 u";
      row.symbol = "u";
    } else if (row.key == Detail::y) {
      row.chinese = "形心位置 v";
      row.symbol = "v";
    }
  }
  s.findings.push_back({kNoLegs, false});
  return s;
}

}  // namespace

EvaluatedSection evaluated_template(const Shape& shape, FieldStore fields, Evaluation evaluation) {
  EvaluatedSection s;
  s.title = std::string(shape.chinese_name);
  const Dimensions& mm = *evaluation.outcome.millimetres;
  s.millimetres = shape.geometry(mm);
  s.properties = evaluation.properties;
  s.dimensions = drawn_dimension_lines(shape, mm, s.millimetres);
  for (const Input& input : shape.inputs) {
    s.inputs.push_back({std::string(dimension_name(input.field)), mm[input.field].value()});
  }
  for (std::size_t k = 0; k < kResults.size(); ++k)
    s.results[k] = std::string(fields.text(kResults[k].field));
  s.rows = detail_rows(s.results, s.properties);
  for (const Flaw& flaw : evaluation.flaws) s.flaws.push_back(flaw.chinese);
  if (!evaluation.checks) {
    s.findings.push_back({kNotChecked, false});
  } else if (!evaluation.checks->covered) {
    s.findings.push_back({kJgj149NotCovered, false});
  } else {
    for (const Finding& f : evaluation.checks->findings()) {
      s.findings.push_back({chinese_text(f), !f.holds});
    }
  }
  s.origin = EvaluatedSection::Template{&shape, std::move(fields), std::move(evaluation)};
  return s;
}

EvaluatedSection evaluated_polygon(const PolygonEvaluation& evaluation) {
  return from_polygon("多边形截面", evaluation);
}

EvaluatedSection evaluated_geometry(std::string title, const SectionGeometry& millimetres) {
  const PolygonEvaluation e = evaluate_polygon(millimetres);
  if (e.ok()) {
    EvaluatedSection s = from_polygon(std::move(title), e);
    s.millimetres.bars = millimetres.bars;  // drawn; the properties are the concrete's
    return s;
  }
  // A geometry that check() refuses is drawn as given, with no property and the fault named.
  EvaluatedSection s;
  s.title = std::move(title);
  s.millimetres = millimetres;
  s.rows = detail_rows(s.results, std::nullopt);
  s.flaws.push_back(e.chinese);
  s.findings.push_back({kNotChecked, false});
  return s;
}

}  // namespace kolbrant
