#include "app/schedule_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "app/capacity_tab.h"
#include "app/custom_section_window.h"
#include "app/details_window.h"
#include "app/fonts.h"
#include "app/load_table_model.h"
#include "app/reinforcement_panel.h"
#include "app/reinforcement_tabs.h"
#include "app/text_colour.h"
#include "calc/csv.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;

const QByteArray kSchedule =
    "id,shape,TL1,TL2,TT1,TT2\nKZ1,L,600,600,180,180\nKZ2,T,800,300,250,200\nKZ3,L,x,600,180,180\n";

using testing::write_file;

QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Gui, TheScheduleButtonOpensAnEmptyUntitledScheduleEachTime) {
  click(&main, "柱表");
  click(&main, "柱表");
  ASSERT_EQ(main.schedules().size(), 2u);
  for (ScheduleWindow* schedule : main.schedules()) {
    EXPECT_EQ(schedule->windowTitle(), "柱表 — 未命名[*]");
    EXPECT_EQ(schedule->model()->rowCount(), 0);
    schedule->close();
  }
  settle();
  EXPECT_TRUE(main.schedules().empty());
  EXPECT_TRUE(questions.empty()) << "nothing to save";
}

TEST_F(Gui, OpeningAFileShowsItComputedAndABadOneSaysWhyAndKeepsTheTable) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "一层.csv", kSchedule));
  EXPECT_EQ(schedule->windowTitle(), "柱表 — 一层.csv[*]");
  EXPECT_EQ(schedule->model()->rowCount(), 3);
  EXPECT_EQ(schedule->model()->failed_rows(), 1);
  EXPECT_TRUE(reports.empty());

  struct Bad {
    QString path;
    QString says;
  };
  const Bad bad[] = {
      {write_file(dir, "bad.csv", "shape,TL1\nL,600\nL,\"700\n"),
       "无法读入“bad.csv”：第 3 行：引号没有成对。"},
      {write_file(dir, "bytes.csv", "shape,note\nL,\xCA\xAE\nL,\xFF\n"),
       "无法读入“bytes.csv”：第 3 行：有既不是 UTF-8 也不是 GBK/GB18030 的字节。"},
      {write_file(dir, "empty.csv", ""), "无法读入“empty.csv”：第 1 行：没有表头：文件是空的。"},
      {write_file(dir, "header.csv", "id,TL1\n"), "表头中没有截面形状列"},
      {dir.filePath("none.csv"), "文件不存在。\n系统的说明：No such file or directory"},
      {dir.path(), "这是一个文件夹，不是文件"},
  };
  for (const Bad& b : bad) {
    reports.clear();
    EXPECT_FALSE(schedule->open_file(b.path));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains(b.says)) << reports[0].text.toStdString();
    EXPECT_EQ(schedule->model()->rowCount(), 3);
    EXPECT_EQ(schedule->windowTitle(), "柱表 — 一层.csv[*]");
  }
  schedule->close();
}

struct CloseCase {
  SaveAnswer answer;
  bool closes;
  bool saves;
};

class ScheduleClose : public Gui, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ScheduleClose, UnsavedChangesAskAndTheAnswerDecides) {
  QTemporaryDir dir;
  const QString path = write_file(dir, "s.csv", kSchedule);
  ScheduleWindow* schedule = main.open_schedule(path);
  schedule->model()->set_cell(2, 2, "600");
  EXPECT_TRUE(schedule->isWindowModified());
  answer = GetParam().answer;
  EXPECT_EQ(schedule->close(), GetParam().closes);
  EXPECT_EQ(questions, std::vector<QString>{"s.csv"});
  const QByteArray now = read_file(path);
  if (GetParam().saves) {
    EXPECT_TRUE(now.startsWith("id,shape,TL1,TL2,TT1,TT2,A,"));
    EXPECT_TRUE(now.contains("\nKZ3,L,600,600,180,180,0.1836,"));
  } else {
    EXPECT_EQ(now, kSchedule);
  }
  if (!GetParam().closes) {
    // The main window's close box asks too, and the same answer keeps the program.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(schedule->isVisible());
    schedule->model()->undo_stack()->setClean();
    schedule->close();
  }
  settle();
}

INSTANTIATE_TEST_SUITE_P(Answers, ScheduleClose,
                         ::testing::Values(CloseCase{SaveAnswer::save, true, true},
                                           CloseCase{SaveAnswer::discard, true, false},
                                           CloseCase{SaveAnswer::cancel, false, false}));

TEST_F(Gui, DoubleClickingARowOpensItsSectionComputedInTheCalculator) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
  QTableView* view = schedule->view();
  const QModelIndex cell = schedule->model()->index(1, 0);
  // A real double click: press and release, then the double click.
  const QPoint centre = view->visualRect(cell).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
  CalculatorWindow* calculator = main.calculator(kTShape);
  ASSERT_NE(calculator, nullptr);
  EXPECT_TRUE(calculator->isVisible());
  EXPECT_EQ(calculator->field(Field::TL1)->text(), "800");
  EXPECT_EQ(calculator->field(Field::TL3)->text(), kTShape.inputs[2].default_text.data())
      << "an input the schedule lacks keeps its default";
  const int a = schedule->model()->column_named("A");
  EXPECT_EQ(calculator->field(Field::A)->text().toStdString(), schedule->model()->text(1, a));
  EXPECT_TRUE(reports.empty());
  schedule->close();
  calculator->close();
  settle();
}

// A row's section in the calculator carries the row: its id on the sheet,
// its reinforcement and loads in the details window's tabs, in place of what
// they held. The id stays only while the inputs are the row's.
TEST_F(Gui, ARowsSectionCarriesItsIdReinforcementAndLoadsIntoTheDetails) {
  QTemporaryDir dir;
  ScheduleWindow* schedule =
      main.open_schedule(write_file(dir, "rc.csv",
                                    "编号,shape,TL1,TL2,TT1,TT2,混凝土,钢筋,纵筋,N(kN),Mx,My\n"
                                    "KZ1,L,600,600,180,180,C30,HRB400,12C20,1500,80,-20\n"
                                    "KZ2,L,500,500,200,200,C33,hrb400,8C16,,,\n"
                                    "KZ3,L,700,600,200,200,,,,,,\n"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
  schedule->show_row(0);
  CalculatorWindow* calculator = main.calculator(kLShape);
  ASSERT_NE(calculator, nullptr);
  calculator->详细_Click();
  DetailsWindow* details = calculator->details();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->section()->id, "KZ1");
  EXPECT_EQ(details->windowTitle(), "截面详情 — L型截面 KZ1");
  EXPECT_TRUE(details->findChild<QLabel*>("inputs")->isVisibleTo(details));
  ReinforcementPanel* panel = details->reinforcement()->panel();
  const auto choice = [&](RcKey key) {
    return qobject_cast<QComboBox*>(panel->field(key))->currentText();
  };
  const auto text = [&](RcKey key) { return qobject_cast<QLineEdit*>(panel->field(key))->text(); };
  EXPECT_EQ(choice(RcKey::Concrete), "C30");
  EXPECT_EQ(choice(RcKey::Steel), "HRB400");
  EXPECT_EQ(text(RcKey::Bars), "12C20");
  EXPECT_EQ(text(RcKey::N), "1500");
  EXPECT_TRUE(panel->problems().isEmpty()) << panel->problems().join('\n').toStdString();
  LoadTableModel* loads = details->reinforcement()->capacity()->model();
  ASSERT_EQ(loads->rowCount(), 1);
  EXPECT_EQ(loads->text(0, LoadTableModel::Mx), "80");
  EXPECT_EQ(loads->text(0, LoadTableModel::My), "-20");

  // Typed over in the panel, then another row: the row's texts replace the
  // typed ones, a grade the tables lack is named and not chosen for it, and
  // a grade written in lower case is the grade.
  qobject_cast<QLineEdit*>(panel->field(RcKey::Cover))->setText("50");
  schedule->show_row(1);
  EXPECT_EQ(details->section()->id, "KZ2");
  EXPECT_EQ(text(RcKey::Cover), "");
  EXPECT_EQ(text(RcKey::N), "");
  EXPECT_EQ(choice(RcKey::Steel), "HRB400");
  EXPECT_EQ(qobject_cast<QComboBox*>(panel->field(RcKey::Concrete))->currentIndex(), 0);
  EXPECT_TRUE(panel->problems().join('\n').contains("C33"))
      << panel->problems().join('\n').toStdString();
  EXPECT_EQ(panel->field(RcKey::Concrete)->palette().color(QPalette::Button), kWrongFieldColour);
  EXPECT_EQ(panel->reinforced(), nullptr) << "nothing computes until a grade is chosen";
  EXPECT_EQ(loads->rowCount(), 0);
  qobject_cast<QComboBox*>(panel->field(RcKey::Concrete))->setCurrentIndex(2);
  EXPECT_TRUE(panel->problems().isEmpty()) << panel->problems().join('\n').toStdString();
  EXPECT_NE(panel->reinforced(), nullptr);

  // An input changed: no longer the row's section, nor its id.
  calculator->field(Field::TL1)->setText("520");
  calculator->计算_Click();
  EXPECT_EQ(details->section()->id, "");
  EXPECT_EQ(details->windowTitle(), "截面详情 — L型截面");
  EXPECT_EQ(text(RcKey::Bars), "8C16") << "the panel keeps what it holds";
  calculator->field(Field::TL1)->setText("500");
  calculator->计算_Click();
  EXPECT_EQ(details->section()->id, "") << "the row is left behind for good";

  // A row without reinforcement empties the tabs.
  schedule->show_row(2);
  EXPECT_EQ(details->section()->id, "KZ3");
  EXPECT_EQ(text(RcKey::Bars), "");
  EXPECT_EQ(qobject_cast<QComboBox*>(panel->field(RcKey::Steel))->currentIndex(), 0);
  EXPECT_TRUE(reports.empty());
  schedule->close();
  calculator->close();
  settle();
}

// A polygon row opens in a 自定义截面 window of its own, its corners typed in
// and named by the row's id, its reinforcement for the details' tabs; what
// cannot be opened is said. (A drawing's row: with the drawings below.)
TEST_F(Gui, APolygonRowOpensItsCornersInACustomSectionWindow) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(
      dir, "poly.csv",
      "id,shape,outline,hole1,纵筋,混凝土,钢筋\n"
      "KZ5,polygon,\"0,0 600,0 600,180 180,180 180,600 0,600\",\"50,50 100,50 100,100 50,100\","
      "8C16,C30,HRB400\n"
      "KZ6,polygon,\"0,0 600,0 x,1\",,,,\n"
      "KZ7,dxf,,,,,\n"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
  const std::size_t before = main.custom_sections().size();
  schedule->show_row(0);
  ASSERT_EQ(main.custom_sections().size(), before + 1);
  CustomSectionWindow* custom = main.custom_sections().back();
  ASSERT_EQ(custom->corners()->rings().size(), 2u);
  EXPECT_EQ(custom->corners()->rings()[0]->rowCount(), 6);
  ASSERT_TRUE(custom->section().ok()) << custom->message().toStdString();
  EXPECT_NEAR(custom->section().evaluation.properties->area, 0.1836 - 0.0025, 1e-12);
  EXPECT_EQ(custom->section().details->id, "KZ5");
  EXPECT_TRUE(custom->windowTitle().startsWith("自定义截面 — KZ5"));
  EXPECT_FALSE(custom->isWindowModified()) << "the corners are the schedule's, kept there";
  custom->show_details();
  DetailsWindow* details = custom->findChild<DetailsWindow*>();
  ASSERT_NE(details, nullptr);
  ReinforcementPanel* panel = details->reinforcement()->panel();
  EXPECT_EQ(qobject_cast<QLineEdit*>(panel->field(RcKey::Bars))->text(), "8C16");
  EXPECT_EQ(qobject_cast<QComboBox*>(panel->field(RcKey::Concrete))->currentText(), "C30");
  EXPECT_EQ(details->windowTitle(), "截面详情 — 自定义截面 KZ5");
  EXPECT_FALSE(details->findChild<QLabel*>("inputs")->isVisibleTo(details))
      << "corners are no inputs to list, as on the sheet";

  // Opened again, the row comes back to its window; once its corners are
  // edited there, they are the user's, and the row opens a window of its own.
  panel->field(RcKey::Bars)->setProperty("text", "4C25");
  schedule->show_row(0);
  EXPECT_EQ(main.custom_sections().size(), before + 1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(panel->field(RcKey::Bars))->text(), "8C16");
  QAbstractItemModel* outer = custom->corners()->rings()[0];
  ASSERT_TRUE(outer->setData(outer->index(2, 1), "200", Qt::EditRole));
  ASSERT_TRUE(custom->isWindowModified());
  schedule->show_row(0);
  ASSERT_EQ(main.custom_sections().size(), before + 2);
  EXPECT_EQ(outer->index(2, 1).data().toString(), "200") << "the edit is kept";
  CustomSectionWindow* second = main.custom_sections().back();
  EXPECT_NE(second, custom);
  EXPECT_EQ(second->corners()->rings()[0]->index(2, 1).data().toString(), "180");
  schedule->show_row(0);
  EXPECT_EQ(main.custom_sections().size(), before + 2);
  second->close();
  custom->corners()->undo_stack()->undo();  // closed without a question

  // Corners that cannot be read, and a drawing's row without its drawing:
  // said, no window.
  schedule->show_row(1);
  EXPECT_TRUE(schedule->statusBar()->currentMessage().contains("outline"))
      << schedule->statusBar()->currentMessage().toStdString();
  schedule->show_row(2);
  EXPECT_TRUE(schedule->statusBar()->currentMessage().contains("file"))
      << schedule->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(main.custom_sections().size(), before + 1);
  custom->close();
  schedule->close();
  settle();
}

// Under a Chinese locale the system's font is a Ming face, whose "l" is as
// wide as "1": the schedule's "l0(mm)" read as "10(mm)". The application's
// font takes its Latin letters from a plain sans face.
TEST_F(Gui, TheSchedulesLatinLettersAreNotTheMingFacesWhereLReadsAsOne) {
  const auto l_narrower_than_1 = [](const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('l')) <
           metrics.horizontalAdvance(QLatin1Char('1'));
  };
  const QFont ming(QStringLiteral("AR PL UMing CN"), 9);
  ASSERT_FALSE(l_narrower_than_1(ming)) << "the Ming face draws l as wide as 1";
  EXPECT_TRUE(l_narrower_than_1(application_font(ming)));

  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  EXPECT_TRUE(l_narrower_than_1(schedule->view()->horizontalHeader()->font()));
  schedule->close();
  settle();
}

// The drawing for CAD holds the computed rows; the failed one is left out and
// listed.
TEST_F(Gui, DxfExportDrawsTheComputedRowsAndListsTheOnesLeftOut) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  const QString drawing = dir.filePath("s.dxf");
  EXPECT_TRUE(schedule->export_dxf_to(drawing));
  const QByteArray dxf = read_file(drawing);
  EXPECT_TRUE(dxf.contains("KZ1"));
  EXPECT_TRUE(dxf.contains("KZ2"));
  EXPECT_TRUE(dxf.trimmed().endsWith("EOF"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].warning) << "done in part: a warning, not a failure";
  EXPECT_TRUE(reports[0].text.contains("KZ3")) << reports[0].text.toStdString();
  EXPECT_FALSE(reports[0].text.contains("KZ1"));
  schedule->close();
  settle();

  // A row without an ID is named by its number: it began with "：".
  ScheduleWindow* unnamed = main.open_schedule(
      write_file(dir, "unnamed.csv", "id,shape,TL1,note\nKZ1,L,600,\n,,,柱边有洞\n"));
  reports.clear();
  EXPECT_TRUE(unnamed->export_dxf_to(drawing));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.contains("\n第 2 行：")) << reports[0].text.toStdString();
  unnamed->close();
  settle();

  // The id column names the sections wherever it stands, as on their sheets.
  ScheduleWindow* storeys = main.open_schedule(write_file(
      dir, "storeys.csv", "楼层,柱号,shape,TL1,TL2,TT1,TT2\n3,KZ-9,L,600,600,200,200\n"));
  EXPECT_TRUE(storeys->export_dxf_to(drawing));
  EXPECT_TRUE(read_file(drawing).contains("KZ-9"));
  storeys->close();
  settle();
}

// An edit that makes a result longer widens its column once it is over,
// never narrows one: A read "0...." after a paste.
TEST_F(Gui, ColumnsWidenToWhatAnEditWrote) {
  QTemporaryDir dir;
  ScheduleWindow* schedule =
      main.open_schedule(write_file(dir, "w.csv", "id,shape,TL1,note\nKZ1,L,600,x\n"));
  QHeaderView* header = schedule->view()->horizontalHeader();
  const int area = schedule->model()->column_named("A");
  const int note = schedule->model()->column_named("note");
  header->resizeSection(note, 300);
  const int before = header->sectionSize(area);
  ASSERT_TRUE(schedule->model()->set_cell(0, schedule->model()->column_named("TL1"), "612.3456"));
  QCoreApplication::processEvents();
  const QAbstractItemView* view = schedule->view();
  EXPECT_GT(header->sectionSize(area), before);
  EXPECT_GE(header->sectionSize(area), view->sizeHintForColumn(area));
  EXPECT_EQ(header->sectionSize(note), 300) << "a column set wider stays so";
  answer = SaveAnswer::discard;
  schedule->close();
  settle();
}

QByteArray many_rows(int rows) {
  QByteArray csv = "id,shape,TL1,TL2,TT1,TT2\n";
  for (int r = 1; r <= rows; ++r) csv += "KZ" + QByteArray::number(r) + ",L,600,600,200,200\n";
  return csv;
}

// Closing the window while it reads a file stops the reading, and the window
// closes then, its table as it was.
TEST_F(Gui, ClosingTheWindowDuringALoadStopsItAndCloses) {
  QTemporaryDir dir;
  const QString path = write_file(dir, "long.csv", many_rows(20000));
  ScheduleWindow* schedule = main.open_schedule();
  schedule->set_progress_delay(0);  // the progress shows, and the window hears events, at once
  // At the first look at the events, after the first rows are read.
  QTimer::singleShot(0, schedule, &QWidget::close);
  EXPECT_FALSE(schedule->open_file(path));
  EXPECT_EQ(schedule->model()->rowCount(), 0);
  settle();
  EXPECT_TRUE(main.schedules().empty());
  EXPECT_TRUE(reports.empty());
}

// A dxf row takes its drawing relative to the schedule's folder, in the
// window as in kolbrant-calc: a 400 × 600 rectangle drawn in millimetres.
TEST_F(Gui, ADxfRowReadsItsDrawingBesideTheSchedule) {
  QTemporaryDir dir;
  write_file(dir, "kz1.dxf",
             "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n柱\n90\n4\n70\n1\n"
             "10\n0\n20\n0\n10\n400\n20\n0\n10\n400\n20\n600\n10\n0\n20\n600\n"
             "0\nENDSEC\n0\nEOF\n");
  ScheduleWindow* schedule = main.open_schedule(
      write_file(dir, "s.csv", "id,shape,file\nKZ1,dxf,kz1.dxf\nKZ2,dxf,missing.dxf\n"));
  const ScheduleModel& model = *schedule->model();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.text(0, model.column_named("error")), "");
  EXPECT_EQ(model.text(0, model.column_named("A")), "0.24");
  EXPECT_NE(model.text(1, model.column_named("error")), "");

  // Opened, the loops its computation took become a 自定义截面 window's
  // corners; a drawing that cannot be read is said.
  const std::size_t before = main.custom_sections().size();
  schedule->show_row(0);
  ASSERT_EQ(main.custom_sections().size(), before + 1);
  CustomSectionWindow* custom = main.custom_sections().back();
  EXPECT_EQ(custom->corners()->rings()[0]->rowCount(), 4);
  ASSERT_TRUE(custom->section().ok()) << custom->message().toStdString();
  EXPECT_EQ(custom->section().evaluation.properties->area, 0.24);
  EXPECT_EQ(custom->section().details->id, "KZ1");
  schedule->show_row(1);
  EXPECT_TRUE(schedule->statusBar()->currentMessage().contains("missing.dxf"))
      << schedule->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(main.custom_sections().size(), before + 1);
  custom->close();
  schedule->close();
  settle();
}

// The keyboard opens the table's menu, as the right button does.
TEST_F(Gui, ShiftF10AndTheMenuKeyOpenTheTablesMenuAtTheCurrentCell) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  schedule->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(schedule));
  QTableView* view = schedule->view();
  view->setFocus();
  view->setCurrentIndex(schedule->model()->index(1, 2));
  for (const auto& [key, modifiers] :
       {std::pair(Qt::Key_F10, Qt::ShiftModifier), std::pair(Qt::Key_Menu, Qt::NoModifier)}) {
    QStringList items;
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions()) items << a->text();
        menu->close();
      }
    });
    QTest::keyClick(view, key, modifiers);
    EXPECT_TRUE(items.contains("粘贴(&P)")) << key << ": " << items.join(", ").toStdString();
  }
  schedule->close();
  settle();
}

// A key typed on a cell replaces its text, as in a spreadsheet: in the shape
// cell, whose editor is a list, as in any other.
TEST_F(Gui, TypingOnACellReplacesItsText) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  schedule->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(schedule));
  QTableView* view = schedule->view();
  view->setFocus();
  for (const auto& [column, typed] : {std::pair(1, "T"), std::pair(2, "7")}) {
    view->setCurrentIndex(schedule->model()->index(0, column));
    QTest::keyClicks(view, typed);  // the key opens the editor and goes to it
    ASSERT_NE(QApplication::focusWidget(), view) << column;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits the editor's text queued
    EXPECT_EQ(schedule->model()->text(0, column), std::string_view(typed)) << column;
  }
  schedule->close();
  settle();
}

TEST_F(Gui, TheShapeListIsWideEnoughForItsLongestName) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
  const QModelIndex shape = schedule->model()->index(0, 1);
  schedule->view()->setCurrentIndex(shape);
  schedule->view()->edit(shape);
  auto* box = schedule->view()->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_GE(box->view()->minimumWidth(),
            box->view()->fontMetrics().horizontalAdvance(QStringLiteral("channel")));
  EXPECT_GT(box->view()->minimumWidth(), schedule->view()->columnWidth(1));
  schedule->close();
  settle();
}

// The whole table copied, text for spreadsheets; an HTML table only for a
// selection small enough to be worth it.
TEST_F(Gui, CopyingALongScheduleGivesEveryRowAsTabSeparatedText) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "long.csv", many_rows(4000)));
  schedule->view()->selectAll();
  schedule->copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  const QStringList lines = copied->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4000);
  EXPECT_EQ(lines[3999].split('\t').size(), schedule->model()->columnCount());
  EXPECT_TRUE(lines[3999].startsWith("KZ4000\tL\t600"));
  EXPECT_FALSE(copied->hasHtml()) << "4000 rows of 29 cells: text only";
  schedule->view()->clearSelection();
  schedule->view()->selectionModel()->select(schedule->model()->index(0, 0),
                                             QItemSelectionModel::Select);
  schedule->copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "KZ1\n");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
  schedule->close();
  settle();
}

// A cell typed longer than a file's record may hold is refused in a message.
TEST_F(Gui, ACellTooLongForAFileIsRefusedWithTheLimitNamed) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(write_file(dir, "s.csv", kSchedule));
  ScheduleModel* model = schedule->model();
  EXPECT_FALSE(model->setData(model->index(0, 0),
                              QString(static_cast<qsizetype>(kMaxRecordBytes), QChar('x')),
                              Qt::EditRole));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].warning);
  EXPECT_TRUE(reports[0].text.contains("1 MiB")) << reports[0].text.toStdString();
  EXPECT_EQ(model->text(0, 0), "KZ1");
  EXPECT_FALSE(schedule->isWindowModified());
  schedule->close();
  settle();
}

}  // namespace
}  // namespace kolbrant::app
