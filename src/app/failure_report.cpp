#include "app/failure_report.h"

#include <QMessageBox>

namespace kolbrant::app {

void show_failure_box(QWidget* window, const FailureMessage& message) {
  QMessageBox box(QMessageBox::Critical, message.title, message.text, QMessageBox::Ok, window);
  box.setObjectName(QStringLiteral("failure"));
  // A message to read and dismiss: a title bar with a close box, nothing to
  // minimise or maximise.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  box.exec();
}

}  // namespace kolbrant::app
