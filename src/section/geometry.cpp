#include "section/geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kolbrant {

double signed_area(std::span<const SectionPoint> ring) {
  if (ring.size() < 3) return 0;
  // Shoelace sum about the first corner: coordinates far from the origin
  // would lose the area to cancellation otherwise.
  const SectionPoint o = ring.front();
  double twice = 0;
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    const double au = ring[i].u - o.u, av = ring[i].v - o.v;
    const double bu = ring[i + 1].u - o.u, bv = ring[i + 1].v - o.v;
    twice += au * bv - bu * av;
  }
  return twice / 2;
}

bool inside(std::span<const SectionPoint> ring, SectionPoint p) {
  // Crossings of a ray to the right: each edge counts once, its lower end in
  // and its upper end out, so a ray through a corner is counted right.
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const SectionPoint a = ring[j], b = ring[i];
    if ((a.v > p.v) != (b.v > p.v)) {
      const double u = a.u + (p.v - a.v) / (b.v - a.v) * (b.u - a.u);
      if (p.u < u) in = !in;
    }
  }
  return in;
}

bool inside(const Polygon& polygon, SectionPoint p) {
  if (!inside(polygon.outer, p)) return false;
  return std::ranges::none_of(polygon.holes, [p](const Ring& hole) { return inside(hole, p); });
}

namespace {

double distance_to_segment(SectionPoint p, SectionPoint a, SectionPoint b) {
  const double du = b.u - a.u, dv = b.v - a.v;
  const double length2 = du * du + dv * dv;
  double t = 0;
  if (length2 > 0) t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / length2, 0.0, 1.0);
  return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

}  // namespace

double distance_to_edges(std::span<const SectionPoint> ring, SectionPoint p) {
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    nearest = std::min(nearest, distance_to_segment(p, ring[j], ring[i]));
  }
  return nearest;
}

double distance_to_edges(const Polygon& polygon, SectionPoint p) {
  double nearest = distance_to_edges(polygon.outer, p);
  for (const Ring& hole : polygon.holes) nearest = std::min(nearest, distance_to_edges(hole, p));
  return nearest;
}

void Bounds::add(SectionPoint p) {
  if (empty) {
    min_u = max_u = p.u;
    min_v = max_v = p.v;
    empty = false;
    return;
  }
  min_u = std::min(min_u, p.u);
  max_u = std::max(max_u, p.u);
  min_v = std::min(min_v, p.v);
  max_v = std::max(max_v, p.v);
}

void Bounds::add(std::span<const SectionPoint> ring) {
  for (const SectionPoint& p : ring) add(p);
}

Bounds bounds_of(const SectionGeometry& geometry) {
  Bounds box;
  for (const Polygon& polygon : geometry.polygons) box.add(polygon.outer);
  return box;
}

namespace {
std::string number_text(double v) {
  std::array<char, 32> buffer;
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::general, 6)
          .ptr;
  return {buffer.data(), end};
}
}  // namespace

std::string point_text(SectionPoint p) {
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "(" + a + …
  std::string s(1, '(');
  s += number_text(p.u);
  s += ", ";
  s += number_text(p.v);
  s += ')';
  return s;
}

}  // namespace kolbrant
