#include "calc/safe_text.h"

#include <cstdint>

namespace kolbrant {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// The length of the UTF-8 sequence at the start of `s`, or 0 when its bytes
// are no valid, shortest encoding of a character.
std::size_t sequence_length(std::string_view s, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n;
  char32_t least;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1Fu, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0Fu, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3Fu);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// Characters that move the cursor, change the terminal, reorder the text
// around them or cannot be seen.
bool needs_escape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void append_hex(std::string& out, std::uint32_t value, int digits) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

void append_escaped(std::string& out, char32_t c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  // C1 controls too as \u: "\x85" is a byte of invalid UTF-8.
  if (c < 0x80) {
    out += "\\x";
    append_hex(out, c, 2);
  } else {
    out += "\\u";
    append_hex(out, c, 4);
  }
}

}  // namespace

std::string safe_text(std::string_view text, std::size_t max_characters) {
  std::string out;
  std::size_t shown = 0;  // characters in `out`, an escape counting as its length
  std::string form;
  while (!text.empty()) {
    char32_t c = 0;
    std::size_t n = sequence_length(text, c);
    std::size_t width = 1;
    form.clear();
    if (n == 0) {
      form = "\\x";
      append_hex(form, static_cast<unsigned char>(text[0]), 2);
      n = 1;
      width = form.size();
    } else if (needs_escape(c)) {
      append_escaped(form, c);
      width = form.size();
    } else {
      form = text.substr(0, n);
    }
    if (shown + width > max_characters) {
      out += kEllipsis;
      break;
    }
    out += form;
    shown += width;
    text.remove_prefix(n);
  }
  return out;
}

}  // namespace kolbrant
