#pragma once

#include <array>

#include <QPointer>
#include <QWidget>

#include "app/calculator_window.h"
#include "app/failure_report.h"
#include "calc/shape.h"

namespace kolbrant::app {

// The start window: six shape buttons, the Quit button, the title. It holds
// the one instance of every other window.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(FailureReporter report = show_failure_box);
  ~MainWindow() override;

  void L_Click();
  void T_Click();
  void I_Click();
  void I1_Click();
  void Z_Click();
  void 十_Click();
  void 退出_Click();

  // The window if it exists (shown or hidden), else null.
  CalculatorWindow* calculator(ShapeId id) const;
  QWidget* quit_notice() const { return quit_notice_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_calculator(ShapeId id);

  FailureReporter report_;
  std::array<QPointer<CalculatorWindow>, 6> calculators_;
  QPointer<QWidget> quit_notice_;
};

}  // namespace kolbrant::app
