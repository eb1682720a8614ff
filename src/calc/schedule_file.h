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
  // Throws CsvError for an empty input or a header without a shape column.
  explicit ScheduleReader(std::istream& in);

  const std::vector<std::string>& header() const { return header_; }
  const ScheduleColumns& columns() const { return columns_; }

  // The next row's cells, as many as the header has (spreadsheets leave out
  // trailing empty cells); false at the end. Throws CsvError for a row with
  // more cells than the header, a quoting fault or a read error.
  bool next(std::vector<std::string>& cells);

  long line() const { return reader_.line(); }
  bool byte_order_mark() const { return reader_.byte_order_mark(); }
  bool crlf() const { return reader_.crlf(); }

 private:
  std::istream& in_;
  CsvReader reader_;
  std::vector<std::string> header_;
  ScheduleColumns columns_;
};

// Writes the header with the result columns, then the computed rows.
class ScheduleWriter {
 public:
  ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                 const ScheduleColumns& columns, bool byte_order_mark, bool crlf);

  // The row's own cells, then its results.
  void row(std::span<const std::string> cells, const ScheduleRow& row);

 private:
  CsvWriter writer_;
};

// "columns.csv, line 3: unbalanced quote": the sentence every front end
// gives for a file it cannot read.
std::string describe(const CsvError& error, std::string_view source);

}  // namespace kolbrant
