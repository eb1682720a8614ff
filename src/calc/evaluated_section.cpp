#include "calc/evaluated_section.h"

#include <utility>

#include "calc/field.h"
#include "calc/jgj149.h"
#include "procedure/number_text.h"
#include "shapes/outline_legs.h"

namespace kolbrant {

namespace {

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
  s.findings = leg_findings(e.millimetres);
  return s;
}

}  // namespace

std::vector<EvaluatedSection::FindingLine> leg_findings(const SectionGeometry& millimetres) {
  const std::variant<OutlineLegs, BandsProblem> legs = outline_legs(millimetres);
  if (const auto* problem = std::get_if<BandsProblem>(&legs)) {
    return {{"未检查：JGJ 149 关于肢的规定只适用于由直肢组成的 L、T、十、Z 形截面（" +
                 problem->chinese + "）。",
             false}};
  }
  const OutlineLegs& found = std::get<OutlineLegs>(legs);
  std::string inputs;
  for (const Input& input : found.shape->inputs) {
    if (!inputs.empty()) inputs += "，";
    inputs += std::string(dimension_name(input.field)) + " = " +
              write_number(found.millimetres[input.field].value());
  }
  std::vector<EvaluatedSection::FindingLine> lines = {
      {"外轮廓按" + std::string(found.shape->chinese_name) + "检查（mm）：" + inputs, false}};
  for (const Finding& f : found.checks.findings()) lines.push_back({chinese_text(f), !f.holds});
  return lines;
}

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
