#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "calc/text_encoding.h"

namespace kolbrant {

// The UTF-8 byte-order mark that spreadsheets put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Limits of one record, so that no input can take all memory: a line of
// commas or of NUL bytes (/dev/zero) is stopped at the limit.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;  // of cell text
inline constexpr std::size_t kMaxRecordCells = 10000;

// A file that breaks the quoting rules, the limits of a record or the shape
// of its header, or holds bytes that are no text of its encoding.
struct CsvError {
  long line;  // the physical line, counted from 1, where the fault lies
  std::string what;
  std::string chinese;  // the same, for the window program
};

// How a file was written, so that it can be written back alike.
struct CsvFormat {
  Encoding encoding = Encoding::utf8;
  char delimiter = ',';  // or a tab
  std::string line_ending = "\n";
};

// How a record stands in its file beyond its cells' text, so that a record
// nobody touched is written back with its bytes: the empty lines before it,
// the cells written otherwise than the writer writes them (in quotes that
// nothing needs, or with a bare quote inside), and its own line end.
struct RecordForm {
  struct Cell {
    std::size_t index;
    std::string text;        // as the reader gives it
    std::string as_written;  // quotes and all
    bool operator==(const Cell&) const = default;
  };
  std::string before;         // empty lines, each with its line end
  std::vector<Cell> cells;    // by index
  std::string_view line_end;  // "\n", "\r\n", "\r", or "" at the end of the input
  bool operator==(const RecordForm&) const = default;

  // Whether it says more than "a record ending in `line_end`".
  bool plain(std::string_view file_line_end) const {
    return before.empty() && cells.empty() && line_end == file_line_end;
  }
};

// The input could not be read: the system's reason ("Is a directory").
struct CsvReadError {
  std::string reason;
};

// Whether a file whose first record is `record`, line end and all, is read
// with `delimiter` whatever follows it. A record of two cells or more that a
// writer wrote with the delimiter, every cell quoted as it quotes them,
// always is; cells kept as a reader found them (RecordForm) may not be.
bool read_with(std::string_view record, char delimiter);

// Reads comma-separated records one at a time (RFC 4180): cells in double
// quotes may hold commas, line breaks and doubled quotes. The input is
// decoded from its encoding (calc/text_encoding.h: UTF-8, GBK/GB18030 or
// UTF-16) to UTF-8, its byte-order mark dropped. Tab-separated text (Excel's
// "Unicode text", .tsv and .txt files) is read alike: the delimiter is the
// one of comma and tab under which fewer of the first record's bytes stand
// bare where a writer would have quoted them (read_with).
// Records end in LF, CR LF or CR alone (old spreadsheet exports). Empty lines
// are skipped, and kept in the next record's form. A quote inside a cell that
// does not begin with one is a quote like any other character, as
// spreadsheets take it (`12"`). Only a chunk of the input is held at a time.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in);

  // The next record's cells, reusing the vector's storage; false at the end
  // of the input. Throws CsvError on an unbalanced quote, text after a
  // closing quote, a record beyond the limits or
  // bytes that are no text of the file's encoding; CsvReadError when the
  // stream's buffer throws on a read error: a record it cuts is never
  // returned.
  bool next(std::vector<std::string>& cells);

  // The physical line on which the last record began.
  long line() const { return record_line_; }
  // How the last record was written; once next() is false, `before` holds
  // the empty lines at the end of the input.
  const RecordForm& form() const { return form_; }

  // How the input was written, so that the output can be written alike: its
  // encoding (final once the input is read to its end), the delimiter and
  // the line end of the first record ("\n" where it has none).
  const TextDecoder& decoder() const { return decoder_; }
  TextDecoder& decoder() { return decoder_; }
  Encoding encoding() const { return decoder_.encoding(); }
  char delimiter() const { return delimiter_; }
  std::string_view line_ending() const { return line_ending_; }
  bool crlf() const { return line_ending_ == "\r\n"; }
  CsvFormat format() const { return {encoding(), delimiter_, std::string(line_ending_)}; }

 private:
  int peek(std::size_t ahead = 0);
  bool fill();
  std::size_t line_end();  // 1 for LF or a lone CR, 2 for CR LF at the cursor, else 0
  // Appends the bytes from the cursor on that are `plain`, as far as the
  // buffer holds them: whole runs at once instead of byte by byte.
  template <typename Plain>
  void take_run(std::string& cell, Plain plain);
  void count_bytes(std::size_t n);
  void find_delimiter();

  TextDecoder decoder_;
  std::streambuf* in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  long line_ = 1, record_line_ = 0;
  std::size_t record_bytes_ = 0;
  std::string_view line_ending_ = "\n";
  char delimiter_ = ',';
  bool first_record_ = true, ended_ = false;
  RecordForm form_;
};

// Writes records with RFC 4180 quoting: a cell holding a comma or a tab (the
// delimiter or the other), a quote or a line break is put in quotes, its
// quotes doubled.
class CsvWriter {
 public:
  CsvWriter(std::ostream& out, std::string_view line_end, char delimiter = ',')
      : out_(out), line_end_(line_end), delimiter_(delimiter) {}

  void cell(std::string_view text);
  // A cell known to hold no comma, quote or line break, or one as a reader
  // found it written (RecordForm), written as it is.
  void plain_cell(std::string_view text);
  // Text before the row's first cell: the empty lines of a RecordForm.
  void lines(std::string_view text) { row_ += text; }
  void end_row() { end_row(line_end_); }
  void end_row(std::string_view line_end);

 private:
  void start_cell();  // the comma after the row's previous cell

  std::ostream& out_;
  std::string line_end_;
  char delimiter_;
  std::string row_;  // written whole, one stream operation per row
  bool row_started_ = false;
  bool first_cell_ = true;  // of the whole output
};

}  // namespace kolbrant
