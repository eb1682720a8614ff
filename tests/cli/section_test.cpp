#include "cli/section.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant::cli {
namespace {

using enum Field;
using testing::fields_of;

std::string with_case(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

TEST(ShapeNames, EveryBuiltShapeAnswersToItsNameInAnyCase) {
  for (const Shape* shape : all_shapes()) {
    EXPECT_EQ(shape_named(shape->name), shape);
    EXPECT_EQ(shape_named(with_case(shape->name, true)), shape) << shape->name;
    EXPECT_EQ(shape_named(with_case(shape->name, false)), shape) << shape->name;
    EXPECT_EQ(names_of(*shape).front(), shape->name);
  }
}

TEST(ShapeNames, ButtonNamesAndSignsAnswerForTheirShapeOnceItIsBuilt) {
  const std::pair<const char*, ShapeId> aliases[] = {
      {"I1", ShapeId::Channel}, {"i1", ShapeId::Channel}, {"[", ShapeId::Channel},
      {"十", ShapeId::Cross},   {"+", ShapeId::Cross},
  };
  for (const auto& [alias, id] : aliases) EXPECT_EQ(shape_named(alias), find_shape(id)) << alias;
  for (const char* unknown : {"Q", "", "LL", "L ", "十字", "]"}) {
    EXPECT_EQ(shape_named(unknown), nullptr) << unknown;
  }
}

TEST(InputNames, OnlyTheSixInputsAnswerInAnyCase) {
  EXPECT_EQ(input_named("tt1"), TT1);
  EXPECT_EQ(input_named("Tl3"), TL3);
  for (const char* other : {"A", "Ix", "b", "TL4", "TL1 ", ""}) {
    EXPECT_EQ(input_named(other), std::nullopt) << other;
  }
}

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
    EXPECT_EQ(explanation(e, fields).find('\n'), std::string::npos);
    EXPECT_FALSE(e.extended);
  }
}

}  // namespace
}  // namespace kolbrant::cli
