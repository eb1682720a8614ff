#pragma once

#include <cstdint>

#include "calc/schedule.h"

namespace kolbrant::app {

// What a row of a schedule came to, which decides its colour and its count.
enum class RowState : std::uint8_t {
  blank,    // every own cell empty: a row still to be filled in
  ok,       // computed, a real section
  flagged,  // computed, but its inputs describe no real section, its legs break JGJ 149, an
            // axial check of its reinforcement fails (ρ, μN, N ≤ Nu) or a load does not hold
            // (its ratio above 1)
  failed,   // not computed: unknown shape, or the calculation failed
};

// The state of a row computed as `computed`.
RowState row_state(const ScheduleRow& computed);

// The shades of the states, as 0xRRGGBB, for the table and the workbook alike.
inline constexpr std::uint32_t kFailedShade = 0xFFDADA;
inline constexpr std::uint32_t kFlaggedShade = 0xFFF4BE;
inline constexpr std::uint32_t kResultShade = 0xEEEEEE;  // a result cell of a row that computed

}  // namespace kolbrant::app
