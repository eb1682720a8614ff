#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string_view>

namespace kolbrant::cli {

// Computes a column schedule read as CSV from `in`, one row at a time, and
// writes it to `out` with the results of each row (see --help and
// calc/schedule.h for the columns). The output keeps the input's encoding
// (UTF-8, GBK/GB18030, UTF-16), byte-order mark, delimiter and line ends. `source` names the input
// in messages. With `progress`, a progress line on `err` is kept up to date. Returns the exit
// status: 0, or 3 when rows failed (then "N of M rows failed" ends `err`) or carry a load that
// does not hold ("N of M rows have a load that does not hold"), or 2 for a malformed or
// unreadable input, reported on `err` with its line or the system's reason. An error of `out` is
// thrown as its stream throws it. Rows of shape dxf read their drawings relative to `folder`.
int run_batch(std::istream& in, std::string_view source, std::ostream& out, std::ostream& err,
              bool progress, const std::filesystem::path& folder = {});

}  // namespace kolbrant::cli
