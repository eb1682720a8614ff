#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/csv.h"
#include "calc/schedule.h"
#include "calc/text_encoding.h"

namespace kolbrant {

// A column schedule as a CSV file, read and written the same way by every
// front end, so that a schedule saved by the window program is byte for byte
// what kolbrant-calc --csv writes for it. A file is written back in its own
// encoding, byte-order mark, delimiter and line end, so that the cells
// nobody touched keep their bytes.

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
  // end. Throws CsvError for a quoting fault, a record beyond the limits or
  // bytes that are no text of the file's encoding, CsvReadError for a read
  // error.
  bool next(std::vector<std::string>& cells) { return reader_.next(cells); }
  // How the header and the last row were written (their empty lines before
  // them, quoting, line end); once next() is false, the empty lines at the
  // end of the file.
  const RecordForm& header_form() const { return header_form_; }
  const RecordForm& form() const { return reader_.form(); }

  long line() const { return reader_.line(); }
  // How the file is written; its encoding is final once every row is read.
  CsvFormat format() const { return reader_.format(); }
  std::string_view line_ending() const { return reader_.line_ending(); }
  const TextDecoder& decoder() const { return reader_.decoder(); }
  TextDecoder& decoder() { return reader_.decoder(); }

 private:
  CsvReader reader_;
  std::vector<std::string> header_;
  RecordForm header_form_;
  ScheduleColumns columns_;
};

// Writes the header of the computed schedule, then the computed rows: the
// file's own columns with its result columns recomputed in place, then the
// result columns it lacks, then the cells a row has beyond its header. With
// the form a record was read in, its cells nobody changed keep the quotes
// they had, and its empty lines and line end are written as they were.
class ScheduleWriter {
 public:
  // In the format given, byte-order mark first. `columns` must outlive the
  // writer.
  ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                 const ScheduleColumns& columns, const CsvFormat& format,
                 const RecordForm* header_form = nullptr);
  // In the format of the file the reader reads as it streams: its encoding as
  // far as the reader has found it when the first character beyond ASCII is
  // written (a file of plain ASCII so far is written as UTF-8).
  ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                 const ScheduleColumns& columns, ScheduleReader& reader);

  // An error of `out`, or text that is not UTF-8, is thrown as it is. What
  // is written must read again: a header (from the constructor) or a row
  // that its results take past a record's limits throws CsvError, its line
  // the record's, counted from the header's 1.
  void row(std::span<const std::string> cells, const ScheduleRow& row,
           const RecordForm* form = nullptr);
  // The empty lines at the end of the file.
  void finish(std::string_view after);

 private:
  ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                 const ScheduleColumns& columns, const CsvFormat& format, TextDecoder* follow,
                 const RecordForm* header_form);
  // Opens a record: the line end the one before went without (the last of
  // its input, now followed by more), then the record's empty lines.
  void begin(const RecordForm* form);
  // A cell as its form has it where its text is the same, else quoted as
  // needed.
  static void own_cell(CsvWriter& writer, std::string_view text, std::size_t index,
                       const RecordForm* form, std::size_t& next_form_cell);
  // The header's cells, as far as `form` keeps them as they were read.
  void write_header(CsvWriter& writer, std::span<const std::string> header,
                    const RecordForm* form) const;
  void end(const RecordForm* form);

  const ScheduleColumns& columns_;
  TextEncoder encoder_;
  std::ostream encoded_;
  CsvWriter writer_;
  std::vector<bool> numbers_;  // by column: written without looking for quotes
  std::string line_end_;
  long record_ = 1;    // the last record written
  bool open_ = false;  // the last record written has no line end
};

// The bytes of text the row's record holds in the computed schedule, as the
// reader counts them against kMaxRecordBytes: every cell the writer writes
// for it (its own, then the results) and a delimiter between each two. A row
// within the limit is a file that reads again.
std::size_t record_size(const ScheduleColumns& columns, std::span<const std::string> cells,
                        const ScheduleRow& row);
// More than a row's results ever add to its record: below the limit by this
// much, a row's own cells need no record_size() to know it reads again.
inline constexpr std::size_t kRoomForResults = std::size_t{1} << 14;

// "columns.csv, line 3: unbalanced quote" and "cannot read columns.csv: Is a
// directory": the sentences every front end gives for a file it cannot read.
std::string describe(const CsvError& error, std::string_view source);
std::string describe(const CsvReadError& error, std::string_view source);

}  // namespace kolbrant
