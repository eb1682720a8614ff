// kolbrant-calc: the calculators of the windows on the command line, for one
// section or a whole column schedule.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "calc/exit_status.h"
#include "cli/command.h"
#include "cli/file_io.h"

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
#ifdef SIGXFSZ
  // Beyond a file-size limit a write then fails, and is reported, instead of
  // the signal ending the program with the output cut.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    // The buffers below do the buffering, and see every error.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    kolbrant::cli::FileInput in_buffer(stdin);
    kolbrant::cli::FileOutput out_buffer(stdout);
    std::istream in(&in_buffer);
    std::ostream out(&out_buffer);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return kolbrant::cli::run(args, {in, out, std::cerr, stderr_is_terminal()});
  } catch (const std::bad_alloc&) {
    std::fputs("kolbrant-calc: out of memory\n", stderr);
    return kolbrant::kExitMalformed;
  }
}
