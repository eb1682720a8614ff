#include "cli/single.h"

#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/exit_status.h"
#include "calc/jgj149.h"
#include "calc/safe_text.h"
#include "procedure/number_text.h"
#include "shapes/outline_legs.h"

namespace kolbrant::cli {

int run_single(const Shape& shape, std::span<const TypedInput> typed, bool trace, std::ostream& out,
               std::ostream& err) {
  FieldStore fields = fields_with(shape, typed);
  const Evaluation e = evaluate(shape, fields);
  return print_single(fields, e, trace, out, err);
}

int print_single(const FieldStore& fields, const Evaluation& e, bool trace, std::ostream& out,
                 std::ostream& err) {
  if (trace) {
    for (const Write& w : fields.log()) out << name(w.field) << '\t' << w.text << '\n';
    if (!e.ok()) {
      out << "error\t" << number(*e.outcome.failure) << '\t' << english_name(*e.outcome.failure)
          << '\n';
    }
  } else if (e.ok()) {
    for (const Result& r : kResults) {
      out << name(r.field) << '\t' << fields.text(r.field) << '\t' << r.unit << '\n';
    }
    for (const Quantity& q : kExtended) {
      out << q.name << '\t' << (e.properties ? write_number(reported(q, *e.properties)) : "")
          << '\t' << q.unit << '\n';
    }
    std::string findings;
    if (e.checks) summary_text(*e.checks, findings);
    out << "jgj149\t" << findings << "\t\n";
  }
  if (!e.flaws.empty()) {
    err << "kolbrant-calc: warning: " << warning_text(e.flaws)
        << ": the inputs describe no real section\n";
  }
  if (!e.ok()) {
    err << "kolbrant-calc: " << failure_line(e) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

int run_polygon(const PolygonTexts& texts, std::ostream& out, std::ostream& err) {
  return print_polygon(evaluate_polygon(texts), out, err);
}

int print_polygon(const PolygonEvaluation& e, std::ostream& out, std::ostream& err) {
  if (!e.ok()) {
    err << "kolbrant-calc: " << safe_text(e.english, 2 * kQuotedCharacters) << '\n';
    return kExitFailure;
  }
  for (std::size_t i = 0; i < kResults.size(); ++i) {
    out << name(kResults[i].field) << '\t' << e.results[i].text() << '\t' << kResults[i].unit
        << '\n';
  }
  for (const Quantity& q : kExtended) {
    out << q.name << '\t' << write_number(reported(q, *e.properties)) << '\t' << q.unit << '\n';
  }
  // An outline of straight legs is checked as the template it is.
  std::string findings;
  summary_text(outline_checks(e.millimetres), findings);
  out << "jgj149\t" << findings << "\t\n";
  return kExitOk;
}

}  // namespace kolbrant::cli
