// A press of 计算 in a real window: from the click to the changed widgets
// painted and sent to the X server, median over many presses. Run it on an X
// server (xvfb-run). The floor is a window of the same size and font whose
// button only puts the same seven result texts into seven fields.
//
// Prints one line per window: "press <shape> <median microseconds>".
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/calculator_window.h"
#include "app/fonts.h"
#include "shapes/shapes.h"

namespace {

using namespace kolbrant;
using namespace kolbrant::app;

constexpr int kWarmUp = 20;
constexpr int kPresses = 301;

// Before each press `prepare` flips an input, outside the timing, so that
// every press changes the results and their fields repaint.
double median_press_us(QWidget& window, QPushButton* button,
                       const std::function<void(int)>& prepare) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return -1;
  std::vector<double> times;
  for (int i = 0; i < kWarmUp + kPresses; ++i) {
    prepare(i);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();  // the posted repaints, flushed to the server
    if (i >= kWarmUp) times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
  }
  window.hide();
  std::nth_element(times.begin(), times.begin() + kPresses / 2, times.end());
  return times[kPresses / 2];
}

// The seven results the window shows after a press with either input.
using Results = std::array<QString, 7>;
constexpr std::array<Field, 7> kResults = {Field::A,  Field::x, Field::y, Field::Ix,
                                           Field::Iy, Field::b, Field::h};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  register_font_substitutions();
  const auto ignore = [](QWidget*, const FailureMessage&) {};

  std::array<Results, 2> floor_texts;
  QSize floor_size;
  for (const Shape* shape : all_shapes()) {
    CalculatorWindow window(*shape, ignore);
    QLineEdit* input = window.field(shape->inputs[0].field);
    const std::array<QString, 2> typed = {input->text(),
                                          QString::number(input->text().toDouble() + 1)};
    const double us =
        median_press_us(window, window.findChild<QPushButton*>(QStringLiteral("计算")),
                        [&](int i) { input->setText(typed[i % 2]); });
    std::printf("press %s %.1f\n", std::string(shape->name).c_str(), us);
    if (shape == &kLShape) {
      floor_size = window.size();
      for (int i = 0; i < 2; ++i) {
        input->setText(typed[i]);
        window.计算_Click();
        for (std::size_t k = 0; k < kResults.size(); ++k) {
          floor_texts[i][k] = window.field(kResults[k])->text();
        }
      }
    }
  }

  QWidget floor;
  floor.resize(floor_size);
  floor.setFont(song(12));
  std::array<QLineEdit*, 8> fields{};  // one input, seven results
  for (std::size_t k = 0; k < fields.size(); ++k) {
    fields[k] = new QLineEdit(&floor);
    fields[k]->setGeometry(24 + static_cast<int>(k % 2) * 140, 30 + static_cast<int>(k / 2) * 45,
                           65, 24);
    fields[k]->setAlignment(Qt::AlignCenter);
  }
  auto* button = new QPushButton(QStringLiteral("计算"), &floor);
  button->setGeometry(128, 280, 89, 33);
  int pressed = 0;
  QObject::connect(button, &QPushButton::clicked, [&] {
    for (std::size_t k = 0; k < kResults.size(); ++k) {
      fields[k + 1]->setText(floor_texts[pressed % 2][k]);
    }
  });
  const double us = median_press_us(floor, button, [&](int i) {
    pressed = i;
    fields[0]->setText(i % 2 ? QStringLiteral("601") : QStringLiteral("600"));
  });
  std::printf("press floor %.1f\n", us);
}
