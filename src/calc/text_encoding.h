#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrant {

// How the text of a file is stored. Spreadsheets on a Chinese Windows save
// "CSV" in the ANSI code page, GBK; "Unicode text" in UTF-16 with its
// byte-order mark; everything else writes UTF-8.
enum class Encoding : std::uint8_t {
  utf8,      // without a byte-order mark
  utf8_bom,  // with one
  gbk,       // GB18030 without a character of four bytes: what code page 936 reads
  gb18030,   // with such characters, beyond GBK
  utf16le,   // with its byte-order mark
  utf16be,   // with its byte-order mark
};

// "UTF-8", "UTF-8 BOM", "GBK", "GB18030", "UTF-16 LE", "UTF-16 BE".
std::string_view encoding_name(Encoding encoding);

// Bytes that are no text of the file's encoding, or text the encoding cannot
// take, in English and in Chinese.
struct EncodingError {
  long line;  // the line of the text where it lies, counted from 1
  std::string what;
  std::string chinese;
};

// Reads a file's bytes in any of the encodings as UTF-8. The encoding is
// found from the bytes: a UTF-8 byte-order mark or valid UTF-8 is UTF-8 (but
// for GBK that happens to be valid UTF-8 of unlikely characters, as 十), a
// UTF-16 byte-order mark UTF-16 in its order, anything else GB18030 (which
// GBK is a part of), decoded by the C library's iconv. The first bytes beyond
// ASCII decide, with the 64 KiB that follow them; plain ASCII is UTF-8 until
// then. Bytes that do not belong to the encoding so found throw
// EncodingError, once the text before them is read. The byte-order mark is
// not part of the text. A read error of the source is passed on once the
// bytes read before it are taken.
class TextDecoder : public std::streambuf {
 public:
  explicit TextDecoder(std::streambuf* source);
  ~TextDecoder() override;
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // The encoding found so far; final once the input is read to its end (a
  // GBK file turns GB18030 at its first character of four bytes).
  Encoding encoding() const { return encoding_; }
  // Whether the encoding's family is known: from a byte-order mark or from
  // the first bytes beyond ASCII. Before, the text is plain ASCII.
  bool settled() const { return mode_ != Mode::start && mode_ != Mode::ascii; }

  // Settles the encoding before the text is taken that far: reads ahead to
  // the first byte beyond ASCII and the bytes that decide with it. A source
  // that can be sought (a file) is read ahead and rewound; any other is
  // held in memory, at most `most` bytes, beyond which it stays unsettled.
  // Nothing of the text taken changes.
  void look_ahead(std::size_t most);

 protected:
  int_type underflow() override;

 private:
  enum class Mode : std::uint8_t { start, ascii, utf8, convert };

  void begin();
  bool read_more();  // appends the source's next bytes to raw_; false at its end
  std::size_t raw_size() const { return raw_end_ - raw_begin_; }
  // At the first byte beyond ASCII, `from` bytes into what is held, from the
  // bytes that follow.
  void decide(std::size_t from);
  void settle(bool utf8);
  // look_ahead() through a source that can be sought: false for one that
  // cannot.
  bool seek_ahead();
  void open(const char* from);
  // Decodes from raw_ into out_, as much as is complete; the bytes made.
  std::size_t decode();
  std::size_t take_ascii(std::size_t room);
  std::size_t take_utf8(std::size_t room);
  std::size_t take_converted(std::size_t room);
  void count_lines(const char* text, std::size_t n);
  void fail(std::string what, std::string chinese);

  std::streambuf* source_;
  std::vector<char> raw_;
  std::size_t raw_begin_ = 0, raw_end_ = 0;
  bool source_ended_ = false;
  std::exception_ptr source_failure_;  // thrown once the bytes before it are taken
  std::vector<char> out_;
  Mode mode_ = Mode::start;
  Encoding encoding_ = Encoding::utf8;
  void* converter_ = nullptr;  // iconv_t
  long line_ = 1;
  bool after_cr_ = false;
  std::optional<EncodingError> error_;  // thrown once the text before it is taken
};

// Writes UTF-8 text in an encoding, with its byte-order mark, to a sink. It
// holds nothing back but the start of a character cut at the end of a write;
// a sink that takes fewer bytes than it is given is an error
// (std::ios_base::failure, as a stream throws it), and so is text that is not
// UTF-8 (EncodingError).
// GBK and GB18030 are both written as GB18030: it gives back the bytes a
// GBK file was read from (unencodable() tells which characters GBK lacks).
class TextEncoder : public std::streambuf {
 public:
  // Writes the byte-order mark, if the encoding has one, at once.
  TextEncoder(std::streambuf* sink, Encoding encoding);
  // Writes in the encoding of the text `follow` reads, as it settles when
  // the first character beyond ASCII is written, looking ahead in the input
  // if it must (UTF-8 for plain ASCII): the output of a file read as a
  // stream.
  TextEncoder(std::streambuf* sink, TextDecoder& follow);
  ~TextEncoder() override;
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void start(Encoding encoding);
  void put(const char* bytes, std::size_t n);
  void convert(const char* text, std::size_t n);

  std::streambuf* sink_;
  TextDecoder* follow_ = nullptr;  // until the encoding is fixed
  Encoding encoding_ = Encoding::utf8;
  void* converter_ = nullptr;  // iconv_t; none for UTF-8
  std::string pending_;        // the start of a character cut at the end of a write
  std::vector<char> out_;
};

// Finds the characters of UTF-8 texts that an encoding cannot hold: for GBK,
// those that GB18030 writes in four bytes (an emoji, a rare ideograph); the
// other encodings hold every character. For many texts, such as every cell
// of a schedule.
class UnencodableFinder {
 public:
  explicit UnencodableFinder(Encoding encoding);
  ~UnencodableFinder();
  UnencodableFinder(const UnencodableFinder&) = delete;
  UnencodableFinder& operator=(const UnencodableFinder&) = delete;

  // The first such character of the text, which must be UTF-8.
  std::optional<char32_t> first(std::string_view utf8);

 private:
  void* converter_ = nullptr;  // iconv_t, for GBK only
  std::vector<char> out_;
};

// The same for one text.
std::optional<char32_t> unencodable(Encoding encoding, std::string_view utf8);

// The character as UTF-8.
std::string utf8_of(char32_t c);

}  // namespace kolbrant
