// The questions the program asks with buttons of its own: the answer is the
// button the user gave, and Esc or the close box give the escape one.
#include "app/choice_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kolbrant::app {
namespace {

// Asks a three-button question and answers it with `act` once the box is up.
int asked(const std::function<void(QMessageBox&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(*box);
  });
  return ask_choice(nullptr, QMessageBox::Question, QStringLiteral("柱表"), QStringLiteral("？"),
                    {{QStringLiteral("保存"), QMessageBox::AcceptRole},
                     {QStringLiteral("不保存"), QMessageBox::DestructiveRole},
                     {QStringLiteral("取消"), QMessageBox::RejectRole}},
                    0, 2);
}

QPushButton* button(QMessageBox& box, const QString& text) {
  for (QAbstractButton* b : box.buttons()) {
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  }
  return nullptr;
}

TEST(ChoiceBox, AnswersWithTheButtonGivenAndTheEscapeOneOtherwise) {
  const std::pair<const char*, int> clicks[] = {{"保存", 0}, {"不保存", 1}, {"取消", 2}};
  for (const auto& [text, index] : clicks) {
    const QString label = QString::fromUtf8(text);  // a binding clang lets no lambda capture
    EXPECT_EQ(asked([label](QMessageBox& box) { button(box, label)->click(); }), index) << text;
  }
  EXPECT_EQ(asked([](QMessageBox& box) {
              EXPECT_EQ(box.defaultButton(), button(box, QStringLiteral("保存")));
              QTest::keyClick(&box, Qt::Key_Escape);
            }),
            2);
  EXPECT_EQ(asked([](QMessageBox& box) { box.close(); }), 2);
}

}  // namespace
}  // namespace kolbrant::app
