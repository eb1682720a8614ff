// The details window and the calculation sheet, each beside its floor. Run it
// on an X server (xvfb-run).
//   details open:  详细 after a 计算, to the details window's first paint,
//                  against opening a calculator window to its first paint;
//   details pdf:   writing the calculation sheet, against an empty page
//                  through the same writer.
// Prints "details <what> <median microseconds>" lines.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "app/calculator_window.h"
#include "app/details_window.h"
#include "app/fonts.h"
#include "app/section_sheet.h"
#include "shapes/shapes.h"

namespace {

using namespace kolbrant;
using namespace kolbrant::app;

constexpr int kWarmUp = 3;
constexpr int kRuns = 31;

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Notes when a widget has painted.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// From `open` to the first paint of what it returns, which the event loop
// finishes before processEvents returns; `close` then undoes it.
struct Opening {
  std::function<QWidget*()> open;
  std::function<void(QWidget*)> close;
};
double open_us(const Opening& o) {
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  QWidget* w = o.open();
  PaintWatch watch;
  w->installEventFilter(&watch);
  while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const double us = static_cast<double>(timer.nsecsElapsed()) / 1000;
  w->removeEventFilter(&watch);
  o.close(w);
  return us;
}

// The medians of two openings made turn and turn about, so that both meet
// the machine as it is at the time.
std::pair<double, double> median_open_us(const Opening& a, const Opening& b) {
  std::vector<double> as, bs;
  for (int i = 0; i < kWarmUp + kRuns; ++i) {
    const double ta = open_us(a), tb = open_us(b);
    if (i >= kWarmUp) {
      as.push_back(ta);
      bs.push_back(tb);
    }
  }
  return {median(as), median(bs)};
}

double median_us(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < kWarmUp + kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    if (i >= kWarmUp) times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
  }
  return median(times);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  register_font_substitutions();
  const auto ignore = [](QWidget*, const FailureMessage&) {};

  CalculatorWindow window(kZShape, ignore);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.计算_Click();
  const auto [calculator, details] =
      median_open_us({[&] {
                        auto* w = new CalculatorWindow(kZShape, ignore);
                        w->show();
                        return static_cast<QWidget*>(w);
                      },
                      [](QWidget* w) { delete w; }},
                     {[&] {
                        window.详细_Click();
                        return static_cast<QWidget*>(window.details());
                      },
                      [](QWidget* w) { delete w; }});
  std::printf("details calculator %.1f\n", calculator);
  std::printf("details open %.1f\n", details);

  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.pdf"));
  FieldStore fields = fresh_fields(kZShape);
  Evaluation e = evaluate(kZShape, fields);
  const Section section = evaluated_template(kZShape, std::move(fields), std::move(e));
  const double pdf = median_us([&] { write_pdf(path, section, QDate::currentDate()); });
  std::printf("details pdf %.1f\n", pdf);
  const double empty = median_us([&] {
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&file);
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setResolution(300);
      QPainter painter(&writer);
    }
    file.commit();
  });
  std::printf("details pdf_floor %.1f\n", empty);
}
