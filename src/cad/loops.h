#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/dxf_import.h"
#include "section/geometry.h"

namespace kolbrant::cad {

struct LoopOptions {
  // From the drawing's units (DxfUnits::mm_per_unit), or as the user says.
  double mm_per_unit = 1;
  // The farthest an arc's chords may stray from it.
  double chord_error_mm = 0.5;
  // Ends of lines and arcs this close meet.
  double join_tolerance_mm = 0.1;
  // What the blocks' inserts may expand to at most: entities and their
  // points. The rest is not read, and a note says so.
  std::size_t max_pieces = 2'000'000;
  std::size_t max_points = 16'000'000;
};

// A closed loop of the drawing, in the drawing's own coordinates in
// millimetres.
struct DxfLoop {
  enum class Source { Polyline, Circle, Chain };
  std::string layer;
  Ring corners;  // counter-clockwise, no corner repeated, none on the straight between its
                 // neighbours
  double area;   // mm²
  kolbrant::Bounds bounds;
  Source source;
  std::size_t entities;  // how many lines, arcs and polylines make it
  std::size_t line;      // of its first entity in the file
  bool self_intersecting;
};

struct DxfLoops {
  std::vector<DxfLoop> loops;  // the largest first
  std::vector<DxfNote> notes;
};

// Every closed loop of the drawing's model space, its blocks' inserts
// expanded (nested 16 deep at most): closed polylines and circles, and
// chains of lines, arcs and open polylines joined end to end on one layer.
// Where lines branch, each face they enclose is a loop, and so is the
// outline around faces that share edges. Arcs and bulges become chords.
DxfLoops find_loops(const DxfDrawing& drawing, const LoopOptions& options = {});

// The largest loop that does not cross itself, on `layer` when one is named
// (in any case); nothing when there is none.
std::optional<std::size_t> largest_loop(const DxfLoops& loops, std::string_view layer = {});

// A loop and, as its holes, the loops on its layer inside it that are inside
// no other of them.
std::vector<std::size_t> with_holes(const DxfLoops& loops, std::size_t outer);

// The largest loop with its holes: what a list of the loops starts with.
std::vector<std::size_t> preselect(const DxfLoops& loops);

// The section the chosen loops make, in metres, u right and v up, from the
// lower left corner of their bounds, which `origin_mm` gives in the drawing's
// own coordinates. A loop inside an odd number of others chosen is a hole.
struct ImportedSection {
  SectionGeometry geometry;
  SectionPoint origin_mm;
  // The loops each polygon of the geometry was made of: its outline's, then
  // its holes', as indices into the loops.
  std::vector<std::vector<std::size_t>> loops;
};
std::variant<ImportedSection, DxfMessage> section_from_loops(const DxfLoops& loops,
                                                             std::span<const std::size_t> chosen);

}  // namespace kolbrant::cad
