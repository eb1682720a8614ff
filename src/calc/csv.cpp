#include "calc/csv.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kolbrant {

namespace {
constexpr std::size_t kChunk = 1 << 16;
constexpr int kEnd = -1;

// The bytes for which the writer puts a cell in quotes. Either delimiter is
// quoted, whichever the file has: a header cell with tabs in a
// comma-separated file would otherwise make it read as tab-separated, and
// spreadsheets quote commas in tab-separated text.
bool needs_quotes(char c) { return c == ',' || c == '\t' || c == '"' || c == '\r' || c == '\n'; }

std::string_view line_end_text(std::size_t length, char first) {
  return length == 2 ? "\r\n" : first == '\r' ? "\r" : "\n";
}

// A file's first record read with one delimiter, to find the file's.
struct Reading {
  bool malformed = false;  // text after a closing quote, or a quote the input never closes
  bool open = false;       // in quotes where the bytes looked at end
  std::size_t stray = 0;   // bytes a writer would not have left bare
  std::size_t cells = 1;
};

// `at(k)` is the record's byte k, kEnd past the input's end; `size` bytes
// at most are looked at. A quote opens a quoted cell only at a cell's start.
template <typename At>
Reading read_first_record(char delimiter, std::size_t size, At at) {
  const char other = delimiter == ',' ? '\t' : ',';
  Reading reading;
  bool quoted = false, cell_start = true;
  for (std::size_t k = 0; k < size; ++k) {
    const int c = at(k);
    if (c == kEnd) {
      reading.malformed = quoted;
      return reading;
    }
    if (quoted) {
      if (c == '"') {
        const int next = k + 1 < size ? at(k + 1) : kEnd;
        if (next == '"') {
          ++k;  // a doubled quote
        } else if (next != delimiter && next != '\n' && next != '\r' && next != kEnd) {
          reading.malformed = true;
          return reading;
        } else {
          quoted = false;
        }
      }
      continue;
    }
    if (c == '\n' || c == '\r') return reading;
    quoted = c == '"' && cell_start;
    if (c == other || (c == '"' && !cell_start)) ++reading.stray;
    cell_start = c == delimiter;
    if (cell_start) ++reading.cells;
  }
  reading.open = quoted;
  return reading;
}

// The file's delimiter is the one under which fewer of the first record's
// bytes stand where the writer would not have put them: the other delimiter
// or a quote in a cell not in quotes. One under which the record is
// malformed is not the file's; a tie goes to the one that splits more
// cells, then to the comma. Counting cells alone read a computed copy with
// another delimiter than its file: the quotes the writer puts round a cell
// holding commas in tab-separated text sit, read with commas, inside cells
// and end none of them, so all their commas counted. Each quote the writer
// adds is a stray one for the other delimiter, and each delimiter it writes
// is text there.
char delimiter_found(const Reading& tabs, const Reading& commas) {
  const bool tab = !tabs.malformed && (commas.malformed || tabs.stray < commas.stray ||
                                       (tabs.stray == commas.stray && tabs.cells > commas.cells));
  return tab ? '\t' : ',';
}
}  // namespace

bool read_with(std::string_view record, char delimiter) {
  const auto at = [record](std::size_t k) { return static_cast<unsigned char>(record[k]); };
  const Reading tabs = read_first_record('\t', record.size(), at);
  const Reading commas = read_first_record(',', record.size(), at);
  return !tabs.open && !commas.open && delimiter_found(tabs, commas) == delimiter;
}

CsvReader::CsvReader(std::istream& in) : decoder_(in.rdbuf()), in_(&decoder_), buffer_(kChunk) {}

// Takes what the stream's buffer holds and no more: a read error that
// follows then loses none of the bytes read before it.
bool CsvReader::fill() {
  if (ended_ || in_ == nullptr) return false;
  try {
    if (in_->sgetc() == std::streambuf::traits_type::eof()) {
      ended_ = true;  // a terminal is not asked twice
      return false;
    }
    const auto room = static_cast<std::streamsize>(buffer_.size() - end_);
    const std::streamsize got = in_->sgetn(buffer_.data() + end_, std::min(in_->in_avail(), room));
    end_ += static_cast<std::size_t>(got);
  } catch (const std::system_error& e) {
    throw CsvReadError{e.code() == std::io_errc::stream ? "read error" : e.code().message()};
  } catch (const EncodingError& e) {
    throw CsvError{e.line, e.what, e.chinese};
  }
  return true;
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
    while (ahead >= end_) {
      if (!fill()) return kEnd;
    }
  }
  return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

void CsvReader::count_bytes(std::size_t n) {
  record_bytes_ += n;
  if (record_bytes_ > kMaxRecordBytes) {
    throw CsvError{record_line_, "a record longer than 1 MiB, the limit",
                   "一条记录超过了 1 MiB 的上限"};
  }
}

template <typename Plain>
void CsvReader::take_run(std::string& cell, Plain plain) {
  std::size_t end = pos_;
  while (end < end_ && plain(buffer_[end])) ++end;
  count_bytes(end - pos_);
  cell.append(buffer_.data() + pos_, end - pos_);
  pos_ = end;
}

std::size_t CsvReader::line_end() {
  const int c = peek();
  if (c == '\n') return 1;
  if (c == '\r') return peek(1) == '\n' ? 2 : 1;
  return 0;
}

void CsvReader::find_delimiter() {
  // As far as one chunk holds the record; peek() gives kEnd at the input's end.
  const auto at = [this](std::size_t k) { return peek(k); };
  delimiter_ = delimiter_found(read_first_record('\t', buffer_.size(), at),
                               read_first_record(',', buffer_.size(), at));
}

bool CsvReader::next(std::vector<std::string>& cells) {
  form_.before.clear();
  form_.cells.clear();
  form_.line_end = {};
  const auto take_line_end = [this](std::size_t n) {
    const std::string_view end = line_end_text(n, buffer_[pos_]);
    pos_ += n;
    ++line_;
    return end;
  };
  // Empty lines are no records. Those beyond a record's limit are not kept:
  // a file of nothing but line ends takes no memory.
  for (std::size_t n; (n = line_end()) != 0;) {
    const std::string_view end = take_line_end(n);
    if (form_.before.size() < kMaxRecordBytes) form_.before += end;
    if (first_record_) line_ending_ = end;
  }
  if (peek() == kEnd) return false;
  if (first_record_) find_delimiter();
  record_line_ = line_;
  record_bytes_ = 0;

  std::size_t count = 0;
  for (;;) {
    if (count == kMaxRecordCells) {
      throw CsvError{record_line_, "a record of more than 10000 cells, the limit",
                     "一条记录超过了 10000 格的上限"};
    }
    if (count == cells.size()) cells.emplace_back();
    std::string& cell = cells[count++];
    cell.clear();
    bool as_the_writer_would = true;
    const bool quoted = peek() == '"';
    if (quoted) {
      const long opened = line_;
      ++pos_;
      for (;;) {
        take_run(cell, [](char c) { return c != '"' && c != '\n' && c != '\r'; });
        const int c = peek();
        if (c == kEnd) throw CsvError{opened, "unbalanced quote", "引号没有成对"};
        ++pos_;
        if (c == '"') {
          if (peek() != '"') break;
          ++pos_;
        } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
          ++line_;  // a line break inside the cell: LF, CR LF (at its LF) or CR
        }
        count_bytes(1);
        cell += static_cast<char>(c);
      }
      if (peek() != delimiter_ && peek() != kEnd && line_end() == 0) {
        throw CsvError{line_, "text after a closing quote", "引号结束后还有文字"};
      }
      as_the_writer_would = std::ranges::any_of(cell, needs_quotes);
    } else {
      const auto plain = [d = delimiter_](char c) {
        return c != d && c != '"' && c != '\r' && c != '\n';
      };
      take_run(cell, plain);
      // peek() refills the buffer when the run reached its end.
      for (int next;
           (next = peek()) != delimiter_ && next != kEnd && next != '\r' && next != '\n';) {
        if (next == '"') {  // taken as it is, as spreadsheets take it
          ++pos_;
          count_bytes(1);
          cell += '"';
          as_the_writer_would = false;
        }
        take_run(cell, plain);
      }
    }
    if (!as_the_writer_would) {  // in quotes nothing needs, or with a bare quote
      form_.cells.push_back({count - 1, cell, quoted ? '"' + cell + '"' : cell});
    }
    if (peek() != delimiter_) break;
    ++pos_;
    count_bytes(1);
  }
  if (const std::size_t n = line_end(); n != 0) form_.line_end = take_line_end(n);
  if (first_record_ && !form_.line_end.empty()) line_ending_ = form_.line_end;
  first_record_ = false;
  cells.resize(count);
  return true;
}

void CsvWriter::cell(std::string_view text) {
  // One look at each byte decides; find_first_of would search the set for
  // every byte of the cell.
  // The first cell of the output is quoted too when it begins with a
  // byte-order mark: there a reader would take the bare mark for the file's
  // own and drop it. So is one that begins with 锘 (U+9518): in GBK and
  // GB18030 its bytes EF BB, and BF beginning the next character's, are the
  // UTF-8 mark. Anywhere else the mark is text like any other, written as it
  // is, so that a cell keeps its bytes whichever encoding the file is read in.
  constexpr std::string_view kMarkInGbk = "\xE9\x94\x98";  // 锘
  const bool first = std::exchange(first_cell_, false);
  if (std::none_of(text.begin(), text.end(), needs_quotes) &&
      !(first && (text.starts_with(kByteOrderMark) || text.starts_with(kMarkInGbk)))) {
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
  first_cell_ = false;
  start_cell();
  row_ += text;
}

void CsvWriter::start_cell() {
  if (row_started_) row_ += delimiter_;
  row_started_ = true;
}

void CsvWriter::end_row(std::string_view line_end) {
  row_ += line_end;
  out_.write(row_.data(), static_cast<std::streamsize>(row_.size()));
  row_.clear();
  row_started_ = false;
}

}  // namespace kolbrant
