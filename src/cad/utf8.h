#pragma once

#include <string>
#include <string_view>

namespace kolbrant::cad {

// The code points of UTF-8 text; a byte that starts no valid sequence gives
// U+FFFD, so that text from any file can be drawn.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view text);

// Text as a DXF file of the AutoCAD 2000 format holds it, in the code page
// it names ($DWGCODEPAGE ANSI_936, GBK): Chinese as GBK, a character GBK
// lacks and the backslash as \U+XXXX.
std::string dxf_text(std::string_view utf8);

// A name (of a layer, a block) the same way, but a character GBK lacks as
// "_": readers refuse a backslash in a name.
std::string dxf_name(std::string_view utf8);

}  // namespace kolbrant::cad
