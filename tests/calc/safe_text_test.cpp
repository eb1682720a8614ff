#include "calc/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kolbrant {
namespace {

TEST(SafeText, ShowsWhatCouldHarmATerminalOrALineEscaped) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"TL1 = 600 mm", "TL1 = 600 mm"},
      {"十字形 柱 ＫＺ１", "十字形 柱 ＫＺ１"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x85 \xC2\x9B", "c1 \\u0085 \\u009B"},  // NEL, CSI
      {"\xE2\x80\xAE"
       "evil\xE2\x80\xAC",
       "\\u202Eevil\\u202C"},  // right-to-left override
      {"\xE2\x81\xA6x\xE2\x81\xA9 \xE2\x80\x8F \xD8\x9C", "\\u2066x\\u2069 \\u200F \\u061C"},
      {"line\xE2\x80\xA8sep", "line\\u2028sep"},
      {"\xEF\xBB\xBFid", "\\uFEFFid"},
      {"bad \xFF\xFE", "bad \\xFF\\xFE"},
      {"cut \xE5\x8D", "cut \\xE5\\x8D"},             // a character cut short
      {"over \xC0\xAF", "over \\xC0\\xAF"},           // an overlong '/'
      {"half \xED\xA0\x80", "half \\xED\\xA0\\x80"},  // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},   // beyond U+10FFFF
      {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(safe_text(c.text), c.shown) << c.shown;
}

TEST(SafeText, CutsALongTextAtItsCharactersWithAnEllipsis) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const std::string kCut = "\xE2\x80\xA6";
  const Case cases[] = {
      {std::string(80, 'x'), 80, std::string(80, 'x')},
      {std::string(81, 'x'), 80, std::string(80, 'x') + kCut},
      {std::string(10000, 'x'), 80, std::string(80, 'x') + kCut},
      {"十十十十", 3, "十十十" + kCut},  // whole characters, never a byte of one
      {"\n\n", 4, "\\n\\n"},             // an escape counts as long as it shows
      {"\n\n\n", 5, "\\n\\n" + kCut},    // and is never cut in two
      {"\xFF\xFF\xFF", 11, "\\xFF\\xFF" + kCut},
      {"\xC2\x85"
       "abc",
       3, kCut},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(safe_text(c.text, c.max), c.shown) << c.shown.substr(0, 20);
  }
  EXPECT_EQ(safe_text(std::string(10000, 'x')).size(), kQuotedCharacters + kCut.size());
}

}  // namespace
}  // namespace kolbrant
