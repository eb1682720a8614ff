#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "cad/dxf_file.h"
#include "cad/dxf_import.h"

namespace kolbrant::cad {

// read_dxf and write_dxf, the two functions that need dxflib, as the window
// program's DXF library (kolbrant-dxf) gives them. kolbrant-calc and the
// tests link them directly; the window program links the rest of cad/ alone
// and defines these two itself (app/dxf_files.cpp), loading the library at
// its first drawing read or written: dxflib and the standard streams it
// starts are then no part of its start-up.
struct DxfFiles {
  std::variant<DxfDrawing, DxfProblem> (*read)(const std::filesystem::path& file,
                                               const DxfProgress& progress,
                                               const DxfLimits& limits);
  std::optional<std::string> (*write)(const Drawing& drawing, const std::filesystem::path& file);
};

// The name of the library's one visible function, which returns its table.
inline constexpr char kDxfFilesEntry[] = "kolbrant_dxf_files";
using DxfFilesEntry = const DxfFiles* (*)();

}  // namespace kolbrant::cad
