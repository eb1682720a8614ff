#include "app/discard_question.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/details_window.h"
#include "app/reinforcement_tabs.h"

namespace kolbrant::app {

bool ask_to_discard(QWidget* window, const QString& name) {
  QMessageBox box(
      QMessageBox::Warning, name,
      QStringLiteral("“%1”的截面详情中输入了配筋与荷载，关闭窗口后不再保留。").arg(name),
      QMessageBox::NoButton, window);
  QPushButton* close = box.addButton(QStringLiteral("关闭"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == close;
}

bool details_may_close(DetailsWindow* details, const DiscardQuestion& ask, QWidget* window,
                       const QString& name) {
  return details == nullptr || !details->reinforcement()->typed() || ask(window, name);
}

}  // namespace kolbrant::app
