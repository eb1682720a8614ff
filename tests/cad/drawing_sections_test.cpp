// A schedule's dxf rows: which file a row's path names, and each drawing
// read once.
#include "cad/drawing_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kolbrant::cad {
namespace {

namespace fs = std::filesystem;

// A drawing of one square of `size` units, in millimetres ($INSUNITS 4) or
// the units given (none: no $INSUNITS), with more entities after it.
void write_square(const fs::path& file, int size, std::string_view insunits = "4",
                  std::string_view more = "") {
  const std::string s = std::to_string(size);
  std::ofstream out(file, std::ios::binary);
  out << "0\nSECTION\n2\nHEADER\n";
  if (!insunits.empty()) out << "9\n$INSUNITS\n70\n" << insunits << "\n";
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n"
      << s << "\n20\n0\n10\n"
      << s << "\n20\n"
      << s << "\n10\n0\n20\n"
      << s << "\n"
      << more << "0\nENDSEC\n0\nEOF\n";
}

class ScheduleDrawingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kolbrant-schedule-drawings-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_ / "sub");
    write_square(folder_ / "grid.dxf", 600);
    write_square(folder_ / "sub" / "柱1.dxf", 400);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The area of the row's section in mm², or its problem's English text.
  static std::variant<double, std::string> area(ScheduleDrawings& drawings, std::string_view file,
                                                std::string_view units = "") {
    const auto read = drawings({file, "", "", units});
    if (const auto* p = std::get_if<RowProblem>(&read)) return p->english;
    return signed_area(std::get<DrawnSection>(read).geometry.polygons.at(0).outer);
  }

  fs::path folder_;
};

// Read once, the file is gone: every spelling of its path still finds it,
// which only a cache keyed by the file itself can do.
TEST_F(ScheduleDrawingsTest, ReadsADrawingOnceHoweverItsPathIsSpelt) {
  ScheduleDrawings drawings(folder_);
  ASSERT_EQ(area(drawings, "./grid.dxf"), (std::variant<double, std::string>(360000.0)));
  fs::remove(folder_ / "grid.dxf");
  for (const std::string& spelling :
       std::vector<std::string>{"grid.dxf", "././grid.dxf", "sub/../grid.dxf", ".//grid.dxf",
                                (folder_ / "grid.dxf").string()}) {
    EXPECT_EQ(area(drawings, spelling), (std::variant<double, std::string>(360000.0))) << spelling;
  }
  const auto missing = area(drawings, "./other.dxf");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find("No such file"), std::string::npos);
}

// A row's units stand for the drawing's where they are not converted; the
// reader's notes of what was assumed or left unread are the row's, those of
// what is no part of a section (a line that closes nothing) are not.
TEST_F(ScheduleDrawingsTest, TakesTheRowsUnitsAndBringsTheNotesThatConcernTheSection) {
  write_square(folder_ / "inches.dxf", 60, "1");
  write_square(folder_ / "bare.dxf", 600, "", "0\nLINE\n8\n0\n10\n900\n20\n0\n11\n950\n21\n0\n");
  write_square(folder_ / "line.dxf", 600, "4", "0\nLINE\n8\n0\n10\n900\n20\n0\n11\n950\n21\n0\n");
  ScheduleDrawings drawings(folder_);
  const auto refused = area(drawings, "inches.dxf");
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("give units"), std::string::npos);
  EXPECT_EQ(area(drawings, "inches.dxf", "cm"), (std::variant<double, std::string>(360000.0)));
  EXPECT_EQ(area(drawings, "grid.dxf", "M"), (std::variant<double, std::string>(360000.0e6)))
      << "the same file in other units is read again";
  EXPECT_EQ(area(drawings, "grid.dxf"), (std::variant<double, std::string>(360000.0)));
  const auto unknown = area(drawings, "grid.dxf", "inch");
  ASSERT_TRUE(std::holds_alternative<std::string>(unknown));
  EXPECT_EQ(std::get<std::string>(unknown), "units: \"inch\" must be mm, cm, dm or m");

  const auto notes = [&](std::string_view file) {
    return std::get<DrawnSection>(drawings({file, "", "", ""})).notes;
  };
  EXPECT_NE(notes("bare.dxf").english.find("$INSUNITS"), std::string::npos);
  EXPECT_EQ(notes("bare.dxf").english.find("close no loop"), std::string::npos);
  EXPECT_NE(notes("bare.dxf").chinese, "");
  EXPECT_EQ(notes("line.dxf").english, "");
}

// Which rows read their drawing and which found it kept: before each row its
// file is written anew, a square of a side no row had before, so a row's
// area says whether it read the file (R) or took what an earlier row read (K).
struct KeptCase {
  const char* name;
  std::size_t room;      // the budget, in drawings
  const char* drawings;  // one letter a row, the drawing it names
  const char* reads;     // R or K a row
};

class ScheduleDrawingsKept : public ScheduleDrawingsTest,
                             public ::testing::WithParamInterface<KeptCase> {};

TEST_P(ScheduleDrawingsKept, ReadsAgainOnlyTheDrawingsLeastRecentlyUsedBeyondItsBudget) {
  const KeptCase& c = GetParam();
  // Every drawing takes the same: a square's loop, its notes and a key as long.
  std::size_t each = 0;
  {
    ScheduleDrawings probe(folder_);
    write_square(folder_ / "a.dxf", 100);
    ASSERT_TRUE(std::holds_alternative<double>(area(probe, "a.dxf")));
    each = probe.kept_bytes();
  }
  ScheduleDrawings drawings(folder_, c.room * each);
  const std::string_view names = c.drawings;
  ASSERT_EQ(names.size(), std::string_view(c.reads).size());
  std::string reads;
  for (std::size_t row = 0; row < names.size(); ++row) {
    const std::string file = std::string(1, names[row]) + ".dxf";
    const int side = 200 + static_cast<int>(row);
    write_square(folder_ / file, side);
    const auto got = area(drawings, file);
    ASSERT_TRUE(std::holds_alternative<double>(got)) << std::get<std::string>(got);
    reads += std::get<double>(got) == double(side) * side ? 'R' : 'K';
    EXPECT_LE(drawings.kept_bytes(), std::max(c.room, std::size_t{1}) * each) << "row " << row;
  }
  EXPECT_EQ(reads, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScheduleDrawingsKept,
    ::testing::Values(KeptCase{"OneDrawingInTurnWithNoRoom", 0, "aaa", "RKK"},
                      KeptCase{"AnotherBetweenWithNoRoom", 0, "aba", "RRR"},
                      KeptCase{"TwoInTurnWithRoomForTwo", 2, "abab", "RRKK"},
                      KeptCase{"TheLeastRecentlyUsedGoesFirst", 2, "abacab", "RRKRKR"},
                      KeptCase{"ThreeRoundWithRoomForTwo", 2, "abca", "RRRR"},
                      KeptCase{"ThreeRoundWithRoomForThree", 3, "abcabc", "RRRKKK"}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// What a schedule naming many drawings keeps stays within the budget, the
// reasons of files that cannot be read as well as drawings.
TEST_F(ScheduleDrawingsTest, KeepsNoMoreThanItsBudgetWhateverTheRowsName) {
  constexpr std::size_t kBudget = 4096;
  ScheduleDrawings drawings(folder_, kBudget);
  for (int k = 0; k < 200; ++k) {
    const std::string file = "d" + std::to_string(k) + ".dxf";
    write_square(folder_ / file, 100 + k);
    ASSERT_EQ(area(drawings, file), (std::variant<double, std::string>((100.0 + k) * (100 + k))));
    EXPECT_LE(drawings.kept_bytes(), kBudget) << file;
    EXPECT_GT(drawings.kept_bytes(), 0u);
  }
  for (int k = 0; k < 200; ++k) {
    ASSERT_TRUE(std::holds_alternative<std::string>(
        area(drawings, "missing" + std::to_string(k) + ".dxf")));
    EXPECT_LE(drawings.kept_bytes(), kBudget);
  }
}

#ifndef _WIN32  // where a backslash is no folder separator
TEST_F(ScheduleDrawingsTest, TakesBackslashesForFoldersWhereThePathIsNoneWithThem) {
  ScheduleDrawings drawings(folder_);
  EXPECT_EQ(area(drawings, "sub\\柱1.dxf"), (std::variant<double, std::string>(160000.0)));
  EXPECT_EQ(area(drawings, ".\\sub\\..\\grid.dxf"), (std::variant<double, std::string>(360000.0)));
  // A file whose name holds the backslash is that file.
  write_square(folder_ / "sub\\柱1.dxf", 500);
  ScheduleDrawings again(folder_);
  EXPECT_EQ(area(again, "sub\\柱1.dxf"), (std::variant<double, std::string>(250000.0)));
  // Neither way a file: the path as written is named.
  const auto missing = area(again, "sub\\柱2.dxf");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find("cannot read sub\\柱2.dxf"), std::string::npos)
      << std::get<std::string>(missing);
}
#endif

}  // namespace
}  // namespace kolbrant::cad
