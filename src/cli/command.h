#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kolbrant::cli {

struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal;  // a batch from a file then shows its progress
};

// kolbrant-calc with these arguments (the program's name left out). Returns
// the exit status.
int run(std::span<const std::string_view> args, Console console);

// The text of --help, in Chinese and English, naming the shapes built in.
std::string help_text();

}  // namespace kolbrant::cli
