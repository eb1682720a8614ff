#pragma once

namespace kolbrant {

// What the exit status of kolbrant-calc and of kolbrant --report means, the
// same for both; their --help and the README say the same.
inline constexpr int kExitOk = 0;  // every section computed
inline constexpr int kExitUsage =
    1;  // unknown option, shape or field; malformed FIELD=TEXT or corners
inline constexpr int kExitMalformed = 2;  // the input could not be read or is malformed
inline constexpr int kExitFailure = 3;    // one or more sections failed
inline constexpr int kExitOutput = 4;     // the output could not be written

}  // namespace kolbrant
