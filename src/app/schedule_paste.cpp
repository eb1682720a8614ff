#include "app/schedule_paste.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <string_view>
#include <variant>

#include "app/qs.h"
#include "app/table_text.h"
#include "calc/column_names.h"
#include "calc/csv.h"
#include "calc/schedule_file.h"
#include "procedure/number_text.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

std::string trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool is_number(std::string_view text) { return std::holds_alternative<double>(read_number(text)); }

// A cell a row of data holds rather than a header: a number, a shape's name,
// or nothing.
bool is_data(std::string_view cell) {
  const std::string text = trimmed(cell);
  return text.empty() || is_number(text) || shape_named(all_shapes(), text) != nullptr;
}

// Whether a cell of the header's rows is the user's own, not a result of a
// computed file that is computed again.
bool is_own_cell(const ScheduleColumns& columns, std::size_t cell) { return cell < columns.count; }

// The longest line of the text: a paste of a whole file into one cell is
// refused before it is split into cells.
std::size_t longest_line(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

// Results, jgj149, warning and error of a row take far less than this: a row
// whose own cells leave this much room in a record needs no computing to
// know it fits.

}  // namespace

PastePlan plan_paste(const ScheduleModel& model, const std::string& text, int row, int column) {
  PastePlan plan;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f) {
      plan.message = QStringLiteral("剪贴板上的内容不是表格（含有控制字符），未粘贴。");
      return plan;
    }
  }
  if (longest_line(text) > kMaxRecordBytes) {
    plan.message = QStringLiteral(
                       "剪贴板上有一行超过一行记录的上限 1 MiB（%1 字节），未粘贴："
                       "这样的文件无法再打开。")
                       .arg(kMaxRecordBytes);
    return plan;
  }
  TextTable table = parse_tab_separated(text);
  if (table.empty()) {
    plan.message = QStringLiteral("剪贴板上没有可粘贴的文字。");
    return plan;
  }
  std::size_t widest = 0;
  for (const auto& line : table) widest = std::max(widest, line.size());
  if (widest > kMaxRecordCells) {
    plan.message = QStringLiteral("粘贴的内容有一行多于 %1 格，超过一行记录的上限，未粘贴。")
                       .arg(kMaxRecordCells);
    return plan;
  }
  const std::vector<std::string>& own_header = model.header();

  // A first line that names columns, under any name the reader takes or a
  // name of the schedule's own, and is not a row of data (numbers and the
  // shapes' names).
  const std::vector<std::string>& first = table.front();
  const bool names_columns =
      std::ranges::any_of(first,
                          [&](const std::string& c) {
                            return names_known_column(c) ||
                                   std::ranges::any_of(own_header, [&](const std::string& h) {
                                     return same_column(h, c);
                                   });
                          }) &&
      !std::ranges::all_of(first, is_data);

  std::vector<int> target;  // the row's cell each pasted column goes to, or -1
  std::size_t first_row = 0;
  QStringList ignored, untouched;
  ScheduleColumns pasted;
  if (names_columns) {
    first_row = 1;
    std::vector<std::string> names;
    for (const std::string& c : first) names.push_back(trimmed(c));
    if (model.rowCount() == 0) {
      try {
        pasted = read_header(names);
        plan.header = names;
      } catch (const HeaderError&) {
        // Not a schedule of its own: its columns are matched by name below.
      }
      if (plan.header && pasted.width() > kMaxRecordCells) {
        plan.message =
            QStringLiteral("粘贴的表头连同结果列多于 %1 列，超过一行记录的上限，未粘贴。")
                .arg(kMaxRecordCells);
        return plan;
      }
    }
    const std::vector<std::string>& header = plan.header ? *plan.header : own_header;
    const ScheduleColumns& columns = plan.header ? pasted : model.columns();
    std::vector<bool> named(header.size(), false);
    for (const std::string& name : names) {
      int cell = -1;
      for (std::size_t i = 0; i < header.size() && cell < 0; ++i) {
        if (is_own_cell(columns, i) && !named[i] && same_column(header[i], name)) {
          cell = static_cast<int>(i);
        }
      }
      target.push_back(cell);
      if (cell >= 0) named[static_cast<std::size_t>(cell)] = true;
      if (cell < 0 && !name.empty()) ignored << qs(name);
    }
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (is_own_cell(columns, i) && !named[i]) untouched << qs(header[i]);
    }
    if (row < 0 || plan.header) row = model.rowCount();
  } else {
    if (row < 0) row = model.rowCount();
    column = std::max(column, 0);
    int results = 0, outside = 0;
    for (std::size_t k = 0; k < widest; ++k) {
      const int c = column + static_cast<int>(k);
      if (c >= model.columnCount()) {
        ++outside;
        target.push_back(-1);
      } else if (model.is_result(c)) {
        ++results;
        target.push_back(-1);
      } else {
        target.push_back(static_cast<int>(model.own_cell(c)));
      }
    }
    if (results + outside == static_cast<int>(widest)) {
      plan.message = QStringLiteral("结果列由计算得出，不能粘贴。");
      return plan;
    }
    if (results > 0) ignored << QStringLiteral("落在结果列上的 %1 列").arg(results);
    if (outside > 0) ignored << QStringLiteral("超出表格右边的 %1 列").arg(outside);
  }

  plan.lines = static_cast<int>(table.size() - first_row);
  const int existing = plan.header ? 0 : model.rowCount();
  const ScheduleColumns& columns = plan.header ? pasted : model.columns();
  const std::size_t width = plan.header ? plan.header->size() : own_header.size();
  plan.appended = std::max(0, row + plan.lines - existing);
  ScheduleRow computer(all_shapes());
  std::vector<std::string> cells;
  for (int i = 0; i < plan.lines; ++i) {
    const std::vector<std::string>& line = table[first_row + static_cast<std::size_t>(i)];
    const int r = row + i;
    cells = r < existing ? model.cells(r) : std::vector<std::string>(width);
    bool changed = false;
    for (std::size_t k = 0; k < line.size() && k < target.size(); ++k) {
      if (target[k] < 0) continue;
      const auto cell = static_cast<std::size_t>(target[k]);
      if (cells.size() <= cell) cells.resize(cell + 1);
      if (cells[cell] == line[k]) continue;
      plan.edits.push_back({r, cell, cells[cell], line[k]});
      cells[cell] = line[k];
      changed = true;
    }
    // Only what a file can hold again: every row within a record's limit.
    if (!changed) continue;
    std::size_t own = cells.size();
    for (const std::string& cell : cells) own += cell.size();
    if (own + kRoomForResults <= kMaxRecordBytes) continue;
    computer.compute(columns, cells);
    if (const std::size_t size = record_size(columns, cells, computer); size > kMaxRecordBytes) {
      plan = PastePlan{};
      plan.message = QStringLiteral(
                         "粘贴后第 %1 行将有 %2 字节，超过一行记录的上限 1 MiB（%3 字节）："
                         "这样的文件无法再打开，未粘贴。")
                         .arg(r + 1)
                         .arg(size)
                         .arg(kMaxRecordBytes);
      return plan;
    }
  }
  if (!plan.changes()) {
    plan.message = ignored.isEmpty() ? QStringLiteral("粘贴的内容与表中相同。")
                                     : QStringLiteral("没有可粘贴的列（未识别：%1）。")
                                           .arg(ignored.join(QStringLiteral("，")));
    return plan;
  }
  plan.message = QStringLiteral("已粘贴 %1 行。").arg(plan.lines);
  if (!ignored.isEmpty()) {
    plan.message += QStringLiteral("未粘贴：%1。").arg(ignored.join(QStringLiteral("，")));
  }
  if (!untouched.isEmpty() && !plan.header) {
    plan.message += QStringLiteral("未改动的列：%1。").arg(untouched.join(QStringLiteral("，")));
  }
  return plan;
}

}  // namespace kolbrant::app
