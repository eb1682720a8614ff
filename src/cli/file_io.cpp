#include "cli/file_io.h"

#include <cerrno>

namespace kolbrant::cli {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// errno after a failed call, or a general I/O error where the library set none.
std::error_code last_error() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

}  // namespace

FileInput::FileInput(std::FILE* file) : file_(file), buffer_(kChunk) {}

FileInput::int_type FileInput::underflow() {
  if (error_) throw std::system_error(*error_);
  errno = 0;
  const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (std::ferror(file_)) {
    if (got == 0) throw std::system_error(last_error());
    error_ = last_error();
  }
  if (got == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(buffer_[0]);
}

FileInput::pos_type FileInput::seekoff(off_type off, std::ios_base::seekdir dir,
                                       std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  if ((which & std::ios_base::in) == 0 || dir != std::ios_base::cur || off != 0) return failed;
  const off_t at = ftello(file_);  // where the buffer ends
  if (at < 0) return failed;       // a pipe
  return pos_type(off_type(at) - (egptr() - gptr()));
}

FileInput::pos_type FileInput::seekpos(pos_type pos, std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  if ((which & std::ios_base::in) == 0 || fseeko(file_, off_t(off_type(pos)), SEEK_SET) != 0) {
    return failed;
  }
  // Read again from there: an error met ahead is met again where it lies.
  std::clearerr(file_);
  error_.reset();
  setg(buffer_.data(), buffer_.data(), buffer_.data());
  return pos;
}

FileOutput::FileOutput(std::FILE* file) : file_(file), buffer_(kChunk) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void FileOutput::write_out() {
  const char* const start = pbase();
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());  // never written twice
  errno = 0;
  if (size != 0 && std::fwrite(start, 1, size, file_) != size)
    throw std::system_error(last_error());
}

FileOutput::int_type FileOutput::overflow(int_type c) {
  write_out();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FileOutput::sync() {
  write_out();
  errno = 0;
  if (std::fflush(file_) != 0) throw std::system_error(last_error());
  return 0;
}

}  // namespace kolbrant::cli
