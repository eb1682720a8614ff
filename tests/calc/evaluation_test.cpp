#include "calc/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/evaluation_text.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;

TEST(Evaluation, FailureNamesTheUnreadableInputOrElseTheLastFieldWritten) {
  struct Case {
    std::initializer_list<std::pair<Field, const char*>> typed;
    const char* cell;
  };
  const Case cases[] = {
      {{{TT1, "abc"}}, "13 type mismatch TT1"},
      {{{TL2, "1e400"}}, "6 overflow TL2"},
      {{{TT1, "0"}, {TT2, "0"}}, "6 overflow A"},  // 0/0 at the centroid, after A = 0
  };
  for (const Case& c : cases) {
    FieldStore fields = fields_of(kLShape, c.typed);
    const Evaluation e = evaluate(kLShape, fields);
    EXPECT_EQ(failure_cell(e), c.cell);
    EXPECT_EQ(failure_line(e).find('\n'), std::string::npos);
    EXPECT_FALSE(e.properties);
  }
}

// A pasted text reaches the explanation, in the window's box and on the
// command line, only escaped and cut.
TEST(Evaluation, ExplanationQuotesTheTypedTextAsAMessageCanShowIt) {
  const std::string hostile = "\x1B]0;title\x07\xE2\x80\xAE" + std::string(10000, '9') + "x";
  struct Case {
    std::string typed;
    std::string quoted;  // the start of the quoted text
  };
  const Case cases[] = {
      {hostile, "\\x1B]0;title\\x07\\u202E999"},
      {"\x85"
       "1e999\n",
       "\\x851e999"},                // a mismatch
      {"\n1e999\r", "\\n1e999\\r"},  // read, but an overflow
  };
  for (const Case& c : cases) {
    FieldStore fields = fresh_fields(kLShape);
    fields.set_text(TT1, c.typed);
    const Evaluation e = evaluate(kLShape, fields);
    ASSERT_FALSE(e.ok());
    for (const std::string& text : {e.explanation.english, e.explanation.chinese}) {
      EXPECT_NE(text.find(c.quoted), std::string::npos) << text;
      EXPECT_EQ(std::ranges::count_if(text, [](char ch) { return ch >= 0 && ch < 0x20; }), 0)
          << text;
      EXPECT_LT(text.size(), 200u);
    }
  }
}

}  // namespace
}  // namespace kolbrant
