#include "calc/csv.h"

#include <algorithm>

namespace kolbrant {

namespace {
constexpr std::size_t kChunk = 1 << 16;
constexpr int kEnd = -1;
}  // namespace

CsvReader::CsvReader(std::istream& in) : in_(in), buffer_(kChunk) {
  if (peek(2) != kEnd && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF') {
    bom_ = true;
    pos_ = 3;
  }
}

// The byte `ahead` places after the cursor; the buffer is refilled as needed,
// keeping the bytes not yet consumed.
int CsvReader::peek(std::size_t ahead) {
  if (pos_ + ahead >= end_) {
    if (pos_ != 0) {
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
      end_ -= pos_;
      pos_ = 0;
    }
    while (ahead >= end_ && in_) {
      in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
      end_ += static_cast<std::size_t>(in_.gcount());
    }
    if (ahead >= end_) return kEnd;
  }
  return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

template <typename Plain>
void CsvReader::take_run(std::string& cell, Plain plain) {
  std::size_t end = pos_;
  while (end < end_ && plain(buffer_[end])) ++end;
  cell.append(buffer_.data() + pos_, end - pos_);
  pos_ = end;
}

std::size_t CsvReader::line_end() {
  const int c = peek();
  if (c == '\n') return 1;
  if (c == '\r' && peek(1) == '\n') return 2;
  return 0;  // a lone CR is text
}

bool CsvReader::next(std::vector<std::string>& cells) {
  // Empty lines are no records.
  for (std::size_t n; (n = line_end()) != 0; pos_ += n) {
    if (first_record_) crlf_ = n == 2;
    ++line_;
  }
  if (peek() == kEnd) return false;
  record_line_ = line_;

  std::size_t count = 0;
  for (;;) {
    if (count == cells.size()) cells.emplace_back();
    std::string& cell = cells[count++];
    cell.clear();
    if (peek() == '"') {
      const long opened = line_;
      ++pos_;
      for (;;) {
        take_run(cell, [](char c) { return c != '"' && c != '\n'; });
        const int c = peek();
        if (c == kEnd) throw CsvError{opened, "unbalanced quote"};
        ++pos_;
        if (c == '"') {
          if (peek() != '"') break;
          ++pos_;
        } else if (c == '\n') {
          ++line_;
        }
        cell += static_cast<char>(c);
      }
      if (peek() != ',' && peek() != kEnd && line_end() == 0) {
        throw CsvError{line_, "text after a closing quote"};
      }
    } else {
      for (;;) {
        take_run(cell, [](char c) { return c != ',' && c != '"' && c != '\r' && c != '\n'; });
        const int c = peek();  // refills the buffer when the run reached its end
        if (c == ',' || c == kEnd || line_end() != 0) break;
        if (c == '"') throw CsvError{line_, "quote inside an unquoted cell"};
        if (c == '\r') {  // a lone CR is text
          cell += '\r';
          ++pos_;
        }
      }
    }
    if (peek() != ',') break;
    ++pos_;
  }
  if (const std::size_t n = line_end(); n != 0) {
    if (first_record_) crlf_ = n == 2;
    pos_ += n;
    ++line_;
  }
  first_record_ = false;
  cells.resize(count);
  return true;
}

void CsvWriter::cell(std::string_view text) {
  // One look at each byte decides; find_first_of would search the set of four
  // for every byte of the cell.
  const auto needs_quotes = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  // A cell that begins with a byte-order mark is quoted too: at the start of a
  // file a reader would take the bare mark for the file's own and drop it.
  if (std::none_of(text.begin(), text.end(), needs_quotes) && !text.starts_with(kByteOrderMark)) {
    plain_cell(text);
    return;
  }
  start_cell();
  row_ += '"';
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;
       text.remove_prefix(quote + 1)) {
    row_ += text.substr(0, quote + 1);
    row_ += '"';  // doubled
  }
  row_ += text;
  row_ += '"';
}

void CsvWriter::plain_cell(std::string_view text) {
  start_cell();
  row_ += text;
}

void CsvWriter::start_cell() {
  if (row_started_) row_ += ',';
  row_started_ = true;
}

void CsvWriter::end_row() {
  row_ += line_end_;
  out_.write(row_.data(), static_cast<std::streamsize>(row_.size()));
  row_.clear();
  row_started_ = false;
}

}  // namespace kolbrant
