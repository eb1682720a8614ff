#include "app/field_edit.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "app/calculator_window.h"
#include "app/fonts.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;

// A field as the calculator windows make it (975 × 360 twips, 宋体 12 pt),
// beside a button to take the focus away, in a window of its own.
struct FieldFixture : ::testing::Test {
  QWidget window;
  FieldEdit* edit = new FieldEdit(QString(), &window);
  QWidget* other = new QLineEdit(&window);

  void SetUp() override {
    edit->setGeometry(0, 0, 65, 24);
    edit->setFont(song(12));
    edit->setAlignment(Qt::AlignCenter);
    other->setGeometry(0, 30, 65, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

constexpr auto kLong = "0.183945634710012";  // wider than the field
constexpr auto kShort = "0.1836";

TEST_F(FieldFixture, AWrittenTextShowsItsStartAndAWideOneIsItsOwnTooltip) {
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "field has the focus" : "field has no focus");
    if (focused) edit->setFocus();
    edit->setText(kLong);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->text_fits());
    EXPECT_EQ(edit->toolTip(), kLong);
    edit->setText(kShort);
    EXPECT_TRUE(edit->text_fits());
    EXPECT_EQ(edit->toolTip(), "");
  }
}

TEST_F(FieldFixture, TypingKeepsItsPlaceUntilTheFieldLosesTheFocus) {
  edit->setFocus();
  QTest::keyClicks(edit, kLong);
  EXPECT_EQ(edit->cursorPosition(), edit->text().size());  // the typist sees what he types
  EXPECT_EQ(edit->toolTip(), kLong);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(FieldFixture, AContextMenuLeavesTheCursorWhereItWas) {
  edit->setFocus();
  QTest::keyClicks(edit, kLong);
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QCoreApplication::sendEvent(edit, &popup);
  EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

TEST_F(FieldFixture, TheWindowsNoteFollowsTheTextInTheTooltip) {
  edit->set_note("T2 大于 L1");
  edit->setText(kShort);
  EXPECT_EQ(edit->toolTip(), "T2 大于 L1");
  edit->setText(kLong);
  EXPECT_EQ(edit->toolTip(), QStringLiteral("%1\nT2 大于 L1").arg(kLong));
  edit->set_note(QString());
  EXPECT_EQ(edit->toolTip(), kLong);
}

// The windows' own fields, after a real Compute whose results are long.
TEST_F(Gui, ResultsWiderThanTheirFieldsShowTheirStartAndAreTheirTooltips) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  w->field(Field::TL1)->setText("600.123456789");
  w->field(Field::TT1)->setText("180.987654321");
  click(w, "计算");
  int wide = 0;
  for (Field f : {Field::A, Field::x, Field::y, Field::Ix, Field::Iy, Field::b, Field::h}) {
    auto* edit = static_cast<FieldEdit*>(w->field(f));
    SCOPED_TRACE(name(f));
    EXPECT_EQ(edit->cursorPosition(), 0) << edit->text().toStdString();
    if (!edit->text_fits()) {
      ++wide;
      EXPECT_EQ(edit->toolTip(), edit->text());
    }
  }
  EXPECT_GT(wide, 0) << "no result is wider than its field: the case is not tested";
}

}  // namespace
}  // namespace kolbrant::app
