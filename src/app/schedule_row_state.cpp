#include "app/schedule_row_state.h"

namespace kolbrant::app {

RowState row_state(const ScheduleRow& computed) {
  if (computed.blank()) return RowState::blank;
  if (!computed.ok()) return RowState::failed;
  const Evaluation& e = computed.evaluation();
  if (!computed.defaulted().empty() || !e.flaws.empty() || (e.checks && !e.checks->all_hold()) ||
      computed.check_fails() || computed.overloaded()) {
    return RowState::flagged;
  }
  return RowState::ok;
}

}  // namespace kolbrant::app
