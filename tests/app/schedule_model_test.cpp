#include "app/schedule_model.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/xlsx_export.h"
#include "calc/csv.h"
#include "cli/batch.h"
#include "procedure/number_text.h"
#include "support/csv_fixture.h"

namespace kolbrant::app {
namespace {

using testing::records_of;

// A schedule with a real section, a flawed one (T2 > L1), one whose input is
// no number, one of an unknown shape, a short row and a quoted note.
const std::string kSchedule =
    "id,shape,TL1,TL2,TT1,TT2,note\n"
    "KZ1,L,600,600,200,200,\"corner, grid \"\"A/1\"\"\"\n"
    "KZ2,L,600,600,180,700,\n"
    "KZ3,L,abc,600,200,200,typo\n"
    "KZ4,Q,600,600,180,180,\n"
    "KZ5,T,800\n";

std::string calc_csv(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  cli::run_batch(in, "input", out, err, false);
  return out.str();
}

std::string saved(const ScheduleModel& model) {
  std::ostringstream out;
  model.write_csv(out);
  return out.str();
}

void load(ScheduleModel& model, const std::string& text) {
  std::istringstream in(text);
  ASSERT_TRUE(model.load(in));
}

// The model's table, header included, as kolbrant-calc writes it.
std::vector<std::vector<std::string>> table_of(const ScheduleModel& model) {
  std::vector<std::vector<std::string>> table(1);
  for (int c = 0; c < model.columnCount(); ++c) {
    table[0].push_back(
        model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  }
  for (int r = 0; r < model.rowCount(); ++r) {
    auto& row = table.emplace_back();
    for (int c = 0; c < model.columnCount(); ++c) row.emplace_back(model.text(r, c));
  }
  return table;
}

// The grid shows a computed number to six significant digits; the cell's
// own text, which the file, a copy and an edit take, keeps every digit.
TEST(ScheduleModel, ResultsAreShownToSixDigitsUnderHeadersThatGiveTheirUnits) {
  ScheduleModel model;
  load(model, "id,shape,TL1,TL2,TT1,TT2,note\nKZ1,L,700,500,200,200,3.14159265358979\n");
  struct Case {
    const char* column;
    const char* shown;
  };
  const Case cases[] = {
      {"A", "0.2"},        {"Ix", "0.0035417"}, {"I1", "0.00966667"},         {"theta", "66.8014"},
      {"imin", "109.924"}, {"jgj149", nullptr}, {"note", "3.14159265358979"},
  };
  for (const Case& c : cases) {
    const QModelIndex cell = model.index(0, model.column_named(c.column));
    const std::string whole(model.text(0, cell.column()));
    EXPECT_EQ(cell.data(Qt::EditRole).toString().toStdString(), whole) << c.column;
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString().toStdString(), c.shown ? c.shown : whole)
        << c.column << " " << whole;
  }
  EXPECT_EQ(model.text(0, model.column_named("I1")), "0.00966666666666667");

  // A result's header names what it holds and its unit; the file's own
  // columns say nothing.
  const std::pair<const char*, const char*> tips[] = {
      {"A", "面积，单位 m²"},
      {"I1", "主惯性矩（大），单位 m⁴"},
      {"theta", "主轴角 X→1，单位 °"},
      {"jgj149", "JGJ 149 肢的检查"},
  };
  for (const auto& [column, tip] : tips) {
    EXPECT_EQ(model.headerData(model.column_named(column), Qt::Horizontal, Qt::ToolTipRole)
                  .toString()
                  .toStdString(),
              tip);
  }
  EXPECT_FALSE(
      model.headerData(model.column_named("note"), Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST(ScheduleModel, LoadShowsEveryRowAsKolbrantCalcComputesItAndCountsFailuresAndFlaws) {
  ScheduleModel model;
  load(model, kSchedule);
  EXPECT_EQ(table_of(model), records_of(calc_csv(kSchedule)));
  EXPECT_EQ(model.state(0), RowState::ok);
  EXPECT_EQ(model.state(1), RowState::flagged);
  EXPECT_EQ(model.state(2), RowState::failed);
  EXPECT_EQ(model.state(3), RowState::failed);
  EXPECT_EQ(model.state(4), RowState::failed) << "T needs TL2";
  EXPECT_EQ(model.failed_rows(), 3);
  EXPECT_EQ(model.flagged_rows(), 1);
  EXPECT_FALSE(model.flags(model.index(0, model.column_named("A"))) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.row_note(2).contains(QStringLiteral("13"))) << model.row_note(2).toStdString();
  EXPECT_TRUE(model.row_note(3).contains(QStringLiteral("unknown shape Q")));
  EXPECT_FALSE(model.row_note(1).isEmpty());
}

// A row whose loads are more than its section carries is flagged, and its
// note names the governing load and its ratio; one that holds is not.
TEST(ScheduleModel, RowsWhoseLoadsDoNotHoldAreFlaggedWithTheGoverningLoad) {
  ScheduleModel model;
  load(model,
       "id,shape,TL1,TL2,TT1,TT2,concrete,steel,bars,N,Mx,My\n"
       "KZ1,L,600,600,200,200,C30,HRB400,12C20,1500,50,20\n"
       "KZ2,L,600,600,200,200,C30,HRB400,12C20,1500,900,20\n"
       "KZ3,L,600,600,200,200,C30,HRB400,3C20,1500,50,20\n");
  EXPECT_EQ(model.state(0), RowState::ok) << model.row_note(0).toStdString();
  EXPECT_EQ(model.state(1), RowState::flagged);
  const QString note = model.row_note(1);
  EXPECT_TRUE(
      note.contains(QStringLiteral("承载力不满足：第 1 组荷载（N = 1500 kN，Mx = 900 kN·m")))
      << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("大于 1"))) << note.toStdString();
  // Bars that cannot be laid out say why in the note, in Chinese, naming the
  // column as the header writes it.
  EXPECT_TRUE(model.row_note(2).startsWith(QStringLiteral("bars：3 根钢筋无法按规则布置")))
      << model.row_note(2).toStdString();
}

// A row whose reinforcement fails an axial check (N above Nu, ρ below ρmin or
// above 5 %, μN above the user's limit) is flagged, the failing finding in its
// note, as the details window shows it in red; one whose checks hold is not.
TEST(ScheduleModel, RowsWhoseAxialChecksFailAreFlaggedWithTheFinding) {
  struct Case {
    const char* row;
    const char* note;  // what the note says; empty for a row that holds
  };
  const Case cases[] = {
      {"KZ1,L,600,600,200,200,C30,HRB400,12C20,2500,3600,", ""},
      {"KZ2,L,600,600,200,200,C30,HRB400,12C20,5000,3600,", "N = 5000 kN，应 ≤ Nu"},
      {"KZ3,L,600,600,200,200,C30,HRB400,6C12,1000,3600,", "全部纵筋配筋率 ρ = 0.339 %，应 ≥"},
      {"KZ4,L,600,600,200,200,C30,HRB400,12C40,2500,3600,", "不宜大于 5 %：不满足"},
      {"KZ5,L,600,600,200,200,C30,HRB400,12C20,2500,3600,0.6", "轴压比 μN = 0.874，应 ≤ 0.6"},
  };
  std::string schedule = "id,shape,TL1,TL2,TT1,TT2,concrete,steel,bars,N,l0,muN_limit\n";
  for (const Case& c : cases) schedule += std::string(c.row) + "\n";
  ScheduleModel model;
  load(model, schedule);
  int flagged = 0;
  for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
    const std::string note = cases[r].note;
    SCOPED_TRACE(cases[r].row);
    const QString shown = model.row_note(r);
    if (note.empty()) {
      EXPECT_EQ(model.state(r), RowState::ok) << shown.toStdString();
      continue;
    }
    ++flagged;
    EXPECT_EQ(model.state(r), RowState::flagged);
    EXPECT_TRUE(shown.contains(QString::fromStdString(note))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("不满足"))) << shown.toStdString();
  }
  EXPECT_EQ(model.flagged_rows(), flagged);
  EXPECT_EQ(model.failed_rows(), 0);
}

// A polygon's row says why it is flagged as a template's does: it said
// nothing.
TEST(ScheduleModel, APolygonRowWhoseChecksFailSaysWhy) {
  ScheduleModel model;
  load(model,
       "id,shape,outline,concrete,steel,bars,N,l0,Mx\n"
       "KZ1,polygon,\"0,0 600,0 600,200 200,200 200,600 0,600\",C30,HRB400,12C20,5000,3600,\n"
       "KZ2,polygon,\"0,0 600,0 600,200 200,200 200,600 0,600\",C30,HRB400,12C20,1500,3600,900\n");
  ASSERT_EQ(model.state(0), RowState::flagged);
  EXPECT_TRUE(model.row_note(0).contains(QStringLiteral("N = 5000 kN，应 ≤ Nu")))
      << model.row_note(0).toStdString();
  ASSERT_EQ(model.state(1), RowState::flagged);
  EXPECT_TRUE(model.row_note(1).contains(
      QStringLiteral("承载力不满足：第 1 组荷载（N = 1500 kN，Mx = 900 kN·m，My = 0 kN·m）")))
      << model.row_note(1).toStdString();
}

// A real section whose legs break JGJ 149 is flagged like one with flawed
// inputs, the findings in its note; a shape the rules do not cover is not.
TEST(ScheduleModel, RowsWhoseLegsBreakJgj149AreFlaggedWithTheFindings) {
  ScheduleModel model;
  load(model,
       "id,shape,TL1,TL2,TL3,TT1,TT2,TT3\n"
       "KZ1,L,600,600,,180,180,\n"
       "KZ2,L,600,600,,200,200,\n"
       "KZ3,channel,600,600,600,180,180,180\n");
  EXPECT_EQ(model.state(0), RowState::flagged);
  // An L drawn as a polygon is checked as the L template, as the 自定义截面
  // window checks it; it was neither flagged nor noted.
  ScheduleModel polygons;
  load(polygons,
       "id,shape,outline\n"
       "KZ4,polygon,\"0,0 600,0 600,180 180,180 180,600 0,600\"\n"
       "KZ5,polygon,\"0,0 600,0 600,200 200,200 200,600 0,600\"\n");
  EXPECT_EQ(polygons.state(0), RowState::flagged);
  EXPECT_EQ(polygons.row_note(0), model.row_note(0));
  EXPECT_EQ(polygons.state(1), RowState::ok);
  // A value the shape has no input for is flagged, and said to be unused.
  ScheduleModel unused;
  load(unused, "id,shape,TL1,TL2,TL3,TT1,TT2\nKZ6,十,600,600,300,200,200\n");
  EXPECT_EQ(unused.state(0), RowState::flagged);
  EXPECT_TRUE(unused.row_note(0).contains(QStringLiteral("没有 TL3：柱表中 TL3 列的值未用")))
      << unused.row_note(0).toStdString();
  EXPECT_TRUE(model.row_note(0).contains(QStringLiteral("肢厚 180 mm")))
      << model.row_note(0).toStdString();
  EXPECT_EQ(model.state(1), RowState::ok);
  EXPECT_EQ(model.state(2), RowState::ok);
  EXPECT_EQ(model.flagged_rows(), 1);
}

// An input the schedule has no column for is the window's default, which a
// row says and is flagged for: a T's L3 of 600 mm was taken without a word.
TEST(ScheduleModel, AnInputWithoutAColumnIsFlaggedWithTheDefaultTaken) {
  ScheduleModel model;
  load(model,
       "id,shape,TL1,TL2,TT1,TT2\n"
       "KZ1,L,600,600,200,200\n"
       "KZ2,T,300,300,250,250\n");
  EXPECT_EQ(model.state(0), RowState::ok);
  EXPECT_EQ(model.state(1), RowState::flagged);
  EXPECT_TRUE(
      model.row_note(1).contains(QStringLiteral("柱表中没有 TL3 列：按默认值 600 mm 计算。")))
      << model.row_note(1).toStdString();
  EXPECT_EQ(model.text(1, model.column_named("warning")),
            "TL3 not in the schedule: its default 600 mm taken");
}

// Saving gives kolbrant-calc's bytes, whatever the file's line ends, mark,
// quoting and short rows.
class SavedSchedule : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedSchedule, IsWhatKolbrantCalcWritesForTheSameFile) {
  ScheduleModel model;
  load(model, GetParam());
  EXPECT_EQ(saved(model), calc_csv(GetParam()));
  // The table shows it, all but a row's cells beyond the header, which the
  // file keeps after the results.
  auto records = records_of(calc_csv(GetParam()));
  for (auto& record : records) record.resize(std::min(record.size(), records.front().size()));
  EXPECT_EQ(table_of(model), records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedSchedule,
    ::testing::Values(kSchedule,
                      "\xEF\xBB\xBFshape,TL1,TT1\r\nL,800,200\r\n十,500,200\r\nI,\"6\n00\",1e3\r\n",
                      "SHAPE\nz\n\n\ncross\n", "note,shape\n\"a \"\"b\"\"\",L\n,\n",
                      // a computed file, its results in the middle; a row too long
                      "shape,A,L1(mm),error\nL,junk,800,old\nT,1,2,3,4\n"));

TEST(ScheduleModel, ASavedScheduleLoadedAndSavedAgainIsUnchanged) {
  ScheduleModel first;
  load(first, kSchedule);
  const std::string once = saved(first);
  ScheduleModel second;
  load(second, once);
  EXPECT_EQ(saved(second), once);
  EXPECT_EQ(second.columnCount(), first.columnCount()) << "results are not doubled";
}

TEST(ScheduleModel, AMalformedFileLeavesTheTableAsItWas) {
  ScheduleModel model;
  load(model, kSchedule);
  for (const std::string bad :
       {"id,TL1\n1,2\n", "shape,TL1\nL,\"600\n", "shape,TL1,L1\nL,6,6\n", ""}) {
    std::istringstream in(bad);
    EXPECT_THROW(model.load(in), CsvError) << bad;
    EXPECT_EQ(table_of(model), records_of(calc_csv(kSchedule)));
  }
}

TEST(ScheduleModel, AnEditRecomputesItsRowAndUndoAndRedoTakeItBackAndForth) {
  ScheduleModel model;
  load(model, kSchedule);
  const auto before = table_of(model);
  ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("600"), Qt::EditRole));
  EXPECT_EQ(model.state(2), RowState::ok);
  EXPECT_EQ(model.failed_rows(), 2);
  const auto after = table_of(model);
  for (int c = model.column_named("A"); c < model.columnCount(); ++c) {
    EXPECT_EQ(model.text(2, c), model.text(0, c)) << "KZ3 is now KZ1's section";
  }
  EXPECT_FALSE(
      model.setData(model.index(0, model.column_named("A")), QStringLiteral("1"), Qt::EditRole))
      << "results are not edited";
  model.undo_stack()->undo();
  EXPECT_EQ(table_of(model), before);
  EXPECT_EQ(model.failed_rows(), 3);
  model.undo_stack()->redo();
  EXPECT_EQ(table_of(model), after);

  // Clearing cells is one step too, and leaves the results alone.
  const int steps = model.undo_stack()->count();
  model.clear_cells(
      {model.index(0, 2), model.index(1, 2), model.index(0, model.column_named("A"))});
  EXPECT_EQ(model.undo_stack()->count(), steps + 1);
  EXPECT_EQ(model.text(0, 2), "");
  EXPECT_EQ(model.state(0), RowState::failed);
  EXPECT_EQ(model.state(1), RowState::failed);
  model.undo_stack()->undo();
  EXPECT_EQ(table_of(model), after);
}

TEST(ScheduleModel, InsertedAndRemovedRowsComeBackWithUndo) {
  ScheduleModel model;
  load(model, kSchedule);
  const auto before = table_of(model);
  model.insertRows(1, 2);
  EXPECT_EQ(model.rowCount(), 7);
  EXPECT_EQ(model.state(1), RowState::blank);
  EXPECT_EQ(model.failed_rows(), 3) << "blank rows are not failures";
  model.remove_rows({0, 4, 5});  // KZ1, KZ3 and KZ4: two runs
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.text(2, 0), "KZ2");
  EXPECT_EQ(model.failed_rows(), 1);
  model.undo_stack()->undo();
  model.undo_stack()->undo();
  EXPECT_EQ(table_of(model), before);
}

// The standard row calls are edits like any other: a proxy model that drives
// them leaves commands on the stack that take them back.
TEST(ScheduleModel, RowsInsertedAndRemovedThroughAProxyAreUndoableEdits) {
  ScheduleModel model;
  load(model, kSchedule);
  const auto before = table_of(model);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  ASSERT_TRUE(proxy.insertRows(0, 1));
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_EQ(model.state(0), RowState::blank);
  ASSERT_TRUE(proxy.removeRows(2, 3));
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.text(2, 0), "KZ5");
  EXPECT_FALSE(proxy.removeRows(2, 5)) << "past the end";
  EXPECT_EQ(model.undo_stack()->count(), 2);
  model.undo_stack()->undo();
  model.undo_stack()->undo();
  EXPECT_EQ(table_of(model), before);
}

struct PasteCase {
  const char* name;
  std::string text;
  int row, column;
  // The table after the paste, as kolbrant-calc computes this schedule.
  std::string expected;
  const char* said = "";  // part of what the paste says it did
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, FillsTheCellsItShouldAndUndoRestoresThem) {
  const PasteCase& c = GetParam();
  ScheduleModel model;
  load(model, "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ2,T,800,300,250,200\n");
  const auto before = table_of(model);
  const QString said = model.paste(c.text, c.row, c.column);
  EXPECT_EQ(table_of(model), records_of(calc_csv(c.expected)));
  EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
  model.undo_stack()->undo();
  EXPECT_EQ(table_of(model), before);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Paste,
    ::testing::Values(
        PasteCase{"WithoutHeaderFromTheCell", "700\t650\r\n900\t\r\n", 1, 2,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ2,T,700,650,250,200\n"
                  ",,900,,,\n"},
        PasteCase{"WithHeaderByNameInAnyCaseAndOrder", "tt1\tID\tnote\n200\tKZ9\tx\n", 0, 3,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ9,L,600,600,200,180\nKZ2,T,800,300,250,200\n"},
        PasteCase{"WithHeaderAppendedWithoutSelection", "shape\tTL1\nZ\t500\n", -1, 0,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ2,T,800,300,250,200\n"
                  ",Z,500,,,\n"},
        PasteCase{"QuotedCellsAsSpreadsheetsCopyThem", "\"KZ\"\"7\"\"\"\t\"L\"\n", 0, 0,
                  "id,shape,TL1,TL2,TT1,TT2\n\"KZ\"\"7\"\"\",L,600,600,180,180\n"
                  "KZ2,T,800,300,250,200\n"},
        PasteCase{"PastTheRightEdgeKeepsWhatFits", "1\t2\t3\t4\n", 0, 4,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,1,2\nKZ2,T,800,300,250,200\n"},
        PasteCase{"OneLongLineIsOneCell", std::string(20000, '9'), 0, 2,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L," + std::string(20000, '9') +
                      ",600,180,180\nKZ2,T,800,300,250,200\n"},
        // A spreadsheet's Chinese header, matched by name; the columns it
        // does not name keep their cells, and the status says which.
        PasteCase{"ChineseNamesGoToTheirColumnsAndTheRestAreNamed",
                  "编号\t截面形状\tL1\tT2\nKZ9\tZ\t700\t300\n", 0, 3,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ9,Z,700,600,180,300\nKZ2,T,800,300,250,200\n",
                  "已粘贴 1 行。未改动的列：TL2，TT1。"},
        PasteCase{"TheWindowsNamesOfTheInputsAsTheFileReaderTakesThem",
                  "shape\tL1\tL2\tT1\tT2\nT\t1\t2\t3\t4\n", -1, 0,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ2,T,800,300,250,200\n"
                  ",T,1,2,3,4\n",
                  "未改动的列：id。"},
        PasteCase{"AColumnOfNoNameIsLeftOutAndNamed", "编号\t轴线\nKZ5\tA/1\n", 1, 0,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ5,T,800,300,250,200\n",
                  "未粘贴：轴线。"},
        PasteCase{"RowsOfDataWithIdsArePlacedFromTheCell", "KZ7\tL\t650\n", 1, 0,
                  "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ7,L,650,300,250,200\n",
                  "已粘贴 1 行。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reinforcement's and the loads' columns under any of their names: a
// spreadsheet's 轴力 and 计算长度 go into N(kN) and l0(mm).
TEST(ScheduleModel, PastedReinforcementAndLoadColumnsFindTheirColumnsByAnyName) {
  ScheduleModel model;
  load(model, "id,shape,混凝土,钢筋,纵筋,N(kN),l0(mm),Mx\nKZ1,L,C30,HRB400,12C20,1000,3000,\n");
  const QString said = model.paste("编号\t轴力\t计算长度\t弯矩Mx\nKZ1\t2000\t3600\t50\n", 0, 0);
  EXPECT_EQ(said, QStringLiteral("已粘贴 1 行。未改动的列：shape，混凝土，钢筋，纵筋。"));
  EXPECT_EQ(model.text(0, model.column_named("N(kN)")), "2000");
  EXPECT_EQ(model.text(0, model.column_named("l0(mm)")), "3600");
  EXPECT_EQ(model.text(0, model.column_named("Mx")), "50");
}

TEST(ScheduleModel, PasteIntoAnEmptyScheduleBringsTheBlocksOwnColumns) {
  struct Block {
    std::string tab_separated, csv;
  };
  const Block blocks[] = {
      {"storey\tshape\tTL1\tTT2\n3F\tL\t800\t250\n3F\tcross\t500\t200\n",
       "storey,shape,TL1,TT2\n3F,L,800,250\n3F,cross,500,200\n"},
      // As copied from a Chinese office's spreadsheet.
      {"编号\t楼层\t截面形状\tL1\tL2\tT1\tT2\t备注\nKZ1\t一层\t十\t600\t600\t200\t200\t中柱\n",
       "编号,楼层,截面形状,L1,L2,T1,T2,备注\nKZ1,一层,十,600,600,200,200,中柱\n"},
  };
  for (const Block& block : blocks) {
    ScheduleModel model;
    model.paste(block.tab_separated, -1, 0);
    EXPECT_EQ(table_of(model), records_of(calc_csv(block.csv)));
    EXPECT_EQ(model.failed_rows(), 0);
    model.undo_stack()->undo();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.header()[1], "shape");
    EXPECT_EQ(model.header().size(), 8u) << "the new schedule's columns are back";
  }
}

// Only what a file can hold again: a row beyond a record's limit, typed or
// pasted, is refused with the limit named; the largest schedule the limits
// allow is saved and opened again.
TEST(ScheduleModel, CellsAndPastesStayWithinWhatAFileCanHold) {
  ScheduleModel model;
  load(model, "id,shape,TL1,note\nKZ1,L,600,\n");
  QStringList refused;
  QObject::connect(&model, &ScheduleModel::refused, [&](const QString& why) { refused << why; });
  const int note = model.column_named("note");
  std::vector<std::string> cells = model.cells(0);
  const std::size_t room = kMaxRecordBytes - model.record_size(cells);
  EXPECT_FALSE(model.set_cell(0, note, std::string(room + 1, 'x')));
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0].contains("1 MiB")) << refused[0].toStdString();
  EXPECT_EQ(model.undo_stack()->count(), 0);
  EXPECT_TRUE(model.paste(std::string(room + 1, 'x'), 0, note).contains("1 MiB"));
  EXPECT_TRUE(model.paste(std::string(kMaxRecordBytes + 1, 'x'), 0, note).contains("1 MiB"))
      << "a line longer than a record, before it is split";
  EXPECT_EQ(model.text(0, note), "");

  ASSERT_TRUE(model.set_cell(0, note, std::string(room, 'x')));
  cells = model.cells(0);
  EXPECT_EQ(model.record_size(cells), kMaxRecordBytes);
  const std::string saved_once = saved(model);
  ScheduleModel again;
  load(again, saved_once);
  EXPECT_EQ(again.text(0, note), std::string(room, 'x'));
  EXPECT_EQ(saved(again), saved_once);

  // The widest header: with the results a schedule without reinforcement or
  // loads gets, as many cells as a record holds.
  std::string header = "shape";
  for (std::size_t c = 1; c + kSectionResultColumnCount < kMaxRecordCells; ++c) {
    header += "\tc" + std::to_string(c);
  }
  ScheduleModel wide;
  EXPECT_TRUE(wide.paste(header + "\tone more\nL\n", -1, 0).contains("10000"));
  EXPECT_EQ(wide.rowCount(), 0);
  wide.paste(header + "\nL\n", -1, 0);
  ASSERT_EQ(wide.columnCount(), static_cast<int>(kMaxRecordCells));
  ScheduleModel wide_again;
  load(wide_again, saved(wide));
  EXPECT_EQ(wide_again.columnCount(), wide.columnCount());
}

TEST(ScheduleModel, PasteOfBinaryBytesIsRefusedAndChangesNothing) {
  ScheduleModel model;
  load(model, kSchedule);
  const auto before = table_of(model);
  const QString said = model.paste(std::string("PK\x03\x04\0\x01", 6), 0, 0);
  EXPECT_FALSE(said.isEmpty());
  EXPECT_EQ(table_of(model), before);
  EXPECT_EQ(model.undo_stack()->count(), 0);
}

TEST(ScheduleModel, TheCopiedCellsPasteBackAsTheyWere) {
  ScheduleModel model;
  load(model, kSchedule);
  const TextTable block = model.cells_in(0, 0, 1, 6);
  const std::string text = tab_separated(block);
  EXPECT_TRUE(html_table(block).contains(QStringLiteral("corner, grid &quot;A/1&quot;")));
  ScheduleModel copy;
  copy.paste(text, 0, 0);
  EXPECT_EQ(copy.cells_in(0, 0, 1, 6), block);
}

TEST(ScheduleModel, TheExcelWorkbookHoldsTheSameCells) {
  if (QStandardPaths::findExecutable(QStringLiteral("xlsx2csv")).isEmpty()) {
    GTEST_SKIP() << "xlsx2csv is not installed (scripts/test installs it)";
  }
  ScheduleModel model;
  load(model, kSchedule);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("柱表.xlsx"));
  ASSERT_EQ(export_xlsx(model, path).failure, std::nullopt);
  QProcess xlsx2csv;
  // Numbers as the workbook holds them, not rounded to six places.
  xlsx2csv.start(QStringLiteral("xlsx2csv"), {QStringLiteral("--ignore-formats=float"), path});
  ASSERT_TRUE(xlsx2csv.waitForFinished());
  const auto read_back = records_of(xlsx2csv.readAllStandardOutput().toStdString());
  const auto table = table_of(model);
  ASSERT_EQ(read_back.size(), table.size());
  for (std::size_t r = 0; r < table.size(); ++r) {
    ASSERT_EQ(read_back[r].size(), table[r].size()) << r;
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      // A number is the same number, whatever digits the workbook spells it with.
      const std::string& text = table[r][c];
      if (const auto number = read_number(text); std::holds_alternative<double>(number)) {
        EXPECT_EQ(std::strtod(read_back[r][c].c_str(), nullptr), std::get<double>(number))
            << "row " << r << ", column " << c << ": " << text;
      } else {
        EXPECT_EQ(read_back[r][c], text) << "row " << r << ", column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace kolbrant::app
