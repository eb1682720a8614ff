#include "calc/text_encoding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <system_error>

#include "support/csv_fixture.h"

namespace kolbrant {
namespace {

// The bytes of a few characters in each encoding, as iconv(1) writes them.
const std::string kShiUtf8 = "\xE5\x8D\x81";             // 十
const std::string kShiGbk = "\xCA\xAE";                  // 十
const std::string kShiUtf16Le = "\x41\x53";              // 十
const std::string kJiUtf8 = "\xF0\xA0\xAE\xB7";          // 𠮷, beyond GBK
const std::string kJiGb18030 = "\x95\x34\xB2\x35";       // 𠮷
const std::string kJiUtf16Be = "\xD8\x42\xDF\xB7";       // 𠮷, a surrogate pair
const std::string kAGbk = "\xB0\xA1";                    // 啊
const std::string kSmileUtf16Le("\x3D\xD8\x00\xDE", 4);  // 😀

std::string utf16le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) (out += c) += '\0';
  return out;
}

std::string utf16be(std::string_view ascii) {
  std::string out;
  for (char c : ascii) (out += '\0') += c;
  return out;
}

struct Decoded {
  std::string text;
  Encoding encoding;
};

// Read a character at a time: a stream would keep the decoder's errors to itself.
Decoded decode(const std::string& bytes) {
  std::istringstream in(bytes);
  TextDecoder decoder(in.rdbuf());
  std::string text;
  for (int c; (c = decoder.sbumpc()) != std::char_traits<char>::eof();) {
    text += static_cast<char>(c);
  }
  return {text, decoder.encoding()};
}

std::string encode(const std::string& text, Encoding encoding) {
  std::ostringstream out;
  TextEncoder encoder(out.rdbuf(), encoding);
  encoder.sputn(text.data(), static_cast<std::streamsize>(text.size()));
  return out.str();
}

struct File {
  const char* name;
  std::string bytes;
  std::string text;  // as UTF-8
  Encoding encoding;
};

const std::string kLongAscii(70000, 'a');  // more than the window that decides

class Files : public ::testing::TestWithParam<File> {};

TEST_P(Files, AreReadAsTheirEncodingAndWrittenBackToTheSameBytes) {
  const File& f = GetParam();
  const Decoded decoded = decode(f.bytes);
  EXPECT_EQ(decoded.text, f.text);
  EXPECT_EQ(decoded.encoding, f.encoding);
  EXPECT_EQ(encode(f.text, f.encoding), f.bytes);
  // Written a byte at a time, characters cut between writes.
  std::ostringstream out;
  {
    TextEncoder encoder(out.rdbuf(), f.encoding);
    for (char c : f.text) encoder.sputc(c);
  }
  EXPECT_EQ(out.str(), f.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, Files,
    ::testing::Values(File{"Ascii", "shape\r\nL\n", "shape\r\nL\n", Encoding::utf8},
                      File{"Empty", "", "", Encoding::utf8},
                      File{"Utf8", "shape\n" + kShiUtf8 + kJiUtf8 + "\n",
                           "shape\n" + kShiUtf8 + kJiUtf8 + "\n", Encoding::utf8},
                      File{"Utf8WithMark", "\xEF\xBB\xBFshape\n" + kShiUtf8, "shape\n" + kShiUtf8,
                           Encoding::utf8_bom},
                      File{"Gbk", "shape\r\n" + kShiGbk + "\r\n", "shape\r\n" + kShiUtf8 + "\r\n",
                           Encoding::gbk},
                      File{"Gb18030", kShiGbk + "," + kJiGb18030 + "\n",
                           kShiUtf8 + "," + kJiUtf8 + "\n", Encoding::gb18030},
                      File{"GbkAfterALongAsciiStart", kLongAscii + "\n" + kAGbk,
                           kLongAscii + "\n\xE5\x95\x8A", Encoding::gbk},
                      File{"Utf16Le", "\xFF\xFE" + utf16le("shape\r\n") + kShiUtf16Le,
                           "shape\r\n" + kShiUtf8, Encoding::utf16le},
                      File{"Utf16BeWithAPair", "\xFE\xFF" + utf16be("a\t") + kJiUtf16Be,
                           "a\t" + kJiUtf8, Encoding::utf16be}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of a long text, where it went wrong.
std::string tail(const std::string& text) {
  return text.substr(text.size() - std::min<std::size_t>(text.size(), 12));
}

// Characters whose bytes straddle the boundary of the decoder's reads.
TEST(TextDecoder, CharactersAcrossTheReadChunkAreWhole) {
  for (std::size_t length = 65533; length <= 65537; ++length) {
    const std::string ascii(length, 'a');
    const std::string gbk = decode(ascii + kShiGbk + kJiGb18030).text;
    EXPECT_EQ(gbk.size(), length + 7) << length;
    EXPECT_EQ(tail(gbk), tail(ascii + kShiUtf8 + kJiUtf8)) << length;
    const std::string pairs = "\xFF\xFE" + utf16le(ascii.substr(0, length / 2)) + kSmileUtf16Le;
    const std::string utf16 = decode(pairs).text;
    EXPECT_EQ(utf16.size(), length / 2 + 4) << length;
    EXPECT_EQ(tail(utf16), tail(ascii.substr(0, length / 2) + "\xF0\x9F\x98\x80")) << length;
  }
}

TEST(TextDecoder, BytesOutsideTheEncodingAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    std::string bytes;
    long line;
    std::string what;
  };
  const Case cases[] = {
      {"GbkWithAByteNoCharacterStartsWith", "shape\n" + kShiGbk + "\n\xFF\n", 3,
       "bytes that are neither UTF-8 nor GBK/GB18030"},
      {"LinesEndedByCrAlone", "a\r" + kShiGbk + "\r\r\x80", 4,
       "bytes that are neither UTF-8 nor GBK/GB18030"},
      {"Utf8ThenGbkBeyondTheDecidingWindow", kShiUtf8 + "\n" + kLongAscii + "\n" + kAGbk + "\n", 3,
       "bytes that are not UTF-8, in a file read as UTF-8"},
      {"Utf8MarkThenGbk",
       "\xEF\xBB\xBF"
       "a\n" +
           kAGbk,
       2, "bytes that are not UTF-8, in a file read as UTF-8"},
      {"Utf16LoneSurrogate", "\xFF\xFE" + utf16le("a\n") + "\x3D\xD8" + utf16le("b"), 2,
       "bytes that are not UTF-16, in a file that begins with its byte-order mark"},
      {"CutAtTheEnd", "shape\n" + kShiGbk + "\n\xCA", 3, "the file ends inside a character"},
      {"Utf16OddLength", "\xFF\xFE" + utf16le("a") + "b", 1, "the file ends inside a character"},
  };
  for (const Case& c : cases) {
    try {
      decode(c.bytes);
      ADD_FAILURE() << c.name << " accepted";
    } catch (const EncodingError& e) {
      EXPECT_EQ(e.line, c.line) << c.name;
      EXPECT_EQ(e.what, c.what) << c.name;
      EXPECT_FALSE(e.chinese.empty()) << c.name;
    }
  }
}

// UTF-8 is checked a word of ASCII at a time: a byte beyond ASCII at any
// place in the word, or after it, is still seen where it stands.
TEST(TextDecoder, AsciiRunsOfEveryLengthEndAtTheFirstByteBeyondAscii) {
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string ascii(length, 'a');
    const std::string marked = "\xEF\xBB\xBF" + kShiUtf8 + "\n";
    EXPECT_EQ(decode(marked + ascii + kShiUtf8 + ascii).text,
              kShiUtf8 + "\n" + ascii + kShiUtf8 + ascii)
        << length;
    try {
      decode(marked + ascii + "\xFF" + ascii);
      ADD_FAILURE() << length << " accepted";
    } catch (const EncodingError& e) {
      EXPECT_EQ(e.line, 2) << length;
    }
  }
}

TEST(TextDecoder, AReadErrorComesAfterTheTextReadBeforeIt) {
  testing::FailingSource source("shape\n" + kShiGbk + "\n", std::errc::io_error, 3);
  TextDecoder decoder(&source);
  std::string text;
  try {
    for (int c; (c = decoder.sbumpc()) != std::char_traits<char>::eof();) {
      text += static_cast<char>(c);
    }
    ADD_FAILURE() << "no read error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::io_error);
  }
  EXPECT_EQ(text, "shape\n" + kShiUtf8 + "\n");
}

// A source that cannot be sought, as a pipe: its bytes only once.
struct OneWay : std::streambuf {
  explicit OneWay(std::string text) : bytes(std::move(text)) {
    setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
  }
  std::string bytes;
};

// A stream's output is written as its input turns out to be encoded, once
// the first character beyond ASCII is written: found by then, or else read
// ahead for (the 对称 of a cross on the first row of a GBK schedule whose
// Chinese comes later), the input's text still read whole.
TEST(TextEncoder, WritesInTheInputsEncodingFoundOrLookedAheadForAtItsFirstCharacterBeyondAscii) {
  const std::string later = kLongAscii + "," + kAGbk + "\n";  // the Chinese beyond a read chunk
  struct Case {
    const char* name;
    std::string input;
    bool seekable;
    bool read_first;       // the input read to its end before 十 is written
    std::string expected;  // the first line and 十
  };
  const Case cases[] = {
      {"Gbk", "shape\n" + kShiGbk, true, true, "shape\n" + kShiGbk},
      {"Utf16", "\xFF\xFE" + utf16le("shape\n"), true, true,
       "\xFF\xFE" + utf16le("shape\n") + kShiUtf16Le},
      {"PlainAsciiIsUtf8", "shape\n", true, true, "shape\n" + kShiUtf8},
      {"GbkFileAhead", "shape\n" + later, true, false, "shape\n" + kShiGbk},
      {"GbkPipeAhead", "shape\n" + later, false, false, "shape\n" + kShiGbk},
      {"Utf8FileAhead", "shape\n" + kLongAscii + "," + kShiUtf8 + "\n", true, false,
       "shape\n" + kShiUtf8},
      {"AsciiPipeAhead", "shape\n" + kLongAscii + "\n", false, false, "shape\n" + kShiUtf8},
  };
  for (const Case& c : cases) {
    std::istringstream file(c.input);
    OneWay pipe(c.input);
    TextDecoder decoder(c.seekable ? file.rdbuf() : static_cast<std::streambuf*>(&pipe));
    std::istream text(&decoder);
    std::string first;
    std::getline(text, first);
    std::ostringstream out;
    TextEncoder encoder(out.rdbuf(), decoder);
    first += '\n';
    encoder.sputn(first.data(), static_cast<std::streamsize>(first.size()));
    std::ostringstream rest;
    if (c.read_first) rest << text.rdbuf();
    encoder.sputn(kShiUtf8.data(), static_cast<std::streamsize>(kShiUtf8.size()));
    EXPECT_EQ(out.str(), c.expected) << c.name;
    if (!c.read_first) rest << text.rdbuf();
    EXPECT_EQ(first + rest.str(), decode(c.input).text) << c.name;
  }
}

// Beyond what it may hold of a source that cannot be read again, the
// decoder stays unsettled, and reads on as before.
TEST(TextDecoder, LooksAheadNoFurtherThanItMayHold) {
  const std::string input = "shape\n" + kLongAscii + kShiGbk + "\n";
  OneWay pipe(input);
  TextDecoder decoder(&pipe);
  decoder.look_ahead(1000);
  EXPECT_FALSE(decoder.settled());
  std::string text;
  for (int c; (c = decoder.sbumpc()) != std::char_traits<char>::eof();) {
    text += static_cast<char>(c);
  }
  EXPECT_EQ(text, "shape\n" + kLongAscii + kShiUtf8 + "\n");
  EXPECT_EQ(decoder.encoding(), Encoding::gbk);
}

TEST(TextEncoder, ASinkThatTakesFewerBytesIsAnError) {
  struct Full : std::streambuf {
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  } full;
  TextEncoder encoder(&full, Encoding::gbk);
  EXPECT_THROW(encoder.sputn(kShiUtf8.data(), 3), std::ios_base::failure);
}

TEST(Unencodable, GbkLacksWhatGb18030WritesInFourBytesTheOthersLackNothing) {
  struct Case {
    Encoding encoding;
    std::string text;
    std::optional<char32_t> first;
  };
  const Case cases[] = {
      {Encoding::gbk, "KZ1 " + kShiUtf8 + " \xE2\x82\xAC", std::nullopt},  // 十 and the euro sign
      {Encoding::gbk, "a" + kShiUtf8 + "\xF0\x9F\x98\x80" + kJiUtf8, U'\U0001F600'},
      {Encoding::gbk, kJiUtf8, U'\U00020BB7'},
      {Encoding::gbk, "\xC3\x80", U'\u00C0'},  // two bytes in UTF-8, four in GB18030
      {Encoding::gb18030, "\xF0\x9F\x98\x80", std::nullopt},
      {Encoding::utf16le, "\xF0\x9F\x98\x80", std::nullopt},
      {Encoding::utf8, "\xF0\x9F\x98\x80", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unencodable(c.encoding, c.text), c.first) << c.text;
  }
  EXPECT_EQ(utf8_of(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_of(U'十'), kShiUtf8);
}

}  // namespace
}  // namespace kolbrant
