// Reading sections from DXF drawings: small files written by hand, each a
// row of a table with what must be found, hostile files with the problem
// they must give, and every template's drawing read back. Files by an
// independent writer (ezdxf) are read back by check_dxf_import.py.
#include "cad/dxf_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/dxf_export.h"
#include "cad/loops.h"
#include "cad/section_drawing.h"
#include "shapes/shapes.h"

namespace kolbrant::cad {
namespace {

using NoteKind = DxfNote::Kind;
using ProblemKind = DxfProblem::Kind;
namespace fs = std::filesystem;

// A drawing of the given entities (and header variables), as groups.
std::string dxf(const std::string& entities, const std::string& header = "",
                const std::string& blocks = "") {
  std::string text = "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
  if (!blocks.empty()) text += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  return text + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string number(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

std::string polyline(const std::vector<DxfVertex>& vertices, const std::string& layer = "0",
                     bool closed = true, const std::string& extra = "") {
  std::string text = "0\nLWPOLYLINE\n8\n" + layer + "\n90\n" + std::to_string(vertices.size()) +
                     "\n70\n" + (closed ? "1" : "0") + "\n" + extra;
  for (const DxfVertex& v : vertices) {
    text += "10\n" + number(v.x) + "\n20\n" + number(v.y) + "\n";
    if (v.bulge != 0) text += "42\n" + number(v.bulge) + "\n";
  }
  return text;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
  return "0\nLINE\n8\n" + layer + "\n10\n" + number(x1) + "\n20\n" + number(y1) + "\n11\n" +
         number(x2) + "\n21\n" + number(y2) + "\n";
}

std::string square(double x, double y, double size, const std::string& layer = "0") {
  return polyline({{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}}, layer);
}

std::variant<DxfDrawing, DxfProblem> read_text(const std::string& text,
                                               const DxfProgress& progress = {},
                                               const DxfLimits& limits = {}) {
  std::istringstream in(text);
  return read_dxf(in, text.size(), progress, limits);
}

// ---------------------------------------------------------------------------
// Hostile files: each gives its problem, with a message that names it.

struct Hostile {
  const char* name;
  std::string text;
  ProblemKind kind;
  const char* english;  // a part of the message
  DxfLimits limits = {};
};

std::vector<Hostile> hostile_files() {
  const std::string whole = dxf(square(0, 0, 100));
  DxfLimits short_lines;
  short_lines.line_length = 64;
  DxfLimits few;
  few.entities = 3;
  return {
      {"Empty", "", ProblemKind::NotDxf, "empty"},
      {"BinaryDxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02",
       ProblemKind::NotDxf, "binary DXF"},
      {"Dwg", std::string("AC1015\0\0\0\0\x01\x02", 12), ProblemKind::NotDxf, "DWG"},
      {"Utf16",
       "\xFF\xFE"
       "0\0\n\0",
       ProblemKind::NotDxf, "UTF-16"},
      {"Prose", "Dear engineer,\nplease find the column attached.\n", ProblemKind::NotDxf,
       "line 1 should be a group code"},
      {"NulByte", std::string("0\nSECTION\n2\nENT\0ITIES\n", 20), ProblemKind::NotDxf,
       "binary data from line 3"},
      {"CutInAnEntity", whole.substr(0, whole.find("20\n100")), ProblemKind::Truncated,
       "without its end mark"},
      {"CutAfterACode", whole.substr(0, whole.rfind("EOF")), ProblemKind::Truncated,
       "after the group code"},
      {"NoEndMark", whole.substr(0, whole.size() - 6), ProblemKind::Truncated, "EOF"},
      {"LongLine", dxf("0\nLINE\n8\n" + std::string(100, 'x') + "\n"), ProblemKind::NotDxf,
       "longer than 64 bytes", short_lines},
      {"TooManyEntities",
       dxf(square(0, 0, 1) + square(2, 0, 1) + square(4, 0, 1) + square(6, 0, 1)),
       ProblemKind::TooLarge, "too large", few},
      {"CodeOutOfRange", "0\nSECTION\n2\nENTITIES\n5000\nx\n", ProblemKind::NotDxf,
       "should be a group code"},
  };
}

class HostileFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFile, GivesItsProblemNamed) {
  const Hostile& h = GetParam();
  const auto read = read_text(h.text, {}, h.limits);
  ASSERT_TRUE(std::holds_alternative<DxfProblem>(read));
  const DxfProblem& p = std::get<DxfProblem>(read);
  EXPECT_EQ(p.kind, h.kind) << p.message.english;
  EXPECT_NE(p.message.english.find(h.english), std::string::npos) << p.message.english;
  EXPECT_FALSE(p.message.chinese.empty());
}

INSTANTIATE_TEST_SUITE_P(Dxf, HostileFile, ::testing::ValuesIn(hostile_files()),
                         [](const auto& info) { return std::string(info.param.name); });

// A number group's value that is not wholly a number refuses the file,
// naming its line and the value; blanks around and any spelling of a finite
// number read. `@` in the text stands for the value.
struct NumberValue {
  const char* name;
  std::string text;
  std::string value;
  double area = 0;  // of the largest loop, where the value reads; 0: refused
  friend void PrintTo(const NumberValue& c, std::ostream* os) { *os << c.name; }
};

std::vector<NumberValue> number_values() {
  const std::string mm = "9\n$INSUNITS\n70\n4\n";
  // A 600 mm square whose second corner's u is the value.
  const std::string square =
      dxf("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n@\n20\n0\n10\n600\n20\n600\n"
          "10\n0\n20\n600\n",
          mm);
  auto in_square = [&](const std::string& group, const std::string& with) {
    std::string text = square;
    text.replace(text.find("10\n@"), 4, "10\n600\n" + group + "\n" + with);
    return text;
  };
  // The square with the value in place of group `code`'s, `was`.
  auto instead = [&](const std::string& code, const std::string& was) {
    std::string text = square;
    text.replace(text.find('@'), 1, "600");
    const std::string group = "\n" + code + "\n" + was + "\n";
    return text.replace(text.find(group), group.size(), "\n" + code + "\n@\n");
  };
  const std::string arc = "0\nARC\n8\n0\n10\n0\n20\n0\n40\n100\n50\n0\n51\n@\n";
  return {
      {"LetterO", square, "6OO"},
      {"DecimalComma", square, "1,5e2"},
      {"NaN", square, "nan"},
      {"Infinity", square, "-inf"},
      {"Word", square, "xyz"},
      {"Empty", square, ""},
      {"Overflow", square, "1e400"},
      {"TwoSigns", square, "+-600"},
      {"TrailingText", square, "600 mm"},
      {"BulgeNaN", in_square("42", "@"), "nan"},
      {"VertexCountWord", instead("90", "4"), "four"},
      {"FlagsNotWhole", instead("70", "1"), "1.5"},
      {"FlagsBeyondAnInt", instead("70", "1"), "4294967297"},  // wrapped, 1: closed
      {"ArcEndAngleNaN", dxf(arc, mm), "nan"},
      {"CircleRadius", dxf("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n@\n", mm), "1O0"},
      {"InsertScale",
       dxf("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n@\n", mm,
           "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n0\nENDBLK\n"),
       "2x"},
      {"Units", dxf("", "9\n$INSUNITS\n70\n@\n"), "mm"},
      {"Extrusion", in_square("230", "@"), "one"},
      {"Blanks", square, " \t600  ", 360000},
      {"PlusSign", square, "+600", 360000},
      {"Exponent", square, "6E2", 360000},
      {"TrailingPoint", square, "600.", 360000},
      {"CrLf", square, "600\r", 360000},
      {"WholeWithBlanks", instead("90", "4"), "  4 ", 360000},
  };
}

class NumberGroup : public ::testing::TestWithParam<NumberValue> {};

TEST_P(NumberGroup, IsWhollyANumberOrRefusesTheFileNamingLineAndValue) {
  const NumberValue& c = GetParam();
  const std::size_t at = c.text.find('@');
  ASSERT_NE(at, std::string::npos);
  const std::string line =
      std::to_string(std::count(c.text.begin(), c.text.begin() + at, '\n') + 1);
  const auto read = read_text(std::string(c.text).replace(at, 1, c.value));
  if (c.area > 0) {
    ASSERT_TRUE(std::holds_alternative<DxfDrawing>(read))
        << std::get<DxfProblem>(read).message.english;
    const DxfLoops loops = find_loops(std::get<DxfDrawing>(read));
    ASSERT_FALSE(loops.loops.empty());
    EXPECT_DOUBLE_EQ(loops.loops[0].area, c.area);
    return;
  }
  ASSERT_TRUE(std::holds_alternative<DxfProblem>(read));
  const DxfProblem& p = std::get<DxfProblem>(read);
  EXPECT_EQ(p.kind, ProblemKind::NotDxf);
  EXPECT_NE(p.message.english.find("line " + line + " should be a"), std::string::npos)
      << p.message.english;
  EXPECT_NE(p.message.english.find("(\"" + c.value + "\")"), std::string::npos)
      << p.message.english;
  EXPECT_NE(p.message.chinese.find("第 " + line + " 行应是组码"), std::string::npos)
      << p.message.chinese;
}

INSTANTIATE_TEST_SUITE_P(Dxf, NumberGroup, ::testing::ValuesIn(number_values()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DxfImport, CancelsWhenTheProgressSaysSo) {
  std::string entities;
  for (int i = 0; i < 20000; ++i) entities += square(i * 2, 0, 1);
  std::vector<std::uint64_t> told;
  const auto read = read_text(dxf(entities), [&](std::uint64_t done, std::uint64_t total) {
    told.push_back(done);
    EXPECT_LE(done, total);
    return told.size() < 2;
  });
  ASSERT_TRUE(std::holds_alternative<DxfProblem>(read));
  EXPECT_EQ(std::get<DxfProblem>(read).kind, ProblemKind::Cancelled);
  EXPECT_EQ(told.size(), 2u);
}

TEST(DxfImport, ReadsAFileOfManyChunksWhole) {
  // Lines and groups cut across the chunks the file is read in.
  std::string entities;
  for (int i = 0; i < 6000; ++i)
    entities += square(i * 2, 0.5, 1, "layer " + std::to_string(i % 7));
  std::size_t chunks = 0;
  const auto read = read_text(dxf(entities), [&](std::uint64_t, std::uint64_t) {
    ++chunks;
    return true;
  });
  ASSERT_TRUE(std::holds_alternative<DxfDrawing>(read));
  EXPECT_GE(chunks, 3u);
  const DxfLoops loops = find_loops(std::get<DxfDrawing>(read));
  ASSERT_EQ(loops.loops.size(), 6000u);
  EXPECT_EQ(std::ranges::count(loops.loops, 1.0, &DxfLoop::area), 6000);
}

#ifndef _WIN32
TEST(DxfImport, RefusesAnythingButARegularFile) {
  for (const char* path : {"/dev/zero", "/dev/null", "/"}) {
    const auto read = read_dxf(path);
    ASSERT_TRUE(std::holds_alternative<DxfProblem>(read)) << path;
    EXPECT_EQ(std::get<DxfProblem>(read).kind, ProblemKind::Unreadable) << path;
  }
}
#endif

TEST(DxfImport, AHugeFileOfNothingIsRefusedAtItsStart) {
  // 100 MB that hold no text after the first groups: refused at once, not read.
  const fs::path file = fs::temp_directory_path() /
                        ("kolbrant-huge-" + std::to_string(std::random_device()()) + ".dxf");
  std::ofstream(file, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n";
  fs::resize_file(file, 100u << 20);
  std::uint64_t read_bytes = 0;
  const auto read = read_dxf(file, [&](std::uint64_t done, std::uint64_t) {
    read_bytes = done;
    return true;
  });
  fs::remove(file);
  ASSERT_TRUE(std::holds_alternative<DxfProblem>(read));
  EXPECT_EQ(std::get<DxfProblem>(read).kind, ProblemKind::NotDxf);
  EXPECT_LT(read_bytes, 1u << 20);
}

// ---------------------------------------------------------------------------
// Drawings: what is found in each.

struct Drawn {
  const char* name;
  std::string text;
  std::vector<double> areas;  // of the loops found, the largest first (mm²)
  std::vector<NoteKind> notes = {};
  std::vector<std::size_t> preselected = {0};
  LoopOptions options = {};
};

std::vector<Drawn> drawings() {
  const std::string mm = "9\n$INSUNITS\n70\n4\n";
  LoopOptions tight;
  tight.join_tolerance_mm = 0.01;
  return {
      {"ClosedPolyline", dxf(square(0, 0, 100), mm), {10000}},
      {"OldStylePolyline",
       dxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n"
           "100\n20\n0\n0\nVERTEX\n8\n0\n10\n100\n20\n50\n0\nSEQEND\n",
           mm),
       {2500}},
      {"LinesEndToEndInAnyDirection",
       dxf(line(0, 0, 100, 0) + line(100, 100, 100, 0) + line(0, 100, 100, 100) +
               line(0, 0, 0, 100),
           mm),
       {10000}},
      {"GapWithinTheTolerance",
       dxf(line(0, 0, 100, 0) + line(100, 0.05, 100, 100) + line(100, 100, 0, 100) +
               line(0, 100, 0, 0),
           mm),
       {10000}},
      {"GapBeyondATighterTolerance",
       dxf(line(0, 0, 100, 0) + line(100, 0.05, 100, 100) + line(100, 100, 0, 100) +
               line(0, 100, 0, 0),
           mm),
       {},
       {NoteKind::OpenEnds},
       {},
       tight},
      {"OpenPolylinesOnly",
       dxf(polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, "0", false) +
               polyline({{100, 101, 0}, {0, 100, 0}, {0, 1, 0}}, "0", false),
           mm),
       {},
       {NoteKind::OpenEnds},
       {}},
      {"OpenPolylinesThatMeet",
       dxf(polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, "0", false) +
               polyline({{100, 100, 0}, {0, 100, 0}, {0, 0, 0}}, "0", false),
           mm),
       {10000}},
      {"ZeroLengthLinesAndPolylines",
       dxf(line(5, 5, 5, 5) + polyline({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}) + square(0, 0, 10), mm),
       {100},
       {NoteKind::ZeroLength}},
      {"DrawnTwice",
       dxf(line(0, 0, 10, 0) + line(10, 0, 10, 10) + line(10, 10, 0, 0) + line(10, 0, 0, 0), mm),
       {50},
       {NoteKind::Duplicates}},
      {"LinesOnTwoLayersDoNotJoin",
       dxf(line(0, 0, 100, 0, "A") + line(100, 0, 100, 100, "A") + line(100, 100, 0, 100, "B") +
               line(0, 100, 0, 0, "B"),
           mm),
       {},
       {NoteKind::OpenEnds},
       {}},
      {"ASplitRectangleGivesItsHalvesAndItsOutline",
       dxf(line(0, 0, 100, 0) + line(100, 0, 200, 0) + line(200, 0, 200, 100) +
               line(200, 100, 100, 100) + line(100, 100, 0, 100) + line(0, 100, 0, 0) +
               line(100, 0, 100, 100),
           mm),
       {20000, 10000, 10000}},
      {"ALineEndingOnAnEdgeIsNoBranch",
       dxf(line(0, 0, 200, 0) + line(200, 0, 200, 100) + line(200, 100, 0, 100) +
               line(0, 100, 0, 0) + line(100, 0, 100, 100),
           mm),
       {20000},
       {NoteKind::OpenEnds}},
      {"SelfIntersectingIsListedNotPreselected",
       dxf(polyline({{0, 0, 0}, {300, 300, 0}, {300, 0, 0}, {0, 200, 0}}) + square(500, 0, 100),
           mm),
       {15000, 10000},
       {},
       {1}},
      {"HoleOnTheLayerBarsOnAnother",
       dxf(square(0, 0, 100, "C") + square(40, 40, 20, "C") + square(10, 10, 5, "R") +
               square(45, 45, 5, "C"),
           mm),
       {10000, 400, 25, 25},
       {},
       {0, 1}},
      {"IslandInAHoleAcrossTheOrigin",
       dxf(square(-1000, -1000, 2000) + square(-10, -10, 20) + square(-5, -5, 10), mm),
       {4e6, 400, 100},
       {},
       {0, 1}},
      {"IslandsInHolesFarApartInSize",
       dxf(square(0, 0, 1e6) + square(1000, 1000, 1e5) + square(2000, 2000, 1e4) +
               square(500, 500, 1) + square(500.25, 500.25, 0.5),
           mm),
       {1e12, 1e10, 1e8, 1, 0.25},
       {},
       {0, 1, 3}},
      {"HolesTouchingEachOtherButNotTheOutline",
       dxf(square(0, 0, 300) + square(100, 100, 50) + square(150, 100, 50) + square(0, 0, 50), mm),
       {90000, 2500, 2500, 2500},
       {},
       {0, 1, 2}},
      {"HoleOfLinesSharingEndsWithAnIslandInIt",
       dxf(square(-400, -400, 1000) + line(0, 0, 200, 0) + line(200, 0, 200, 200) +
               line(200, 200, 0, 200) + line(0, 200, 0, 0) + square(50, 50, 100),
           mm),
       {1e6, 40000, 10000},
       {},
       {0, 1}},
      {"CoordinatesOutOfRange",
       dxf(square(1e300, 0, 1) + square(0, 0, 10), mm),
       {100},
       {NoteKind::OutOfRange}},
      {"BulgeOfNoSizeableArc",
       dxf(polyline({{0, 0, 1e300}, {10, 0, 0}}) + square(0, 0, 10), mm),
       {100},
       {NoteKind::OutOfRange}},
      {"BulgeBeforeTheFirstVertex",
       dxf("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n42\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n" +
               square(0, 0, 10),
           mm),
       {100},
       {NoteKind::BadVertices}},
      {"MoreVerticesThanCounted",
       dxf("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n", mm),
       {},
       {NoteKind::BadVertices},
       {}},
      {"AVertexCountNoFileCouldHold",
       dxf("0\nLWPOLYLINE\n8\n0\n90\n2000000000\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n", mm),
       {},
       {NoteKind::BadVertices},
       {}},
      {"PaperSpaceIsLeftOut",
       dxf("0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" + square(0, 0, 10), mm),
       {100},
       {NoteKind::PaperSpace}},
      {"TiltedArcIsLeftOut",
       dxf("0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n0\n51\n90\n210\n1\n220\n0\n230\n0\n" +
               square(0, 0, 10),
           mm),
       {100},
       {NoteKind::NotInPlane}},
      {"SplinesAndHatchesAreNamedTextsAreNot",
       dxf("0\nSPLINE\n8\n0\n73\n999999999\n0\nHATCH\n8\n0\n0\nTEXT\n8\n0\n1\nKZ1\n" +
               square(0, 0, 10),
           mm),
       {100},
       {NoteKind::OtherEntities}},
      {"MissingBlock",
       dxf("0\nINSERT\n8\n0\n2\nNOWHERE\n10\n0\n20\n0\n" + square(0, 0, 10), mm),
       {100},
       {NoteKind::MissingBlock}},
      {"BlockInsertingItself",
       dxf("0\nINSERT\n8\n0\n2\nSELF\n10\n0\n20\n0\n", mm,
           "0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n" + square(0, 0, 10) +
               "0\nINSERT\n8\n0\n2\nSELF\n10\n20\n20\n0\n0\nENDBLK\n8\n0\n"),
       std::vector<double>(16, 100),
       {NoteKind::BlocksTooDeep}},
      {"ArrayOfAnEmptyBlockEnds",
       dxf("0\nINSERT\n8\n0\n2\nE\n10\n0\n20\n0\n70\n100000\n71\n100000\n" + square(0, 0, 10), mm,
           "0\nBLOCK\n8\n0\n2\nE\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n"),
       {100},
       {NoteKind::TooManyPieces}},
      {"UnitsInMetres",
       dxf(square(0, 0, 0.1), "9\n$INSUNITS\n70\n6\n"),
       {10000},
       {},
       {0},
       LoopOptions{1000}},
      {"NoUnitsAreMillimetres", dxf(square(0, 0, 10)), {100}, {NoteKind::UnitsAssumed}},
      {"InchesAreAsked",
       dxf(square(0, 0, 10), "9\n$INSUNITS\n70\n1\n"),
       {100},
       {NoteKind::UnitsUnknown}},
  };
}

class DrawnFile : public ::testing::TestWithParam<Drawn> {};

TEST_P(DrawnFile, GivesItsLoopsNotesAndPreselection) {
  const Drawn& d = GetParam();
  const auto read = read_text(d.text);
  ASSERT_TRUE(std::holds_alternative<DxfDrawing>(read))
      << std::get<DxfProblem>(read).message.english;
  const DxfDrawing& drawing = std::get<DxfDrawing>(read);
  const DxfLoops loops = find_loops(drawing, d.options);
  std::vector<double> areas;
  for (const DxfLoop& loop : loops.loops) areas.push_back(loop.area);
  ASSERT_EQ(areas.size(), d.areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_NEAR(areas[i], d.areas[i], d.areas[i] * 1e-12) << i;
  }
  std::vector<NoteKind> notes;
  for (const auto* list : {&drawing.notes, &loops.notes}) {
    for (const DxfNote& n : *list) {
      EXPECT_GT(n.count, 0u);
      EXPECT_FALSE(n.message.chinese.empty());
      notes.push_back(n.kind);
    }
  }
  EXPECT_EQ(notes, d.notes);
  EXPECT_EQ(preselect(loops), d.preselected);
}

INSTANTIATE_TEST_SUITE_P(Dxf, DrawnFile, ::testing::ValuesIn(drawings()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Names in the file's code page, escapes, and the releases.

struct Named {
  const char* name;
  std::string header;
  std::string layer;  // as the file holds it
  std::string expected;
  std::string encoding;
};

class LayerName : public ::testing::TestWithParam<Named> {};

TEST_P(LayerName, IsReadAsItsCharacters) {
  const Named& n = GetParam();
  const auto read = read_text(dxf(square(0, 0, 10, n.layer), n.header));
  ASSERT_TRUE(std::holds_alternative<DxfDrawing>(read));
  const DxfDrawing& drawing = std::get<DxfDrawing>(read);
  EXPECT_EQ(drawing.encoding, n.encoding);
  const DxfLoops loops = find_loops(drawing);
  ASSERT_EQ(loops.loops.size(), 1u);
  EXPECT_EQ(loops.loops[0].layer, n.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dxf, LayerName,
    ::testing::Values(
        Named{"GbkInAnsi936", "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_936\n",
              "\xD6\xF9\xBD\xD8\xC3\xE6", "柱截面", "CP936"},
        Named{"EscapesInAnsi1252", "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n",
              "\\U+67F1-\\U+00E9\\u+6881", "柱-é梁", "CP1252"},
        Named{"SurrogatePairEscape", "9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nansi_1252\n",
              "\\U+D840\\U+DC00", "\U00020000", "CP1252"},
        Named{"Utf8FromR2007", "9\n$ACADVER\n1\nAC1032\n9\n$DWGCODEPAGE\n3\nANSI_1252\n", "柱截面",
              "柱截面", "UTF-8"},
        Named{"GbkWithoutACodePage", "", "\xD6\xF9", "柱", "CP936"},
        Named{"Utf8WithoutACodePage", "", "柱", "柱", "CP936"},
        Named{"BrokenEscapeStaysText", "9\n$DWGCODEPAGE\n3\nANSI_1252\n", "\\U+67G1", "\\U+67G1",
              "CP1252"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DxfImport, OpenEndsNameTheNearestGap) {
  const std::string almost = polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, "0", false) +
                             polyline({{100, 101.5, 0}, {0, 100, 0}, {0, 0, 0}}, "0", false);
  const DxfLoops loops = find_loops(std::get<DxfDrawing>(read_text(dxf(almost))));
  ASSERT_TRUE(loops.loops.empty());
  ASSERT_EQ(loops.notes.size(), 1u);
  EXPECT_EQ(loops.notes[0].message.english,
            "2 lines, arcs or open polylines close no loop (ends join within 0.1 mm); the "
            "nearest two loose ends are 1.5 mm apart, at (100, 100.75)");
  EXPECT_NE(loops.notes[0].message.chinese.find("相距 1.5 mm"), std::string::npos);
}

TEST(DxfImport, NamesTheReleaseAndTheUnits) {
  const auto read =
      read_text(dxf(square(0, 0, 1), "9\n$ACADVER\n1\nAC1018\n9\n$INSUNITS\n70\n5\n"));
  const DxfDrawing& drawing = std::get<DxfDrawing>(read);
  EXPECT_EQ(drawing.version, "AC1018");
  EXPECT_EQ(drawing.release, "R2004");
  EXPECT_EQ(drawing.units.code, 5);
  EXPECT_EQ(drawing.units.mm_per_unit, 10.0);
  EXPECT_EQ(drawing.units.name.chinese, "厘米");
}

// ---------------------------------------------------------------------------
// Arcs and bulges become chords no farther from the arc than asked.

TEST(DxfImport, ChordsStayWithinTheChordError) {
  const std::string circle = dxf("0\nCIRCLE\n8\n0\n10\n50\n20\n-20\n40\n100\n");
  const DxfDrawing drawing = std::get<DxfDrawing>(read_text(circle));
  std::size_t previous = 0;
  for (double error : {5.0, 0.5, 0.05}) {
    LoopOptions options;
    options.chord_error_mm = error;
    const DxfLoops loops = find_loops(drawing, options);
    ASSERT_EQ(loops.loops.size(), 1u);
    const Ring& ring = loops.loops[0].corners;
    EXPECT_GT(ring.size(), previous);
    previous = ring.size();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const SectionPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      EXPECT_NEAR(std::hypot(a.u - 50, a.v + 20), 100, 1e-9);
      const double middle = std::hypot((a.u + b.u) / 2 - 50, (a.v + b.v) / 2 + 20);
      EXPECT_GE(middle, 100 - error - 1e-9);
    }
    EXPECT_LT(loops.loops[0].area, std::numbers::pi * 100 * 100);
  }
}

TEST(DxfImport, MirroredArcsAndBulgesLieWhereTheyAreSeen) {
  // A half disc right of the origin, drawn seen from below (x runs
  // leftwards there): as an arc and a line, and as a polyline with a bulge.
  const std::string seen_from_below = "210\n0\n220\n0\n230\n-1\n";
  const std::string arc = "0\nARC\n8\n0\n10\n-200\n20\n0\n40\n100\n50\n0\n51\n180\n" +
                          seen_from_below + line(100, 0, 300, 0);
  const std::string bulge = polyline({{-100, 0, 1}, {-300, 0, 0}}, "0", true, seen_from_below);
  for (const std::string& entities : {arc, bulge}) {
    const DxfLoops loops = find_loops(std::get<DxfDrawing>(read_text(dxf(entities))));
    ASSERT_EQ(loops.loops.size(), 1u);
    const DxfLoop& loop = loops.loops[0];
    EXPECT_NEAR(loop.bounds.min_u, 100, 1e-9);
    EXPECT_NEAR(loop.bounds.max_u, 300, 1e-9);
    EXPECT_NEAR(loop.bounds.min_v, 0, 1e-9);
    EXPECT_NEAR(loop.bounds.max_v, 100, 1e-9);
  }
}

// ---------------------------------------------------------------------------
// The section the chosen loops make.

DxfLoops loops_of(const std::string& entities) {
  return find_loops(std::get<DxfDrawing>(read_text(dxf(entities))));
}

TEST(DxfImport, ChosenLoopsNestAsPiecesHolesAndIslands) {
  const DxfLoops loops =
      loops_of(square(1000, 2000, 300) + square(1050, 2050, 200) + square(1100, 2100, 100));
  const std::vector<std::size_t> all = {2, 0, 1, 1};
  const auto made = section_from_loops(loops, all);
  ASSERT_TRUE(std::holds_alternative<ImportedSection>(made));
  const ImportedSection& section = std::get<ImportedSection>(made);
  EXPECT_EQ(section.origin_mm, (SectionPoint{1000, 2000}));
  ASSERT_EQ(section.geometry.polygons.size(), 2u);
  const Polygon& outer = section.geometry.polygons[0];
  ASSERT_EQ(outer.holes.size(), 1u);
  EXPECT_NEAR(signed_area(outer.outer), 0.09, 1e-15);
  EXPECT_NEAR(signed_area(outer.holes[0]), -0.04, 1e-15);
  EXPECT_NEAR(signed_area(section.geometry.polygons[1].outer), 0.01, 1e-15);
  EXPECT_EQ(section.geometry.polygons[1].outer.front(), (SectionPoint{0.1, 0.1}));
  // Which loops made each piece: its outline's, then its holes'.
  EXPECT_EQ(section.loops, (std::vector<std::vector<std::size_t>>{{0, 1}, {2}}));
}

// Squares nested four deep, at random places and sizes from a millimetre to
// a hundred metres on either side of the origin, each inside its parent or
// apart from its siblings: a square's holes are its children and no deeper
// one, and all chosen make one piece for each square at an even depth with
// its children as holes.
TEST(DxfImport, NestedSquaresAreHolesOrPiecesByHowDeepTheyLie) {
  struct Placed {
    double x, y, size;
    std::size_t parent;  // none for the outermost
    int depth;
  };
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::mt19937 random(149);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Placed> squares;
  // Each square in a cell of its parent's k × k grid, clear of the cell's edges.
  const auto fill = [&](auto& self, std::size_t parent, double x, double y, double side,
                        int depth) -> void {
    const int k = 1 + static_cast<int>(random() % 3);
    const double cell = side / k;
    for (int i = 0; i < k * k; ++i) {
      if (unit(random) < 0.3) continue;
      const double size = cell * (0.1 + 0.8 * unit(random));
      const double room = cell - size - 0.02 * cell;
      const double cx = x + (i % k) * cell + 0.01 * cell + room * unit(random);
      const double cy = y + (i / k) * cell + 0.01 * cell + room * unit(random);
      squares.push_back({cx, cy, size, parent, depth});
      if (depth < 3) self(self, squares.size() - 1, cx, cy, size, depth + 1);
    }
  };
  for (int i = 0; i < 6; ++i) {
    const double size = std::pow(10.0, 5 * unit(random));
    const double x = -3e5 + 2e5 * (i % 3) + (1e5 - size) * unit(random);
    const double y = -2e5 + 2e5 * (i / 3) + (1e5 - size) * unit(random);
    squares.push_back({x, y, size, kNone, 0});
    fill(fill, squares.size() - 1, x, y, size, 1);
  }
  std::string entities;
  for (const Placed& p : squares) entities += square(p.x, p.y, p.size);
  const DxfLoops loops = loops_of(entities);
  ASSERT_EQ(loops.loops.size(), squares.size());
  // Each loop's square, by its lower left corner, which reads back exactly.
  std::vector<std::size_t> loop_of(squares.size());
  for (std::size_t i = 0; i < loops.loops.size(); ++i) {
    const Bounds& b = loops.loops[i].bounds;
    const auto found = std::ranges::find_if(
        squares, [&](const Placed& p) { return p.x == b.min_u && p.y == b.min_v; });
    ASSERT_NE(found, squares.end());
    loop_of[static_cast<std::size_t>(found - squares.begin())] = i;
  }
  for (std::size_t s = 0; s < squares.size(); ++s) {
    std::vector<std::size_t> expected;
    for (std::size_t c = 0; c < squares.size(); ++c) {
      if (squares[c].parent == s) expected.push_back(loop_of[c]);
    }
    std::ranges::sort(expected);
    expected.insert(expected.begin(), loop_of[s]);
    EXPECT_EQ(with_holes(loops, loop_of[s]), expected) << "square " << s;
  }

  std::vector<std::size_t> all(loops.loops.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const auto made = section_from_loops(loops, all);
  ASSERT_TRUE(std::holds_alternative<ImportedSection>(made));
  const ImportedSection& section = std::get<ImportedSection>(made);
  std::vector<std::pair<SectionPoint, std::size_t>> pieces, expected;
  for (const Polygon& polygon : section.geometry.polygons) {
    const Bounds b = [&] {
      Bounds box;
      box.add(polygon.outer);
      return box;
    }();
    pieces.push_back({{b.min_u, b.min_v}, polygon.holes.size()});
  }
  for (std::size_t s = 0; s < squares.size(); ++s) {
    if (squares[s].depth % 2 != 0) continue;
    const std::size_t children = static_cast<std::size_t>(
        std::ranges::count_if(squares, [&](const Placed& p) { return p.parent == s; }));
    expected.push_back(
        {{(squares[s].x - section.origin_mm.u) / 1000, (squares[s].y - section.origin_mm.v) / 1000},
         children});
  }
  const auto by_place = [](const auto& a, const auto& b) {
    return std::pair(a.first.u, a.first.v) < std::pair(b.first.u, b.first.v);
  };
  std::ranges::sort(pieces, by_place);
  std::ranges::sort(expected, by_place);
  EXPECT_EQ(pieces, expected);
}

TEST(DxfImport, NothingChosenOrALoopThatIsNotThereIsSaid) {
  const DxfLoops loops = loops_of(square(0, 0, 10));
  const auto none = section_from_loops(loops, {});
  ASSERT_TRUE(std::holds_alternative<DxfMessage>(none));
  const std::vector<std::size_t> beyond = {3};
  const auto missing = section_from_loops(loops, beyond);
  ASSERT_TRUE(std::holds_alternative<DxfMessage>(missing));
  EXPECT_NE(std::get<DxfMessage>(missing).english.find("no loop 4"), std::string::npos);
}

TEST(DxfImport, LargestLoopOnALayerInAnyCase) {
  const DxfLoops loops = loops_of(square(0, 0, 100, "Frame") + square(200, 0, 10, "Column") +
                                  square(300, 0, 20, "column"));
  EXPECT_EQ(largest_loop(loops), 0u);
  EXPECT_EQ(largest_loop(loops, "COLUMN"), 1u);
  EXPECT_EQ(largest_loop(loops, "beam"), std::nullopt);
}

// ---------------------------------------------------------------------------
// Every template, drawn by the export and read back: the same outline.

SectionPoint centroid(const Ring& ring) {
  double twice = 0, su = 0, sv = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const SectionPoint a = ring[i], b = ring[(i + 1) % ring.size()];
    const double c = a.u * b.v - b.u * a.v;
    twice += c;
    su += (a.u + b.u) * c;
    sv += (a.v + b.v) * c;
  }
  return {su / (3 * twice), sv / (3 * twice)};
}

class TemplateDrawing : public ::testing::TestWithParam<const Shape*> {};

TEST_P(TemplateDrawing, ReadsBackAsTheOutlineItWrote) {
  const Shape& shape = *GetParam();
  const fs::path file = fs::temp_directory_path() /
                        ("kolbrant-round-" + std::to_string(std::random_device()()) + ".dxf");
  ASSERT_FALSE(export_section_dxf(file, shape, {}).has_value());
  const auto read = read_dxf(file);
  fs::remove(file);
  ASSERT_TRUE(std::holds_alternative<DxfDrawing>(read));
  const DxfLoops loops = find_loops(std::get<DxfDrawing>(read));
  const std::vector<std::size_t> chosen = preselect(loops);
  ASSERT_EQ(chosen, std::vector<std::size_t>{0});
  EXPECT_EQ(loops.loops[0].layer, "截面");
  const auto made = section_from_loops(loops, chosen);
  const ImportedSection& section = std::get<ImportedSection>(made);
  ASSERT_EQ(section.geometry.polygons.size(), 1u);
  const Ring& read_back = section.geometry.polygons[0].outer;

  FieldStore fields = fresh_fields(shape);
  const Evaluation evaluation = evaluate(shape, fields);
  const EvaluatedSection drawn =
      std::get<EvaluatedSection>(evaluate_for_drawing(shape, fields, evaluation));
  const Bounds box = bounds_of(drawn.millimetres);  // the drawing's origin
  Ring written;
  for (SectionPoint p : drawn.millimetres.polygons.front().outer) {
    written.push_back({(p.u - box.min_u) / 1000, (p.v - box.min_v) / 1000});
  }
  const double area = signed_area(written);
  EXPECT_NEAR(signed_area(read_back), area, area * 1e-9);
  const SectionPoint c = centroid(written), r = centroid(read_back);
  EXPECT_NEAR(r.u, c.u, std::abs(c.u) * 1e-9);
  EXPECT_NEAR(r.v, c.v, std::abs(c.v) * 1e-9);
  EXPECT_EQ(section.origin_mm, (SectionPoint{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(EveryShape, TemplateDrawing, ::testing::ValuesIn(all_shapes()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace kolbrant::cad
