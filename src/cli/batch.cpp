#include "cli/batch.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "cad/drawing_sections.h"
#include "calc/exit_status.h"
#include "calc/schedule_file.h"
#include "shapes/shapes.h"

namespace kolbrant::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Rows done and their rate, rewritten in place on a terminal.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool on) : err_(err), on_(on), start_(Clock::now()) {}

  void row_done() {
    ++rows_;
    if (!on_ || rows_ % 1024 != 0) return;
    const Clock::time_point now = Clock::now();
    if (now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    show(now);
  }

  void finish() {
    if (!on_) return;
    show(Clock::now());
    err_ << '\n';
  }

 private:
  void show(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    err_ << '\r' << rows_ << " rows";
    if (seconds > 0) err_ << ", " << static_cast<long long>(rows_ / seconds) << " rows/s";
    err_ << "    " << std::flush;  // blanks over the tail of a longer previous line
  }

  std::ostream& err_;
  bool on_;
  Clock::time_point start_, shown_;
  long long rows_ = 0;
};

}  // namespace

int run_batch(std::istream& in, std::string_view source, std::ostream& out, std::ostream& err,
              bool progress, const std::filesystem::path& folder) {
  long rows = 0, failed = 0, overloaded = 0, failing_checks = 0;
  cad::ScheduleDrawings drawings(folder);
  ProgressLine progress_line(err, progress);
  try {
    ScheduleReader reader(in);
    ScheduleWriter writer(out, reader.header(), reader.columns(), reader);
    ScheduleRow row(all_shapes(),
                    [&drawings](const DrawingRequest& request) { return drawings(request); });
    std::vector<std::string> cells;
    while (reader.next(cells)) {
      row.compute(reader.columns(), cells);
      writer.row(cells, row, &reader.form());
      if (!row.blank()) {  // a blank row is passed through, neither computed nor failed
        ++rows;
        if (!row.ok()) ++failed;
        if (row.overloaded()) ++overloaded;
        if (row.check_fails()) ++failing_checks;
      }
      progress_line.row_done();
    }
    writer.finish(reader.form().before);
  } catch (const CsvError& bad) {
    progress_line.finish();
    err << "kolbrant-calc: " << describe(bad, source) << '\n';
    return kExitMalformed;
  } catch (const CsvReadError& bad) {
    progress_line.finish();
    err << "kolbrant-calc: " << describe(bad, source) << '\n';
    return kExitMalformed;
  } catch (...) {  // the output failed: the caller says so
    progress_line.finish();
    throw;
  }
  progress_line.finish();
  if (overloaded != 0) {
    err << overloaded << " of " << rows << " rows have a load that does not hold (ratio above 1)\n";
  }
  if (failing_checks != 0) {
    err << failing_checks << " of " << rows
        << " rows fail a check of their reinforcement (rho, muN or N above Nu: see findings)\n";
  }
  if (failed != 0) err << failed << " of " << rows << " rows failed\n";
  return failed == 0 && overloaded == 0 && failing_checks == 0 ? kExitOk : kExitFailure;
}

}  // namespace kolbrant::cli
