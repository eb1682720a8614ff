// The window designs against the shapes they belong to: a design kept in the
// window program can fall out of step with its shape's inputs unnoticed.
#include "app/window_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

class EveryDesign : public ::testing::TestWithParam<const Shape*> {
 protected:
  const Shape& shape = *GetParam();
};

TEST_P(EveryDesign, TheShapeHasExactlyOneDesignThatNamesIt) {
  const auto designs = all_window_designs();
  EXPECT_EQ(std::ranges::count(designs, &shape, &WindowDesign::shape), 1);
  ASSERT_NO_THROW(window_design(shape));
  EXPECT_EQ(window_design(shape).shape, &shape);
}

TEST_P(EveryDesign, ShowsEveryInputTheShapeReadsAndEveryResultOnce) {
  const WindowDesign& design = window_design(shape);
  std::vector<Field> shown;
  for (const FieldRow& row : design.fields) shown.push_back(row.field);
  for (Field f : kAllFields) {
    SCOPED_TRACE(std::string(name(f)));
    const bool wanted = !is_input(f) || has_input(shape, f);
    EXPECT_EQ(std::ranges::count(shown, f), wanted ? 1 : 0);
  }
}

TEST_P(EveryDesign, GivesEveryStopOfTheTabOrderItsOwnPlace) {
  const WindowDesign& design = window_design(shape);
  std::multiset<int> tabs{design.compute_tab, design.back_tab};
  if (design.picture_tab) tabs.insert(*design.picture_tab);
  for (const FieldRow& row : design.fields) tabs.insert(row.tab);
  EXPECT_EQ(std::set<int>(tabs.begin(), tabs.end()).size(), tabs.size());
}

INSTANTIATE_TEST_SUITE_P(AllShapes, EveryDesign, ::testing::ValuesIn(all_shapes()),
                         [](const ::testing::TestParamInfo<const Shape*>& info) {
                           return std::string(info.param->name);
                         });

TEST(WindowDesigns, BelongToListedShapesAndHaveButtonsOfTheirOwn) {
  std::set<std::string_view> buttons;
  for (const WindowDesign* design : all_window_designs()) {
    SCOPED_TRACE(std::string(design->name));
    EXPECT_NE(std::ranges::find(all_shapes(), design->shape), all_shapes().end());
    EXPECT_TRUE(buttons.insert(design->button).second);
  }
}

}  // namespace
}  // namespace kolbrant::app
