#pragma once

#include "section/geometry.h"

namespace kolbrant {

// The properties of a section's concrete, computed from its geometry in
// double precision: what the windows cannot show. Lengths in metres.
struct SectionProperties {
  double area;         // m²
  double u, v;         // centroid from the geometry's origin, m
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

// The equivalent rectangle, b wide and h high, whose second moments are Ix
// and Iy, m: computed as the windows' last step computes it, (b·h)⁴ =
// 144·Ix·Iy and h/b = √(Ix/Iy).
struct EquivalentRectangle {
  double b, h;
};
EquivalentRectangle equivalent_rectangle(const SectionProperties& p);

// Green's theorem over the edges of every ring: the outer rings count
// positive and the holes negative, whichever way each runs. The second
// moments are summed about the centroid, so that a section far from its
// origin keeps its digits. Nothing sensible comes from a geometry of zero
// area, or one that check() refuses: the caller checks.
SectionProperties section_properties(const SectionGeometry& geometry);

}  // namespace kolbrant
