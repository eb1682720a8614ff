// read_dxf and write_dxf for the window program: through its DXF library,
// loaded at the first drawing read or written (cad/dxf_files_module.h).
#include <QString>

#include "app/program_module.h"
#include "cad/dxf_files_module.h"

namespace kolbrant::cad {

namespace {

struct Loaded {
  const DxfFiles* files = nullptr;
  QString error;  // why not, when there are none
};

const Loaded& loaded() {
  static const Loaded library = [] {
    Loaded l;
    const auto entry = reinterpret_cast<DxfFilesEntry>(
        app::module_function(QStringLiteral(KOLBRANT_DXF_MODULE), kDxfFilesEntry, l.error));
    if (entry) l.files = entry();
    return l;
  }();
  return library;
}

DxfMessage not_loaded() {
  const std::string file = KOLBRANT_DXF_MODULE, why = loaded().error.toStdString();
  return {"无法载入读写 DXF 的程序库（" + file + "）：" + why,
          "cannot load the DXF library (" + file + "): " + why};
}

}  // namespace

std::variant<DxfDrawing, DxfProblem> read_dxf(const std::filesystem::path& file,
                                              const DxfProgress& progress,
                                              const DxfLimits& limits) {
  if (const DxfFiles* files = loaded().files) return files->read(file, progress, limits);
  return DxfProblem{DxfProblem::Kind::Unreadable, not_loaded()};
}

std::optional<std::string> write_dxf(const Drawing& drawing, const std::filesystem::path& file) {
  if (const DxfFiles* files = loaded().files) return files->write(drawing, file);
  return not_loaded().chinese;
}

}  // namespace kolbrant::cad
