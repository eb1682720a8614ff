#include "calc/schedule_file.h"

#include "calc/evaluation_text.h"

namespace kolbrant {

ScheduleReader::ScheduleReader(std::istream& in) : in_(in), reader_(in) {
  if (!reader_.next(header_)) {
    if (in_.bad()) throw CsvError{1, "read error"};
    throw CsvError{1, "no header"};
  }
  try {
    columns_ = read_header(header_);
  } catch (const HeaderError& bad) {
    throw CsvError{reader_.line(), bad.what};
  }
}

bool ScheduleReader::next(std::vector<std::string>& cells) {
  if (!reader_.next(cells)) {
    if (in_.bad()) throw CsvError{reader_.line(), "read error"};
    return false;
  }
  if (cells.size() > columns_.count) {
    throw CsvError{reader_.line(), std::to_string(cells.size()) + " cells, the header has " +
                                       std::to_string(columns_.count)};
  }
  cells.resize(columns_.count);  // spreadsheets may leave out trailing empty cells
  return true;
}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns&, bool byte_order_mark, bool crlf)
    : writer_(out, crlf ? "\r\n" : "\n") {
  if (byte_order_mark) out << kByteOrderMark;
  for (const std::string& cell : header) writer_.cell(cell);
  for (std::size_t i = 0; i < kResultColumnCount; ++i) writer_.cell(result_column_name(i));
  writer_.end_row();
}

void ScheduleWriter::row(std::span<const std::string> cells, const ScheduleRow& row) {
  for (const std::string& cell : cells) writer_.cell(cell);
  // Numbers, "对称" or nothing: no quotes to look for, but in the flaws and the failure.
  for (std::size_t i = 0; i < kResultColumnCount - 2; ++i) writer_.plain_cell(row.cell(i));
  writer_.cell(row.cell(kResultColumnCount - 2));
  writer_.cell(row.cell(kResultColumnCount - 1));
  writer_.end_row();
}

std::string describe(const CsvError& error, std::string_view source) {
  return printable(source) + ", line " + std::to_string(error.line) + ": " + error.what;
}

}  // namespace kolbrant
