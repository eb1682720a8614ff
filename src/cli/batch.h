#pragma once

#include <istream>
#include <ostream>
#include <string_view>

namespace kolbrant::cli {

// Computes a column schedule read as CSV from `in`, one row at a time, and
// writes it to `out` with the results appended to each row (see --help).
// The header names the columns: `shape`, any of TL1 … TT3 (an absent input
// column means the window default) and any others, which are passed through
// in place. The output keeps the input's byte-order mark and line ends.
// `source` names the input in messages. With `progress`, a progress line on
// `err` is kept up to date. Returns the exit status: the number of failed rows
// up to 125, or 2 for a malformed file, reported on `err` with its line.
int run_batch(std::istream& in, std::string_view source, std::ostream& out, std::ostream& err,
              bool progress);

}  // namespace kolbrant::cli
