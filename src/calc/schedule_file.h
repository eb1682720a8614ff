#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/csv.h"
#include "calc/schedule.h"

namespace kolbrant {

// A column schedule as a CSV file, read and written the same way by every
// front end, so that a schedule saved by the window program is byte for byte
// what kolbrant-calc --csv writes for it.

// Reads the header at once, then the rows one at a time.
class ScheduleReader {
 public:
  // Throws CsvError for an empty input or a header the schedule cannot be
  // read by, CsvReadError when the input cannot be read.
  explicit ScheduleReader(std::istream& in);

  const std::vector<std::string>& header() const { return header_; }
  const ScheduleColumns& columns() const { return columns_; }

  // The next row's cells as the file has them (a row with cells left off or
  // one too many is computed all the same, and fails alone); false at the
  // end. Throws CsvError for a quoting fault or a record beyond the limits,
  // CsvReadError for a read error.
  bool next(std::vector<std::string>& cells) { return reader_.next(cells); }

  long line() const { return reader_.line(); }
  bool byte_order_mark() const { return reader_.byte_order_mark(); }
  std::string_view line_ending() const { return reader_.line_ending(); }

 private:
  CsvReader reader_;
  std::vector<std::string> header_;
  ScheduleColumns columns_;
};

// Writes the header of the computed schedule, then the computed rows: the
// file's own columns with its result columns recomputed in place, then the
// result columns it lacks.
class ScheduleWriter {
 public:
  // `columns` must outlive the writer.
  ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                 const ScheduleColumns& columns, bool byte_order_mark,
                 std::string_view line_ending);

  void row(std::span<const std::string> cells, const ScheduleRow& row);

 private:
  const ScheduleColumns& columns_;
  CsvWriter writer_;
  std::vector<bool> numbers_;  // by column: written without looking for quotes
};

// "columns.csv, line 3: unbalanced quote" and "cannot read columns.csv: Is a
// directory": the sentences every front end gives for a file it cannot read.
std::string describe(const CsvError& error, std::string_view source);
std::string describe(const CsvReadError& error, std::string_view source);

}  // namespace kolbrant
