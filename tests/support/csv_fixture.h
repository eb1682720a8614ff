#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "calc/csv.h"

namespace kolbrant::testing {

// Every record of a CSV text, as the reader gives them.
inline std::vector<std::vector<std::string>> records_of(const std::string& csv) {
  std::istringstream in(csv);
  CsvReader reader(in);
  std::vector<std::vector<std::string>> records;
  for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
  return records;
}

}  // namespace kolbrant::testing
