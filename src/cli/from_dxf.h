#pragma once

#include <ostream>
#include <span>
#include <string_view>
#include <variant>

#include "section/geometry.h"

namespace kolbrant::cli {

// kolbrant-calc --from-dxf FILE [layer=NAME] [loop=N] [units=mm|cm|dm|m]:
// reads the drawing and chooses its section (cad/drawing_sections.h), in
// millimetres in the drawing's own coordinates; what the reader passed over
// is a note on `err`. With `list`, the loops go to `out` instead, one a line
// (loop, layer, corners, area mm², width and height mm, the line of its
// first entity, whether it crosses itself, preselected), and the status is
// returned. A file that cannot be read or is no DXF: 2; units the reader
// does not convert: 2; no loop to choose, or the one asked for is none: 3;
// an argument that is none of the three: 1.
std::variant<SectionGeometry, int> drawing_section(std::string_view file,
                                                   std::span<const std::string_view> arguments,
                                                   bool list, std::ostream& out, std::ostream& err);

}  // namespace kolbrant::cli
