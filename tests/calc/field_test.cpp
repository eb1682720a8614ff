#include "calc/field.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kolbrant {
namespace {

// Only Latin letters differ by case: the other pairs of bytes one bit 0x20
// apart ('@' and '`', '[' and '{', the bytes of GBK or UTF-8 text) are
// different characters.
TEST(SameIgnoringCase, FoldsTheCaseOfLatinLettersOnly) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {"HRB400", "hrb400", true},
      {"c30", "C30", true},
      {"TL1", "tl1", true},
      {"", "", true},
      {"C30", "C3", false},
      {"C30", "C35", false},
      {"@", "`", false},
      {"[", "{", false},
      {"^", "~", false},
      {"\xC1", "\xE1", false},
      {"\xCA\xAE", "\xCA\xAE", true},
      {"Z", "z", true},
      {"A", "a", true},
      {"1", "\x11", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_ignoring_case(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(same_ignoring_case(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace kolbrant
