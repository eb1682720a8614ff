#include "shapes/shapes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kolbrant {
namespace {

using enum Field;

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
  const std::pair<const char*, const Shape*> aliases[] = {
      {"I1", &kChannelShape}, {"i1", &kChannelShape}, {"[", &kChannelShape},
      {"十", &kCrossShape},   {"+", &kCrossShape},
  };
  for (const auto& [alias, shape] : aliases) EXPECT_EQ(shape_named(alias), shape) << alias;
  for (const char* unknown : {"Q", "", "LL", "L ", "十字", "]", "型", "形截面", "Q型", "LL形"}) {
    EXPECT_EQ(shape_named(unknown), nullptr) << unknown;
  }
}

// As a Chinese office writes a shape in a schedule: "L型" was an unknown shape.
TEST(ShapeNames, TheChineseWordsForAShapeAnswerForIt) {
  const std::pair<const char*, const Shape*> names[] = {
      {"L型", &kLShape},        {"l形", &kLShape},       {"L型截面", &kLShape},
      {"T形截面", &kTShape},    {"工字形", &kIShape},    {"I型", &kIShape},
      {"槽形", &kChannelShape}, {"[型", &kChannelShape}, {"十字形", &kCrossShape},
      {"十字型", &kCrossShape}, {"十形", &kCrossShape},  {"Z形", &kZShape},
  };
  for (const auto& [name, shape] : names) EXPECT_EQ(shape_named(name), shape) << name;
}

TEST(InputNames, OnlyTheSixInputsAnswerInAnyCase) {
  EXPECT_EQ(input_named("tt1"), TT1);
  EXPECT_EQ(input_named("Tl3"), TL3);
  for (const char* other : {"A", "Ix", "b", "TL4", "TL1 ", ""}) {
    EXPECT_EQ(input_named(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace kolbrant
