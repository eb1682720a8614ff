#include "calc/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ios>
#include <system_error>

namespace kolbrant {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
// The text from the first byte beyond ASCII on that decides UTF-8 or GB18030.
constexpr std::size_t kWindow = std::size_t{1} << 16;
// The most of an input that cannot be read again held to find its encoding
// before a character beyond ASCII is written.
constexpr std::size_t kLookAhead = std::size_t{64} << 20;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

iconv_t as_iconv(void* converter) { return static_cast<iconv_t>(converter); }
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(std::intptr_t{-1});
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

bool ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The iconv name of the encoding's bytes, or null for UTF-8.
const char* iconv_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::gbk:
    case Encoding::gb18030:
      return "GB18030";
    case Encoding::utf16le:
      return "UTF-16LE";
    case Encoding::utf16be:
      return "UTF-16BE";
    default:
      return nullptr;
  }
}

std::string_view mark_of(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8_bom:
      return kUtf8Mark;
    case Encoding::utf16le:
      return kUtf16LeMark;
    case Encoding::utf16be:
      return kUtf16BeMark;
    default:
      return {};
  }
}

// The length of the longest start of `text` made of whole, valid UTF-8
// characters (RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF). `invalid` says whether what follows it is invalid, rather than a
// character cut by the end of the text; at the end of the input a cut
// character is invalid.
std::size_t valid_utf8(const char* text, std::size_t n, bool at_end, bool& invalid) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  invalid = false;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      // A schedule is mostly ASCII, even in Chinese: its runs eight bytes at a time.
      std::uint64_t eight;
      while (i + sizeof eight <= n) {
        std::memcpy(&eight, p + i, sizeof eight);
        if ((eight & 0x8080808080808080U) != 0) break;
        i += sizeof eight;
      }
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      invalid = true;
      return i;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == n) {
        invalid = at_end;
        return i;
      }
      const unsigned char next = p[i + k];
      if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) {
        invalid = true;
        return i;
      }
    }
    i += length;
  }
  return i;
}

// Whether valid UTF-8 reads as text a schedule may hold, rather than as GBK
// that happens to be valid UTF-8: 十 in GBK, CA AE, is UTF-8 for ʮ. UTF-8
// is taken as it is when it has a character of three or four bytes (all of
// Chinese); with characters of two bytes only, when they are Latin, Greek or
// Cyrillic letters and signs (°, ², ×, é), which GBK pairs rarely make.
bool plausible_utf8(const char* text, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  bool plausible = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] >= 0xE0) return true;  // a lead of three or four bytes
    if (p[i] < 0xC0 || i + 1 == n) continue;
    const unsigned c = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
    if (!((c >= 0xA0 && c <= 0x24F) || (c >= 0x370 && c <= 0x52F))) plausible = false;
  }
  return plausible;
}

// Whether the bytes from the first one beyond ASCII read as UTF-8, rather
// than GB18030; `at_end` when they run to the end of the file.
bool reads_as_utf8(const char* text, std::size_t n, bool at_end) {
  bool invalid = false;
  const std::size_t valid = valid_utf8(text, n, at_end, invalid);
  return !invalid && plausible_utf8(text, valid);
}

std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

char32_t code_point(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const std::size_t length = utf8_length(p[0]);
  if (length == 1) return p[0];
  char32_t c = p[0] & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (p[k] & 0x3F);
  return c;
}

// Whether the GB18030 character that starts at `p` takes four bytes: its
// second byte is a digit, which no character of two bytes has.
bool four_bytes(const unsigned char* p, std::size_t left) {
  return left >= 2 && p[1] >= 0x30 && p[1] <= 0x39;
}

}  // namespace

std::string_view encoding_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8:
      return "UTF-8";
    case Encoding::utf8_bom:
      return "UTF-8 BOM";
    case Encoding::gbk:
      return "GBK";
    case Encoding::gb18030:
      return "GB18030";
    case Encoding::utf16le:
      return "UTF-16 LE";
    case Encoding::utf16be:
      return "UTF-16 BE";
  }
  return "UTF-8";
}

std::string utf8_of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// --- reading ---

TextDecoder::TextDecoder(std::streambuf* source) : source_(source), out_(kChunk) {}

TextDecoder::~TextDecoder() {
  if (converter_ != nullptr) iconv_close(as_iconv(converter_));
}

// Takes what the source's buffer holds and no more, as the CSV reader does:
// a read error keeps until the bytes before it are decoded and taken.
bool TextDecoder::read_more() {
  if (source_ended_) return false;
  if (raw_begin_ > 0) {
    std::copy(raw_.begin() + static_cast<std::ptrdiff_t>(raw_begin_),
              raw_.begin() + static_cast<std::ptrdiff_t>(raw_end_), raw_.begin());
    raw_end_ -= raw_begin_;
    raw_begin_ = 0;
  }
  if (raw_.size() - raw_end_ < kChunk) raw_.resize(raw_end_ + kChunk);
  try {
    if (source_->sgetc() == traits_type::eof()) {
      source_ended_ = true;
      return false;
    }
    const auto room = static_cast<std::streamsize>(raw_.size() - raw_end_);
    const std::streamsize got =
        source_->sgetn(raw_.data() + raw_end_, std::min(source_->in_avail(), room));
    raw_end_ += static_cast<std::size_t>(got);
  } catch (...) {
    source_failure_ = std::current_exception();
    source_ended_ = true;
    return false;
  }
  return true;
}

void TextDecoder::open(const char* from) {
  const iconv_t converter = iconv_open("UTF-8", from);
  if (converter == kNoConverter) {
    const std::string why = std::error_code(errno, std::generic_category()).message();
    fail(std::string("the C library cannot read ") + from + " (iconv: " + why + ")",
         std::string("系统的 C 库不能转换 ") + from + "（iconv：" + why + "）");
    return;
  }
  converter_ = converter;
}

void TextDecoder::begin() {
  while (raw_size() < 3 && read_more()) {
  }
  const std::string_view start(raw_.data() + raw_begin_, raw_size());
  const auto take_mark = [&](std::string_view mark, Encoding encoding) {
    if (!start.starts_with(mark)) return false;
    raw_begin_ += mark.size();
    encoding_ = encoding;
    return true;
  };
  if (take_mark(kUtf8Mark, Encoding::utf8_bom)) {
    mode_ = Mode::utf8;
  } else if (take_mark(kUtf16LeMark, Encoding::utf16le) ||
             take_mark(kUtf16BeMark, Encoding::utf16be)) {
    mode_ = Mode::convert;
    open(iconv_name(encoding_));
  } else {
    mode_ = Mode::ascii;  // until the first byte beyond ASCII
  }
}

void TextDecoder::decide(std::size_t from) {
  while (raw_size() - from < kWindow && read_more()) {
  }
  settle(reads_as_utf8(raw_.data() + raw_begin_ + from, raw_size() - from,
                       source_ended_ && !source_failure_));
}

void TextDecoder::settle(bool utf8) {
  // The plain ASCII before the first byte beyond it, if still held, reads
  // the same in either.
  if (utf8) {
    mode_ = Mode::utf8;
    encoding_ = Encoding::utf8;
  } else {
    mode_ = Mode::convert;
    encoding_ = Encoding::gbk;
    open(iconv_name(encoding_));
  }
}

void TextDecoder::look_ahead(std::size_t most) {
  if (mode_ == Mode::start) begin();
  if (mode_ != Mode::ascii || error_) return;
  std::size_t plain = 0;  // of the bytes held, those known to be ASCII
  const auto scan = [&] {
    const char* held = raw_.data() + raw_begin_;
    while (plain < raw_size() && ascii(held[plain])) ++plain;
    return plain < raw_size();
  };
  if (scan()) return decide(plain);
  if (seek_ahead()) return;
  // A source that cannot be read again (a pipe): what is read is held.
  while (raw_size() < most && read_more()) {
    if (scan()) return decide(plain);
  }
}

bool TextDecoder::seek_ahead() {
  using Pos = std::streambuf::pos_type;
  const Pos failed(std::streambuf::off_type(-1));
  Pos here = failed;
  try {
    here = source_->pubseekoff(0, std::ios::cur, std::ios::in);
  } catch (...) {
    return false;
  }
  if (here == failed) return false;
  std::string window;  // from the first byte beyond ASCII
  bool ended = false, read_error = false;
  try {
    std::vector<char> chunk(kChunk);
    while (window.size() < kWindow) {
      const std::streamsize got =
          source_->sgetn(chunk.data(), static_cast<std::streamsize>(kChunk));
      if (got <= 0) {
        ended = true;
        break;
      }
      const auto n = static_cast<std::size_t>(got);
      std::size_t from = 0;
      if (window.empty()) {
        while (from < n && ascii(chunk[from])) ++from;
      }
      window.append(chunk.data() + from, n - from);
    }
  } catch (...) {
    read_error = true;  // met again where it lies, when the text is read
  }
  bool back = false;
  try {
    back = source_->pubseekpos(here, std::ios::in) == here;
  } catch (...) {
  }
  if (!back) {
    fail("the file could not be read again from where it was", "文件无法回到读取位置再读");
    return true;
  }
  if (!read_error && !window.empty()) {
    settle(reads_as_utf8(window.data(), window.size(), ended));
  }
  return true;
}

void TextDecoder::count_lines(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (after_cr_) {
      after_cr_ = false;
      if (c != '\n') ++line_;  // a CR alone ended a line
    }
    if (c == '\n') {
      ++line_;
    } else if (c == '\r') {
      after_cr_ = true;
    }
  }
}

void TextDecoder::fail(std::string what, std::string chinese) {
  error_ = EncodingError{line_ + (after_cr_ ? 1 : 0), std::move(what), std::move(chinese)};
}

std::size_t TextDecoder::take_ascii(std::size_t room) {
  std::size_t n = 0;
  const char* from = raw_.data() + raw_begin_;
  const std::size_t most = std::min(room, raw_size());
  while (n < most && ascii(from[n])) ++n;
  if (n == 0 && raw_size() > 0) {  // the first byte beyond ASCII
    decide(0);
    return error_ ? 0 : decode();
  }
  std::copy(from, from + n, out_.data());
  raw_begin_ += n;
  count_lines(out_.data(), n);
  return n;
}

std::size_t TextDecoder::take_utf8(std::size_t room) {
  const std::size_t n = std::min(room, raw_size());
  const bool at_end = n == raw_size() && source_ended_ && !source_failure_;
  bool invalid = false;
  const std::size_t valid = valid_utf8(raw_.data() + raw_begin_, n, at_end, invalid);
  std::copy(raw_.data() + raw_begin_, raw_.data() + raw_begin_ + valid, out_.data());
  raw_begin_ += valid;
  count_lines(out_.data(), valid);
  if (invalid) {
    fail("bytes that are not UTF-8, in a file read as UTF-8",
         "有不属于 UTF-8 的字节，而文件是按 UTF-8 读入的");
  }
  return valid;
}

std::size_t TextDecoder::take_converted(std::size_t room) {
  const bool gb18030 = encoding_ == Encoding::gbk || encoding_ == Encoding::gb18030;
  std::size_t made = 0;
  while (made < room && raw_size() > 0) {
    char* from = raw_.data() + raw_begin_;
    std::size_t length = raw_size();
    if (gb18030) {
      // ASCII as it is; iconv only for the run of characters beyond it, which
      // is walked to learn whether one of them takes four bytes.
      std::size_t n = 0;
      const std::size_t most = std::min(room - made, length);
      while (n < most && ascii(from[n])) ++n;
      if (n > 0) {
        std::copy(from, from + n, out_.data() + made);
        count_lines(out_.data() + made, n);
        made += n;
        raw_begin_ += n;
        continue;
      }
      const auto* p = reinterpret_cast<const unsigned char*>(from);
      std::size_t run = 0;
      while (run < length && p[run] >= 0x80) {
        const std::size_t size = four_bytes(p + run, length - run) ? 4 : 2;
        if (size == 4) encoding_ = Encoding::gb18030;
        if (run + size > length) break;  // cut by the end of what is read
        run += size;
      }
      if (run > 0) length = run;
    }
    char* in = from;
    std::size_t in_left = length;
    char* out = out_.data() + made;
    std::size_t out_left = room - made;
    const std::size_t result = iconv(as_iconv(converter_), &in, &in_left, &out, &out_left);
    const int error = errno;
    const auto produced = static_cast<std::size_t>(out - (out_.data() + made));
    count_lines(out_.data() + made, produced);
    made += produced;
    raw_begin_ += static_cast<std::size_t>(in - from);
    if (result != kIconvFailed) continue;
    if (error == E2BIG) break;
    if (error == EINVAL && !(source_ended_ && !source_failure_ && in_left == raw_size())) {
      break;  // a character cut by the end of what is read: more is needed
    }
    if (error == EINVAL) {
      fail("the file ends inside a character", "文件在一个字符的中途结束");
    } else if (gb18030) {
      fail("bytes that are neither UTF-8 nor GBK/GB18030",
           "有既不是 UTF-8 也不是 GBK/GB18030 的字节");
    } else {
      fail("bytes that are not UTF-16, in a file that begins with its byte-order mark",
           "有不属于 UTF-16 的字节，而文件以 UTF-16 的字节顺序标记开头");
    }
    break;
  }
  return made;
}

std::size_t TextDecoder::decode() {
  switch (mode_) {
    case Mode::start:
    case Mode::ascii:
      return take_ascii(out_.size());
    case Mode::utf8:
      return take_utf8(out_.size());
    case Mode::convert:
      return converter_ != nullptr ? take_converted(out_.size()) : 0;
  }
  return 0;
}

TextDecoder::int_type TextDecoder::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (mode_ == Mode::start) begin();
  for (;;) {
    if (error_) throw *error_;
    if (const std::size_t made = decode(); made > 0) {
      setg(out_.data(), out_.data(), out_.data() + made);
      return traits_type::to_int_type(out_[0]);
    }
    if (error_ || read_more()) continue;
    if (source_failure_) std::rethrow_exception(source_failure_);
    if (raw_size() > 0) {
      fail("the file ends inside a character", "文件在一个字符的中途结束");
      continue;
    }
    return traits_type::eof();
  }
}

// --- writing ---

TextEncoder::TextEncoder(std::streambuf* sink, Encoding encoding) : sink_(sink) { start(encoding); }

TextEncoder::TextEncoder(std::streambuf* sink, TextDecoder& follow) : sink_(sink) {
  if (follow.settled()) {
    start(follow.encoding());
  } else {
    follow_ = &follow;
  }
}

TextEncoder::~TextEncoder() {
  if (converter_ != nullptr) iconv_close(as_iconv(converter_));
}

void TextEncoder::start(Encoding encoding) {
  encoding_ = encoding;
  if (const char* to = iconv_name(encoding)) {
    const iconv_t converter = iconv_open(to, "UTF-8");
    if (converter == kNoConverter) {
      const std::string why = std::error_code(errno, std::generic_category()).message();
      throw EncodingError{0,
                          std::string("the C library cannot write ") + to + " (iconv: " + why + ")",
                          std::string("系统的 C 库不能转换 ") + to + "（iconv：" + why + "）"};
    }
    converter_ = converter;
    out_.resize(kChunk);
  }
  const std::string_view mark = mark_of(encoding);
  put(mark.data(), mark.size());
}

void TextEncoder::put(const char* bytes, std::size_t n) {
  if (n != 0 &&
      sink_->sputn(bytes, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n)) {
    throw std::ios_base::failure("short write");  // as a stream says it
  }
}

void TextEncoder::convert(const char* text, std::size_t n) {
  const bool gb18030 = encoding_ == Encoding::gbk || encoding_ == Encoding::gb18030;
  while (n > 0) {
    std::size_t length = n;
    if (gb18030) {
      // ASCII is the same bytes: only the runs beyond it go through iconv.
      std::size_t plain = 0;
      while (plain < n && ascii(text[plain])) ++plain;
      if (plain > 0) {
        put(text, plain);
        text += plain;
        n -= plain;
        continue;
      }
      length = 0;
      while (length < n && !ascii(text[length])) ++length;
    }
    char* in = const_cast<char*>(text);
    std::size_t in_left = length;
    char* out = out_.data();
    std::size_t out_left = out_.size();
    const std::size_t result = iconv(as_iconv(converter_), &in, &in_left, &out, &out_left);
    const int error = errno;
    put(out_.data(), static_cast<std::size_t>(out - out_.data()));
    const auto used = static_cast<std::size_t>(in - text);
    text += used;
    n -= used;
    if (result != kIconvFailed || error == E2BIG) continue;
    if (error == EINVAL && in_left == n) {  // a character cut by the end of the write
      pending_.assign(text, n);
      return;
    }
    throw EncodingError{0, "text that is not UTF-8", "有不是 UTF-8 的文字"};
  }
}

std::streamsize TextEncoder::xsputn(const char* text, std::streamsize count) {
  auto n = static_cast<std::size_t>(count);
  if (follow_ != nullptr) {
    std::size_t plain = 0;
    while (plain < n && ascii(text[plain])) ++plain;
    put(text, plain);
    if (plain == n) return count;
    // The input has not shown its encoding yet: its first byte beyond
    // ASCII, wherever it lies, decides before anything is written.
    follow_->look_ahead(kLookAhead);
    start(follow_->settled() ? follow_->encoding() : Encoding::utf8);
    follow_ = nullptr;
    text += plain;
    n -= plain;
  }
  if (converter_ == nullptr) {
    put(text, n);
  } else if (!pending_.empty()) {
    std::string joined = std::move(pending_);
    pending_.clear();
    joined.append(text, n);
    convert(joined.data(), joined.size());
  } else {
    convert(text, n);
  }
  return count;
}

TextEncoder::int_type TextEncoder::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

int TextEncoder::sync() { return sink_->pubsync(); }

UnencodableFinder::UnencodableFinder(Encoding encoding) {
  if (encoding != Encoding::gbk) return;
  const iconv_t converter = iconv_open("GB18030", "UTF-8");
  if (converter != kNoConverter) converter_ = converter;  // else the writer will say so
}

UnencodableFinder::~UnencodableFinder() {
  if (converter_ != nullptr) iconv_close(as_iconv(converter_));
}

std::optional<char32_t> UnencodableFinder::first(std::string_view utf8) {
  if (converter_ == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < utf8.size();) {
    if (ascii(utf8[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < utf8.size() && !ascii(utf8[end])) ++end;
    // A character beyond ASCII is two to four bytes in UTF-8, two or four in GB18030.
    out_.resize(2 * (end - i) + 4);
    char* in = const_cast<char*>(utf8.data() + i);
    std::size_t in_left = end - i;
    char* to = out_.data();
    std::size_t out_left = out_.size();
    const std::size_t result = iconv(as_iconv(converter_), &in, &in_left, &to, &out_left);
    const auto* written = reinterpret_cast<const unsigned char*>(out_.data());
    const auto size = static_cast<std::size_t>(to - out_.data());
    // The characters written, one by one beside the ones read.
    for (std::size_t k = 0, at = i; k < size;) {
      if (four_bytes(written + k, size - k)) return code_point(utf8.data() + at);
      k += 2;
      at += utf8_length(static_cast<unsigned char>(utf8[at]));
    }
    if (result == kIconvFailed) return U'\uFFFD';  // not UTF-8: nothing holds it
    i = end;
  }
  return std::nullopt;
}

std::optional<char32_t> unencodable(Encoding encoding, std::string_view utf8) {
  return UnencodableFinder(encoding).first(utf8);
}

}  // namespace kolbrant
