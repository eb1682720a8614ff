#include "app/main_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/file_drop.h"
#include "app/fonts.h"
#include "app/qs.h"
#include "app/quit_notice.h"
#include "app/schedule_window.h"
#include "app/twips.h"
#include "app/visible_focus.h"
#include "app/window_design.h"
#include "app/window_place.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

struct Control {
  const char* name;
  const char* caption;
  Rect place;
  double points;
  void (MainWindow::*click)();  // null for the labels
};

// Besides the shape buttons, which each shape's design places.
// clang-format off
const Control kControls[] = {
    // name    caption      left, top, width, height   font   handler
    {"Label1", "Kolbrant",  {2640, 480, 2175, 360},    14.25, nullptr},
    {"退出",   "退  出",    {5880, 1320, 1215, 1215},  12,    &MainWindow::退出_Click},
    // In the free band below the lower row of shapes, under the first of them.
    {"柱表",   "柱表",      {480, 2760, 1095, 420},    10.5,  &MainWindow::柱表_Click},
    // Beside it in the same band, under the second column of shapes.
    {"自定义截面", "自定义截面", {2280, 2760, 1095, 420}, 10.5, &MainWindow::自定义截面_Click},
};
// clang-format on
constexpr double kShapeButtonPoints = 10.5;

// The shape buttons in reading order, which is their tab order.
std::vector<const Shape*> shapes_by_place() {
  std::vector<const Shape*> shapes(all_shapes().begin(), all_shapes().end());
  std::ranges::sort(shapes, [](const Shape* a, const Shape* b) {
    const Rect& p = window_design(*a).button_place;
    const Rect& q = window_design(*b).button_place;
    return std::pair(p.top, p.left) < std::pair(q.top, q.left);
  });
  return shapes;
}

constexpr Rect kCreditPlace{4800, 2880, 2415, 255};
constexpr int kWidth = 7470, kHeight = 3345;

}  // namespace

MainWindow::MainWindow(FailureReporter report, SaveQuestion ask, DiscardQuestion discard)
    : report_(std::move(report)), ask_(std::move(ask)), discard_(std::move(discard)) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QStringLiteral("Kolbrant 1.0"));
  setAcceptDrops(true);  // a schedule or a drawing from a file manager
  resize(client_size(kWidth, kHeight));
  keep_focus_visible(this);  // which button a Space would press

  // Buttons take the tab order in which they are made.
  QWidget* previous = nullptr;
  const auto add_button = [this, &previous](const QString& caption, const QString& name,
                                            const Rect& place, double points) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(to_pixels(place));
    button->setFont(song(points));
    button->setAutoDefault(false);
    if (previous) QWidget::setTabOrder(previous, button);
    previous = button;
    return button;
  };
  for (const Shape* shape : shapes_by_place()) {
    const WindowDesign& design = window_design(*shape);
    QPushButton* button =
        add_button(qs(design.caption), qs(design.button), design.button_place, kShapeButtonPoints);
    connect(button, &QPushButton::clicked, this, [this, shape] { show_calculator(*shape); });
  }
  for (const Control& c : kControls) {
    const QString caption = QString::fromUtf8(c.caption), name = QString::fromUtf8(c.name);
    if (c.click) {
      connect(add_button(caption, name, c.place, c.points), &QPushButton::clicked, this, c.click);
    } else {
      auto* label = new QLabel(caption, this);
      label->setObjectName(name);
      label->setGeometry(to_pixels(c.place));
      label->setFont(title_latin(c.points));
    }
  }
  auto* credit = new QLabel(QStringLiteral("© 2026 Kolbrant 开发组"), this);
  credit->setObjectName(QStringLiteral("Label2"));
  credit->setFont(fangsong(9));
  credit->setGeometry(to_pixels(kCreditPlace));

  findChild<QPushButton*>(QStringLiteral("L"))->setFocus();
  centre_on_screen(this);
}

MainWindow::~MainWindow() {
  // The other windows are top-level windows of their own; they end with this one.
  for (auto& [shape, window] : calculators_) delete window;
  for (const QPointer<ScheduleWindow>& window : schedules_) delete window.data();
  for (const QPointer<CustomSectionWindow>& window : custom_sections_) delete window.data();
  delete quit_notice_;
}

void MainWindow::L_Click() { show_calculator(kLShape); }
void MainWindow::T_Click() { show_calculator(kTShape); }
void MainWindow::I_Click() { show_calculator(kIShape); }
void MainWindow::I1_Click() { show_calculator(kChannelShape); }
void MainWindow::Z_Click() { show_calculator(kZShape); }
void MainWindow::十_Click() { show_calculator(kCrossShape); }
void MainWindow::退出_Click() {
  if (!quit_notice_) {
    quit_notice_ = new QuitNotice;
    quit_notice_->setAttribute(Qt::WA_DeleteOnClose);  // its close box discards it
  }
  quit_notice_->show();
  quit_notice_->raise();
}

void MainWindow::柱表_Click() { open_schedule(); }
void MainWindow::自定义截面_Click() { open_custom_section(); }

CustomSectionWindow* MainWindow::open_custom_section(const QString& path) {
  auto* window = new CustomSectionWindow(report_, ask_to_save_corners, ask_drawing_units, discard_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  std::erase_if(custom_sections_,
                [](const QPointer<CustomSectionWindow>& w) { return w.isNull(); });
  custom_sections_.emplace_back(window);
  centre_on_screen(window);
  window->show();
  if (!path.isEmpty()) window->import_file(path);
  return window;
}

std::vector<CustomSectionWindow*> MainWindow::custom_sections() const {
  std::vector<CustomSectionWindow*> open;
  for (const QPointer<CustomSectionWindow>& w : custom_sections_) {
    if (w && w->isVisible()) open.push_back(w.data());
  }
  return open;
}

ScheduleWindow* MainWindow::open_schedule(const QString& path) {
  auto* window = new ScheduleWindow(
      report_, ask_,
      [this](const Shape& shape) {
        show_calculator(shape);
        return calculator(shape);
      },
      [this] { return open_custom_section(); });
  window->setAttribute(Qt::WA_DeleteOnClose);
  std::erase_if(schedules_, [](const QPointer<ScheduleWindow>& w) { return w.isNull(); });
  schedules_.emplace_back(window);
  centre_on_screen(window);
  window->show();
  if (!path.isEmpty()) window->open_file(path);
  return window;
}

std::vector<ScheduleWindow*> MainWindow::offer_recovery(const QString& folder) {
  std::vector<ScheduleWindow*> restored;
  const std::vector<LeftBehind> copies = left_behind(folder);
  if (copies.empty()) return restored;
  switch (recover_(this, copies)) {
    case RecoveryAnswer::restore:
      for (const LeftBehind& copy : copies) {
        ScheduleWindow* window = open_schedule();
        // A copy that cannot be read is said so, and kept for another try.
        if (window->restore(copy)) {
          forget(copy);
          restored.push_back(window);
        } else {
          window->close();
        }
      }
      break;
    case RecoveryAnswer::discard:
      for (const LeftBehind& copy : copies) forget(copy);
      break;
    case RecoveryAnswer::later:
      break;
  }
  return restored;
}

std::vector<ScheduleWindow*> MainWindow::schedules() const {
  std::vector<ScheduleWindow*> open;
  for (const QPointer<ScheduleWindow>& w : schedules_) {
    if (w && w->isVisible()) open.push_back(w.data());
  }
  return open;
}

CalculatorWindow* MainWindow::calculator(const Shape& shape) const {
  const auto found = calculators_.find(&shape);
  return found == calculators_.end() ? nullptr : found->second.data();
}

void MainWindow::show_calculator(const Shape& shape) {
  QPointer<CalculatorWindow>& window = calculators_[&shape];
  if (!window) {
    window = new CalculatorWindow(shape, report_, discard_);
    window->setAttribute(Qt::WA_DeleteOnClose);  // the close box discards it
    connect(window, &CalculatorWindow::returned, this, [this] {
      show();
      raise();
      activateWindow();
    });
    centre_on_screen(window);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (dropped_file(event->mimeData()).kind != DroppedKind::none) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const DroppedFile file = dropped_file(event->mimeData());
  if (file.kind == DroppedKind::none) return;
  event->acceptProposedAction();
  // Opened once the drop is over, so that the file manager's drag is not held.
  QTimer::singleShot(0, this, [this, file] {
    if (file.kind == DroppedKind::schedule) {
      open_schedule(file.path);
    } else {
      open_custom_section(file.path);
    }
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program, whatever else is on the screen;
  // only a schedule with unsaved changes, typed corners, or reinforcement and
  // loads typed into a details window may keep it, when its user says so.
  for (ScheduleWindow* schedule : schedules()) {
    if (!schedule->close()) {
      event->ignore();
      return;
    }
  }
  for (CustomSectionWindow* custom : custom_sections()) {
    if (!custom->close()) {
      event->ignore();
      return;
    }
  }
  // Asked, not closed: a calculator kept keeps its fields too.
  for (const auto& [shape, calculator] : calculators_) {
    if (calculator && !calculator->may_close()) {
      event->ignore();
      return;
    }
  }
  event->accept();
  QApplication::quit();
}

}  // namespace kolbrant::app
