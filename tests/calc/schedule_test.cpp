#include "calc/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shapes/shapes.h"

namespace kolbrant {
namespace {

using Header = std::vector<std::string>;

// The names users write for an input, and names that are none.
TEST(ScheduleHeader, ReadsTheNamesUsersWriteForAnInput) {
  struct Case {
    const char* cell;
    ColumnRole role;
    Field input = Field::TL1;
  };
  const Case cases[] = {
      {"TL1", ColumnRole::Input, Field::TL1},
      {"tl1", ColumnRole::Input, Field::TL1},
      {" TL1 ", ColumnRole::Input, Field::TL1},
      {"\tL1", ColumnRole::Input, Field::TL1},
      {"L1(mm)", ColumnRole::Input, Field::TL1},
      {"l1 ( MM )", ColumnRole::Input, Field::TL1},
      {"L1（mm）", ColumnRole::Input, Field::TL1},
      {"L2", ColumnRole::Input, Field::TL2},
      {"tl3", ColumnRole::Input, Field::TL3},
      {"T1", ColumnRole::Input, Field::TT1},
      {"TT2", ColumnRole::Input, Field::TT2},
      {"t3(mm)", ColumnRole::Input, Field::TT3},
      {"id", ColumnRole::PassThrough},
      {"L", ColumnRole::PassThrough},
      {"TL", ColumnRole::PassThrough},
      {"Ltr", ColumnRole::PassThrough},
      {"note (T1)", ColumnRole::PassThrough},
      {"", ColumnRole::PassThrough},
  };
  for (const Case& c : cases) {
    const Header header = {"shape", c.cell};
    const ScheduleColumns columns = read_header(header);
    EXPECT_EQ(columns.cells[1].role, c.role) << '"' << c.cell << '"';
    if (c.role == ColumnRole::Input) {
      EXPECT_EQ(columns.cells[1].index, index(c.input)) << c.cell;
      EXPECT_EQ(columns.inputs[index(c.input)], 1u) << c.cell;
    }
  }
  for (const char* shape : {"shape", "Shape", " SHAPE\t", "截面形状", " 形状"}) {
    EXPECT_EQ(read_header(Header{"id", shape}).shape, 1u) << shape;
  }
}

TEST(ScheduleHeader, NamesTheColumnThatMakesItUnreadable) {
  const std::string kNoInput =
      " is no input (inputs: TL1 TL2 TL3 TT1 TT2 TT3, also as L1 or L1(mm))";
  struct Case {
    Header header;
    std::string what;
  };
  const Case cases[] = {
      {{"shape", "T4"}, "column \"T4\"" + kNoInput},
      {{"shape", "TL7"}, "column \"TL7\"" + kNoInput},
      {{"shape", "L1(cm)"}, "column \"L1(cm)\"" + kNoInput},
      {{"shape", "L4"}, "column \"L4\"" + kNoInput},
      {{"shape", "l0(m)"},
       "column \"l0(m)\" names a reinforcement input in a unit it is not given in"},
      {{"shape", "concrete", "混凝土"}, "columns \"concrete\" and \"混凝土\" both name concrete"},
      {{"shape", "N", "轴力(kN)"}, "columns \"N\" and \"轴力(kN)\" both name N"},
      {{"shape", "Mx2", "mx2 (kN·m)"}, "columns \"Mx2\" and \"mx2 (kN·m)\" both name Mx2"},
      {{"shape", "file", "FILE"}, "columns \"file\" and \"FILE\" both name file"},
      {{"shape", "tt12"}, "column \"tt12\"" + kNoInput},
      {{"shape", "L1mm"}, "column \"L1mm\"" + kNoInput},
      {{"shape", "TL1", " L1(mm)"}, "columns \"TL1\" and \" L1(mm)\" both name TL1"},
      {{"shape", "t2", "TT2"}, "columns \"t2\" and \"TT2\" both name TT2"},
      {{"Shape", "id", "shape "}, "columns \"Shape\" and \"shape \" both name shape"},
      {{"截面形状", "形状"}, "columns \"截面形状\" and \"形状\" both name shape"},
      {{"id", "TL1"}, "the header has no shape column"},
      {{"shape", "T4\x1B[2J"}, "column \"T4\\x1B[2J\"" + kNoInput},
      {{"shape", "outline", " Outline"}, "columns \"outline\" and \" Outline\" both name outline"},
      {{"shape", "hole", "HOLE1"}, "columns \"hole\" and \"HOLE1\" both name hole 1"},
  };
  for (const Case& c : cases) {
    try {
      read_header(c.header);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const HeaderError& e) {
      EXPECT_EQ(e.what, c.what);
      EXPECT_FALSE(e.chinese.empty()) << c.what;
    }
  }
}

// The header of the computed schedule, as a writer lays it out.
Header computed_header(const Header& header) {
  const ScheduleColumns columns = read_header(header);
  Header out;
  for (std::size_t c = 0; c < columns.width(); ++c) {
    out.emplace_back(output_header(columns, header, c));
  }
  return out;
}

TEST(ScheduleHeader, AComputedFileKeepsItsResultColumnsInPlace) {
  const Header plain = {"id", "shape", "TL1"};
  const Header computed = computed_header(plain);
  ASSERT_EQ(computed.size(), plain.size() + kSectionResultColumnCount);
  const ScheduleColumns again = read_header(computed);
  EXPECT_TRUE(again.appended.empty());
  EXPECT_EQ(computed_header(computed), computed);
  std::size_t at = plain.size();
  for (std::size_t r = 0; r < kResultColumnCount; ++r) {
    if (result_group(r) != ResultGroup::Section) {
      EXPECT_FALSE(again.results[r]) << result_column_name(r);
      continue;
    }
    ASSERT_EQ(again.results[r], at) << result_column_name(r);
    EXPECT_EQ(again.cells[at].role, ColumnRole::Result);
    EXPECT_EQ(again.cells[at].index, r);
    ++at;
  }

  // Moved about, with blanks, and some left out: found by name all the same;
  // those missing come after the rest.
  const Header moved = {" error ", "shape", "Iy", "id", "A"};
  const ScheduleColumns m = read_header(moved);
  EXPECT_EQ(m.results[kResultColumnCount - 1], 0u);
  EXPECT_EQ(m.cells[2].role, ColumnRole::Result);
  EXPECT_EQ(m.cells[3].role, ColumnRole::PassThrough);
  EXPECT_EQ(m.cells[4].role, ColumnRole::Result);
  EXPECT_EQ(m.appended.size(), kSectionResultColumnCount - 3);
  EXPECT_EQ(computed_header(computed_header(moved)), computed_header(moved));
}

TEST(ScheduleHeader, AColumnNamedLikeAResultIsTheUsersOwnInAFileNotComputed) {
  // A "b" of the user's (and "ix", which differs from "Ix" only in case).
  const Header own = {"id", "shape", "b", "ix", "IX"};
  const ScheduleColumns columns = read_header(own);
  for (std::size_t c = 2; c < own.size(); ++c) {
    EXPECT_EQ(columns.cells[c].role, ColumnRole::PassThrough) << own[c];
  }
  EXPECT_EQ(columns.appended.size(), kSectionResultColumnCount);

  // Computed, the file has its own "b" and the result "b"; the last is the
  // result, and so on every run.
  const Header computed = computed_header(own);
  const ScheduleColumns again = read_header(computed);
  EXPECT_EQ(again.cells[2].role, ColumnRole::PassThrough);
  EXPECT_EQ(again.cells[3].role, ColumnRole::PassThrough);
  EXPECT_EQ(again.cells[4].role, ColumnRole::PassThrough);
  EXPECT_TRUE(again.appended.empty());
  EXPECT_EQ(computed_header(computed), computed);
}

// A value in a column the row's shape has no input for is not used, and the
// row says so: a cross given TL3 took it without a word.
TEST(ScheduleRow, AValueTheShapeHasNoInputForIsSaidToBeUnused) {
  const std::vector<std::string> header = {"shape", "TL1", "TL2", "TL3", "TT1", "TT2", "TT3"};
  const ScheduleColumns columns = read_header(header);
  ScheduleRow row(all_shapes());
  const struct {
    std::vector<std::string> cells;
    std::vector<Field> unused;
    std::string warning;
  } cases[] = {
      {{"cross", "600", "600", "300", "200", "200", "200"},
       {Field::TL3, Field::TT3},
       "TL3 is no input of cross: not used; TT3 is no input of cross: not used"},
      {{"cross", "600", "600", "", "200", "200", " "}, {}, ""},
      {{"L", "600", "600", "0", "200", "200", ""}, {Field::TL3}, "TL3 is no input of L: not used"},
      {{"T", "600", "600", "600", "200", "200", ""}, {}, ""},
  };
  for (const auto& c : cases) {
    row.compute(columns, c.cells);
    ASSERT_TRUE(row.ok()) << c.cells[0];
    EXPECT_EQ(row.unused(), c.unused) << c.cells[0];
    EXPECT_EQ(row.cell(kResultColumnCount - 2), c.warning) << c.cells[0];
  }
}

TEST(ScheduleRow, ARowOfEmptyCellsIsBlankNotFailed) {
  const ScheduleColumns columns = read_header(Header{"id", "shape", "TL1"});
  ScheduleRow row(all_shapes());
  const std::pair<Header, bool> cases[] = {
      {{"", "", ""}, true},     {{"", ""}, true},
      {{"", "", "", ""}, true},  // more empty cells than the header: still nothing
      {{"", "", "600"}, false}, {{" ", "", ""}, false},  // a blank typed is a cell given
  };
  for (const auto& [cells, blank] : cases) {
    row.compute(columns, cells);
    EXPECT_EQ(row.blank(), blank) << cells.size();
    if (blank) {
      EXPECT_FALSE(row.ok());
      for (std::size_t c = 0; c < kResultColumnCount; ++c) EXPECT_EQ(row.cell(c), "") << c;
    } else {
      EXPECT_NE(row.cell(kErrorColumn), "");
    }
  }
}

TEST(ScheduleRow, ARowWithMoreCellsThanTheHeaderFailsAloneAndStaysInItsColumns) {
  const Header header = {"id", "shape", "TL1"};
  const ScheduleColumns columns = read_header(header);
  ScheduleRow row(all_shapes());
  struct Case {
    Header cells;
    std::string error;
  };
  const Case cases[] = {
      {{"KZ1", "L", "600", "extra", "more"}, "5 cells, the header has 3"},
      {{"KZ1", "L", "600", ""}, "4 cells, the header has 3"},
      {{"KZ1", "L"}, "13 type mismatch TL1: L1(mm) is empty; type a number."},  // as many as given;
                                                                                // the rest empty
      {{"KZ1", " l ", "600"}, ""},
      {{"KZ1", "\xE2\x80\xAEQ"}, "unknown shape \\u202EQ"},
  };
  for (const Case& c : cases) {
    row.compute(columns, c.cells);
    EXPECT_EQ(row.cell(kResultColumnCount - 1), c.error);
    EXPECT_EQ(row.ok(), c.error.empty());
    for (std::size_t col = 0; col < header.size(); ++col) {
      EXPECT_EQ(row.output_cell(columns, c.cells, col), col < c.cells.size() ? c.cells[col] : "");
    }
    EXPECT_EQ(row.output_cell(columns, c.cells, header.size()), c.error.empty() ? "0.1836" : "");
  }
}

// A polygon's row: its corners from the outline column, its holes from the
// hole columns in the order of their numbers, an empty cell no hole; the
// inputs' columns left alone; the jgj149 cell empty, for a polygon has no
// legs to check.
TEST(ScheduleRow, APolygonsRowTakesItsCornersFromTheOutlineAndHoleColumns) {
  const Header header = {"id", "shape", "TL1", "hole3", "outline", "hole", "holes", "hole0"};
  const ScheduleColumns columns = read_header(header);
  EXPECT_EQ(columns.cells[4].role, ColumnRole::Outline);
  EXPECT_EQ(columns.cells[5].role, ColumnRole::Hole);
  EXPECT_EQ(columns.cells[6].role, ColumnRole::PassThrough);  // no hole's name
  EXPECT_EQ(columns.cells[7].role, ColumnRole::PassThrough);
  EXPECT_EQ(columns.holes, (std::vector<std::size_t>{5, 3}));  // hole (1), then hole3

  ScheduleRow row(all_shapes());
  const Header square = {
      "P1", "Polygon", "x", "", "0,0 400,0 400,400 0,400", "100,100 300,100 300,300 100,300",
      "",   ""};
  row.compute(columns, square);
  ASSERT_TRUE(row.ok()) << row.cell(kResultColumnCount - 1);
  ASSERT_NE(row.polygon(), nullptr);
  EXPECT_EQ(row.shape(), nullptr);
  EXPECT_EQ(row.cell(0), "0.12");                              // A, m²
  EXPECT_EQ(row.cell(1), "200");                               // x: the centroid's u, mm
  EXPECT_EQ(row.cell(kResults.size()), "0");                   // Ixy
  EXPECT_EQ(row.cell(kResultColumnCount - 3), "not covered");  // jgj149: a hole
  EXPECT_EQ(row.output_cell(columns, square, 2), "x");

  const Header crossed = {"P2", "polygon", "", "", "0,0 4,4 4,0 0,4", "", "", ""};
  row.compute(columns, crossed);
  EXPECT_FALSE(row.ok());
  EXPECT_EQ(row.cell(kResultColumnCount - 1), "the outline crosses or touches itself");
  EXPECT_EQ(row.cell(0), "");

  // Without an outline column every polygon's row fails, and says why.
  const Header plain_header = {"shape", "TL1"};
  const Header plain = {"polygon", "600"};
  row.compute(read_header(plain_header), plain);
  EXPECT_EQ(row.cell(kResultColumnCount - 1), "the outline: no corners");
}

}  // namespace
}  // namespace kolbrant
