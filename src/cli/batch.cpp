#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "calc/csv.h"
#include "calc/evaluation_text.h"
#include "calc/schedule.h"
#include "cli/exit_status.h"
#include "shapes/shapes.h"

namespace kolbrant::cli {

namespace {

using Clock = std::chrono::steady_clock;

void write_header(CsvWriter& w, const std::vector<std::string>& header) {
  for (const std::string& cell : header) w.cell(cell);
  for (std::size_t i = 0; i < kResultColumnCount; ++i) w.cell(result_column_name(i));
  w.end_row();
}

// Writes the row's own cells, then its results, computed first.
void write_row(const std::vector<std::string>& cells, const ScheduleRow& row, CsvWriter& writer) {
  for (const std::string& cell : cells) writer.cell(cell);
  // Numbers, "对称" or nothing: no quotes to look for, but in the flaws and the failure.
  for (std::size_t i = 0; i < kResultColumnCount - 2; ++i) writer.plain_cell(row.cell(i));
  writer.cell(row.cell(kResultColumnCount - 2));
  writer.cell(row.cell(kResultColumnCount - 1));
  writer.end_row();
}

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
              bool progress) {
  CsvReader reader(in);
  std::vector<std::string> cells;
  long failed = 0;
  ProgressLine progress_line(err, progress);
  try {
    if (!reader.next(cells)) throw CsvError{1, "no header"};
    ScheduleColumns columns;
    try {
      columns = read_header(cells);
    } catch (const HeaderError& bad) {
      throw CsvError{reader.line(), bad.what};
    }
    CsvWriter writer(out, reader.crlf() ? "\r\n" : "\n");
    if (reader.byte_order_mark()) out << kByteOrderMark;
    write_header(writer, cells);

    ScheduleRow row(all_shapes());
    while (reader.next(cells)) {
      if (cells.size() > columns.count) {
        throw CsvError{reader.line(), std::to_string(cells.size()) + " cells, the header has " +
                                          std::to_string(columns.count)};
      }
      cells.resize(columns.count);  // spreadsheets may leave out trailing empty cells

      row.compute(columns, cells);
      write_row(cells, row, writer);
      if (!row.ok()) ++failed;
      progress_line.row_done();
    }
    if (in.bad()) throw CsvError{reader.line(), "read error"};
  } catch (const CsvError& bad) {
    out.flush();
    progress_line.finish();
    err << "kolbrant-calc: " << printable(source) << ", line " << bad.line << ": " << bad.what
        << '\n';
    return kExitMalformed;
  }
  progress_line.finish();
  return static_cast<int>(std::min<long>(failed, kExitMostFailedRows));
}

}  // namespace kolbrant::cli
