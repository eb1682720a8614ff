#pragma once

#include <QString>
#include <string>
#include <vector>

namespace kolbrant::app {

// Tables as spreadsheets put them on the clipboard: tab-separated lines,
// a cell holding a tab, a line break or a quote in double quotes.

using TextTable = std::vector<std::vector<std::string>>;

// The lines and cells of tab-separated text; a final line break ends the last
// line and opens no new one.
TextTable parse_tab_separated(const std::string& text);

// The cells as tab-separated lines, each ended by a line break.
std::string tab_separated(const TextTable& table);

// The cells as an HTML table, which spreadsheets and word processors take.
QString html_table(const TextTable& table);

}  // namespace kolbrant::app
