#include "app/xlsx_export.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryFile>
#include <optional>
#include <string>
#include <variant>

#include "app/whole_file.h"
#include "procedure/number_text.h"

namespace kolbrant::app {

namespace {

// The columns a printed page holds at a legible size.
constexpr int kColumnsPerPage = 16;

// The library is loaded at the first export, not at start-up: with the
// cryptography library it brings along it was the largest share of the
// program's start-up memory beyond the toolkit's own (scripts/bench).
struct Xlsxwriter {
  decltype(&::format_set_bg_color) format_set_bg_color;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::format_set_bottom) format_set_bottom;
  decltype(&::lxw_strerror) lxw_strerror;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_close) workbook_close;
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
  decltype(&::worksheet_print_across) worksheet_print_across;
  decltype(&::worksheet_repeat_columns) worksheet_repeat_columns;
  decltype(&::worksheet_repeat_rows) worksheet_repeat_rows;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_set_footer) worksheet_set_footer;
  decltype(&::worksheet_set_landscape) worksheet_set_landscape;
  decltype(&::worksheet_set_paper) worksheet_set_paper;
  decltype(&::worksheet_write_blank) worksheet_write_blank;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_write_string) worksheet_write_string;
};

// No library to write workbooks with: the export fails and says so.
struct NotLoaded {
  QString why;
};

template <typename Function>
bool resolve(QLibrary& library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(library.resolve(name));
  return function != nullptr;
}

const Xlsxwriter& xlsx() {
  static const std::optional<Xlsxwriter> loaded = [] {
    QLibrary library(QStringLiteral(KOLBRANT_XLSXWRITER_LIBRARY));
    Xlsxwriter functions{};
    const bool complete =
        resolve(library, functions.format_set_bg_color, "format_set_bg_color") &&
        resolve(library, functions.format_set_bold, "format_set_bold") &&
        resolve(library, functions.format_set_bottom, "format_set_bottom") &&
        resolve(library, functions.lxw_strerror, "lxw_strerror") &&
        resolve(library, functions.workbook_add_format, "workbook_add_format") &&
        resolve(library, functions.workbook_add_worksheet, "workbook_add_worksheet") &&
        resolve(library, functions.workbook_close, "workbook_close") &&
        resolve(library, functions.workbook_new_opt, "workbook_new_opt") &&
        resolve(library, functions.worksheet_fit_to_pages, "worksheet_fit_to_pages") &&
        resolve(library, functions.worksheet_freeze_panes, "worksheet_freeze_panes") &&
        resolve(library, functions.worksheet_print_across, "worksheet_print_across") &&
        resolve(library, functions.worksheet_repeat_columns, "worksheet_repeat_columns") &&
        resolve(library, functions.worksheet_repeat_rows, "worksheet_repeat_rows") &&
        resolve(library, functions.worksheet_set_column, "worksheet_set_column") &&
        resolve(library, functions.worksheet_set_footer, "worksheet_set_footer") &&
        resolve(library, functions.worksheet_set_landscape, "worksheet_set_landscape") &&
        resolve(library, functions.worksheet_set_paper, "worksheet_set_paper") &&
        resolve(library, functions.worksheet_write_blank, "worksheet_write_blank") &&
        resolve(library, functions.worksheet_write_number, "worksheet_write_number") &&
        resolve(library, functions.worksheet_write_string, "worksheet_write_string");
    return complete ? std::optional(functions) : std::nullopt;
  }();
  if (!loaded) throw NotLoaded{QStringLiteral(KOLBRANT_XLSXWRITER_LIBRARY)};
  return *loaded;
}

// The cell's number when its text is the number's own text, so that nothing
// the user wrote changes its look ("1.5E3", "６００" stay texts).
std::optional<double> number_of(std::string_view text) {
  const auto read = read_number(text);
  if (!std::holds_alternative<double>(read)) return std::nullopt;
  const double value = std::get<double>(read);
  if (number_text(value).text() != text) return std::nullopt;
  return value;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A library call that failed: the library's words, for the message.
struct LibraryError {
  lxw_error error;
};

void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw LibraryError{error};
}

template <typename T>
T* check(T* made) {
  if (made == nullptr) throw LibraryError{LXW_ERROR_MEMORY_MALLOC_FAILED};
  return made;
}

// The workbook as it is written, sheet by sheet.
class Workbook {
 public:
  Workbook(const ScheduleModel& model, const QByteArray& file, std::uint32_t rows_per_sheet)
      : model_(model), rows_per_sheet_(rows_per_sheet) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go out as they are written
    book_ = check(xlsx().workbook_new_opt(file.constData(), &options));
    bold_ = check(xlsx().workbook_add_format(book_));
    xlsx().format_set_bold(bold_);
    xlsx().format_set_bottom(bold_, LXW_BORDER_THIN);
    failed_ = check(xlsx().workbook_add_format(book_));
    xlsx().format_set_bg_color(failed_, kFailedShade);
    flagged_ = check(xlsx().workbook_add_format(book_));
    xlsx().format_set_bg_color(flagged_, kFlaggedShade);
    result_ = check(xlsx().workbook_add_format(book_));
    xlsx().format_set_bg_color(result_, kResultShade);
  }

  ~Workbook() {
    if (book_ != nullptr) xlsx().workbook_close(book_);  // after a failure: only to free it
  }

  // Writes the table's row, on a new sheet when the current one is full.
  void row(int r, XlsxOutcome& outcome) {
    if (sheet_ == nullptr || next_row_ == rows_per_sheet_) add_sheet(outcome);
    lxw_format* row_format = model_.state(r) == RowState::failed    ? failed_
                             : model_.state(r) == RowState::flagged ? flagged_
                                                                    : nullptr;
    bool cut = false, replaced = false;
    for (int c = 0; c < model_.columnCount(); ++c) {
      lxw_format* format = row_format ? row_format : model_.is_result(c) ? result_ : nullptr;
      const auto column = static_cast<lxw_col_t>(c);
      const std::string_view text = model_.text(r, c);
      if (text.empty()) {
        if (format) check(xlsx().worksheet_write_blank(sheet_, next_row_, column, format));
      } else if (const std::optional<double> number = number_of(text)) {
        check(xlsx().worksheet_write_number(sheet_, next_row_, column, *number, format));
      } else {
        check(xlsx().worksheet_write_string(sheet_, next_row_, column,
                                            sheet_text(text, cut, replaced).c_str(), format));
      }
    }
    if (cut) outcome.cut_rows.push_back(r);
    if (replaced) outcome.replaced_rows.push_back(r);
    ++next_row_;
  }

  // Closes the workbook, with one sheet at least.
  void close(XlsxOutcome& outcome) {
    if (sheet_ == nullptr) add_sheet(outcome);
    lxw_workbook* book = book_;
    book_ = nullptr;
    check(xlsx().workbook_close(book));
  }

 private:
  void add_sheet(XlsxOutcome& outcome) {
    ++outcome.sheets;
    const std::string name =
        outcome.sheets == 1 ? std::string("柱表") : "柱表 (" + std::to_string(outcome.sheets) + ")";
    sheet_ = check(xlsx().workbook_add_worksheet(book_, name.c_str()));
    const auto last = static_cast<lxw_col_t>(std::max(0, model_.columnCount() - 1));
    check(xlsx().worksheet_set_column(sheet_, 0, last, 11, nullptr));
    xlsx().worksheet_freeze_panes(sheet_, 1, 0);
    // Printed: landscape on A4, the header on every page, as many pages wide
    // as keep the text legible. One page wide, a schedule with its results
    // (46 columns) printed at a quarter of its size; about 16 columns a page
    // is some 70 %. Pages wider than one repeat the first column (编号, or the
    // shape) and follow a row across before going down.
    xlsx().worksheet_set_landscape(sheet_);
    xlsx().worksheet_set_paper(sheet_, 9);  // A4
    const int wide = (model_.columnCount() + kColumnsPerPage - 1) / kColumnsPerPage;
    xlsx().worksheet_fit_to_pages(sheet_, static_cast<uint16_t>(std::max(1, wide)), 0);
    if (wide > 1) {
      check(xlsx().worksheet_repeat_columns(sheet_, 0, 0));
      xlsx().worksheet_print_across(sheet_);
    }
    check(xlsx().worksheet_repeat_rows(sheet_, 0, 0));
    check(xlsx().worksheet_set_footer(sheet_, "&L&F&R第 &P 页，共 &N 页"));
    bool cut = false, replaced = false;
    for (int c = 0; c < model_.columnCount(); ++c) {
      const QByteArray name =
          model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8();
      check(xlsx().worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c),
                                          sheet_text(name.toStdString(), cut, replaced).c_str(),
                                          bold_));
    }
    next_row_ = 1;
  }

  const ScheduleModel& model_;
  std::uint32_t rows_per_sheet_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format *bold_, *failed_, *flagged_, *result_;
  lxw_row_t next_row_ = 0;
};

}  // namespace

std::string sheet_text(std::string_view text, bool& cut, bool& replaced) {
  std::string out;
  out.reserve(text.size());
  int units = 0;  // UTF-16 code units so far
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    // One character: its bytes, if they are valid UTF-8, and its value.
    std::size_t length = 1;
    char32_t c = p[i];
    bool valid = true;
    if (p[i] >= 0x80) {
      length = p[i] >= 0xF0 ? 4 : p[i] >= 0xE0 ? 3 : 2;
      valid = p[i] >= 0xC2 && p[i] <= 0xF4 && i + length <= n;
      c = p[i] & (0x3F >> (length - 1));
      for (std::size_t k = 1; valid && k < length; ++k) {
        valid = (p[i + k] & 0xC0) == 0x80;
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      valid = valid &&
              c >= (length == 2   ? 0x80u
                    : length == 3 ? 0x800u
                                  : 0x10000u) &&
              c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
      if (!valid) length = 1;
    }
    std::string_view piece = text.substr(i, length);
    if (!valid || c == 0xFFFE || c == 0xFFFF) {
      piece = "\xEF\xBF\xBD";  // U+FFFD
      replaced = true;
    }
    const int size = c >= 0x10000 && valid ? 2 : 1;
    if (units + size > kCellCharacters - 1 && i + length < n) {
      out += "\xE2\x80\xA6";  // …
      cut = true;
      return out;
    }
    // "_x0041_" is how the format writes a character: its underscore is written so too.
    if (c == '_' && i + 6 < n && p[i + 1] == 'x' && is_hex(text[i + 2]) && is_hex(text[i + 3]) &&
        is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_') {
      piece = "_x005F_";
    }
    out += piece;
    units += size;
    i += length;
  }
  return out;
}

XlsxOutcome export_xlsx(const ScheduleModel& model, const QString& path,
                        const XlsxOptions& options) {
  XlsxOutcome outcome;
  // The library writes a file of its own, by name; it is then written whole
  // to its place, as the schedule's CSV is.
  const QFileInfo target(path);
  QTemporaryFile workbook(
      target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!workbook.open()) {
    outcome.failure = file_failure(FileAction::export_, path, workbook.errorString());
    return outcome;
  }
  workbook.close();
  try {
    Workbook book(model, QFile::encodeName(workbook.fileName()),
                  std::max(options.rows_per_sheet, 2u));
    for (int r = 0; r < model.rowCount(); ++r) {
      book.row(r, outcome);
      if (options.progress && r % 4096 == 4095 && !options.progress(r + 1)) {
        outcome.cancelled = true;
        return outcome;
      }
    }
    book.close(outcome);
  } catch (const NotLoaded& e) {
    outcome.failure = QStringLiteral("无法导出“%1”：找不到写 Excel 工作簿的库 %2。")
                          .arg(QDir::toNativeSeparators(path), e.why);
    return outcome;
  } catch (const LibraryError& e) {
    outcome.failure =
        QStringLiteral("无法导出“%1”：写工作簿时出错。\n库的说明：%2")
            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(xlsx().lxw_strerror(e.error)));
    return outcome;
  }
  outcome.failure = save_whole_file(path, FileAction::export_, [&](QIODevice& file) {
    if (!workbook.open()) return false;
    while (!workbook.atEnd()) {
      const QByteArray chunk = workbook.read(1 << 20);
      if (chunk.isEmpty() || file.write(chunk) != chunk.size()) return false;
    }
    return true;
  });
  return outcome;
}

}  // namespace kolbrant::app
