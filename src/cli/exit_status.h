#pragma once

namespace kolbrant::cli {

// What kolbrant-calc's exit status means; --help says the same.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;       // unknown option, shape or field; malformed FIELD=TEXT
inline constexpr int kExitMalformed = 2;   // --csv: malformed or unreadable file
inline constexpr int kExitFailure = 3;     // one section: a run-time failure
inline constexpr int kExitUnwritable = 4;  // --dxf: the drawing could not be written
// --csv: the number of failed rows, capped so that it stays clear of the
// statuses a shell gives to signals and missing commands.
inline constexpr int kExitMostFailedRows = 125;

}  // namespace kolbrant::cli
