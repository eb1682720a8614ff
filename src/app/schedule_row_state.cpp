#include "app/schedule_row_state.h"

namespace kolbrant::app {

RowState row_state(const ScheduleRow& computed) {
  if (computed.blank()) return RowState::blank;
  if (!computed.ok()) return RowState::failed;
  const Evaluation& e = computed.evaluation();
  const Jgj149Checks* legs = computed.leg_checks();
  if (!computed.defaulted().empty() || !computed.unused().empty() || !e.flaws.empty() ||
      (legs && !legs->all_hold()) || computed.check_fails() || computed.overloaded()) {
    return RowState::flagged;
  }
  return RowState::ok;
}

}  // namespace kolbrant::app
