#include "cad/utf8.h"

#include <iconv.h>

#include <optional>

#include <cstdio>

namespace kolbrant::cad {

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next >> 6) == 0x2;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out.push_back(valid ? c : U'\uFFFD');
    i += valid ? length : 1;
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// The character in code page 936 (GBK), which the files name as their code
// page; nothing where it has none. One converter a thread, opened once.
std::optional<std::string> gbk_of(char32_t c) {
  struct Converter {
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    ~Converter() {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  };
  thread_local Converter converter;
  if (converter.cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
  char out[8];
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = sizeof in, out_left = sizeof out;
  iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state
  if (iconv(converter.cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(out, static_cast<std::size_t>(out_at - out));
}

}  // namespace

std::string dxf_text(std::string_view utf8) {
  std::string out;
  for (char32_t c : decode_utf8(utf8)) {
    // A line break or another control character would end the DXF value.
    if (c < 0x20 || c == 0x7F) c = U'?';
    if (c < 0x80 && c != U'\\') {
      out += static_cast<char>(c);
    } else if (c == U'\\' || c == U'\uFFFD') {
      out += c == U'\\' ? "\\U+005C" : "\\U+FFFD";  // never the start of an escape
    } else if (const std::optional<std::string> gbk = gbk_of(c)) {
      out += *gbk;
    } else if (c > 0xFFFF) {
      out += '?';  // the escape holds four hex digits only
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

std::string dxf_name(std::string_view utf8) {
  std::string out;
  for (char32_t c : decode_utf8(utf8)) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::optional<std::string> gbk = gbk_of(c)) {
      out += *gbk;
    } else {
      out += '_';  // an escape's backslash is no character of a name
    }
  }
  return out;
}

}  // namespace kolbrant::cad
