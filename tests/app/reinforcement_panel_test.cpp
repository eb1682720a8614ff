#include "app/reinforcement_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "app/fonts.h"
#include "app/text_colour.h"
#include "calc/evaluation.h"
#include "gui_fixture.h"
#include "rc/reinforcement_input.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

// A panel on the default L as the windows compute it.
struct Panel : ::testing::Test {
  FieldStore fields = fresh_fields(kLShape);
  Evaluation e = evaluate(kLShape, fields);
  SectionGeometry geometry = section_geometry(kLShape, *e.outcome.millimetres);
  ReinforcementPanel panel;

  void SetUp() override { panel.set_section(concrete_of(kLShape, e)); }

  void type(RcKey key, const QString& text) {
    QWidget* w = panel.field(key);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setText(text);
    } else {
      auto* box = qobject_cast<QComboBox*>(w);
      const int at = box->findText(text);
      ASSERT_GE(at, 0) << text.toStdString();
      box->setCurrentIndex(at);
    }
  }
};

struct BadEntry {
  const char* name;
  std::vector<std::pair<RcKey, const char*>> typed;
  RcKey marked;      // the field marked as wrong
  const char* says;  // what the message names
};

class PanelRefusal : public Panel, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(PanelRefusal, NamesTheFieldAndComputesNothing) {
  const BadEntry& c = GetParam();
  for (const auto& [key, text] : c.typed) type(key, QString::fromUtf8(text));
  ASSERT_FALSE(panel.problems().isEmpty());
  EXPECT_TRUE(panel.problems().join('\n').contains(QString::fromUtf8(c.says)))
      << panel.problems().join('\n').toStdString();
  EXPECT_EQ(panel.field(c.marked)->palette().color(QPalette::Base), kWrongFieldColour);
  EXPECT_FALSE(panel.field(c.marked)->toolTip().isEmpty());
  const std::shared_ptr<const Reinforced> r = panel.reinforced();
  // Refused bars leave the section without bars and without a capacity.
  if (r) {
    EXPECT_TRUE(r->section.reinforcement.refused.has_value());
    EXPECT_TRUE(r->section.geometry.bars.empty());
    EXPECT_FALSE(r->capacity_section());
  }
  // None of these entries leaves anything a result line could be computed from.
  EXPECT_EQ(panel.findChild<QTableView*>("rc_results")->model()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PanelRefusal,
    ::testing::Values(
        BadEntry{"BarsUnreadable", {{RcKey::Bars, "12Q20"}}, RcKey::Bars, "纵筋 中的“12Q20”"},
        BadEntry{"BarsListShort", {{RcKey::Bars, "100,100"}}, RcKey::Bars, "纵筋"},
        BadEntry{"FewerBarsThanCorners",
                 {{RcKey::Concrete, "C30"}, {RcKey::Bars, "3C20"}},
                 RcKey::Bars,
                 "纵筋"},
        BadEntry{"CoverNoNumber", {{RcKey::Cover, "abc"}}, RcKey::Cover, "as（mm） 中的“abc”"},
        BadEntry{"NegativeN", {{RcKey::N, "-5"}}, RcKey::N, "N（kN） 中的“-5”"},
        BadEntry{"ZeroL0", {{RcKey::L0, "0"}}, RcKey::L0, "l0（mm）"},
        BadEntry{"MuNLimitText", {{RcKey::MuNLimit, "零点七"}}, RcKey::MuNLimit, "μN 限值"},
        BadEntry{"FyCInfinite", {{RcKey::FyC, "1e999"}}, RcKey::FyC, "fy′（MPa）"},
        BadEntry{"HeightWithoutStorey", {{RcKey::H, "3000"}}, RcKey::Storey, "楼层"},
        BadEntry{"StoreyWithoutHeight", {{RcKey::Storey, "底层"}}, RcKey::H, "层高 H"},
        BadEntry{"LengthAndHeight",
                 {{RcKey::L0, "3600"}, {RcKey::H, "3000"}, {RcKey::Storey, "底层"}},
                 RcKey::H,
                 "l0 与 H"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panel, ShowsWhatTheCoreEvaluatesAndLeavesOutWhatIsNotGiven) {
  type(RcKey::Concrete, "C30");
  EXPECT_TRUE(panel.problems().isEmpty());
  // Concrete alone: no bars, no N, no length: no line at all.
  auto* table = panel.findChild<QTableView*>("rc_results");
  EXPECT_EQ(table->model()->rowCount(), 0);
  // Empty, its columns keep room for the lines to come, not just their titles'.
  const QFontMetrics metrics(table->font());
  for (const AxialLine& line : kAxialLines) {
    EXPECT_GE(table->columnWidth(0), metrics.horizontalAdvance(QString::fromUtf8(line.chinese)))
        << line.name;
  }
  EXPECT_GE(table->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("0.57132")));

  type(RcKey::Steel, "HRB400");
  type(RcKey::Bars, "12C20");
  type(RcKey::N, "1500");
  type(RcKey::L0, "3600");
  type(RcKey::MuNLimit, "0.75");
  ASSERT_TRUE(panel.problems().isEmpty()) << panel.problems().join('\n').toStdString();
  ReadReinforcement read = read_reinforcement(std::vector<RcPair>{{"concrete", "C30"},
                                                                  {"steel", "HRB400"},
                                                                  {"bars", "12C20"},
                                                                  {"N", "1500"},
                                                                  {"l0", "3600"},
                                                                  {"muN_limit", "0.75"}});
  ASSERT_TRUE(read.problems.empty());
  const ReinforcementEvaluation core =
      evaluate_reinforcement(geometry, e.properties->area, e.properties->i_min, read.input);
  const std::shared_ptr<const Reinforced> r = panel.reinforced();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->section.geometry.bars.size(), core.bars.size());
  ASSERT_TRUE(r->capacity_section());

  // Every line the core gives, in its order, with the value as shown.
  std::vector<std::pair<QString, QString>> expected;
  for (const AxialLine& line : kAxialLines) {
    if (const auto& v = core.results.*line.member) {
      expected.emplace_back(QString::fromUtf8(line.chinese.data(), line.chinese.size()),
                            QString::number(*v, 'g', 5));
    }
  }
  ASSERT_EQ(table->model()->rowCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(expected.size(), kAxialLines.size());  // every input given: every line
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    EXPECT_EQ(table->model()->index(row, 0).data().toString(), expected[row].first);
    EXPECT_EQ(table->model()->index(row, 1).data().toString(), expected[row].second);
  }
  auto* findings = panel.findChild<QListWidget*>("rc_findings");
  ASSERT_EQ(findings->count(), static_cast<int>(core.results.findings.size()));
  for (int i = 0; i < findings->count(); ++i) {
    EXPECT_EQ(findings->item(i)->text().toStdString(),
              chinese_text(core.results.findings[static_cast<std::size_t>(i)]));
  }
  // The default as is said, and the limit of μN is the user's.
  EXPECT_TRUE(findings->findItems("as 取默认值 40 mm", Qt::MatchExactly).size() == 1);
  EXPECT_EQ(findings->findItems("取用户给定值", Qt::MatchContains).size(), 1);

  // Emptied again: nothing given, nothing computed.
  for (RcKey key : {RcKey::Concrete, RcKey::Steel}) {
    qobject_cast<QComboBox*>(panel.field(key))->setCurrentIndex(0);
  }
  for (RcKey key : {RcKey::Bars, RcKey::N, RcKey::L0, RcKey::MuNLimit}) {
    qobject_cast<QLineEdit*>(panel.field(key))->clear();
  }
  EXPECT_FALSE(panel.reinforced());
  EXPECT_EQ(table->model()->rowCount(), 0);
}

TEST_F(Panel, GradesAreReadByTheirNamesNotByWhatTheListShows) {
  auto* box = qobject_cast<QComboBox*>(panel.field(RcKey::Steel));
  box->setCurrentIndex(box->findData("HRB500"));
  box->setItemText(box->currentIndex(), "500 MPa 级");  // what the list shows is no name
  type(RcKey::Concrete, "C30");
  EXPECT_TRUE(panel.problems().isEmpty());
  EXPECT_EQ(panel.input().steel->name, "HRB500");
}

// A text field takes its text whole, as a schedule's cell holds it: a line
// edit's own limit (32767 characters) would cut a long list of bars and
// compute with what was left.
TEST_F(Panel, ALongListOfBarsIsTakenWhole) {
  type(RcKey::Concrete, "C30");
  type(RcKey::Steel, "HRB400");
  const QString list =
      QStringLiteral("60,60,20;") + QString(40000, QLatin1Char(' ')) + QStringLiteral("120,60,20");
  type(RcKey::Bars, list);
  EXPECT_EQ(qobject_cast<QLineEdit*>(panel.field(RcKey::Bars))->text().size(), list.size());
  ASSERT_TRUE(panel.reinforced()) << panel.problems().join('\n').toStdString();
  EXPECT_EQ(panel.reinforced()->section.geometry.bars.size(), 2u);
}

TEST_F(Panel, AFieldMarkedWrongAndPutRightKeepsItsFontAndLosesItsColour) {
  panel.setFont(song(10));  // the details window's, which the fields inherit
  panel.show();             // a style is applied to what is shown
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  auto* bars = qobject_cast<QLineEdit*>(panel.field(RcKey::Bars));
  const QFont font = bars->font();
  const QColor base = bars->palette().color(QPalette::Base);
  for (const char* typed : {"12C", "12C20"}) {  // wrong while being typed
    bars->setText(typed);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(panel.problems().isEmpty());
  EXPECT_EQ(bars->palette().color(QPalette::Base), base);
  EXPECT_EQ(bars->font(), font);
  EXPECT_EQ(QFontInfo(bars->font()).family(), QFontInfo(panel.font()).family());
  EXPECT_TRUE(bars->toolTip().isEmpty());
}

TEST(PanelWithoutSection, SaysThatThereIsNoSection) {
  ReinforcementPanel panel;
  qobject_cast<QLineEdit*>(panel.field(RcKey::N))->setText("1500");
  ASSERT_EQ(panel.problems().size(), 1);
  EXPECT_TRUE(panel.problems()[0].contains("没有实际截面"));
  EXPECT_FALSE(panel.reinforced());
}

}  // namespace
}  // namespace kolbrant::app
