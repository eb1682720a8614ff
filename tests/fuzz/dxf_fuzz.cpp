// Any bytes as a DXF drawing, through the reading, the search for loops, the
// preselection and the section. It never crashes or hangs; a file it refuses
// says why in both languages; every loop it lists is a clean counter-clockwise
// ring of finite corners whose area and bounds are its own, the largest
// first; the preselection is a loop that does not cross itself with holes on
// its layer, and makes a section.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "cad/loops.h"
#include "fuzz_check.h"

namespace {

using namespace kolbrant;
using namespace kolbrant::cad;
using fuzz::require;

void require_message(const DxfMessage& m, const char* what) {
  require(!m.chinese.empty() && !m.english.empty(), what, m.english);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  // Small limits, so that an input is quick to read.
  DxfLimits limits;
  limits.line_length = 4096;
  limits.entities = 20000;
  limits.vertices = 100000;
  const auto read = read_dxf(in, size, {}, limits);
  if (const auto* problem = std::get_if<DxfProblem>(&read)) {
    require_message(problem->message, "a refusal says why in both languages");
    return 0;
  }
  const DxfDrawing& drawing = std::get<DxfDrawing>(read);
  for (const DxfNote& note : drawing.notes) {
    require(note.count > 0, "a note counts its cases", note.message.english);
    require_message(note.message, "a note in both languages");
  }

  LoopOptions options;
  options.mm_per_unit = drawing.units.mm_per_unit.value_or(1);
  // Small here too: blocks that insert themselves twice expand to the full
  // limits, millions of points, whose loops take seconds to sort out.
  options.max_pieces = 20000;
  options.max_points = 200000;
  const DxfLoops loops = find_loops(drawing, options);
  for (const DxfNote& note : loops.notes) require_message(note.message, "a note in both languages");
  for (std::size_t i = 0; i < loops.loops.size(); ++i) {
    const DxfLoop& loop = loops.loops[i];
    require(loop.corners.size() >= 3, "a loop has three corners or more", loop.layer);
    Bounds bounds;
    for (const SectionPoint& p : loop.corners) {
      require(std::isfinite(p.u) && std::isfinite(p.v) && std::abs(p.u) <= 1e12 &&
                  std::abs(p.v) <= 1e12,
              "corners are finite and in range", loop.layer);
      bounds.add(p);
    }
    require(
        (loop.area > 0 || (loop.area == 0 && loop.self_intersecting)) && std::isfinite(loop.area),
        "a loop encloses an area, or crosses itself so that its lobes cancel", loop.layer);
    require(signed_area(loop.corners) == loop.area, "its area, counter-clockwise", loop.layer);
    require(bounds.min_u == loop.bounds.min_u && bounds.max_v == loop.bounds.max_v, "its bounds",
            loop.layer);
    require(i == 0 || loops.loops[i - 1].area >= loop.area, "the largest first", loop.layer);
  }

  const std::vector<std::size_t> chosen = preselect(loops);
  if (chosen.empty()) {
    for (const DxfLoop& loop : loops.loops) {
      require(loop.self_intersecting, "a loop that does not cross itself is preselected");
    }
    return 0;
  }
  const DxfLoop& outer = loops.loops[chosen[0]];
  require(!outer.self_intersecting, "the preselected outline does not cross itself");
  for (std::size_t k = 1; k < chosen.size(); ++k) {
    const DxfLoop& hole = loops.loops[chosen[k]];
    require(hole.layer == outer.layer && hole.area < outer.area, "holes on its layer, smaller");
  }
  const auto section = section_from_loops(loops, chosen);
  require(std::holds_alternative<ImportedSection>(section), "the preselection makes a section");
  const ImportedSection& made = std::get<ImportedSection>(section);
  require(!made.geometry.polygons.empty(), "of one piece at least");
  return 0;
}
