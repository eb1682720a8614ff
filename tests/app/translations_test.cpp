#include "app/translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include "app/failure_report.h"

namespace kolbrant::app {
namespace {

// The toolkit's Chinese texts, loaded as the program loads them at start-up
// and removed again afterwards, so that no other test depends on them.
struct Translated : ::testing::Test {
  QTranslator* translator = nullptr;
  void SetUp() override {
    translator = install_toolkit_translations();
    ASSERT_NE(translator, nullptr) << "qtbase_zh_CN.qm not found (qt6-translations-l10n)";
  }
  void TearDown() override {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
};

TEST_F(Translated, StandardButtonsAndDialogTextsAreChinese) {
  const std::pair<const char*, const char*> texts[] = {
      {"OK", "确定"}, {"Cancel", "取消"}, {"Open", "打开"}, {"Save", "保存"}};
  for (const auto& [english, chinese] : texts) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", english), QString::fromUtf8(chinese))
        << english;
  }
}

TEST_F(Translated, FailureBoxHasAChineseButtonAndNeitherMinimiseNorMaximise) {
  QWidget parent;
  parent.show();
  QString button;
  Qt::WindowFlags flags;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    flags = box->windowFlags();
    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 1);
    button = buttons.front()->text();
    box->accept();
  });
  show_failure_box(&parent,
                   {QStringLiteral("Kolbrant"), QStringLiteral("运行时错误 13：类型不匹配")});
  EXPECT_EQ(button, "确定");
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);  // only the hints named below are drawn
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

}  // namespace
}  // namespace kolbrant::app
