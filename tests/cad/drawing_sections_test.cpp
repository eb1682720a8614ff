// A schedule's dxf rows: which file a row's path names, and each drawing
// read once.
#include "cad/drawing_sections.h"

#include <gtest/gtest.h>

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

// A drawing of one square of `size` mm.
void write_square(const fs::path& file, int size) {
  const std::string s = std::to_string(size);
  std::ofstream(file, std::ios::binary)
      << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n"
      << s << "\n20\n0\n10\n"
      << s << "\n20\n"
      << s << "\n10\n0\n20\n"
      << s << "\n0\nENDSEC\n0\nEOF\n";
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
  static std::variant<double, std::string> area(ScheduleDrawings& drawings, std::string_view file) {
    const auto read = drawings({file, "", ""});
    if (const auto* p = std::get_if<RowProblem>(&read)) return p->english;
    return signed_area(std::get<SectionGeometry>(read).polygons.at(0).outer);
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
