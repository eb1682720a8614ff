#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "cli/csv.h"
#include "cli/exit_status.h"
#include "cli/section.h"

namespace kolbrant::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Where each input comes from in a row.
struct Columns {
  std::size_t count = 0;
  std::optional<std::size_t> shape;
  std::array<std::optional<std::size_t>, kFieldCount> inputs;
};

Columns read_header(const std::vector<std::string>& header, long line) {
  Columns c;
  c.count = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::optional<std::size_t>* slot = nullptr;
    if (const std::optional<Field> f = input_named(header[i])) {
      slot = &c.inputs[index(*f)];
    } else if (same_ignoring_case(header[i], "shape")) {
      slot = &c.shape;
    }
    if (slot == nullptr) continue;
    if (*slot) throw CsvError{line, "column " + printable(header[i]) + " appears twice"};
    *slot = i;
  }
  if (!c.shape) throw CsvError{line, "the header has no shape column"};
  return c;
}

void write_header(CsvWriter& w, const std::vector<std::string>& header) {
  for (const std::string& cell : header) w.cell(cell);
  for (const Result& r : kResults) w.cell(name(r.field));
  for (const Quantity& q : kExtended) w.cell(q.name);
  w.cell("warning");
  w.cell("error");
  w.end_row();
}

// Writes the row's own cells, then its results; false when it failed.
bool compute_row(const Columns& columns, const std::vector<std::string>& cells, FieldStore& fields,
                 CsvWriter& writer) {
  for (const std::string& cell : cells) writer.cell(cell);
  const std::string& shape_cell = cells[*columns.shape];
  const Shape* shape = shape_named(shape_cell);
  if (shape == nullptr) {
    // No results, no extended properties, no warning.
    for (std::size_t i = 0; i < kResults.size() + kExtended.size() + 1; ++i) writer.cell("");
    writer.cell(shape_cell.empty() ? "unknown shape" : "unknown shape " + shape_cell);
    writer.end_row();
    return false;
  }

  open_window(*shape, fields);
  fields.clear_log();
  for (Field input : shape->inputs) {
    if (const std::optional<std::size_t> column = columns.inputs[index(input)]) {
      fields.set_text(input, cells[*column]);
    }
  }
  const Evaluation e = evaluate(*shape, fields);
  // Result fields hold number texts, "对称" or the window's defaults: nothing to quote.
  for (const Result& r : kResults) writer.plain_cell(e.outcome.ok() ? fields.text(r.field) : "");
  for (std::size_t i = 0; i < kExtended.size(); ++i) {
    writer.plain_cell(e.extended ? number_text((*e.extended)[i]).text() : "");
  }
  writer.cell(warning_text(e.flaws));
  writer.cell(failure_cell(e));
  writer.end_row();
  return e.outcome.ok();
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
    const Columns columns = read_header(cells, reader.line());
    CsvWriter writer(out, reader.crlf() ? "\r\n" : "\n");
    if (reader.byte_order_mark()) out << kByteOrderMark;
    write_header(writer, cells);

    FieldStore fields;
    fields.log_writes(false);  // a row needs only its texts and its last write
    while (reader.next(cells)) {
      if (cells.size() > columns.count) {
        throw CsvError{reader.line(), std::to_string(cells.size()) + " cells, the header has " +
                                          std::to_string(columns.count)};
      }
      cells.resize(columns.count);  // spreadsheets may leave out trailing empty cells

      if (!compute_row(columns, cells, fields, writer)) ++failed;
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
