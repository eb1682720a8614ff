#include "app/schedule_row_state.h"

#include <algorithm>

#include "rc/axial.h"

namespace kolbrant::app {

bool axial_check_fails(const ScheduleRow& computed) {
  const ReinforcedSection* reinforced = computed.reinforced();
  return reinforced != nullptr &&
         std::ranges::any_of(reinforced->reinforcement.results.findings,
                             [](const AxialFinding& f) { return !f.holds; });
}

RowState row_state(const ScheduleRow& computed) {
  if (computed.blank()) return RowState::blank;
  if (!computed.ok()) return RowState::failed;
  const Evaluation& e = computed.evaluation();
  if (!computed.defaulted().empty() || !e.flaws.empty() || (e.checks && !e.checks->all_hold()) ||
      axial_check_fails(computed) || computed.overloaded()) {
    return RowState::flagged;
  }
  return RowState::ok;
}

}  // namespace kolbrant::app
