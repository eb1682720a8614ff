#pragma once

#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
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

// Takes `capacity` bytes, then fails as a full disk does: by throwing, as
// kolbrant-calc's own buffer does, or by refusing, as a standard one does.
// With `flush_fails`, a flush fails even within the capacity.
class FailingSink : public std::streambuf {
 public:
  struct Failing {
    std::size_t capacity;
    bool throws = true;
    bool flush_fails = false;
  };
  explicit FailingSink(Failing how) : how_(how) {}
  const std::string& written() const { return written_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (written_.size() == how_.capacity) {
      if (how_.throws) throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
      return traits_type::eof();
    }
    written_ += traits_type::to_char_type(c);
    return c;
  }
  int sync() override {
    if (!how_.flush_fails) return 0;
    if (how_.throws) throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
    return -1;
  }

 private:
  Failing how_;
  std::string written_;
};

// A run whose input comes from `in` and whose output goes to `out`.
inline Ran run_calc_with(std::vector<std::string_view> args, std::streambuf& in,
                         std::streambuf& out) {
  std::istream input(&in);
  std::ostream output(&out);
  std::ostringstream err;
  const int status = cli::run(args, {input, output, err, false});
  return {status, "", err.str()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kolbrant::testing
