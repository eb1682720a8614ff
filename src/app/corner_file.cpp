#include "app/corner_file.h"

#include <QFile>
#include <QLocale>
#include <fstream>
#include <optional>

#include "calc/csv.h"
#include "calc/field.h"

namespace kolbrant::app {

namespace {

QString corner(double millimetres) {
  return QString::number(millimetres, 'g', QLocale::FloatingPointShortest);
}

std::string quoted(const std::string& cell) {
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

bool is_hole_column(std::string_view name) {
  if (same_ignoring_case(name, "hole")) return true;
  if (name.size() < 5 || !same_ignoring_case(name.substr(0, 4), "hole")) return false;
  return name.substr(4).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string corner_file_text(const PolygonTexts& texts) {
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "…" + a.
  std::string header = "shape,outline", row = "polygon,";
  row += quoted(texts.outline);
  for (std::size_t k = 0; k < texts.holes.size(); ++k) {
    header += ",hole" + std::to_string(k + 1);
    row += ',';
    row += quoted(texts.holes[k]);
  }
  return header + "\n" + row + "\n";
}

CornerTexts corner_texts(const Ring& ring) {
  CornerTexts texts;
  for (SectionPoint p : ring) texts.push_back({corner(p.u), corner(p.v)});
  return texts;
}

std::variant<std::vector<CornerTexts>, CornerProblem> corner_rings(
    std::span<const std::string> texts) {
  std::vector<CornerTexts> rings;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (k > 0 && texts[k].empty()) continue;
    const auto read = read_corners(texts[k]);
    if (const auto* problem = std::get_if<CornerTextProblem>(&read)) {
      return CornerProblem{k, QString::fromStdString(problem->chinese)};
    }
    rings.push_back(corner_texts(std::get<Ring>(read)));
  }
  return rings;
}

std::variant<std::vector<CornerTexts>, QString> read_corner_file(const QString& path) {
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  if (!in) return QStringLiteral("无法读取该文件");
  try {
    CsvReader reader(in);
    std::vector<std::string> header, cells;
    if (!reader.next(header)) return QStringLiteral("文件是空的");
    std::optional<std::size_t> shape, outline;
    std::vector<std::size_t> holes;
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (same_ignoring_case(header[c], "shape")) shape = c;
      if (same_ignoring_case(header[c], "outline")) outline = c;
      if (is_hole_column(header[c])) holes.push_back(c);
    }
    if (!outline) return QStringLiteral("文件中没有 outline 列（外轮廓的角点）");
    while (reader.next(cells)) {
      if (shape && *shape < cells.size() && !names_polygon(cells[*shape])) continue;
      std::vector<std::size_t> columns = {*outline};
      columns.insert(columns.end(), holes.begin(), holes.end());
      std::vector<std::string> texts;
      for (std::size_t c : columns) texts.push_back(c < cells.size() ? cells[c] : std::string());
      auto rings = corner_rings(texts);
      if (const auto* problem = std::get_if<CornerProblem>(&rings)) {
        return QStringLiteral("第 %1 行 %2 列：%3")
            .arg(reader.line())
            .arg(QString::fromStdString(header[columns[problem->text]]), problem->chinese);
      }
      return std::get<std::vector<CornerTexts>>(std::move(rings));
    }
    return QStringLiteral("文件中没有 polygon 行");
  } catch (const CsvError& e) {
    return QStringLiteral("第 %1 行：%2").arg(e.line).arg(QString::fromStdString(e.chinese));
  } catch (const CsvReadError& e) {
    return QString::fromStdString(e.reason);
  }
}

}  // namespace kolbrant::app
