#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "support/csv_fixture.h"

namespace kolbrant::testing {

// What one run of kolbrant-calc left behind.
struct Ran {
  int status;
  std::string out, err;
};

inline Ran run_calc(std::vector<std::string_view> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = cli::run(args, {in, out, err, false});
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kolbrant::testing
