#include "cli/dxf_export.h"

#include <filesystem>
#include <string>

#include "cad/dxf_export.h"
#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/exit_status.h"

namespace kolbrant::cli {

namespace {

// Nothing, or why no drawing was written, on `err`; the exit status.
int reported(const std::optional<cad::ExportProblem>& problem, std::ostream& err) {
  if (!problem) return kExitOk;
  // The message quotes the file's name: escaped, and cut only beyond any name's length.
  err << "kolbrant-calc: " << safe_text(problem->english, 2 * kQuotedPath);
  if (problem->kind != cad::ExportProblem::Kind::Unwritable) err << "; no drawing written";
  err << '\n';
  return problem->kind == cad::ExportProblem::Kind::Unwritable ? kExitOutput : kExitFailure;
}

}  // namespace

int run_dxf(std::string_view file, const Shape& shape, std::span<const TypedInput> typed,
            std::ostream& err) {
  FieldStore fields = fields_with(shape, typed);
  const Evaluation e = evaluate(shape, fields);
  return run_dxf(file, shape, fields, e, std::span<const Bar>(), err);
}

int run_dxf(std::string_view file, const Shape& shape, const FieldStore& fields,
            const Evaluation& e, std::span<const Bar> bars, std::ostream& err) {
  if (!e.ok()) {
    if (!e.flaws.empty()) {
      err << "kolbrant-calc: warning: " << warning_text(e.flaws)
          << ": the inputs describe no real section\n";
    }
    err << "kolbrant-calc: " << failure_line(e) << '\n';
    return kExitFailure;
  }
  return reported(cad::export_section_dxf(std::filesystem::path(file), shape, fields, e, bars),
                  err);
}

int run_polygon_dxf(std::string_view file, const PolygonTexts& texts, std::ostream& err) {
  return run_polygon_dxf(file, evaluate_polygon(texts), std::span<const Bar>(), err);
}

int run_polygon_dxf(std::string_view file, const PolygonEvaluation& e, std::span<const Bar> bars,
                    std::ostream& err) {
  return reported(cad::export_polygon_dxf(std::filesystem::path(file), e, bars), err);
}

}  // namespace kolbrant::cli
