#include "calc/schedule_file.h"

#include "calc/safe_text.h"

namespace kolbrant {

ScheduleReader::ScheduleReader(std::istream& in) : reader_(in) {
  if (!reader_.next(header_)) throw CsvError{1, "no header", "没有表头：文件是空的"};
  try {
    columns_ = read_header(header_);
  } catch (const HeaderError& bad) {
    throw CsvError{reader_.line(), bad.what, bad.chinese};
  }
}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, const CsvFormat& format)
    : ScheduleWriter(out, header, columns, format, nullptr) {}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, ScheduleReader& reader)
    : ScheduleWriter(out, header, columns, reader.format(), &reader.decoder()) {}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, const CsvFormat& format,
                               TextDecoder* follow)
    : columns_(columns),
      encoder_(follow ? TextEncoder(out.rdbuf(), *follow)
                      : TextEncoder(out.rdbuf(), format.encoding)),
      encoded_(&encoder_),
      writer_(encoded_, format.line_ending, format.delimiter) {
  // The errors of `out` come through as they were thrown.
  encoded_.exceptions(std::ios::badbit);
  if (columns_.width() > kMaxRecordCells) {
    throw CsvError{1,
                   "with its results the header would have " + std::to_string(columns_.width()) +
                       " cells, more than the 10000 a record may hold",
                   "加上结果列后表头将有 " + std::to_string(columns_.width()) +
                       " 格，超过一条记录 10000 格的上限"};
  }
  for (std::size_t c = 0; c < columns_.width(); ++c) {
    writer_.cell(output_header(columns_, header, c));
    numbers_.push_back(columns_.holds_numbers(c));
  }
  writer_.end_row();
}

void ScheduleWriter::row(std::span<const std::string> cells, const ScheduleRow& row) {
  ++record_;
  // Its own cells well within the limit, a row's results cannot take it past.
  std::size_t own = cells.size();
  for (const std::string& cell : cells) own += cell.size();
  if (own + kRoomForResults > kMaxRecordBytes) {
    if (const std::size_t size = record_size(columns_, cells, row); size > kMaxRecordBytes) {
      throw CsvError{
          record_,
          "with its results the row would hold " + std::to_string(size) +
              " bytes, more than the 1 MiB a record may hold",
          "加上结果后该行将有 " + std::to_string(size) + " 字节，超过一条记录 1 MiB 的上限"};
    }
  }
  for (std::size_t c = 0; c < columns_.width(); ++c) {
    const std::string_view text = row.output_cell(columns_, cells, c);
    if (numbers_[c]) {
      writer_.plain_cell(text);
    } else {
      writer_.cell(text);
    }
  }
  writer_.end_row();
}

std::size_t record_size(const ScheduleColumns& columns, std::span<const std::string> cells,
                        const ScheduleRow& row) {
  std::size_t size = columns.width() - 1;
  for (std::size_t c = 0; c < columns.width(); ++c)
    size += row.output_cell(columns, cells, c).size();
  return size;
}

std::string describe(const CsvError& error, std::string_view source) {
  return safe_text(source, kQuotedPath) + ", line " + std::to_string(error.line) + ": " +
         error.what;
}

std::string describe(const CsvReadError& error, std::string_view source) {
  return "cannot read " + safe_text(source, kQuotedPath) + ": " + error.reason;
}

}  // namespace kolbrant
