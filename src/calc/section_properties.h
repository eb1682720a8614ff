#pragma once

#include "calc/shape.h"

namespace kolbrant {

// Properties of a section computed directly from its outline, in double
// precision, without the field-text round trip: what the windows cannot show.
struct SectionProperties {
  double area;         // m²
  double u, v;         // centroid from the outline's origin, m
  double Ix, Iy, Ixy;  // about the centroidal axes, u to the right, v upwards, m⁴
  double I1, I2;       // principal second moments, I1 ≥ I2, m⁴
  double theta;        // degrees from axis X to the axis of I1, counter-clockwise, (−90, 90]
  double ix, iy;       // radii of gyration √(Ix/A), √(Iy/A), m
  double i_min;        // least radius of gyration √(I2/A), m
  // Elastic section moduli to the extreme fibres, m³: about X to the top and
  // bottom faces, about Y to the left and right faces.
  double W_top, W_bottom, W_left, W_right;
  // The equivalent rectangle's area (144·Ix·Iy)^¼ over the section's area:
  // how far the rectangle that matches the two second moments is from A.
  double rectangle_ratio;
};

// Nothing sensible comes from an outline of zero area: the caller checks.
SectionProperties section_properties(const Outline& outline);

}  // namespace kolbrant
