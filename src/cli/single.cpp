#include "cli/single.h"

#include "calc/evaluation.h"
#include "calc/evaluation_text.h"
#include "calc/number_text.h"
#include "cli/exit_status.h"

namespace kolbrant::cli {

int run_single(const Shape& shape, std::span<const Typed> typed, bool trace, std::ostream& out,
               std::ostream& err) {
  FieldStore fields = fresh_fields(shape);
  for (const Typed& t : typed) fields.set_text(t.field, t.text);
  const Evaluation e = evaluate(shape, fields);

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

}  // namespace kolbrant::cli
