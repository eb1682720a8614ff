#pragma once

#include <vector>

#include "rc/capacity.h"

namespace kolbrant {

// What the capacity pictures show for checked loads — the Mx–My contour at the
// governing load's N and the N–M curve in its moment direction — so that the
// screen and the sheet draw the same points.

// The moment direction of a load, degrees, as the capacity's conventions:
// the angle of (My, Mx) counter-clockwise from u; 0 for a load without moment.
double moment_direction_degrees(const Load& load);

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
