// Opens a column schedule in the schedule window as a user does, on the
// offscreen platform, and prints the seconds from the start of the opening
// until the table is painted with every row computed, then the peak resident
// memory of the process in KiB.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "app/schedule_window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: schedule_bench FILE.csv\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  using namespace kolbrant::app;
  bool failed = false;
  ScheduleWindow window([&](QWidget*, const FailureMessage&) { failed = true; },
                        [](QWidget*, const QString&) { return SaveAnswer::discard; },
                        [](const kolbrant::Shape&) { return nullptr; });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QElapsedTimer timer;
  timer.start();
  const bool opened = window.open_file(QString::fromLocal8Bit(argv[1]));
  window.view()->viewport()->repaint();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  if (!opened || failed) return 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld %d\n", seconds, usage.ru_maxrss, window.model()->rowCount());
  return 0;
}
