#pragma once

#include <map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/calculator_window.h"
#include "app/custom_section_window.h"
#include "app/failure_report.h"
#include "app/schedule_window.h"
#include "calc/shape.h"

namespace kolbrant::app {

// The start window: a button for every shape, the Quit button, the title. It
// holds the one instance of every other window.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(FailureReporter report = show_failure_box, SaveQuestion ask = ask_to_save,
                      DiscardQuestion discard = ask_to_discard);
  ~MainWindow() override;

  // The shape buttons' handlers by their names.
  void L_Click();
  void T_Click();
  void I_Click();
  void I1_Click();
  void Z_Click();
  void 十_Click();
  void 退出_Click();
  void 柱表_Click();
  void 自定义截面_Click();

  // Opens a new schedule window, on the file if one is given.
  ScheduleWindow* open_schedule(const QString& path = {});
  // Offers the schedules that a program which ended without closing its
  // windows left unsaved (recovery.h): each restored in a schedule window,
  // all given up, or kept for the next start. The windows restored.
  std::vector<ScheduleWindow*> offer_recovery(const QString& folder = recovery_folder());
  void set_recovery_question(RecoveryQuestion ask) { recover_ = std::move(ask); }
  // The schedule windows on the screen.
  std::vector<ScheduleWindow*> schedules() const;
  // Opens a new 自定义截面 window, importing the drawing if one is given.
  CustomSectionWindow* open_custom_section(const QString& path = {});
  // The 自定义截面 windows on the screen.
  std::vector<CustomSectionWindow*> custom_sections() const;

  // Shows the shape's calculator window, creating it the first time.
  void show_calculator(const Shape& shape);

  // The window if it exists (shown or hidden), else null.
  CalculatorWindow* calculator(const Shape& shape) const;
  QWidget* quit_notice() const { return quit_notice_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dropped from a file manager opens as the window's own button
  // would open it (file_drop.h).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  FailureReporter report_;
  std::map<const Shape*, QPointer<CalculatorWindow>> calculators_;
  QPointer<QWidget> quit_notice_;
  SaveQuestion ask_;
  DiscardQuestion discard_;
  RecoveryQuestion recover_ = ask_to_recover;
  std::vector<QPointer<ScheduleWindow>> schedules_;
  std::vector<QPointer<CustomSectionWindow>> custom_sections_;
};

}  // namespace kolbrant::app
