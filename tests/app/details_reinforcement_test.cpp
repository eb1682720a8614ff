#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/calculator_window.h"
#include "app/capacity_tab.h"
#include "app/custom_section_window.h"
#include "app/details_window.h"
#include "app/fonts.h"
#include "app/load_table_model.h"
#include "app/qs.h"
#include "app/reinforcement_panel.h"
#include "app/reinforcement_tabs.h"
#include "app/section_sheet.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using testing::Gui;

// The text of a PDF's pages by pdftotext, one string a page.
QStringList pdf_pages(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
  return pages;
}

void choose(ReinforcementPanel* panel, RcKey key, const QString& name) {
  auto* box = qobject_cast<QComboBox*>(panel->field(key));
  box->setCurrentIndex(box->findData(name));
}

void type(ReinforcementPanel* panel, RcKey key, const QString& text) {
  qobject_cast<QLineEdit*>(panel->field(key))->setText(text);
}

// The details window of the default L after a 计算.
DetailsWindow* details_of_default_l(MainWindow& main) {
  Gui::click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  Gui::click(w, "计算");
  Gui::click(w, "详细");
  return w->details();
}

TEST_F(Gui, DetailsWindowTakesBarsAndLoadsAndTheSheetGainsASecondPageOnlyWithThem) {
  DetailsWindow* d = details_of_default_l(main);
  ASSERT_NE(d, nullptr);
  CalculatorWindow* w = main.calculator(kLShape);
  auto* tabs = d->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  EXPECT_EQ(titles, QStringList({"截面特性", "配筋与荷载", "承载力"}));

  QTemporaryDir dir;
  const QString plain = dir.filePath("plain.pdf");
  ASSERT_EQ(write_pdf(plain, Sheet{*d->section(), QDate(2026, 12, 13), d->sheet_pages(), {}}),
            QString());
  EXPECT_EQ(pdf_pages(plain).size(), 1);
  EXPECT_FALSE(d->reinforcement()->sheet());

  ReinforcementPanel* panel = d->reinforcement()->panel();
  choose(panel, RcKey::Concrete, "C30");
  choose(panel, RcKey::Steel, "HRB400");
  type(panel, RcKey::Bars, "12C20");
  type(panel, RcKey::N, "1500");
  EXPECT_EQ(d->reinforcement()->bars().size(), 12u);
  // The drawing shows them: the window's section has them, in millimetres.
  ASSERT_EQ(d->section()->millimetres.bars.size(), 12u);
  EXPECT_EQ(d->section()->millimetres.bars[0].diameter, 20);

  CapacityTab* capacity = d->reinforcement()->capacity();
  capacity->model()->paste("N\tMx\tMy\n1200\t80\t30\n1500\t-90\t260\n",
                           capacity->model()->index(0, 0));
  ASSERT_TRUE(capacity->figures()) << capacity->message().toStdString();

  // A new Compute keeps the inputs and places the bars in the new section.
  w->field(Field::TL1)->setText("800");
  click(w, "计算");
  EXPECT_EQ(d->reinforcement()->bars().size(), 12u);
  EXPECT_EQ(d->section()->millimetres.bars.size(), 12u);
  ASSERT_TRUE(capacity->figures());

  ASSERT_TRUE(d->reinforcement()->sheet());
  const QString sheet = dir.filePath("sheet.pdf");
  ASSERT_EQ(write_pdf(sheet, Sheet{*d->section(), QDate(2026, 12, 13), d->sheet_pages(), {}}),
            QString());
  const QStringList pages = pdf_pages(sheet);
  ASSERT_EQ(pages.size(), 2);
  // The page's words without the blanks and line ends that wrapping put in.
  QString words = pages[1];
  words.remove(QRegularExpression("\\s"));
  EXPECT_TRUE(pages[0].contains("异形柱截面计算书"));
  EXPECT_FALSE(pages[0].contains("配筋与正截面承载力"));
  for (const QString& page : pages) {
    EXPECT_EQ(page.count("Kolbrant 1.0"), 1) << "the program's name, under the title block";
  }
  for (const char* needed :
       {"配筋与正截面承载力", "混凝土C30", "fc=14.3MPa", "表4.1.4-1", "钢筋HRB400", "fy=360MPa",
        "Es=200000MPa", "表4.2.3-1", "12根", "轴压比μN", "控制", "Mx–My承载力曲线", "N–M承载力曲线",
        "平截面假定", "不计混凝土抗拉", "钢筋占去其所在处的混凝土", "约定", "正值使上缘受压"}) {
    EXPECT_TRUE(words.contains(QString::fromUtf8(needed))) << needed;
  }
  const CapacityCheck& check = capacity->figures()->check;
  for (const LoadVerdict& v : check.loads) {
    EXPECT_TRUE(pages[1].contains(QString::number(v.ratio, 'f', 3))) << v.ratio;
  }

  // Emptied again, the sheet is one page as before.
  choose(panel, RcKey::Concrete, "");
  choose(panel, RcKey::Steel, "");
  type(panel, RcKey::Bars, "");
  type(panel, RcKey::N, "");
  EXPECT_TRUE(d->reinforcement()->bars().empty());
  EXPECT_TRUE(d->section()->millimetres.bars.empty());
  EXPECT_FALSE(d->reinforcement()->sheet());
  EXPECT_TRUE(d->sheet_pages().empty());
}

// kolbrant --report with reinforcement and loads prints the pages the
// details window prints when its tabs hold the same inputs: the words of
// every page alike, the dates aside (the two are written a moment apart),
// and a long loads table split alike over further pages.
// With grades and bars given, a Compute of inputs that describe no real
// section, or a wrong entry, is what both tabs name: not a missing grade,
// nor a section still to compute.
TEST_F(Gui, BothTabsNameWhyThereIsNoCapacity) {
  DetailsWindow* d = details_of_default_l(main);
  ASSERT_NE(d, nullptr);
  CalculatorWindow* w = main.calculator(kLShape);
  ReinforcementPanel* panel = d->reinforcement()->panel();
  CapacityTab* capacity = d->reinforcement()->capacity();
  choose(panel, RcKey::Concrete, "C30");
  choose(panel, RcKey::Steel, "HRB400");
  type(panel, RcKey::Bars, "12C20");
  ASSERT_TRUE(panel->problems().isEmpty());
  ASSERT_FALSE(capacity->summary().contains("承载力不能计算"));

  w->field(Field::TT1)->setText("2000");
  click(w, "计算");
  ASSERT_EQ(panel->problems().size(), 1);
  const QString flaw = panel->problems()[0];
  EXPECT_TRUE(flaw.contains("不构成实际截面")) << flaw.toStdString();
  EXPECT_FALSE(flaw.contains("先计算")) << flaw.toStdString();
  EXPECT_TRUE(capacity->summary().contains(flaw)) << capacity->summary().toStdString();

  w->field(Field::TT1)->setText("200");
  click(w, "计算");
  type(panel, RcKey::L0, "0");
  ASSERT_EQ(panel->problems().size(), 1);
  EXPECT_EQ(capacity->summary(), "承载力不能计算：" + panel->problems()[0]);
  type(panel, RcKey::L0, "");
  EXPECT_TRUE(capacity->summary().contains("纯压承载力")) << capacity->summary().toStdString();
}

TEST_F(Gui, TheReportPrintsTheSheetTheDetailsWindowPrintsForTheSameInputs) {
  std::vector<std::array<std::string, 3>> many_loads;
  QStringList many_keys{"concrete=C30", "steel=HRB400", "bars=14C20", "l0=3600"};
  for (int k = 0; k < 60; ++k) {
    const std::string N = std::to_string(500 + 40 * k), Mx = std::to_string(50 + k);
    many_loads.push_back({N, Mx, "-20"});
    many_keys << qs("N=" + N) << qs("Mx=" + Mx) << "My=-20";
  }
  struct Case {
    const char* button;
    const Shape* shape;
    std::vector<std::pair<RcKey, std::string>> panel;
    std::vector<std::array<std::string, 3>> loads;
    QStringList keys;  // the report's, after the shape
  };
  const Case cases[] = {
      {"L",
       &kLShape,
       {{RcKey::Concrete, "C30"},
        {RcKey::Steel, "HRB400"},
        {RcKey::Bars, "12C20"},
        {RcKey::Cover, "40"},
        {RcKey::N, "2500"},
        {RcKey::L0, "3600"}},
       {},
       {"concrete=C30", "steel=HRB400", "bars=12C20", "as=40", "N=2500", "l0=3600"}},
      // With loads the first load's N, a compression, is the panel's N too.
      {"Z",
       &kZShape,
       {{RcKey::Concrete, "c35"},
        {RcKey::Steel, "HRB400"},
        {RcKey::Bars, "14C20"},
        {RcKey::H, "3000"},
        {RcKey::Storey, "ground"},
        {RcKey::N, "2500"}},
       {{"2500", "180", "-60"}, {"900", "250", "0"}},
       {"混凝土=c35", "steel=HRB400", "纵筋=14C20", "H=3000", "storey=底层", "N=2500", "Mx=180",
        "My=-60", "N=900", "Mx=250"}},
      {"Z",
       &kZShape,
       {{RcKey::Concrete, "C30"},
        {RcKey::Steel, "HRB400"},
        {RcKey::Bars, "14C20"},
        {RcKey::L0, "3600"},
        {RcKey::N, many_loads[0][0]}},
       many_loads,
       many_keys},
  };
  QTemporaryDir dir;
  const auto pages = [](const QString& path) {
    QStringList pages = pdf_pages(path);
    for (QString& page : pages) page.replace(QRegularExpression("\\d{4}-\\d{2}-\\d{2}"), "日期");
    return pages;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    click(&main, c.button);
    CalculatorWindow* w = main.calculator(*c.shape);
    click(w, "计算");
    click(w, "详细");
    DetailsWindow* d = w->details();
    d->reinforcement()->set_row(c.panel, c.loads);
    ASSERT_TRUE(d->reinforcement()->sheet());
    const QString window_pdf = dir.filePath(QStringLiteral("window-%1.pdf").arg(c.button));
    ASSERT_EQ(
        write_pdf(window_pdf, Sheet{*d->section(), QDate::currentDate(), d->sheet_pages(), {}}),
        QString());

    const QString report_pdf = dir.filePath(QStringLiteral("report-%1.pdf").arg(c.button));
    QProcess report;
    report.start(KOLBRANT_PROGRAM, QStringList{"--report", report_pdf, qs(c.shape->name)} + c.keys);
    ASSERT_TRUE(report.waitForFinished(60000));
    ASSERT_EQ(report.exitCode(), 0) << report.readAllStandardError().toStdString();

    const QStringList window_pages = pages(window_pdf);
    // The capacity page, and more for a long table.
    EXPECT_EQ(window_pages.size() > 2, c.loads.size() > 20) << window_pages.size();
    EXPECT_EQ(pages(report_pdf), window_pages);
  }
}

// The tabs built when first opened are wider than the table: the window
// widens by what they need, as far as the screen allows, rather than taking
// it from the drawing beside them; and they keep the window's font.
TEST_F(Gui, TheReinforcementTabsWidenTheWindowRatherThanNarrowTheDrawingAndKeepItsFont) {
  DetailsWindow* d = details_of_default_l(main);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  d->resize(900, 640);  // its first size
  ASSERT_TRUE(QTest::qWaitFor([d] { return d->width() == 900; }));
  auto* drawing = d->findChild<QWidget*>(QStringLiteral("drawing"));
  auto* tabs = d->findChild<QTabWidget*>();
  ASSERT_NE(drawing, nullptr);
  ASSERT_NE(tabs, nullptr);
  const int drawing_before = drawing->width();
  // Qt's offscreen screen is narrower than the window: nothing to widen into.
  const int room = d->screen()->availableGeometry().width();

  tabs->setCurrentIndex(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return d->width() > 900 || room <= 900; })) << d->width();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return drawing->width() >= drawing_before - 1 || d->width() >= room;
  })) << drawing_before
      << " -> " << drawing->width();

  // Nothing in the new pages has a style sheet of its own, which would draw
  // its Latin letters and digits in another face than the window's.
  tabs->setCurrentIndex(2);
  // Nor is any in the application's font: a table made apart from its page
  // had kept its header there.
  for (const QWidget* child : d->findChildren<QWidget*>()) {
    EXPECT_EQ(child->style(), QApplication::style()) << child->objectName().toStdString();
    EXPECT_EQ(child->font().families(), d->font().families())
        << child->metaObject()->className() << " in "
        << child->parent()->objectName().toStdString();
  }

  // The Latin letters are not the Song face's, where "l0" reads as "10".
  const QLabel* l0 = nullptr;
  for (const QLabel* label : d->findChildren<QLabel*>()) {
    if (label->text().startsWith(QStringLiteral("l0"))) l0 = label;
  }
  ASSERT_NE(l0, nullptr);
  EXPECT_NE(QFontInfo(l0->font()).family(), QFontInfo(song(10)).family());
  const QFontMetricsF metrics(l0->font());
  EXPECT_LT(metrics.horizontalAdvance(QLatin1Char('l')),
            metrics.horizontalAdvance(QLatin1Char('1')));
}

// The close box discards a calculator and its details: reinforcement and
// loads typed there are asked about first, as nothing else keeps them; a
// schedule row's, as it gave them, are kept in the schedule.
TEST_F(Gui, ClosingAWindowWithReinforcementTypedInItsDetailsAsksFirst) {
  DetailsWindow* d = details_of_default_l(main);
  ASSERT_NE(d, nullptr);
  QPointer<CalculatorWindow> w = main.calculator(kLShape);
  ReinforcementPanel* panel = d->reinforcement()->panel();
  EXPECT_FALSE(d->reinforcement()->typed()) << "the tabs built, nothing typed";
  type(panel, RcKey::Bars, "12C20");
  EXPECT_TRUE(d->reinforcement()->typed());
  discard = false;
  EXPECT_FALSE(w->close());
  ASSERT_EQ(discard_questions.size(), 1u);
  EXPECT_EQ(discard_questions[0], w->windowTitle());
  main.close();  // the program's end asks too, and is refused
  EXPECT_EQ(discard_questions.size(), 2u);
  EXPECT_TRUE(main.isVisible());
  ASSERT_TRUE(w);

  // Typed and taken away again: nothing to ask.
  type(panel, RcKey::Bars, "");
  EXPECT_FALSE(d->reinforcement()->typed());
  // A schedule row's entries as it gave them: nothing to ask either.
  RowInputs row;
  row.reinforcement = {{RcKey::Bars, "8C16"}, {RcKey::Concrete, "C30"}};
  row.loads = {{"1200", "80", "30"}};
  d->reinforcement()->set_row(row.reinforcement, row.loads);
  EXPECT_FALSE(d->reinforcement()->typed());
  d->reinforcement()->capacity()->model()->set_text(0, 1, "90");
  EXPECT_TRUE(d->reinforcement()->typed()) << "a load changed";
  discard = true;
  EXPECT_TRUE(w->close());
  EXPECT_EQ(discard_questions.size(), 3u);
  settle();
  EXPECT_FALSE(w);

  // A 自定义截面 window's details alike.
  CustomSectionWindow* custom = main.open_custom_section();
  custom->corners()->rings().front()->paste(0, "0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  custom->corners()->undo_stack()->setClean();
  custom->show_details();
  auto* custom_details = custom->findChild<DetailsWindow*>();
  ASSERT_NE(custom_details, nullptr);
  type(custom_details->reinforcement()->panel(), RcKey::Bars, "8C16");
  discard = false;
  EXPECT_FALSE(custom->close());
  EXPECT_EQ(discard_questions.size(), 4u);
  discard = true;
  EXPECT_TRUE(custom->close());
  settle();
}

// Ctrl+C and Ctrl+V in the load table are the table's: the window's 复制,
// which copies the properties, claimed the same keys, and neither acted.
TEST_F(Gui, TheLoadTableCopiesAndPastesItsOwnRowsWithTheKeys) {
  DetailsWindow* d = details_of_default_l(main);
  ASSERT_NE(d, nullptr);
  CapacityTab* capacity = d->reinforcement()->capacity();
  capacity->model()->paste("N\tMx\tMy\n1200\t80\t30\n1500\t-90\t260\n",
                           capacity->model()->index(0, 0));
  d->findChild<QTabWidget*>()->setCurrentWidget(capacity);
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
  QTableView* table = capacity->table();
  table->setFocus();
  table->selectionModel()->select(
      QItemSelection(capacity->model()->index(1, 0), capacity->model()->index(1, 2)),
      QItemSelectionModel::ClearAndSelect);
  QApplication::clipboard()->clear();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "1500\t-90\t260\n");

  QApplication::clipboard()->setText("900\t10\t5\n");
  table->setCurrentIndex(capacity->model()->index(2, 0));
  QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(capacity->model()->index(2, 0).data().toString(), "900");

  // Elsewhere in the window Ctrl+C is still 复制, the properties.
  d->findChild<QTabWidget*>()->setCurrentIndex(0);
  QApplication::clipboard()->clear();
  QTest::keyClick(d, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().contains("\tA\t")) << "the properties";
}

}  // namespace
}  // namespace kolbrant::app
