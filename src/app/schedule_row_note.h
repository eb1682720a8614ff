#pragma once

#include <QString>
#include <cstddef>

#include "calc/schedule.h"

namespace kolbrant::app {

// The tooltip of a row of a schedule: why it failed, or what is wrong with
// its section (its flaws, the JGJ 149 checks it breaks, the axial checks of
// its reinforcement that fail, a load that does not hold); empty for a row
// without either. `cells` is how many own cells the row has.
QString row_note(const ScheduleColumns& columns, std::size_t cells, const ScheduleRow& computed);

}  // namespace kolbrant::app
