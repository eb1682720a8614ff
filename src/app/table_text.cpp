#include "app/table_text.h"

namespace kolbrant::app {

TextTable parse_tab_separated(const std::string& text) {
  TextTable table;
  std::vector<std::string> line;
  std::string cell;
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool line_open = false;
  while (i < n) {
    line_open = true;
    if (cell.empty() && text[i] == '"') {
      // Quoted: up to the quote that is not doubled; what follows it up to
      // the next tab or line end is kept as it stands.
      std::size_t j = i + 1;
      std::string quoted;
      bool closed = false;
      while (j < n) {
        if (text[j] == '"') {
          if (j + 1 < n && text[j + 1] == '"') {
            quoted += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        quoted += text[j++];
      }
      if (closed) {
        cell = std::move(quoted);
        i = j;
        continue;
      }
      // An opening quote never closed is text.
    }
    const char c = text[i];
    if (c == '\t') {
      line.push_back(std::move(cell));
      cell.clear();
      ++i;
    } else if (c == '\n' || c == '\r') {
      line.push_back(std::move(cell));
      cell.clear();
      table.push_back(std::move(line));
      line.clear();
      line_open = false;
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    } else {
      cell += c;
      ++i;
    }
  }
  if (line_open) {
    line.push_back(std::move(cell));
    table.push_back(std::move(line));
  }
  return table;
}

std::string tab_separated(const TextTable& table) {
  std::string out;
  for (const auto& line : table) {
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c > 0) out += '\t';
      const std::string& cell = line[c];
      if (cell.find_first_of("\t\r\n\"") == std::string::npos) {
        out += cell;
        continue;
      }
      out += '"';
      for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
      }
      out += '"';
    }
    out += '\n';
  }
  return out;
}

QString html_table(const TextTable& table) {
  QString html = QStringLiteral("<meta charset=\"utf-8\"><table>");
  for (const auto& line : table) {
    html += QStringLiteral("<tr>");
    for (const std::string& cell : line) {
      html += QStringLiteral("<td>") + QString::fromStdString(cell).toHtmlEscaped() +
              QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");
  return html;
}

}  // namespace kolbrant::app
