#include "cli/reinforced.h"

#include <cmath>
#include <string>
#include <variant>

#include "calc/exit_status.h"
#include "procedure/number_text.h"
#include "rc/bars.h"

namespace kolbrant::cli {

namespace {

// A value as every other line writes it, 15 significant digits; a ratio of
// a load the section carries nothing of is "inf".
std::string text(double v) { return std::isfinite(v) ? write_number(v) : "inf"; }

// The capacity section, or its reason on `err`.
std::optional<CapacitySection> made(const ReinforcedSection& section,
                                    const SectionConcrete& concrete,
                                    const ReinforcementInput& input, std::ostream& err) {
  auto made = capacity_section(section, concrete, input);
  if (const auto* problem = std::get_if<CapacityProblem>(&made)) {
    err << "kolbrant-calc: " << problem->english << '\n';
    return std::nullopt;
  }
  if (section.geometry.bars.empty()) {
    err << "kolbrant-calc: note: no bars: the section is plain concrete, which carries no "
           "tension\n";
  }
  return std::get<CapacitySection>(std::move(made));
}

}  // namespace

int print_reinforcement(const ReinforcedSection& section, std::ostream& out, std::ostream& err) {
  const AxialResults& r = section.reinforcement.results;
  for (const AxialLine& line : kAxialLines) {
    if (const std::optional<double>& value = r.*line.member) {
      out << line.name << '\t' << text(*value) << '\t' << line.unit << '\n';
    }
  }
  for (const AxialFinding& f : r.findings) out << "finding\t" << english_text(f) << "\t\n";
  if (const auto& refused = section.reinforcement.refused) {
    err << "kolbrant-calc: " << english_text(*refused) << '\n';
    return kExitFailure;
  }
  // Computed, but the column as given fails its code: no success to a script.
  for (const AxialFinding& f : r.findings) {
    if (!f.holds) err << "kolbrant-calc: a check does not hold: " << english_text(f) << '\n';
  }
  return r.failing_check() == nullptr ? kExitOk : kExitFailure;
}

int run_capacity(const ReinforcedSection& section, const SectionConcrete& concrete,
                 const ReinforcementInput& input, std::span<const Load> loads, std::ostream& out,
                 std::ostream& err) {
  const std::optional<CapacitySection> s = made(section, concrete, input, err);
  if (!s) return kExitFailure;
  auto checked = s->check(loads);
  if (const auto* refusal = std::get_if<CapacityRefusal>(&checked)) {
    err << "kolbrant-calc: " << describe(*refusal) << '\n';
    return kExitFailure;
  }
  const CapacityCheck& check = std::get<CapacityCheck>(checked);
  out << "N_max\t" << text(check.N_max) << "\tkN\n";
  out << "N_min\t" << text(check.N_min) << "\tkN\n";
  for (std::size_t k = 0; k < check.loads.size(); ++k) {
    const LoadVerdict& v = check.loads[k];
    // An axial verdict has no capacity moment and no neutral axis of its own.
    const bool bending = v.kind == VerdictKind::bending && v.capacity.at;
    out << "load\t" << text(v.load.N) << '\t' << text(v.load.Mx) << '\t' << text(v.load.My) << '\t'
        << (bending ? text(v.capacity.Mu) : "") << '\t'
        << (bending ? text(v.capacity.at->plane.alpha) : "") << '\t' << text(v.ratio) << '\n';
    if (v.capacity.status == SearchStatus::not_converged) {
      err << "kolbrant-calc: load " << k + 1
          << ": the search for the capacity did not converge; the load is taken as not held\n";
    } else if (v.capacity.status == SearchStatus::not_enclosed) {
      err << "kolbrant-calc: load " << k + 1
          << ": at this N the section carries no moment in the load's direction\n";
    }
  }
  out << "governing\t" << check.governing + 1 << '\t' << text(check.loads[check.governing].ratio)
      << '\n';
  return check.holds() ? kExitOk : kExitFailure;
}

int run_interaction(const ReinforcedSection& section, const SectionConcrete& concrete,
                    const ReinforcementInput& input, int angles, int points, std::ostream& out,
                    std::ostream& err) {
  const std::optional<CapacitySection> s = made(section, concrete, input, err);
  if (!s) return kExitFailure;
  auto surface = s->interaction(angles, points);
  if (const auto* refusal = std::get_if<CapacityRefusal>(&surface)) {
    err << "kolbrant-calc: " << describe(*refusal) << '\n';
    return kExitFailure;
  }
  out << "alpha,eps_top,kappa,N,Mx,My\n";
  for (const CapacityPoint& p : std::get<std::vector<CapacityPoint>>(surface)) {
    out << text(p.plane.alpha) << ',' << text(p.plane.eps_top) << ',' << text(p.plane.kappa) << ','
        << text(p.forces.N) << ',' << text(p.forces.Mx) << ',' << text(p.forces.My) << '\n';
  }
  return kExitOk;
}

}  // namespace kolbrant::cli
