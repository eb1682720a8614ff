#pragma once

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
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

// Hands out `text` a few bytes at a time, then fails as a disk or a closed
// descriptor does: its reads throw `error`.
class FailingSource : public std::streambuf {
 public:
  FailingSource(std::string text, std::errc error, std::size_t piece = 5)
      : text_(std::move(text)), error_(error), piece_(piece) {}

 protected:
  int_type underflow() override {
    if (at_ == text_.size()) throw std::system_error(std::make_error_code(error_));
    const std::size_t n = std::min(piece_, text_.size() - at_);
    setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
    at_ += n;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::errc error_;
  std::size_t piece_, at_ = 0;
};

}  // namespace kolbrant::testing
