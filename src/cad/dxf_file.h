#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cad/drawing.h"

namespace kolbrant::cad {

// Writes the drawing as a DXF file of the AutoCAD 2000 format (AC1015) in
// millimetres, Chinese texts as \U+ escapes, every text in a style whose font
// shows Chinese. Writes `file` itself: the caller gives a temporary path.
// Returns the system's reason when the file could not be written in full.
std::optional<std::string> write_dxf(const Drawing& drawing, const std::filesystem::path& file);

}  // namespace kolbrant::cad
