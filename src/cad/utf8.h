#pragma once

#include <string>
#include <string_view>

namespace kolbrant::cad {

// The code points of UTF-8 text; a byte that starts no valid sequence gives
// U+FFFD, so that text from any file can be drawn.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view text);

// Text as a DXF file of the AutoCAD 2000 format holds it: ASCII, with every
// other character, and the backslash, as \U+XXXX.
std::string dxf_text(std::string_view utf8);

}  // namespace kolbrant::cad
