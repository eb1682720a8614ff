#include "calc/schedule_file.h"

#include <sstream>
#include <utility>

#include "calc/safe_text.h"

namespace kolbrant {

ScheduleReader::ScheduleReader(std::istream& in) : reader_(in) {
  if (!reader_.next(header_)) throw CsvError{1, "no header", "没有表头：文件是空的"};
  header_form_ = reader_.form();
  try {
    columns_ = read_header(header_);
  } catch (const HeaderError& bad) {
    throw CsvError{reader_.line(), bad.what, bad.chinese};
  }
}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, const CsvFormat& format,
                               const RecordForm* header_form)
    : ScheduleWriter(out, header, columns, format, nullptr, header_form) {}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, ScheduleReader& reader)
    : ScheduleWriter(out, header, columns, reader.format(), &reader.decoder(),
                     &reader.header_form()) {}

ScheduleWriter::ScheduleWriter(std::ostream& out, std::span<const std::string> header,
                               const ScheduleColumns& columns, const CsvFormat& format,
                               TextDecoder* follow, const RecordForm* header_form)
    : columns_(columns),
      encoder_(follow ? TextEncoder(out.rdbuf(), *follow)
                      : TextEncoder(out.rdbuf(), format.encoding)),
      encoded_(&encoder_),
      writer_(encoded_, format.line_ending, format.delimiter),
      line_end_(format.line_ending) {
  // The errors of `out` come through as they were thrown.
  encoded_.exceptions(std::ios::badbit);
  if (columns_.width() > kMaxRecordCells) {
    throw CsvError{1,
                   "with its results the header would have " + std::to_string(columns_.width()) +
                       " cells, more than the 10000 a record may hold",
                   "加上结果列后表头将有 " + std::to_string(columns_.width()) +
                       " 格，超过一条记录 10000 格的上限"};
  }
  for (std::size_t c = 0; c < columns_.width(); ++c) numbers_.push_back(columns_.holds_numbers(c));
  // Header cells kept as they were read (a bare quote, commas in
  // tab-separated text) can make the computed file read with the other
  // delimiter; then they are written as the writer quotes them.
  RecordForm quoted_anew;
  if (header_form != nullptr && !header_form->cells.empty()) {
    std::ostringstream record;
    CsvWriter trial(record, line_end_, format.delimiter);
    write_header(trial, header, header_form);
    trial.end_row();
    if (!read_with(record.str(), format.delimiter)) {
      quoted_anew = *header_form;
      quoted_anew.cells.clear();
      header_form = &quoted_anew;
    }
  }
  begin(header_form);
  write_header(writer_, header, header_form);
  end(header_form);
}

void ScheduleWriter::write_header(CsvWriter& writer, std::span<const std::string> header,
                                  const RecordForm* form) const {
  std::size_t next_form_cell = 0;
  for (std::size_t c = 0; c < columns_.width(); ++c) {
    own_cell(writer, output_header(columns_, header, c), c, form, next_form_cell);
  }
}

void ScheduleWriter::begin(const RecordForm* form) {
  if (std::exchange(open_, false)) writer_.lines(line_end_);
  if (form != nullptr && !form->before.empty()) writer_.lines(form->before);
}

void ScheduleWriter::own_cell(CsvWriter& writer, std::string_view text, std::size_t index,
                              const RecordForm* form, std::size_t& next_form_cell) {
  if (form != nullptr) {
    const auto& written = form->cells;
    while (next_form_cell < written.size() && written[next_form_cell].index < index) {
      ++next_form_cell;
    }
    if (next_form_cell < written.size() && written[next_form_cell].index == index &&
        written[next_form_cell].text == text) {
      writer.plain_cell(written[next_form_cell].as_written);
      return;
    }
  }
  writer.cell(text);
}

void ScheduleWriter::end(const RecordForm* form) {
  if (form == nullptr || form->line_end == line_end_) {
    writer_.end_row();
  } else {
    writer_.end_row(form->line_end);
    open_ = form->line_end.empty();
  }
}

void ScheduleWriter::finish(std::string_view after) {
  if (after.empty()) return;
  if (std::exchange(open_, false)) writer_.lines(line_end_);
  writer_.lines(after);
  writer_.end_row({});
}

void ScheduleWriter::row(std::span<const std::string> cells, const ScheduleRow& row,
                         const RecordForm* form) {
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
  begin(form);
  // Nearly every row's cells are written as the writer writes them.
  const RecordForm* written = form != nullptr && !form->cells.empty() ? form : nullptr;
  std::size_t next_form_cell = 0;
  for (std::size_t c = 0; c < columns_.width(); ++c) {
    const std::string_view text = row.output_cell(columns_, cells, c);
    if (numbers_[c]) {
      writer_.plain_cell(text);
    } else if (written != nullptr && c < columns_.count) {
      // A result there too, kept where it is the same.
      own_cell(writer_, text, c, written, next_form_cell);
    } else {
      writer_.cell(text);
    }
  }
  // Beyond the header: the row fails, and its cells are kept.
  for (std::size_t c = columns_.count; c < cells.size(); ++c) {
    own_cell(writer_, cells[c], c, written, next_form_cell);
  }
  end(form);
}

std::size_t record_size(const ScheduleColumns& columns, std::span<const std::string> cells,
                        const ScheduleRow& row) {
  std::size_t size = columns.width() - 1;
  for (std::size_t c = 0; c < columns.width(); ++c)
    size += row.output_cell(columns, cells, c).size();
  for (std::size_t c = columns.count; c < cells.size(); ++c) size += 1 + cells[c].size();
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
