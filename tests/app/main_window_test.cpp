#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/fonts.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using testing::focus_chain;
using Gui = testing::Gui;

TEST_F(Gui, MainWindowShowsItsButtonsInTabOrderWithLFocused) {
  EXPECT_EQ(main.windowTitle(), "Kolbrant 1.0");
  EXPECT_EQ(main.size(), QSize(498, 223));
  EXPECT_EQ(focus_chain(&main),
            (QStringList{"L", "T", "I", "十", "I1", "Z", "退出", "柱表", "自定义截面"}));
  const QStringList captions = {"L型截面", "T型截面", "I型截面", "十型截面",  "[型截面",
                                "Z型截面", "退  出",  "柱表",    "自定义截面"};
  for (const QString& caption : captions) {
    EXPECT_EQ(main.findChildren<QPushButton*>().count(), 9);
    bool found = false;
    for (auto* b : main.findChildren<QPushButton*>()) found |= b->text() == caption;
    EXPECT_TRUE(found) << caption.toStdString();
  }
  EXPECT_EQ(main.findChild<QLabel*>("Label1")->text(), "Kolbrant");
  EXPECT_TRUE(main.findChild<QLabel*>("Label1")->font().bold());
}

// In the Song face the rest of the window uses, "Kolbrant" reads "Ko1brant".
TEST_F(Gui, TitleIsSetInALatinFaceOfItsOwn) {
  const QFont title = main.findChild<QLabel*>("Label1")->font();
  const QString face = QFontInfo(title).family();
  EXPECT_NE(face, QFontInfo(song(14.25, true)).family());
  EXPECT_TRUE(QFontInfo(title).bold());
  const QFontMetrics metrics(title);
  EXPECT_TRUE(metrics.inFont(QLatin1Char('l')) && metrics.inFont(QLatin1Char('1')));
  EXPECT_NE(metrics.boundingRect(QLatin1Char('l')), metrics.boundingRect(QLatin1Char('1')))
      << face.toStdString();
}

TEST_F(Gui, PressingAShapeButtonTwiceShowsOneWindowUnchanged) {
  click(&main, "L");
  CalculatorWindow* first = main.calculator(kLShape);
  ASSERT_NE(first, nullptr);
  first->field(Field::TL1)->setText("750");
  click(&main, "L");
  EXPECT_EQ(main.calculator(kLShape), first);
  EXPECT_EQ(first->field(Field::TL1)->text(), "750");
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(main.isVisible());
}

TEST_F(Gui, ReturnHidesTheWindowAndTheShapeButtonShowsItAgainAsItWas) {
  click(&main, "L");
  CalculatorWindow* window = main.calculator(kLShape);
  click(window, "计算");
  window->move(window->pos() + QPoint(37, 23));
  const QPoint place = window->pos();
  click(window, "返回");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(main.isVisible());
  click(&main, "L");
  EXPECT_EQ(main.calculator(kLShape), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), place);
  EXPECT_EQ(window->field(Field::A)->text(), "0.1836");
  EXPECT_EQ(window->field(Field::b)->text(), "505");
}

TEST_F(Gui, TheCloseBoxDiscardsTheWindowAndTheNextShowStartsFromTheDefaults) {
  click(&main, "L");
  QPointer<CalculatorWindow> window = main.calculator(kLShape);
  click(window, "计算");
  window->close();
  settle();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(main.calculator(kLShape), nullptr);
  EXPECT_TRUE(main.isVisible());
  click(&main, "L");
  CalculatorWindow* again = main.calculator(kLShape);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->field(Field::A)->text(), "0");
  EXPECT_EQ(again->field(Field::TL1)->text(), "600");
}

TEST_F(Gui, CalculatorWindowsAreCentredOnTheScreenWhenCreated) {
  click(&main, "L");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.calculator(kLShape)));  // placed by the X server
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (QWidget* window :
       {static_cast<QWidget*>(main.calculator(kLShape)), static_cast<QWidget*>(&main)}) {
    const QPoint off = window->geometry().center() - screen.center();
    EXPECT_LE(std::abs(off.x()), 2) << window->objectName().toStdString();
    EXPECT_LE(std::abs(off.y()), 2) << window->objectName().toStdString();
  }
}

TEST(Program, ClosingTheMainWindowEndsItWithHiddenAndVisibleWindowsOpen) {
  QPointer<CalculatorWindow> hidden, shown;
  auto* main = new MainWindow([](QWidget*, const FailureMessage&) {});
  main->show();
  QTimer::singleShot(0, main, [&] {
    main->L_Click();
    hidden = main->calculator(kLShape);
    hidden->返回_Click();
    main->close();
  });
  EXPECT_EQ(QApplication::exec(), 0);  // the event loop ended
  delete main;
  EXPECT_TRUE(hidden.isNull());
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

}  // namespace
}  // namespace kolbrant::app
