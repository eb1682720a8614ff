// A schedule's reinforcement, load and drawing columns: what the header makes
// of them, which result columns they bring, and each row's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calc/schedule.h"
#include "rc/reinforced_section.h"
#include "shapes/shapes.h"

namespace kolbrant {
namespace {

using Header = std::vector<std::string>;

TEST(ScheduleHeader, ReadsReinforcementLoadAndDrawingColumnsByTheirNames) {
  struct Case {
    std::string cell;
    ColumnRole role;
    std::size_t index;
  };
  const auto rc = [](RcKey k) { return static_cast<std::size_t>(k); };
  const Case cases[] = {
      {"混凝土", ColumnRole::Reinforcement, rc(RcKey::Concrete)},
      {"Steel", ColumnRole::Reinforcement, rc(RcKey::Steel)},
      {"纵筋", ColumnRole::Reinforcement, rc(RcKey::Bars)},
      {"N(kN)", ColumnRole::Reinforcement, rc(RcKey::N)},
      {"l0(mm)", ColumnRole::Reinforcement, rc(RcKey::L0)},
      {"μN 限值", ColumnRole::Reinforcement, rc(RcKey::MuNLimit)},
      {"楼层类别", ColumnRole::Reinforcement, rc(RcKey::Storey)},
      {"Mx", ColumnRole::Load, 1},
      {"My(kN·m)", ColumnRole::Load, 2},
      {"N2", ColumnRole::Load, 3},
      {"Mx3", ColumnRole::Load, 7},
      {"File", ColumnRole::File, 0},
      {"layer", ColumnRole::Layer, 0},
      {"loop", ColumnRole::Loop, 0},
      // A schedule's own columns keep their meaning: the storey, not its kind.
      {"楼层", ColumnRole::PassThrough, 0},
      {"storey", ColumnRole::PassThrough, 0},
      {"备注", ColumnRole::PassThrough, 0},
  };
  for (const Case& c : cases) {
    const ScheduleColumns columns = read_header(Header{"shape", c.cell});
    EXPECT_EQ(columns.cells[1].role, c.role) << c.cell;
    EXPECT_EQ(columns.cells[1].index, c.index) << c.cell;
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

std::string joined(const Header& cells, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < cells.size(); ++i) out += (i == from ? "" : ",") + cells[i];
  return out;
}

constexpr const char* kSection =
    "A,x,y,Ix,Iy,b,h,Ixy,I1,I2,theta,ix,iy,imin,Wx_top,Wx_bottom,Wy_left,Wy_right";
constexpr const char* kAxial = "As,rho,rho_min,muN,muN_limit,l0_i,phi,Nu,N_Nu,findings";

TEST(ScheduleHeader, ReinforcementAndLoadColumnsBringTheirResultsAndNothingElseDoes) {
  const std::string section = kSection, axial = kAxial, tail = "jgj149,warning,error";
  const std::pair<Header, std::string> cases[] = {
      {{"编号", "楼层", "shape", "TL1", "备注"}, section + "," + tail},
      {{"shape", "outline", "layer"}, section + "," + tail},
      {{"shape", "concrete"}, section + "," + axial + "," + tail},
      {{"shape", "N"}, section + "," + axial + "," + tail},
      {{"shape", "concrete", "Mx"}, section + "," + axial + ",ratio,governing," + tail},
  };
  for (const auto& [header, results] : cases) {
    const Header computed = computed_header(header);
    EXPECT_EQ(joined(computed, header.size()), results) << joined(header, 0);
    // Computed again, the file keeps its columns where they are.
    EXPECT_EQ(computed_header(computed), computed) << joined(header, 0);
  }
}

// A computed file from which the reinforcement's or the loads' inputs were
// taken out: their results, still in the file, are emptied, not left beside
// the section's new results (a ρ of the old area). One column named like one
// of them, in a file that never had their inputs, stays the user's own.
TEST(ScheduleHeader, ResultsWhoseInputsWereTakenOutAreEmptied) {
  const Header full = {"id", "shape", "TL1", "concrete", "steel", "bars", "N", "Mx"};
  const Header computed = computed_header(full);
  ScheduleRow row{all_shapes()};
  {
    const ScheduleColumns columns = read_header(computed);
    row.compute(columns, Header{"K1", "L", "600", "C30", "HRB400", "12C20", "2500", "100"});
  }
  Header old_cells;  // the computed row as the file holds it
  {
    const ScheduleColumns columns = read_header(computed);
    const Header cells = {"K1", "L", "600", "C30", "HRB400", "12C20", "2500", "100"};
    for (std::size_t c = 0; c < columns.width(); ++c) {
      old_cells.emplace_back(row.output_cell(columns, cells, c));
    }
  }
  const auto without = [&](std::initializer_list<std::string_view> names) {
    Header header, cells;
    for (std::size_t c = 0; c < computed.size(); ++c) {
      if (std::ranges::find(names, computed[c]) != names.end()) continue;
      header.push_back(computed[c]);
      cells.push_back(old_cells[c]);
    }
    return std::pair{header, cells};
  };
  struct Case {
    std::initializer_list<std::string_view> taken_out;
    std::initializer_list<std::string_view> emptied, kept;
  };
  const Case cases[] = {
      {{"concrete", "steel", "bars", "N", "Mx"}, {"As", "rho", "muN", "findings", "ratio"}, {"A"}},
      {{"Mx"}, {"ratio", "governing"}, {"As", "rho", "muN", "A"}},
  };
  for (const Case& c : cases) {
    const auto [header, cells] = without(c.taken_out);
    const ScheduleColumns columns = read_header(header);
    EXPECT_EQ(columns.width(), header.size()) << "nothing appended, nothing doubled";
    row.compute(columns, cells);
    for (std::size_t col = 0; col < header.size(); ++col) {
      const std::string_view out = row.output_cell(columns, cells, col);
      if (std::ranges::find(c.emptied, header[col]) != c.emptied.end()) {
        EXPECT_EQ(out, "") << header[col] << " without "
                           << joined(Header(c.taken_out.begin(), c.taken_out.end()), 0);
        EXPECT_NE(cells[col], "") << header[col] << " held a result";
      }
      if (std::ranges::find(c.kept, header[col]) != c.kept.end()) {
        EXPECT_NE(out, "") << header[col];
      }
    }
    Header again;
    for (std::size_t col = 0; col < columns.width(); ++col) {
      again.emplace_back(output_header(columns, header, col));
    }
    EXPECT_EQ(again, header);
  }

  const ScheduleColumns own = read_header(Header{"shape", "As", "TL1", "error"});
  EXPECT_EQ(own.cells[1].role, ColumnRole::PassThrough);
}

// A schedule of reinforced rows, computed row by row.
class ReinforcedRows : public testing::Test {
 protected:
  const Header header = {"id", "shape", "混凝土", "钢筋", "纵筋", "N(kN)", "l0(mm)", "Mx", "My"};
  const ScheduleColumns columns = read_header(header);
  ScheduleRow row{all_shapes()};

  std::string cell(std::string_view name) const {
    for (std::size_t c = 0; c < columns.width(); ++c) {
      if (output_header(columns, header, c) == name) {
        return std::string(row.output_cell(columns, cells, c));
      }
    }
    ADD_FAILURE() << "no column " << name;
    return {};
  }
  void compute(Header row_cells) {
    cells = std::move(row_cells);
    row.compute(columns, cells);
  }
  Header cells;
};

TEST_F(ReinforcedRows, ARowsResultsAreTheCoresForTheSameInputs) {
  compute({"KZ1", "L", "C30", "HRB400", "12C20", "2500", "3600", "180", "-60"});
  ASSERT_TRUE(row.ok()) << cell("error");
  ReinforcementInput in;
  in.concrete = concrete_grade("C30");
  in.steel = steel_grade("HRB400");
  in.rule = BarCount{12, 20};
  in.N = 2500;
  in.l0 = 3600;
  const SectionConcrete concrete = *concrete_of(*row.shape(), row.evaluation());
  const ReinforcedSection expected = reinforce(concrete, in);
  for (const AxialLine& line : kAxialLines) {
    const std::optional<double> v = expected.reinforcement.results.*line.member;
    EXPECT_EQ(cell(line.name), v ? std::string(number_text(*v).text()) : "") << line.name;
  }
  EXPECT_NE(cell("findings").find("rho=2.05%>=0.55% (GB 50010 Table 8.5.1)"), std::string::npos);
  const CapacitySection s = std::get<CapacitySection>(capacity_section(expected, concrete, in));
  EXPECT_EQ(cell("ratio"), number_text(s.verdict({2500, 180, -60}).ratio).text());
  EXPECT_EQ(cell("governing"), "1");
  EXPECT_FALSE(row.overloaded());
  ASSERT_TRUE(row.reinforced());
  EXPECT_EQ(row.reinforced()->geometry.bars.size(), 12u);
}

TEST_F(ReinforcedRows, ALoadAboveTheCapacityFlagsTheRowWithoutFailingIt) {
  compute({"KZ2", "L", "C30", "HRB400", "12C20", "1000", "", "300", "0"});
  EXPECT_TRUE(row.ok()) << cell("error");
  EXPECT_TRUE(row.overloaded());
  ASSERT_TRUE(row.ratio());
  EXPECT_GT(*row.ratio(), 1);
  EXPECT_EQ(cell("l0_i"), "") << "no l0: the lines that need it stay empty, not the others";
  EXPECT_NE(cell("muN"), "");
}

TEST_F(ReinforcedRows, ARowWithoutReinforcementKeepsItsSectionsResultsOnly) {
  compute({"KZ3", "L", "", "", "", "", "", "", ""});
  EXPECT_TRUE(row.ok());
  EXPECT_EQ(cell("A"), "0.1836");
  EXPECT_EQ(cell("As"), "");
  EXPECT_EQ(cell("ratio"), "");
  EXPECT_FALSE(row.overloaded());
}

TEST_F(ReinforcedRows, ABadCellFailsTheRowNamingItsColumnAndWhatIsWrong) {
  const std::pair<Header, std::string> cases[] = {
      {{"KZ", "L", "C33", "HRB400", "12C20", "", "", "", ""},
       "混凝土: \"C33\" is no concrete grade of GB 50010-2010 (C20 … C80 in steps of 5)"},
      {{"KZ", "L", "C30", "HRB400", "3C20", "", "", "", ""},
       "纵筋: 3 bars cannot be laid out by the rule: the outline has 6 corners, one bar each, so "
       "at "
       "least 6 are needed"},
      {{"KZ", "L", "C30", "HRB400", "12C20", "x", "", "", ""}, "N(kN): \"x\" is no finite number"},
      {{"KZ", "L", "C30", "", "12C20", "100", "", "10", ""},
       "the capacity needs the concrete grade (concrete=) and the bar grade (steel=)"},
      {{"KZ", "L", "C30", "HRB400", "12C20", "", "-3", "", ""},
       "l0(mm): \"-3\" must be a finite number above 0"},
      // Every wrong cell at once, not the first alone.
      {{"KZ", "L", "C33", "HRB400", "12C2O", "", "0", "", ""},
       "混凝土: \"C33\" is no concrete grade of GB 50010-2010 (C20 … C80 in steps of 5); 纵筋: "
       "\"12C2O\" must have a diameter in mm that is a finite number above 0; l0(mm): \"0\" "
       "must be a finite number above 0"},
  };
  for (const auto& [row_cells, error] : cases) {
    compute(row_cells);
    EXPECT_FALSE(row.ok()) << error;
    EXPECT_TRUE(row.section_ok()) << error;
    EXPECT_EQ(cell("error"), error);
    EXPECT_FALSE(row.reinforcement_problem().chinese.empty()) << error;
    EXPECT_EQ(cell("A"), "0.1836") << "the section's own results stay";
  }
}

TEST(ScheduleRow, ARowWithAnOutlineAndNoShapeIsAPolygon) {
  const ScheduleColumns columns = read_header(Header{"id", "shape", "outline"});
  ScheduleRow row(all_shapes());
  row.compute(columns, std::vector<std::string>{"KZ1", " ", "0,0 400,0 400,600 0,600"});
  ASSERT_TRUE(row.polygon());
  EXPECT_EQ(row.cell(0), "0.24");
  row.compute(columns, std::vector<std::string>{"KZ2", "", ""});
  EXPECT_FALSE(row.polygon());
  EXPECT_EQ(row.cell(kErrorColumn), "unknown shape");
}

TEST(ScheduleRow, ADrawingsRowTakesItsSectionFromTheReaderItsFrontEndGives) {
  const Header header = {"id", "shape", "file", "layer", "loop", "units"};
  const ScheduleColumns columns = read_header(header);
  EXPECT_EQ(columns.cells[5].role, ColumnRole::Units);
  std::vector<std::string> asked;
  ScheduleRow row(
      all_shapes(), [&](const DrawingRequest& r) -> std::variant<DrawnSection, RowProblem> {
        asked.push_back(std::string(r.file) + "|" + std::string(r.layer) + "|" +
                        std::string(r.loop) + "|" + std::string(r.units));
        if (r.file == "missing.dxf") {
          return RowProblem{"读不到", "cannot read missing.dxf"};
        }
        // A 400 × 600 rectangle far from the drawing's origin, clockwise.
        return DrawnSection{
            {{Polygon{{{1000, 2000}, {1000, 2600}, {1400, 2600}, {1400, 2000}}, {}}}, {}},
            {"未读取样条线", "splines not read"}};
      });
  const std::vector<std::string> cells = {"KZ1", "DXF", " kz1.dxf ", "柱", "2", " cm "};
  row.compute(columns, cells);
  ASSERT_TRUE(row.ok()) << row.cell(kErrorColumn);
  EXPECT_EQ(asked.back(), "kz1.dxf|柱|2|cm");
  EXPECT_EQ(row.cell(0), "0.24");
  EXPECT_EQ(row.cell(1), "1200") << "x: the centroid in the drawing's coordinates";
  EXPECT_EQ(row.cell(2), "2300");
  EXPECT_EQ(row.cell(3), "0.0072");  // 0.4 · 0.6³ / 12
  EXPECT_EQ(row.cell(kWarningColumn), "splines not read") << "the reader's notes";

  const std::vector<std::string> missing = {"KZ2", "dxf", "missing.dxf", "", "", ""};
  row.compute(columns, missing);
  EXPECT_FALSE(row.ok());
  EXPECT_EQ(row.cell(kErrorColumn), "cannot read missing.dxf");

  ScheduleRow without(all_shapes());
  without.compute(columns, cells);
  EXPECT_EQ(without.cell(kErrorColumn), "drawings are not read here");
  const ScheduleColumns no_file = read_header(Header{"id", "shape"});
  without.compute(no_file, std::vector<std::string>{"KZ", "dxf"});
  EXPECT_EQ(without.cell(kErrorColumn),
            "a dxf row needs a file column (the drawing, relative to the schedule's folder)");
}

// What a window opening a row's section is given: the id, the reinforcement
// inputs as written and the loads, with N as the row's computation takes it.
TEST(RowInputs, TakeTheIdTheReinforcementAndTheLoadsAsTheRowWritesThem) {
  using Pairs = std::vector<std::pair<RcKey, std::string>>;
  using Loads = std::vector<std::array<std::string, 3>>;
  struct Case {
    const char* what;
    Header header;
    std::vector<std::string> cells;
    std::string id;
    Pairs reinforcement;
    Loads loads;
  };
  const Case cases[] = {
      {"the id column by any of its names, wherever it stands",
       {"shape", "TL1", "柱号", "混凝土", "纵筋"},
       {"L", "600", " KZ3 ", "C30", "12C20"},
       "KZ3",
       {{RcKey::Concrete, "C30"}, {RcKey::Bars, "12C20"}},
       {}},
      {"without one, a first column the schedule does not read",
       {"柱名", "shape", "TL1"},
       {"KZ-7", "L", "600"},
       "KZ-7",
       {},
       {}},
      {"but not the shape, an input or a storey", {"shape", "TL1"}, {"L", "600"}, "", {}, {}},
      {"nor a storey", {"楼层", "shape"}, {"3", "L"}, "", {}, {}},
      {"a cell the row leaves out is blank",
       {"id", "shape", "N(kN)", "l0(mm)"},
       {"KZ1", "L", "1500"},
       "KZ1",
       {{RcKey::N, "1500"}, {RcKey::L0, ""}},
       {}},
      {"with loads, N is the first load's and gives μN only compressing",
       {"id", "shape", "N", "Mx", "My", "N2", "Mx2", "My2", "N3", "Mx3", "My3"},
       {"KZ1", "T", "-200", "50", "0", "", "", "", "800", "-30", "10"},
       "KZ1",
       {{RcKey::N, ""}},
       {{"-200", "50", "0"}, {"800", "-30", "10"}}},
      {"a compression stays N",
       {"id", "shape", "N", "Mx"},
       {"KZ1", "T", "1200", "80"},
       "KZ1",
       {{RcKey::N, "1200"}},
       {{"1200", "80", ""}}},
      {"an N that is no number is not taken for one",
       {"id", "shape", "N", "My"},
       {"KZ1", "T", "12OO", "80"},
       "KZ1",
       {{RcKey::N, ""}},
       {{"12OO", "", "80"}}},
  };
  for (const Case& c : cases) {
    const RowInputs row = row_inputs(read_header(c.header), c.cells);
    EXPECT_EQ(row.id, c.id) << c.what;
    EXPECT_EQ(row.reinforcement, c.reinforcement) << c.what;
    EXPECT_EQ(row.loads, c.loads) << c.what;
  }
}

}  // namespace
}  // namespace kolbrant
