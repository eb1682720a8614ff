#pragma once

#include <ostream>
#include <span>

#include "rc/capacity.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"

namespace kolbrant::cli {

// The reinforcement's lines after a section's: As, rho, rho_min, muN,
// muN_limit, l0_i, phi, Nu, N_Nu as NAME<TAB>VALUE<TAB>UNIT, each only where
// its inputs were given, then each finding as finding<TAB>TEXT<TAB>. Bars
// that were refused: their fault on `err` and 3; else 0.
int print_reinforcement(const ReinforcedSection& section, std::ostream& out, std::ostream& err);

// kolbrant-calc --capacity: N_max and N_min, one line per load
// (load<TAB>N<TAB>Mx<TAB>My<TAB>Mu<TAB>alpha<TAB>ratio), then
// governing<TAB>K<TAB>ratio. 0 when every load holds, 3 when one does not
// or the section has no capacity (the reason on `err`).
int run_capacity(const ReinforcedSection& section, const SectionConcrete& concrete,
                 const ReinforcementInput& input, std::span<const Load> loads, std::ostream& out,
                 std::ostream& err);

// kolbrant-calc --interaction: the CSV alpha,eps_top,kappa,N,Mx,My of
// `angles` × `points` ultimate planes. 0, or 3 with the reason on `err`.
int run_interaction(const ReinforcedSection& section, const SectionConcrete& concrete,
                    const ReinforcementInput& input, int angles, int points, std::ostream& out,
                    std::ostream& err);

}  // namespace kolbrant::cli
