#include "app/discard_question.h"

#include <QMessageBox>

#include "app/choice_box.h"
#include "app/details_window.h"
#include "app/reinforcement_tabs.h"

namespace kolbrant::app {

bool ask_to_discard(QWidget* window, const QString& name) {
  return ask_choice(
             window, QMessageBox::Warning, name,
             QStringLiteral("“%1”的截面详情中输入了配筋与荷载，关闭窗口后不再保留。").arg(name),
             {{QStringLiteral("关闭"), QMessageBox::DestructiveRole},
              {QStringLiteral("取消"), QMessageBox::RejectRole}},
             1, 1) == 0;
}

bool details_may_close(DetailsWindow* details, const DiscardQuestion& ask, QWidget* window,
                       const QString& name) {
  return details == nullptr || !details->reinforcement()->typed() || ask(window, name);
}

}  // namespace kolbrant::app
