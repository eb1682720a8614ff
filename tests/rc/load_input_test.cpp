#include "rc/load_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kolbrant {
namespace {

struct NameCase {
  std::string typed;
  std::optional<LoadKey> key;
};

TEST(LoadKeyNamed, ReadsTheNamesOfEveryComponentAndLoad) {
  const NameCase cases[] = {
      {"N", LoadKey{LoadComponent::N, 0}},
      {" N(kN) ", LoadKey{LoadComponent::N, 0}},
      {"轴力", LoadKey{LoadComponent::N, 0}},
      {"N2", LoadKey{LoadComponent::N, 1}},
      {"N1", LoadKey{LoadComponent::N, 0}},
      {"Mx", LoadKey{LoadComponent::Mx, 0}},
      {"mx", LoadKey{LoadComponent::Mx, 0}},
      {"Mx(kN·m)", LoadKey{LoadComponent::Mx, 0}},
      {"Mx（kNm）", LoadKey{LoadComponent::Mx, 0}},
      {"My3 (kN*m)", LoadKey{LoadComponent::My, 2}},
      {"弯矩 My", LoadKey{LoadComponent::My, 0}},
      {"弯矩mx", LoadKey{LoadComponent::Mx, 0}},
      {"弯矩MY2", LoadKey{LoadComponent::My, 1}},
      {"n2(kN)", LoadKey{LoadComponent::N, 1}},  // with its unit no count: a force
      {"n", std::nullopt},                       // N is written so, as the reinforcement's
      {"n2", std::nullopt},
      {"弯矩", std::nullopt},
      {"N(kN·m)", std::nullopt},  // a force is no moment
      {"Mx(kN)", std::nullopt},   // nor a moment a force
      {"Mx0", std::nullopt},      // loads count from 1
      {"Mx02", std::nullopt},     // without leading zeros
      {"Mz", std::nullopt},
      {"Mx(kN·m", std::nullopt},
  };
  for (const NameCase& c : cases) {
    const std::optional<LoadKey> key = load_key_named(c.typed);
    ASSERT_EQ(key.has_value(), c.key.has_value()) << c.typed;
    if (!key) continue;
    EXPECT_EQ(key->component, c.key->component) << c.typed;
    EXPECT_EQ(key->load, c.key->load) << c.typed;
  }
}

struct LoadsCase {
  std::vector<LoadPair> pairs;
  std::vector<Load> loads;
};

TEST(ReadLoads, ARepeatedComponentStartsTheNextLoadAndAMissingOneIsZero) {
  const LoadsCase cases[] = {
      {{{"N", "2500"}, {"Mx", "180"}, {"My", "-60"}}, {{2500, 180, -60}}},
      {{{"N", "2500"}, {"Mx", "180"}, {"N", "1000"}, {"My", "50"}},
       {{2500, 180, 0}, {1000, 0, 50}}},
      {{{"My", "1"}, {"Mx", "2"}, {"My", "3"}}, {{0, 2, 1}, {0, 0, 3}}},
      {{{"Mx", "-1e2"}}, {{0, -100, 0}}},
      {{{"N", "－５"}}, {{-5, 0, 0}}},  // full-width, as a Chinese input method types
      {{}, {}},
  };
  for (const LoadsCase& c : cases) {
    const auto read = read_loads(c.pairs);
    ASSERT_TRUE(std::holds_alternative<std::vector<Load>>(read))
        << std::get<LoadProblem>(read).english;
    const auto& loads = std::get<std::vector<Load>>(read);
    ASSERT_EQ(loads.size(), c.loads.size());
    for (std::size_t k = 0; k < loads.size(); ++k) {
      EXPECT_EQ(loads[k].N, c.loads[k].N) << k;
      EXPECT_EQ(loads[k].Mx, c.loads[k].Mx) << k;
      EXPECT_EQ(loads[k].My, c.loads[k].My) << k;
    }
  }
}

TEST(ReadLoads, NamesTheKeyAndWhatIsWrong) {
  const std::pair<LoadPair, std::string> cases[] = {
      {{"Mx", "abc"}, "Mx: \"abc\" is no finite number"},
      {{"N", "1e999"}, "N: \"1e999\" is no finite number"},
      {{"N", ""}, "N: \"\" is no finite number"},
      {{"Mz", "1"}, "\"Mz\" is no load (N, Mx, My)"},
      {{"Mx2", "1"}, "\"Mx2\": on the command line each load is N= Mx= My= again, not numbered"},
  };
  for (const auto& [pair, english] : cases) {
    const auto read = read_loads(std::vector<LoadPair>{pair});
    ASSERT_TRUE(std::holds_alternative<LoadProblem>(read)) << english;
    EXPECT_EQ(std::get<LoadProblem>(read).english, english);
    EXPECT_FALSE(std::get<LoadProblem>(read).chinese.empty());
  }
}

}  // namespace
}  // namespace kolbrant
