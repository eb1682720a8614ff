#include "app/calculator_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/drawing_view.h"
#include "app/qs.h"
#include "app/window_design.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using enum Field;
using testing::focus_chain;
using Gui = testing::Gui;

TEST_F(Gui, SymmetricCentroidFieldsShowSymmetricBeforeTheFirstCompute) {
  const auto ignore = [](QWidget*, const FailureMessage&) {};
  CalculatorWindow i(kIShape, ignore), cross(kCrossShape, ignore);
  EXPECT_EQ(i.field(Field::x)->text(), "0");
  EXPECT_EQ(i.field(Field::y)->text(), "对称");
  EXPECT_EQ(cross.field(Field::x)->text(), "对称");
  EXPECT_EQ(cross.field(Field::y)->text(), "对称");
}

// Every calculator window against its design table.
TEST_F(Gui, EachWindowIsBuiltAsItsDesignSays) {
  for (const Shape* shape : all_shapes()) {
    const WindowDesign& design = window_design(*shape);
    SCOPED_TRACE(std::string(design.name));
    CalculatorWindow window(*shape, [](QWidget*, const FailureMessage&) {});
    window.show();
    EXPECT_EQ(window.objectName(), qs(design.name));
    EXPECT_EQ(window.windowTitle(), qs(design.caption));
    EXPECT_EQ(window.size(), QSize(design.width / 15, design.height / 15));
    std::vector<std::pair<int, QString>> stops{{design.compute_tab, "计算"},
                                               {design.back_tab, "返回"}};
    if (design.picture_tab) stops.emplace_back(*design.picture_tab, "Picture1");
    for (const FieldRow& row : design.fields) {
      QLineEdit* edit = window.field(row.field);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->text(), qs(is_input(row.field) ? default_text(*shape, row.field) : row.text));
      EXPECT_EQ(edit->parentWidget()->objectName(),
                QStringLiteral("Frame1(%1)").arg(frame_index(row.field)));
      stops.emplace_back(row.tab, qs(name(row.field)));
    }
    std::sort(stops.begin(), stops.end());
    QStringList expected;
    for (const auto& stop : stops) expected << stop.second;
    expected << "详细";  // the details button, added to the design, comes last
    EXPECT_EQ(focus_chain(&window), expected);
    // It sits in free space of the window: inside it and clear of every control of the design.
    auto* details = window.findChild<QPushButton*>("详细");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(window.rect().contains(details->geometry()));
    for (QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != details) {
        EXPECT_FALSE(other->geometry().intersects(details->geometry()))
            << other->objectName().toStdString();
      }
    }
    auto* picture = window.findChild<DrawingView*>("Picture1");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->drawing_size().isEmpty()) << "the section drawing is missing";
  }
}

TEST_F(Gui, ComputeFillsTheResultFields) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  click(w, "计算");
  const std::pair<Field, const char*> expected[] = {
      {A, "0.1836"},     {x, "213.53"}, {y, "213.53"}, {Ix, "0.0054053"},
      {Iy, "0.0054053"}, {b, "505"},    {h, "505"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(w->field(field)->text(), text);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Gui, ANumberPastedFromASpreadsheetCellWithItsLineEndIsRead) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  for (const char* cell : {"800\r\n", "800\n", "\r\n800\r"}) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(cell));
    w->field(TL1)->selectAll();
    w->field(TL1)->paste();
    ASSERT_EQ(w->field(TL1)->text(), QString::fromUtf8(cell)) << "the field holds it as pasted";
    click(w, "计算");
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports.back().text.toStdString());
    EXPECT_EQ(w->field(A)->text(), "0.2196");
    reports.clear();
  }
}

TEST_F(Gui, FailedComputeReportsKeepsEveryFieldAndFocusesTheInputAtFault) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  click(w, "计算");
  w->field(TT2)->setText("abc");
  QStringList before;
  for (Field f : kAllFields) before << (w->field(f) ? w->field(f)->text() : QString());
  click(w, "计算");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.contains("13")) << reports[0].text.toStdString();
  EXPECT_TRUE(reports[0].text.contains("类型不匹配"));
  EXPECT_TRUE(reports[0].text.contains("T2(mm)"));
  EXPECT_TRUE(reports[0].text.contains("abc"));
  QStringList after;
  for (Field f : kAllFields) after << (w->field(f) ? w->field(f)->text() : QString());
  EXPECT_EQ(after, before);
  EXPECT_EQ(w->focusWidget(), w->field(TT2));
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Gui, FailureAfterTheAreaWasWrittenStillChangesNoField) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  click(w, "计算");
  w->field(TT1)->setText("0");
  w->field(TT2)->setText("0");
  click(w, "计算");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.contains("溢出"));
  EXPECT_TRUE(reports[0].text.contains("面积为 0"));
  EXPECT_EQ(w->field(A)->text(), "0.1836");
  EXPECT_EQ(w->field(x)->text(), "213.53");
}

TEST_F(Gui, InputsThatDescribeNoRealSectionAreMarkedUntilAComputeWithoutThem) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  w->field(TL1)->setText("100");
  click(w, "计算");
  EXPECT_EQ(w->field(A)->text(), "0.0936");  // computed as written all the same
  for (Field f : {TT2, TL1}) {
    EXPECT_TRUE(w->field(f)->property("flawed").toBool()) << name(f);
    EXPECT_FALSE(w->field(f)->styleSheet().isEmpty()) << name(f);  // the pale red
    EXPECT_TRUE(w->field(f)->toolTip().contains("T2 大于 L1"));
  }
  EXPECT_FALSE(w->field(TT1)->property("flawed").toBool());
  EXPECT_TRUE(w->field(TT1)->toolTip().isEmpty());
  w->field(TL1)->setText("600");
  click(w, "计算");
  for (Field f : {TT2, TL1}) {
    EXPECT_FALSE(w->field(f)->property("flawed").toBool());
    EXPECT_TRUE(w->field(f)->styleSheet().isEmpty());
    EXPECT_TRUE(w->field(f)->toolTip().isEmpty());
  }
}

// The one test that drives the real modal box.
TEST(FailureBox, ShowsNumberNameAndCauseAndTheProgramGoesOn) {
  MainWindow main;  // reports with the real message box
  main.show();
  main.L_Click();
  CalculatorWindow* w = main.calculator(kLShape);
  w->field(TL1)->setText("");
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->accept();
  });
  w->计算_Click();
  EXPECT_TRUE(shown.contains("运行时错误 13")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("L1(mm) 为空"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->field(A)->text(), "0");
}

// Each window opens with the focus somewhere a key acts on (the I window on
// its drawing, the cross window on 返回): that control must look focused at
// once, before any Tab, or a Space acts unseen.
// Whether the control that has the focus looks other than it does without.
void expect_focus_drawn(QWidget* window) {
  SCOPED_TRACE(window->objectName().toStdString());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* first = window->focusWidget();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->hasFocus());
  const QImage focused = first->grab().toImage();
  first->nextInFocusChain()->setFocus(Qt::OtherFocusReason);
  ASSERT_FALSE(first->hasFocus());
  EXPECT_NE(first->grab().toImage(), focused) << first->objectName().toStdString();
}

TEST_F(Gui, TheFocusIsVisibleWhereEachWindowOpensWithIt) {
  expect_focus_drawn(&main);
  const std::pair<void (MainWindow::*)(), const Shape*> buttons[] = {
      {&MainWindow::L_Click, &kLShape}, {&MainWindow::T_Click, &kTShape},
      {&MainWindow::I_Click, &kIShape}, {&MainWindow::I1_Click, &kChannelShape},
      {&MainWindow::Z_Click, &kZShape}, {&MainWindow::十_Click, &kCrossShape}};
  for (const auto& [click, shape] : buttons) {
    (main.*click)();
    CalculatorWindow* window = main.calculator(*shape);
    ASSERT_NE(window, nullptr);
    expect_focus_drawn(window);
    window->close();  // one window at a time: each opens as a user sees it
    settle();
  }
}

// A paste of any length and any bytes gives a box of a sensible size, its
// text escaped and cut.
TEST(FailureBox, AHostilePasteGivesASmallBoxWithTheTextEscapedAndCut) {
  MainWindow main;
  main.show();
  main.L_Click();
  CalculatorWindow* w = main.calculator(kLShape);
  QString pasted = QStringLiteral("\x1B[2J\u202E\u0085");
  for (int i = 0; i < 160000; ++i) pasted += QStringLiteral("1234567890");  // 1.6 MB
  w->field(TT1)->setText(pasted);
  QString shown;
  QSize size;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text().remove(QChar(0x200B));  // where a long run may wrap
    size = box->size();
    box->accept();
  });
  w->计算_Click();
  EXPECT_TRUE(shown.contains(QStringLiteral("\\x1B[2J\\u202E\\u0085123"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("…")));
  for (const QChar c : shown) EXPECT_FALSE(c.category() == QChar::Other_Control && c != '\n');
  EXPECT_LT(shown.size(), 300);
  EXPECT_LE(size.width(), 600);
  EXPECT_LE(size.height(), 400);
}

}  // namespace
}  // namespace kolbrant::app
