#include "app/schedule_row_state.h"

#include <algorithm>

namespace kolbrant::app {

RowState row_state(std::span<const std::string> cells, const ScheduleRow& computed) {
  if (std::ranges::all_of(cells, [](const std::string& cell) { return cell.empty(); })) {
    return RowState::blank;
  }
  if (!computed.ok()) return RowState::failed;
  const Evaluation& e = computed.evaluation();
  if (!e.flaws.empty() || (e.checks && !e.checks->all_hold()) || computed.overloaded()) {
    return RowState::flagged;
  }
  return RowState::ok;
}

}  // namespace kolbrant::app
