#include "calc/section_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace kolbrant {
namespace {

// What N= is, by the loads the front end takes: the axial force of μN and
// Nu, a load's force, or both.
struct NCase {
  const char* name;
  LoadKeys loads;
  std::vector<std::string_view> arguments;
  std::size_t section_keys, load_count;
  std::optional<double> axial_force;
};

class WhatNIs : public ::testing::TestWithParam<NCase> {};

TEST_P(WhatNIs, AsTheFrontEndTakesLoads) {
  const NCase& c = GetParam();
  const auto sorted = sort_section_arguments(c.arguments, SectionKind::Template, {c.loads});
  ASSERT_TRUE(std::holds_alternative<SectionArguments>(sorted)) << std::get<std::string>(sorted);
  const SectionArguments& arguments = std::get<SectionArguments>(sorted);
  EXPECT_EQ(arguments.section.size(), c.section_keys);
  const auto read = read_reinforcement_and_loads(arguments);
  ASSERT_TRUE(std::holds_alternative<ReinforcementAndLoads>(read)) << std::get<std::string>(read);
  const ReinforcementAndLoads& r = std::get<ReinforcementAndLoads>(read);
  EXPECT_EQ(r.loads.size(), c.load_count);
  EXPECT_EQ(r.input.N, c.axial_force);
}

INSTANTIATE_TEST_SUITE_P(
    SectionArguments, WhatNIs,
    ::testing::Values(
        NCase{"AxialForceWithoutLoads", LoadKeys::None, {"TL1=800", "N=2500"}, 1, 0, 2500},
        NCase{"AxialForceWithoutAMoment",
              LoadKeys::WithMoments,
              {"N=2500", "bars=12C20"},
              0,
              0,
              2500},
        // A moment anywhere makes every N a load's, the first also the axial force.
        NCase{"FirstLoadsCompression",
              LoadKeys::WithMoments,
              {"N=2500", "bars=12C20", "N=900", "My=-60", "Mx=180"},
              0,
              2,
              2500},
        NCase{"FirstLoadsTensionIsNoAxialForce",
              LoadKeys::WithMoments,
              {"N=-300", "Mx=40", "N=900"},
              0,
              2,
              std::nullopt},
        NCase{"EveryNALoadsUnderCapacity", LoadKeys::All, {"N=2500", "N=900"}, 0, 2, 2500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolbrant
