#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace kolbrant {

// A point of a section: u to the right and v upwards as the section is drawn.
// In metres in the core; a front end that works in millimetres says so.
struct SectionPoint {
  double u, v;

  friend bool operator==(const SectionPoint&, const SectionPoint&) = default;
};

// A closed ring of corners: the last corner joins the first, which is not
// repeated at the end.
using Ring = std::vector<SectionPoint>;

// One piece of concrete: its outer boundary and the holes in it. Once checked
// (section/check.h), the outer ring runs counter-clockwise and every hole
// clockwise, each hole wholly inside the outer ring and apart from the others.
struct Polygon {
  Ring outer;
  std::vector<Ring> holes;
};

// A longitudinal bar (纵筋): its centre and its diameter.
struct Bar {
  SectionPoint centre;
  double diameter;
};

// Everything a section is made of. A template builds it from its inputs; the
// properties, the drawings, the DXF, the bars and the capacity read only this.
struct SectionGeometry {
  std::vector<Polygon> polygons;  // pieces of concrete, apart from each other
  std::vector<Bar> bars;
};

// The area a ring encloses: positive when it runs counter-clockwise.
double signed_area(std::span<const SectionPoint> ring);

// Whether a point lies inside the ring (strictly; a point on an edge may be
// taken either way).
bool inside(std::span<const SectionPoint> ring, SectionPoint p);

// Whether a point lies in the concrete of the polygon: inside the outer ring
// and in none of its holes.
bool inside(const Polygon& polygon, SectionPoint p);

// The distance from a point to the nearest edge of the ring.
double distance_to_edges(std::span<const SectionPoint> ring, SectionPoint p);

// The distance from a point to the nearest edge of the polygon, holes included.
double distance_to_edges(const Polygon& polygon, SectionPoint p);

// A box around points, empty until the first is added.
struct Bounds {
  double min_u = 0, min_v = 0, max_u = 0, max_v = 0;
  bool empty = true;

  void add(SectionPoint p);
  void add(std::span<const SectionPoint> ring);
  double width() const { return max_u - min_u; }
  double height() const { return max_v - min_v; }
};

// The box around every outer ring of the geometry (holes and bars lie inside).
Bounds bounds_of(const SectionGeometry& geometry);

// A point as messages name it, "(u, v)", each to six significant digits in
// the general form (600, 212.5, 1e+06).
std::string point_text(SectionPoint p);

}  // namespace kolbrant
