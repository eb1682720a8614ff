#include "calc/evaluation.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kolbrant
