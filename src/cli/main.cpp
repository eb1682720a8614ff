// kolbrant-calc: the calculators of the windows on the command line, for one
// section or a whole column schedule.
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool stderr_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // CSV line ends are the input's own: no translation of LF to CRLF or back.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const int status =
      kolbrant::cli::run(args, {std::cin, std::cout, std::cerr, stderr_is_terminal()});
  std::cout.flush();
  return status;
}
