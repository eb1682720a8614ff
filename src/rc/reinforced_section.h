#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "rc/axial.h"
#include "rc/capacity.h"
#include "section/geometry.h"
#include "section/properties.h"

namespace kolbrant {

// A computed section (a template's or a polygon's) with its reinforcement, as
// the windows and the sheet show it: the bars placed in its geometry, the
// axial results, and the section ready for the capacity under loads. The one
// place that puts these together, so that no front end does.

struct ReinforcedSection {
  // The section's geometry in metres with the bars placed; without bars when
  // none were given or they were refused (reinforcement.refused says why).
  SectionGeometry geometry;
  ReinforcementEvaluation reinforcement;
  // The capacity needs both grades and bars that were not refused; a section
  // without bars is plain concrete and has one too. None otherwise.
  std::optional<CapacitySection> capacity;
  std::optional<CapacityRefusal> capacity_refused;  // the engine's refusal, where it refused
  bool plain_concrete = false;                      // a capacity without bars
};

// Places the bars of `input` in `geometry` (metres, a section that computed,
// with no bars of its own) whose properties are `properties`, computes the
// axial results and prepares the capacity about the centroid.
ReinforcedSection reinforce(const SectionGeometry& geometry, const SectionProperties& properties,
                            const ReinforcementInput& input);

// The moment direction of a load, degrees, as the capacity's conventions:
// the angle of (My, Mx) counter-clockwise from u; 0 for a load without moment.
double moment_direction_degrees(const Load& load);

// What the capacity pictures show for checked loads: the Mx–My contour at
// the governing load's N, and the N–M curve in its moment direction.
struct CapacityPictures {
  double N = 0;     // kN, the governing load's
  double beta = 0;  // degrees, the governing load's moment direction
  // One point per direction; empty where N lies outside (N_min, N_max).
  std::vector<ContourPoint> contour;
  // Mu at axial forces evenly from N_min to N_max (kN, meridian_N) in the
  // direction beta.
  std::vector<MomentCapacity> meridian;
  std::vector<double> meridian_N;
};

// The pictures' points: `directions` neutral-axis angles of the contour and
// `points` axial forces of the curve (counts the capacity takes).
CapacityPictures capacity_pictures(const CapacitySection& section, const CapacityCheck& check,
                                   int directions = 72, int points = 40);

}  // namespace kolbrant
