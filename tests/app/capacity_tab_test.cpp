#include "app/capacity_tab.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>
#include <QUndoStack>

#include "app/quantity_text.h"
#include "calc/evaluation.h"
#include "gui_fixture.h"
#include "rc/reinforcement_input.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

QString cell(const LoadTableModel& m, int row, int column) {
  return m.index(row, column).data().toString();
}

QStringList row_texts(const LoadTableModel& m, int row) {
  return {cell(m, row, 0), cell(m, row, 1), cell(m, row, 2)};
}

TEST(LoadTable, EditsUndoAndRedo) {
  LoadTableModel m;
  m.insertRows(0, 1);
  ASSERT_TRUE(m.setData(m.index(0, LoadTableModel::N), "1500", Qt::EditRole));
  ASSERT_TRUE(m.setData(m.index(0, LoadTableModel::Mx), "120", Qt::EditRole));
  // Results are not typed into.
  EXPECT_FALSE(m.setData(m.index(0, LoadTableModel::Mu), "1", Qt::EditRole));
  EXPECT_FALSE(m.flags(m.index(0, LoadTableModel::Ratio)) & Qt::ItemIsEditable);
  EXPECT_EQ(row_texts(m, 0), QStringList({"1500", "120", ""}));
  m.undo_stack()->undo();
  EXPECT_EQ(row_texts(m, 0), QStringList({"1500", "", ""}));
  m.undo_stack()->undo();
  EXPECT_EQ(row_texts(m, 0), QStringList({"", "", ""}));
  m.undo_stack()->redo();
  m.undo_stack()->redo();
  EXPECT_EQ(row_texts(m, 0), QStringList({"1500", "120", ""}));
}

struct PasteCase {
  const char* name;
  const char* text;
  int at_row, at_column;
  std::vector<QStringList> rows;  // the table after the paste
};

class LoadPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(LoadPasteTest, LandsUnderItsNamesOrFromTheCurrentCellAndUndoesAtOnce) {
  const PasteCase& c = GetParam();
  LoadTableModel m;
  m.insertRows(0, 1);
  m.set_text(0, 0, "100");
  const QString note = m.paste(QString::fromUtf8(c.text), m.index(c.at_row, c.at_column));
  ASSERT_EQ(m.rowCount(), static_cast<int>(c.rows.size())) << note.toStdString();
  for (int r = 0; r < m.rowCount(); ++r) EXPECT_EQ(row_texts(m, r), c.rows[r]) << r;
  m.undo_stack()->undo();
  ASSERT_EQ(m.rowCount(), 1);
  EXPECT_EQ(row_texts(m, 0), QStringList({"100", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LoadPasteTest,
    ::testing::Values(
        PasteCase{"NoHeaderFromTheCurrentCell",
                  "1500\t120\t-60\r\n900\t80\t0\r\n",
                  0,
                  0,
                  {{"1500", "120", "-60"}, {"900", "80", "0"}}},
        PasteCase{"NoHeaderFromTheSecondColumn", "120\t-60\n", 0, 1, {{"100", "120", "-60"}}},
        PasteCase{"HeaderInAnotherOrderWithUnits",
                  "My(kN·m)\tN（kN）\tMx\n-60\t1500\t120\n0\t900\t80",
                  0,
                  2,
                  {{"1500", "120", "-60"}, {"900", "80", "0"}}},
        PasteCase{"HeaderWithAColumnOfItsOwn",
                  "工况\tN\tMx\tMy\n1.2D+1.4L\t1500\t120\t-60\n",
                  0,
                  0,
                  {{"1500", "120", "-60"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTable, ReadingNamesTheRowAndColumnOfEveryCellThatIsNoNumber) {
  LoadTableModel m;
  m.insertRows(0, 4);
  const char* rows[][3] = {
      {"1500", "120", "-60"}, {"", "", ""}, {"abc", "1", ""}, {"８００", "0", "0"}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) m.set_text(r, c, QString::fromUtf8(rows[r][c]));
  }
  const LoadTableModel::Reading reading = m.reading();
  EXPECT_EQ(reading.rows, std::vector<int>({0, 3}));  // the blank row passed over
  ASSERT_EQ(reading.loads.size(), 2u);
  EXPECT_EQ(reading.loads[1].N, 800);  // full-width digits
  ASSERT_EQ(reading.problems.size(), 2);
  EXPECT_TRUE(reading.problems[0].startsWith("第 3 行的 N（kN）中的“abc”"))
      << reading.problems[0].toStdString();
  EXPECT_TRUE(reading.problems[1].startsWith("第 3 行的 My（kN·m）未给出"))
      << reading.problems[1].toStdString();
}

// The 承载力 tab on the default L with 12C20, C30, HRB400.
struct Tab : ::testing::Test {
  FieldStore fields = fresh_fields(kLShape);
  Evaluation e = evaluate(kLShape, fields);
  CapacityTab tab;

  void SetUp() override {
    ReadReinforcement read = read_reinforcement(
        std::vector<RcPair>{{"concrete", "C30"}, {"steel", "HRB400"}, {"bars", "12C20"}});
    const SectionConcrete concrete = *concrete_of(kLShape, e);
    ReinforcedSection section = reinforce(concrete, read.input);
    auto capacity = capacity_section(section, concrete, read.input);
    tab.set_section(
        std::make_shared<Reinforced>(Reinforced{std::move(section), std::move(capacity)}));
    tab.resize(900, 700);
  }
};

TEST_F(Tab, MarksTheGoverningLoadInTheTableAndOnTheContourAtItsN) {
  QApplication::clipboard()->setText("N\tMx\tMy\n1200\t80\t30\n1500\t-90\t260\n600\t10\t10\n");
  tab.table()->setCurrentIndex(tab.model()->index(0, 0));
  tab.paste();
  const std::shared_ptr<const CapacityFigures> f = tab.figures();
  ASSERT_TRUE(f) << tab.message().toStdString();
  ASSERT_EQ(f->check.loads.size(), 3u);
  const std::size_t g = f->check.governing;
  EXPECT_EQ(tab.model()->governing_row(), static_cast<int>(g));
  EXPECT_TRUE(cell(*tab.model(), static_cast<int>(g), LoadTableModel::Verdict).contains("控制"));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(cell(*tab.model(), r, LoadTableModel::Ratio),
              QString::number(f->check.loads[static_cast<std::size_t>(r)].ratio, 'f', 3));
  }
  EXPECT_EQ(f->pictures.N, f->check.loads[g].load.N);

  // Painted: the governing load's mark lies on the ray from the origin to the
  // contour, at its ratio of the way.
  tab.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
  tab.contour()->repaint();
  const Plot& plot = tab.contour()->plot();
  const PlotMark* governing = nullptr;
  int loads = 0;
  for (const PlotMark& m : plot.marks) {
    if (m.kind != PlotMark::Curve) ++loads;
    if (m.kind == PlotMark::GoverningLoad) governing = &m;
  }
  EXPECT_EQ(loads, 3);
  ASSERT_TRUE(governing);
  EXPECT_EQ(governing->load, static_cast<int>(g));
  const LoadVerdict& v = f->check.loads[g];
  ASSERT_TRUE(v.capacity.at);
  const QPointF origin = plot.to_device.map(QPointF(0, 0));
  const QPointF on_contour =
      plot.to_device.map(QPointF(v.capacity.at->forces.My, v.capacity.at->forces.Mx));
  const QPointF expected = origin + (on_contour - origin) * v.ratio;
  EXPECT_NEAR(governing->at.x(), expected.x(), 0.5);
  EXPECT_NEAR(governing->at.y(), expected.y(), 0.5);
  // My to the right, Mx upwards: the load's My > 0 lies right of the origin,
  // its Mx < 0 below it.
  EXPECT_GT(governing->at.x(), origin.x());
  EXPECT_GT(governing->at.y(), origin.y());
  // The point the ray ends on is the capacity at the load's own N.
  EXPECT_NEAR(v.capacity.at->forces.N, v.load.N, 1e-6);
  // Hovering over it names it.
  EXPECT_TRUE(tab.contour()->text_at(governing->at + QPointF(2, 1)).contains("控制"));
  EXPECT_TRUE(tab.contour()->text_at(origin + QPointF(1000, 1000)).isEmpty());

  tab.meridian()->repaint();
  const Plot& curve = tab.meridian()->plot();
  const auto on_curve = std::ranges::find(curve.marks, PlotMark::GoverningLoad, &PlotMark::kind);
  ASSERT_NE(on_curve, curve.marks.end());
  const QPointF at = curve.to_device.map(QPointF(std::hypot(v.load.Mx, v.load.My), v.load.N));
  EXPECT_NEAR(on_curve->at.x(), at.x(), 1e-6);
  EXPECT_NEAR(on_curve->at.y(), at.y(), 1e-6);

  // Copy gives the rows back as tab-separated text.
  tab.table()->selectionModel()->select(
      QItemSelection(tab.model()->index(1, 0), tab.model()->index(1, 2)),
      QItemSelectionModel::ClearAndSelect);
  tab.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "1500\t-90\t260\n");
}

// Two loads beyond the contour and close together: both marks and numbers
// inside the frame, no number over another load's mark or number (the
// numbers of such loads were cut by the frame, or hidden under a mark).
TEST_F(Tab, EveryLoadsNumberStandsInsideTheFrameClearOfTheOtherMarks) {
  QApplication::clipboard()->setText("N\tMx\tMy\n1500\t300\t20\n1500\t280\t15\n900\t250\t0\n");
  tab.table()->setCurrentIndex(tab.model()->index(0, 0));
  tab.paste();
  ASSERT_TRUE(tab.figures()) << tab.message().toStdString();
  tab.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
  for (CapacityPlot* picture : {tab.contour(), tab.meridian()}) {
    picture->repaint();
    const Plot& plot = picture->plot();
    std::vector<const PlotMark*> loads;
    for (const PlotMark& m : plot.marks) {
      if (m.kind != PlotMark::Curve) loads.push_back(&m);
    }
    ASSERT_FALSE(loads.empty());
    for (const PlotMark* m : loads) {
      SCOPED_TRACE(m->load);
      EXPECT_TRUE(plot.frame.contains(m->label));
      for (const PlotMark* other : loads) {
        if (other == m) continue;
        EXPECT_FALSE(m->label.contains(other->at)) << "over load " << other->load + 1;
        EXPECT_FALSE(m->label.intersects(other->label)) << "over the number " << other->load + 1;
      }
    }
  }
}

// The pictures' ticks, titles and tooltips: a tick of 10000 kN was "1e+04".
TEST(PlotNumber, HasFourDigitsWholeFromAThousandAndNoExponent) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},         {0.5, "0.5"},       {257.43, "257.4"},  {-1357.2, "-1357"},
      {10000, "10000"}, {12345.6, "12346"}, {-25000, "-25000"}, {0.012345, "0.01235"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(plot_number(v), QString::fromUtf8(text)) << v;
}

// Computed forces and moments with one decimal, so that a column lines up;
// a given N as typed. Four significant digits wrote 12000 kN "1.2e+04" and
// quoted N = 1500.5 as 1501.
TEST_F(Tab, ForcesAndMomentsShowOneDecimalAndTheGivenNAsTyped) {
  tab.model()->set_text(0, 0, "1500.5");
  tab.model()->set_text(0, 1, "120");
  tab.model()->set_text(0, 2, "0");
  tab.model()->insertRows(1, 1);
  tab.model()->set_text(1, 0, "12000");
  tab.model()->set_text(1, 1, "0");
  tab.model()->set_text(1, 2, "0");
  tab.model()->edited();
  const std::shared_ptr<const CapacityFigures> f = tab.figures();
  ASSERT_TRUE(f) << tab.message().toStdString();
  const LoadTableModel& m = *tab.model();
  const double mu = f->check.loads[0].capacity.Mu;
  const QString mu_text = cell(m, 0, LoadTableModel::Mu);
  EXPECT_EQ(mu_text, QString::number(mu, 'f', 1));
  const QString tip = m.index(0, LoadTableModel::Mu).data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.contains("N = 1500.5 kN")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("Mu = " + mu_text + " kN·m")) << tip.toStdString();
  // Beyond Nmax: an axial verdict, its capacity with one decimal.
  const QString axial = m.index(1, LoadTableModel::Ratio).data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(axial.contains("轴向承载力 " + QString::number(f->check.N_max, 'f', 1) + " kN"))
      << axial.toStdString();
  EXPECT_FALSE(axial.contains("e+")) << axial.toStdString();
}

TEST(ForceText, HasOneDecimalNoExponentAndNoNegativeZero) {
  const std::pair<double, const char*> cases[] = {
      {429.9, "429.9"}, {211.22, "211.2"},    {12345.67, "12345.7"}, {-0.04, "0.0"},
      {0, "0.0"},       {-25000, "-25000.0"}, {1e6, "1000000.0"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(force_text(v), QString::fromUtf8(text)) << v;
}

TEST(SignificantText, HasItsDigitsAndNoExponentAtEitherEnd) {
  const std::pair<double, const char*> cases[] = {
      {3769.91118, "3769.9"}, {2.05330, "2.0533"},          {0.993634, "0.99363"},
      {99999.4, "99999"},     {125663.7, "125664"},         {-125663.7, "-125664"},
      {0.000012, "0.000012"}, {0.0001234567, "0.00012346"}, {0, "0"},
  };
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(significant_text(v, 5), QString::fromUtf8(text)) << v;
  }
}

TEST_F(Tab, AWrongLoadOrNoSectionShowsWhyAndNoPicture) {
  tab.model()->set_text(0, 0, "1500");
  tab.model()->set_text(0, 1, "x");
  tab.model()->set_text(0, 2, "0");
  tab.model()->edited();
  EXPECT_FALSE(tab.figures());
  EXPECT_TRUE(tab.message().contains("第 1 行的 Mx（kN·m）中的“x”"));
  tab.model()->set_text(0, 1, "50");
  tab.model()->edited();
  EXPECT_TRUE(tab.figures());
  tab.set_section(nullptr);
  EXPECT_FALSE(tab.figures());
}

}  // namespace
}  // namespace kolbrant::app
