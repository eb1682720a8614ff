#pragma once

#include <QString>
#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/corner_model.h"
#include "calc/polygon.h"

namespace kolbrant::app {

// A custom section's corners kept in a file as one row of a column schedule:
//
//   shape,outline,hole1
//   polygon,"0,0 600,0 600,180 180,180 180,600 0,600","50,50 50,100 100,100 100,50"
//
// so that the 柱表 and `kolbrant-calc --csv` compute the same file.

// The file's text for the corner lists (as SectionCorners::texts() gives them).
std::string corner_file_text(const PolygonTexts& texts);

// A ring's corners, each written in full (the shortest text of its value).
CornerTexts corner_texts(const Ring& ring);

// The rings of a polygon row's corner texts (`texts[0]` the outline, then
// its holes; an empty hole is none), each corner written in full; or the
// text that cannot be read and why.
struct CornerProblem {
  std::size_t text;  // in `texts`
  QString chinese;
};
std::variant<std::vector<CornerTexts>, CornerProblem> corner_rings(
    std::span<const std::string> texts);

// The rings of the first polygon row of a schedule file, the outline first,
// each corner written in full; or why there are none, in Chinese.
std::variant<std::vector<CornerTexts>, QString> read_corner_file(const QString& path);

}  // namespace kolbrant::app
