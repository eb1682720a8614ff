#pragma once

#include <span>
#include <string>
#include <vector>

#include "cad/drawing.h"
#include "calc/evaluated_section.h"
#include "drawing/section_drawing.h"

namespace kolbrant::cad {

// The one drawing of a section (drawing/section_drawing.h) as DXF entities
// in model space, in millimetres, the origin where the section's
// coordinates have it; each dimension a DIMENSION with its picture as a
// block, the caption (title, A, Ix, Iy) as a paragraph under it all.
Drawing section_drawing(const drawing::SectionDrawing& d);

// The drawing of an evaluated section at the text height that suits its size.
Drawing section_drawing(const EvaluatedSection& section);

// Sections of a schedule, each a block named after its row (already a safe
// and unique block name), set out on a grid with the row's id under each.
// Every block is drawn at the text height of its own section, so a 600 mm
// column's labels stay in proportion beside a 10 m wall's.
struct ScheduleEntry {
  std::string id;
  std::string block;
  EvaluatedSection section;
};
Drawing schedule_drawing(std::span<const ScheduleEntry> entries);

// The id as a block name CAD accepts: no characters that DXF reserves, none
// that a name cannot hold, not empty, at most 255 characters. `taken` holds
// the names given so far, upper-cased: a name already taken gets "_2", "_3"…
std::string block_name(std::string_view id, std::vector<std::string>& taken);

}  // namespace kolbrant::cad
