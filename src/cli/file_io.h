#pragma once

#include <cstdio>
#include <optional>
#include <streambuf>
#include <system_error>
#include <vector>

namespace kolbrant::cli {

// Stream buffers over a C file (standard input and output, a schedule) that
// throw std::system_error with the system's reason when a read or a write
// fails, instead of the silent end or bad bit of the standard ones: a stream
// whose exceptions include badbit passes the error on as it is.

class FileInput : public std::streambuf {
 public:
  explicit FileInput(std::FILE* file);  // not closed here

 protected:
  int_type underflow() override;
  // A file can be read ahead and read again from where it was (the
  // encoding's look-ahead); a pipe cannot, and says so.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  std::FILE* file_;
  std::vector<char> buffer_;
  // A read error met after some bytes: it is thrown once they are taken.
  std::optional<std::error_code> error_;
};

// Writes in chunks of its own. What was not flushed is dropped at the end:
// the caller flushes, to learn whether the output was written.
class FileOutput : public std::streambuf {
 public:
  explicit FileOutput(std::FILE* file);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void write_out();

  std::FILE* file_;
  std::vector<char> buffer_;
};

}  // namespace kolbrant::cli
