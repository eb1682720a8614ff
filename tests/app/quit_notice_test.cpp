#include "app/quit_notice.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>

#include "gui_fixture.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;

TEST_F(Gui, QuitShowsTheNoticeOnceAndNothingElse) {
  click(&main, "退出");
  QPointer<QWidget> notice = main.quit_notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->windowTitle(), "请按“X”退出程序");
  EXPECT_EQ(notice->size(), QSize(236, 92));
  click(&main, "退出");
  EXPECT_EQ(main.quit_notice(), notice.data());
  EXPECT_TRUE(main.isVisible());
  notice->close();  // the close box discards it and the program runs on
  settle();
  EXPECT_TRUE(notice.isNull());
  EXPECT_TRUE(main.isVisible());
  click(&main, "退出");
  EXPECT_NE(main.quit_notice(), nullptr);
}

TEST_F(Gui, NoticeTextIsFixedRedOnCyanAndTakesNoInput) {
  click(&main, "退出");
  auto* text = main.quit_notice()->findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(QuitNotice::kText.size(), 56);
  EXPECT_EQ(text->toPlainText(), QString(QuitNotice::kText).replace("\r\n", "\n"));
  EXPECT_EQ(text->geometry(), QRect(0, 0, 241, 92));
  EXPECT_FALSE(text->isEnabled());
  EXPECT_EQ(text->palette().color(QPalette::Disabled, QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(text->palette().color(QPalette::Disabled, QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(text->font().pointSizeF(), 15);
  QTest::mouseClick(text->viewport(), Qt::LeftButton);
  QTest::keyClicks(text, "typed");
  EXPECT_FALSE(text->hasFocus());
  EXPECT_FALSE(text->textCursor().hasSelection());
  EXPECT_EQ(text->toPlainText(), QString(QuitNotice::kText).replace("\r\n", "\n"));
}

}  // namespace
}  // namespace kolbrant::app
