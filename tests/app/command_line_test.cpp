#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace kolbrant::app {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::vector<std::string_view> args;
  Action action;
};

// clang-format off
const Case kCases[] = {
    {{},                                  Action::Run},
    {{"--help"},                          Action::Help},
    {{"-h"},                              Action::Help},
    {{"-style", "fusion", "--help"},      Action::Help},     // wherever it stands
    {{"--version"},                       Action::Version},
    {{"--bogus", "--version"},            Action::Version},  // asked for, so answered
    {{"-platform", "offscreen"},          Action::Run},      // the toolkit's own options
    {{"--style=fusion", "-reverse"},      Action::Run},
    {{"--platform", "xcb"},               Action::Run},
    {{"--", "--help"},                    Action::Run},      // no option after --
    {{"--bogus"},                         Action::Usage},
    {{"--helpme"},                        Action::Usage},
    {{"--style-sheet=x.qss"},             Action::Usage},
    {{"--report", "z.pdf", "Z"},          Action::Report},
    {{"--report", "--help.pdf", "Z"},     Action::Report},   // its operands are its own
    {{"Z", "--report"},                   Action::Usage},    // only as the first argument
};
// clang-format on

TEST(CommandLine, EachArgumentListAsksForItsAction) {
  for (const Case& c : kCases) {
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + ' ';
    SCOPED_TRACE(shown);
    const CommandLine command = parse_command_line(c.args);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.error.empty(), c.action != Action::Usage) << command.error;
  }
}

TEST(CommandLine, EveryArgumentButTheOptionsIsAScheduleToOpen) {
  const std::vector<std::string_view> args{"一层.csv", "-reverse", "b.csv", "--", "-x.csv"};
  EXPECT_EQ(parse_command_line(args).action, Action::Run);
  EXPECT_EQ(schedule_files(args), (std::vector<std::string>{"一层.csv", "b.csv", "-x.csv"}));
}

TEST(CommandLine, UsageErrorNamesTheArgument) {
  const std::vector<std::string_view> args{"--colour"};
  EXPECT_EQ(parse_command_line(args).error, "unknown option --colour");
}

// help2man makes the manual page from these texts: it needs a "Usage:" line,
// the options as "-x, --long  text", sections as "Heading:" lines, and a
// version line "program number".
TEST(CommandLine, HelpAndVersionHaveTheShapeTheManualPageIsMadeFrom) {
  const std::string help = help_text();
  EXPECT_NE(help.find("\nUsage: kolbrant "), std::string::npos);
  for (const char* line : {"\n  -h, --help ", "\n      --version ", "\nExit status:\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  for (const char* failure :
       {"13  类型不匹配", "11  除数为零", " 6  溢出", " 5  无效的过程调用或参数"}) {
    EXPECT_NE(help.find(failure), std::string::npos) << failure;
  }
  EXPECT_TRUE(std::regex_match(version_text(), std::regex("kolbrant [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version_text();
}

}  // namespace
}  // namespace kolbrant::app
