// kolbrant-calc --dxf: the drawing written, or refused with the messages and
// statuses of a single section. What the drawing holds, check_dxf.py reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "calc/exit_status.h"
#include "run_calc.h"

namespace kolbrant::cli {
namespace {

namespace fs = std::filesystem;
using testing::run_calc;

class DxfOption : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("kolbrant-calc-dxf-" + std::to_string(std::random_device()()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = (dir_ / "section.dxf").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string file_;
};

TEST_F(DxfOption, WritesTheDrawingAndNothingElse) {
  const testing::Ran ran = run_calc({"--dxf", file_, "Z", "TL1=800"});
  EXPECT_EQ(ran.status, kExitOk);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
  EXPECT_GT(fs::file_size(file_), 0u);
}

// A polygon's drawing: its outline and holes; a polygon that is no section
// is refused as it fails alone.
TEST_F(DxfOption, DrawsAPolygonOrSaysWhyNot) {
  const testing::Ran ran = run_calc({"--dxf", file_, "polygon", "outline=0,0 400,0 400,400 0,400",
                                     "hole=100,100 300,100 300,300 100,300"});
  EXPECT_EQ(ran.status, kExitOk) << ran.err;
  EXPECT_GT(fs::file_size(file_), 0u);
  fs::remove(file_);
  const testing::Ran refused = run_calc({"--dxf", file_, "polygon", "outline=0,0 4,4 4,0 0,4"});
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_EQ(refused.err,
            "kolbrant-calc: the outline crosses or touches itself; no drawing written\n");
  EXPECT_FALSE(fs::exists(file_));
}

// A failure reads as it does for the section alone, flaws with it.
TEST_F(DxfOption, FailureGivesTheMessagesAndStatusOfTheSectionAlone) {
  for (const std::vector<std::string_view>& section :
       {std::vector<std::string_view>{"L", "TL1=abc"},
        std::vector<std::string_view>{"I", "TL1=-100"}}) {
    std::vector<std::string_view> args{"--dxf", file_};
    args.insert(args.end(), section.begin(), section.end());
    const testing::Ran drawn = run_calc(args), alone = run_calc(section);
    EXPECT_EQ(drawn.status, kExitFailure);
    EXPECT_EQ(drawn.status, alone.status);
    EXPECT_EQ(drawn.err, alone.err);
    EXPECT_FALSE(fs::exists(file_));
  }
}

struct Refusal {
  const char* name;
  std::vector<std::string_view> section;
  int status;
  const char* message;  // after "kolbrant-calc: "
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class Refusals : public DxfOption, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, NameWhyWriteNothingAndExitWithTheirStatus) {
  std::vector<std::string_view> args{"--dxf", file_};
  args.insert(args.end(), GetParam().section.begin(), GetParam().section.end());
  const testing::Ran ran = run_calc(args);
  EXPECT_EQ(ran.status, GetParam().status);
  EXPECT_EQ(ran.err, std::string("kolbrant-calc: ") + GetParam().message + "\n");
  EXPECT_FALSE(fs::exists(file_));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refusals,
    ::testing::Values(
        Refusal{"Flawed",
                {"L", "TT2=700"},
                kExitFailure,
                "T2 > L1: the inputs describe no real section; no drawing written"},
        Refusal{"FallsApart",
                {"Z", "TT3=0"},
                kExitFailure,
                "the section falls apart into pieces that make no single outline; no drawing "
                "written"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DxfOption, AFileThatCannotBeWrittenSaysWhyWithStatus4) {
  const std::string missing = (dir_ / "missing" / "section.dxf").string();
  const testing::Ran ran = run_calc({"--dxf", missing, "T"});
  EXPECT_EQ(ran.status, kExitOutput);
  EXPECT_EQ(ran.err, "kolbrant-calc: cannot write " + missing + ": No such file or directory\n");
  const testing::Ran folder = run_calc({"--dxf", dir_.string(), "T"});
  EXPECT_EQ(folder.status, kExitOutput);
  EXPECT_NE(folder.err.find("Is a directory"), std::string::npos);
}

TEST(DxfUsage, MistakesGiveOneLineAndStatus1) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"--dxf"},
      {"--dxf", "x.dxf"},
      {"--dxf", "x.dxf", "--csv"},
      {"--dxf", "x.dxf", "--trace", "L"},
      {"--dxf", "x.dxf", "Q"},
      {"--dxf", "x.dxf", "L", "TL3=1"},
  };
  for (const auto& args : cases) {
    const testing::Ran ran = run_calc(args);
    EXPECT_EQ(ran.status, kExitUsage) << args.size();
    EXPECT_EQ(testing::lines_of(ran.err).size(), 1u) << ran.err;
    EXPECT_FALSE(fs::exists("x.dxf"));
  }
}

TEST(DxfUsage, HelpSaysHowAndWithWhichStatuses) {
  const std::string help = run_calc({"--help"}).out;
  EXPECT_NE(help.find("--dxf FILE.dxf SHAPE"), std::string::npos);
  EXPECT_NE(help.find("4 "), std::string::npos);
}

}  // namespace
}  // namespace kolbrant::cli
