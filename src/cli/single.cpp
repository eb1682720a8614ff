#include "cli/single.h"

#include "calc/number_text.h"
#include "cli/exit_status.h"
#include "cli/section.h"

namespace kolbrant::cli {

int run_single(const Shape& shape, std::span<const Typed> typed, bool trace, std::ostream& out,
               std::ostream& err) {
  FieldStore fields;
  open_window(shape, fields);
  for (const Typed& t : typed) fields.set_text(t.field, t.text);
  const Evaluation e = evaluate(shape, fields);

  if (trace) {
    for (const Write& w : fields.log()) out << name(w.field) << '\t' << w.text << '\n';
    if (!e.outcome.ok()) {
      out << "error\t" << number(*e.outcome.failure) << '\t' << english_name(*e.outcome.failure)
          << '\n';
    }
  } else if (e.outcome.ok()) {
    for (const Result& r : kResults) {
      out << name(r.field) << '\t' << fields.text(r.field) << '\t' << r.unit << '\n';
    }
    for (std::size_t i = 0; i < kExtended.size(); ++i) {
      out << kExtended[i].name << '\t' << (e.extended ? write_number((*e.extended)[i]) : "") << '\t'
          << kExtended[i].unit << '\n';
    }
  }
  if (!e.flaws.empty()) {
    err << "kolbrant-calc: warning: " << warning_text(e.flaws)
        << ": the inputs describe no real section\n";
  }
  if (!e.outcome.ok()) {
    err << "kolbrant-calc: " << explanation(e, fields) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace kolbrant::cli
