// A column schedule of any bytes through the whole batch of kolbrant-calc.
// It never crashes; a malformed file ends with exit status 2 and a message
// naming a line; anything else is well-formed CSV of as many cells in every
// row as in its header, which reads back cell for cell after being written
// again, and which computed once more comes out the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/csv.h"
#include "calc/text_encoding.h"
#include "cli/batch.h"
#include "fuzz_check.h"

namespace {

using namespace kolbrant;
using fuzz::require;

std::vector<std::vector<std::string>> read_all(const std::string& text) {
  std::istringstream in(text);
  CsvReader reader(in);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> cells;
  while (reader.next(cells)) rows.push_back(cells);
  return rows;
}

// The encoding a file's bytes are read in; none when they are no text.
std::optional<Encoding> encoding_of(const std::string& bytes) {
  std::istringstream source(bytes);
  TextDecoder decoder(source.rdbuf());
  std::istream text(&decoder);
  text.exceptions(std::ios_base::badbit);
  try {
    std::string line;
    while (std::getline(text, line)) {
    }
  } catch (...) {
    return std::nullopt;
  }
  return decoder.encoding();
}

bool gb(std::optional<Encoding> encoding) {
  return encoding == Encoding::gbk || encoding == Encoding::gb18030;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = cli::run_batch(in, "fuzz", out, err, false);
  require(status == 0 || status == 2 || status == 3, "exit status 0, 2 or 3", input);
  if (status == 2 && out.str().empty()) {
    require(err.str().find("line") != std::string::npos, "a malformed file names its line",
            err.str());
    return 0;
  }

  std::vector<std::vector<std::string>> rows;
  try {
    rows = read_all(out.str());
  } catch (const CsvError&) {
    require(false, "the output reads as CSV", out.str());
  }
  if (rows.empty()) return 0;
  const auto too_wide = [](const std::vector<std::string>& row) {
    return std::ranges::any_of(row, [](const std::string& cell) {
      return cell.find("cells, the header has") != std::string::npos;
    });
  };
  const auto blank = [](const std::vector<std::string>& row) {
    return std::ranges::all_of(row, &std::string::empty);
  };
  for (const auto& row : rows) {
    // A row with cells beyond its header fails, or is blank, and keeps them
    // after its results.
    require(row.size() == rows.front().size() ||
                (row.size() > rows.front().size() && (too_wide(row) || blank(row))),
            "every row as wide as the header, or failed or blank with its cells beyond it",
            out.str());
  }

  // Written as UTF-8 with its mark: the cells are the text decoded.
  std::ostringstream again;
  again << kByteOrderMark;
  CsvWriter writer(again, "\n");
  for (const auto& row : rows) {
    for (const auto& cell : row) writer.cell(cell);
    writer.end_row();
  }
  require(read_all(again.str()) == rows, "written cells read back unchanged", again.str());

  // Its result columns are recomputed in place; only a row with other than
  // the header's cells fails anew the second time, its count of cells against
  // a header with results (known by its error in the decoded cells: the
  // output is in the input's encoding, UTF-16 perhaps).
  if (status == 2 || std::ranges::any_of(rows, too_wide)) return 0;
  // GBK whose only bytes beyond UTF-8 stood in result cells comes out as
  // valid UTF-8, and is read so the second time: a header cell of GBK then
  // reads as another text (杞村姏 as 轴力, the axial force). Unmarked text
  // carries no encoding; the output keeps the file's bytes, and nothing a
  // writer could add would tell a reader it is GBK.
  const bool beyond_ascii = std::ranges::any_of(out.str(), [](char c) { return c & 0x80; });
  if (gb(encoding_of(input)) && beyond_ascii && encoding_of(out.str()) == Encoding::utf8) return 0;
  std::istringstream computed(out.str());
  std::ostringstream twice, err_twice;
  const int status_twice = cli::run_batch(computed, "fuzz", twice, err_twice, false);
  require(twice.str() == out.str(), "a computed file computes to itself", out.str());
  require(status_twice == status, "with the same exit status", out.str());
  return 0;
}
