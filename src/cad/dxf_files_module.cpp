// The window program's DXF library: read_dxf and write_dxf with dxflib,
// behind one C function. Everything else in it is hidden.
#include "cad/dxf_files_module.h"

using kolbrant::cad::DxfFiles;

extern "C" __attribute__((visibility("default"))) const DxfFiles* kolbrant_dxf_files() {
  using Read = decltype(DxfFiles::read);
  static const DxfFiles files{static_cast<Read>(&kolbrant::cad::read_dxf),
                              &kolbrant::cad::write_dxf};
  return &files;
}
