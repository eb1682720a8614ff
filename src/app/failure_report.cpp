#include "app/failure_report.h"

#include <QMessageBox>

namespace kolbrant::app {

void show_failure_box(QWidget* window, const FailureMessage& message) {
  QMessageBox box(QMessageBox::Critical, message.title, message.text, QMessageBox::Ok, window);
  box.setObjectName(QStringLiteral("failure"));
  box.exec();
}

}  // namespace kolbrant::app
