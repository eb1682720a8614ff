#pragma once

#include <span>
#include <string>
#include <vector>

#include "cad/drawing.h"
#include "calc/shape.h"

namespace kolbrant::cad {

// One section as a drawing shows it, in millimetres, the origin at the lower
// left corner of its outline.
struct SectionSketch {
  std::string title;                             // "L型截面"
  std::vector<std::string> properties;           // "A = 0.1836 m2", one a line
  std::vector<SectionPoint> corners;             // counter-clockwise
  std::vector<std::vector<SectionPoint>> holes;  // clockwise
  std::vector<Bar> bars;                         // centres and diameters
  SectionPoint centroid;
  double theta;  // degrees from X to the axis of I1, counter-clockwise
  std::vector<DimensionLine> dimensions;
};

// The height of the texts that suit a section of this size.
double text_height_for(double width, double height);
double text_height_for(const SectionSketch& sketch);

// The drawing of one section in model space.
Drawing section_drawing(const SectionSketch& sketch);

// Sections of a schedule, each a block named after its row (already a safe
// and unique block name), set out on a grid with the row's id under each.
struct ScheduleEntry {
  std::string id;
  std::string block;
  SectionSketch sketch;
};
Drawing schedule_drawing(std::span<const ScheduleEntry> entries);

// The id as a block name CAD accepts: no characters that DXF reserves, none
// that a name cannot hold, not empty, at most 255 characters. `taken` holds
// the names given so far, upper-cased: a name already taken gets "_2", "_3"…
std::string block_name(std::string_view id, std::vector<std::string>& taken);

}  // namespace kolbrant::cad
