#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/fonts.h"
#include "app/quit_notice.h"
#include "app/twips.h"
#include "app/visible_focus.h"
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

// clang-format off
const Control kControls[] = {
    // name   caption       left, top, width, height   font   handler
    {"L",     "L型截面",    {480, 1320, 1095, 495},    10.5,  &MainWindow::L_Click},
    {"T",     "T型截面",    {2280, 1320, 1095, 495},   10.5,  &MainWindow::T_Click},
    {"I",     "I型截面",    {4080, 1320, 1095, 495},   10.5,  &MainWindow::I_Click},
    {"十",    "十型截面",   {480, 2040, 1095, 495},    10.5,  &MainWindow::十_Click},
    {"I1",    "[型截面",    {2280, 2040, 1095, 495},   10.5,  &MainWindow::I1_Click},
    {"Z",     "Z型截面",    {4080, 2040, 1095, 495},   10.5,  &MainWindow::Z_Click},
    {"Label1", "Kolbrant",  {2640, 480, 2175, 360},    14.25, nullptr},
    {"退出",  "退  出",     {5880, 1320, 1215, 1215},  12,    &MainWindow::退出_Click},
};
// clang-format on

constexpr Rect kCreditPlace{4800, 2880, 2415, 255};
constexpr int kWidth = 7470, kHeight = 3345;

}  // namespace

MainWindow::MainWindow(FailureReporter report) : report_(std::move(report)) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QStringLiteral("Kolbrant 1.0"));
  resize(client_size(kWidth, kHeight));
  keep_focus_visible(this);  // which button a Space would press

  QWidget* previous = nullptr;
  for (const Control& c : kControls) {
    QWidget* widget = nullptr;
    if (c.click) {
      auto* button = new QPushButton(QString::fromUtf8(c.caption), this);
      button->setFont(song(c.points));
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, c.click);
      if (previous) QWidget::setTabOrder(previous, button);
      previous = button;
      widget = button;
    } else {
      auto* label = new QLabel(QString::fromUtf8(c.caption), this);
      label->setFont(title_latin(c.points));
      widget = label;
    }
    widget->setObjectName(QString::fromUtf8(c.name));
    widget->setGeometry(to_pixels(c.place));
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
  for (auto& window : calculators_) delete window;
  delete quit_notice_;
}

void MainWindow::L_Click() { show_calculator(ShapeId::L); }
void MainWindow::T_Click() { show_calculator(ShapeId::T); }
void MainWindow::I_Click() { show_calculator(ShapeId::I); }
void MainWindow::I1_Click() { show_calculator(ShapeId::Channel); }
void MainWindow::Z_Click() { show_calculator(ShapeId::Z); }
void MainWindow::十_Click() { show_calculator(ShapeId::Cross); }
void MainWindow::退出_Click() {
  if (!quit_notice_) {
    quit_notice_ = new QuitNotice;
    quit_notice_->setAttribute(Qt::WA_DeleteOnClose);  // its close box discards it
  }
  quit_notice_->show();
  quit_notice_->raise();
}

CalculatorWindow* MainWindow::calculator(ShapeId id) const {
  return calculators_[static_cast<std::size_t>(id)];
}

void MainWindow::show_calculator(ShapeId id) {
  const Shape* shape = find_shape(id);
  if (!shape) return;
  auto& window = calculators_[static_cast<std::size_t>(id)];
  if (!window) {
    window = new CalculatorWindow(*shape, report_);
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

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program, whatever else is on the screen.
  event->accept();
  QApplication::quit();
}

}  // namespace kolbrant::app
