#include "section/check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "section/predicates.h"

namespace kolbrant {

namespace {

// "the outline", "hole 2"; with several polygons "the outline of piece 3".
std::string english(const RingName& r, bool several) {
  std::string s = r.hole ? "hole " + std::to_string(*r.hole + 1) : "the outline";
  if (several) s += " of piece " + std::to_string(r.polygon + 1);
  return s;
}
std::string chinese(const RingName& r, bool several) {
  std::string s = several ? "第 " + std::to_string(r.polygon + 1) + " 块的" : "";
  return s + (r.hole ? "孔 " + std::to_string(*r.hole + 1) : "外轮廓");
}

GeometryProblem problem(GeometryFault fault, RingName ring, std::optional<RingName> other,
                        bool several) {
  const std::string en = english(ring, several), zh = chinese(ring, several);
  GeometryProblem p{fault, ring, other, "", ""};
  switch (fault) {
    case GeometryFault::NotFinite:
      p.chinese = zh + "的坐标不是有限的数";
      p.english = en + " has a coordinate that is no finite number";
      break;
    case GeometryFault::TooFewCorners:
      p.chinese = zh + "不足 3 个不同的角点";
      p.english = en + " has fewer than 3 distinct corners";
      break;
    case GeometryFault::ZeroArea:
      p.chinese = zh + "的角点都在一条直线上，面积为零";
      p.english = en + " has all its corners on one line: it encloses no area";
      break;
    case GeometryFault::SelfIntersecting:
      p.chinese = zh + "自相交或自相接触";
      p.english = en + " crosses or touches itself";
      break;
    case GeometryFault::HoleOutside:
      p.chinese = zh + "不完全在外轮廓之内";
      p.english = en + " is not wholly inside its outline";
      break;
    case GeometryFault::HolesOverlap:
      p.chinese = zh + "与" + chinese(*other, several) + "相互重叠或接触";
      p.english = en + " and " + english(*other, several) + " overlap or touch";
      break;
    case GeometryFault::PiecesOverlap:
      p.chinese = "第 " + std::to_string(ring.polygon + 1) + " 块与第 " +
                  std::to_string(other->polygon + 1) + " 块相互重叠或接触";
      p.english = "pieces " + std::to_string(ring.polygon + 1) + " and " +
                  std::to_string(other->polygon + 1) + " overlap or touch";
      break;
  }
  return p;
}

// One ring on its way to the normal form: its corners scaled for the
// predicates, and where each came from.
struct Work {
  RingName name;
  const Ring* ring;
  std::vector<SectionPoint> corners;  // scaled
  std::vector<std::uint32_t> from;    // index of each corner in *ring
};

// Repeated corners dropped (the ring's end repeating its start too); the
// corners scaled by a power of two, which is exact.
Work gather(RingName name, const Ring& ring, double scale) {
  Work w{name, &ring, {}, {}};
  w.corners.reserve(ring.size());
  w.from.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (!w.from.empty() && ring[w.from.back()] == ring[i]) continue;
    w.corners.push_back({ring[i].u * scale, ring[i].v * scale});
    w.from.push_back(static_cast<std::uint32_t>(i));
  }
  while (w.from.size() > 1 && ring[w.from.back()] == ring[w.from.front()]) {
    w.corners.pop_back();
    w.from.pop_back();
  }
  return w;
}

bool all_on_one_line(const std::vector<SectionPoint>& c) {
  for (std::size_t i = 2; i < c.size(); ++i) {
    if (orientation(c[0], c[1], c[i]) != 0) return false;
  }
  return true;
}

// Drops the corners that lie straight on between their neighbours; false for
// a ring that turns back on itself (a corner whose edges lie on one line and
// overlap).
bool drop_straight_corners(Work& w) {
  std::size_t count = w.corners.size();
  std::vector<std::uint32_t> before(count), after(count);
  for (std::size_t i = 0; i < count; ++i) {
    before[i] = static_cast<std::uint32_t>(i == 0 ? count - 1 : i - 1);
    after[i] = static_cast<std::uint32_t>(i + 1 == count ? 0 : i + 1);
  }
  std::vector<bool> dropped(count, false);
  std::size_t at = 0, checked_in_a_row = 0;
  while (checked_in_a_row < count && count >= 3) {
    const SectionPoint a = w.corners[before[at]], b = w.corners[at], c = w.corners[after[at]];
    if (orientation(a, b, c) != 0) {
      at = after[at];
      ++checked_in_a_row;
      continue;
    }
    // On one line: straight on when b lies between a and c, else a spike.
    const bool between = a.u != c.u ? (a.u < b.u) == (b.u < c.u) && b.u != a.u && b.u != c.u
                                    : (a.v < b.v) == (b.v < c.v) && b.v != a.v && b.v != c.v;
    if (!between) return false;
    dropped[at] = true;
    after[before[at]] = after[at];
    before[after[at]] = before[at];
    at = before[at];
    --count;
    checked_in_a_row = 0;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < w.corners.size(); ++i) {
    if (dropped[i]) continue;
    w.corners[kept] = w.corners[i];
    w.from[kept] = w.from[i];
    ++kept;
  }
  w.corners.resize(kept);
  w.from.resize(kept);
  return true;
}

// +1 counter-clockwise, −1 clockwise, for a ring that neither crosses nor
// touches itself: the turn at its lowest corner (the leftmost of the lowest).
int turn(const std::vector<SectionPoint>& c) {
  std::size_t k = 0;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i].v < c[k].v || (c[i].v == c[k].v && c[i].u < c[k].u)) k = i;
  }
  return orientation(c[(k + c.size() - 1) % c.size()], c[k], c[(k + 1) % c.size()]);
}

struct Edge {
  SectionPoint a, b;
  double low, high;              // along the sweep
  double cross_low, cross_high;  // across it
  std::uint32_t ring, at;
};

// Orders faults: the first kind first, then by the rings they name.
auto key(const GeometryProblem& p) {
  const auto ring = [](const RingName& r) {
    return std::pair(r.polygon, r.hole ? *r.hole + 1 : 0);
  };
  return std::tuple(p.fault, ring(p.ring),
                    p.other ? ring(*p.other) : std::pair<std::size_t, std::size_t>());
}

// The fault of two rings whose edges meet.
GeometryProblem meeting_fault(const RingName& r, const RingName& s, bool several) {
  RingName first = r, second = s;
  if (std::pair(second.polygon, second.hole ? *second.hole + 1 : 0) <
      std::pair(first.polygon, first.hole ? *first.hole + 1 : 0)) {
    std::swap(first, second);
  }
  if (first == second)
    return problem(GeometryFault::SelfIntersecting, first, std::nullopt, several);
  if (first.polygon != second.polygon) {
    return problem(GeometryFault::PiecesOverlap, {first.polygon, std::nullopt},
                   RingName{second.polygon, std::nullopt}, several);
  }
  if (!first.hole) return problem(GeometryFault::HoleOutside, second, std::nullopt, several);
  return problem(GeometryFault::HolesOverlap, first, second, several);
}

// Any two edges that share a point, but for neighbours in one ring (which
// share their corner and, once straight corners are gone, nothing more).
// Edges are swept along the direction in which they reach least far, so that
// only edges side by side are compared.
std::optional<GeometryProblem> edges_meet(const std::vector<Work>& rings, bool several) {
  double reach_u = 0, reach_v = 0;
  std::size_t total = 0;
  for (const Work& w : rings) {
    total += w.corners.size();
    SectionPoint a = w.corners.back();
    for (const SectionPoint& b : w.corners) {
      reach_u += std::abs(b.u - a.u);
      reach_v += std::abs(b.v - a.v);
      a = b;
    }
  }
  const bool along_u = reach_u <= reach_v;
  std::vector<Edge> edges;
  edges.reserve(total);
  for (std::uint32_t r = 0; r < rings.size(); ++r) {
    const std::vector<SectionPoint>& c = rings[r].corners;
    for (std::uint32_t i = 0; i < c.size(); ++i) {
      const SectionPoint a = c[i], b = c[i + 1 == c.size() ? 0 : i + 1];
      const double au = along_u ? a.u : a.v, bu = along_u ? b.u : b.v;
      const double av = along_u ? a.v : a.u, bv = along_u ? b.v : b.u;
      edges.push_back(
          {a, b, std::min(au, bu), std::max(au, bu), std::min(av, bv), std::max(av, bv), r, i});
    }
  }
  // Swept in the order of their low ends; the edges themselves stay in place.
  std::vector<std::pair<double, std::uint32_t>> order(edges.size());
  for (std::uint32_t k = 0; k < edges.size(); ++k) order[k] = {edges[k].low, k};
  std::ranges::sort(order);
  std::optional<GeometryProblem> found;
  std::vector<std::uint32_t> active;
  for (const auto& entry : order) {
    const double low = entry.first;  // not a structured binding: the lambda below takes it
    const Edge& e = edges[entry.second];
    std::erase_if(active, [&](std::uint32_t j) { return edges[j].high < low; });
    for (std::uint32_t j : active) {
      const Edge& f = edges[j];
      if (f.cross_low > e.cross_high || e.cross_low > f.cross_high) continue;
      if (e.ring == f.ring) {  // neighbours share a corner and nothing more
        const std::uint32_t last = static_cast<std::uint32_t>(rings[e.ring].corners.size()) - 1;
        const std::uint32_t apart = e.at > f.at ? e.at - f.at : f.at - e.at;
        if (apart == 1 || apart == last) continue;
      }
      if (meeting(e.a, e.b, f.a, f.b) == Meeting::Apart) continue;
      GeometryProblem p = meeting_fault(rings[e.ring].name, rings[f.ring].name, several);
      if (!found || key(p) < key(*found)) found = std::move(p);
    }
    active.push_back(entry.second);
  }
  return found;
}

struct Box {
  double min_u, min_v, max_u, max_v;
  bool holds(SectionPoint p) const {
    return min_u <= p.u && p.u <= max_u && min_v <= p.v && p.v <= max_v;
  }
};
Box box_of(const std::vector<SectionPoint>& c) {
  Box b{c[0].u, c[0].v, c[0].u, c[0].v};
  for (const SectionPoint& p : c) {
    b.min_u = std::min(b.min_u, p.u);
    b.max_u = std::max(b.max_u, p.u);
    b.min_v = std::min(b.min_v, p.v);
    b.max_v = std::max(b.max_v, p.v);
  }
  return b;
}

// Strictly inside the ring; the edges are known not to meet, so one corner
// tells for the whole of another ring.
bool inside_ring(const std::vector<SectionPoint>& ring, const Box& box, SectionPoint p) {
  return box.holds(p) && where(ring, p) > 0;
}

}  // namespace

std::variant<SectionGeometry, GeometryProblem> checked(const SectionGeometry& geometry) {
  const bool several = geometry.polygons.size() > 1;
  double largest = 0;
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    const Polygon& polygon = geometry.polygons[p];
    for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
      const Ring& ring = h == 0 ? polygon.outer : polygon.holes[h - 1];
      const RingName name{p, h == 0 ? std::nullopt : std::optional(h - 1)};
      for (const SectionPoint& c : ring) {
        if (!std::isfinite(c.u) || !std::isfinite(c.v)) {
          return problem(GeometryFault::NotFinite, name, std::nullopt, several);
        }
        largest = std::max({largest, std::abs(c.u), std::abs(c.v)});
      }
    }
  }
  // The predicates multiply coordinates: scaled to about 1, they neither
  // overflow nor lose their rounding errors below the smallest double.
  const double scale = largest > 0 ? std::ldexp(1.0, -std::ilogb(largest)) : 1;

  std::vector<Work> rings;
  std::vector<std::size_t> first_ring;  // of each polygon in `rings`
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    const Polygon& polygon = geometry.polygons[p];
    first_ring.push_back(rings.size());
    for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
      const Ring& ring = h == 0 ? polygon.outer : polygon.holes[h - 1];
      const RingName name{p, h == 0 ? std::nullopt : std::optional(h - 1)};
      Work w = gather(name, ring, scale);
      if (w.corners.size() < 3) return problem(GeometryFault::TooFewCorners, name, {}, several);
      if (all_on_one_line(w.corners)) return problem(GeometryFault::ZeroArea, name, {}, several);
      if (!drop_straight_corners(w)) {
        return problem(GeometryFault::SelfIntersecting, name, {}, several);
      }
      rings.push_back(std::move(w));
    }
  }
  first_ring.push_back(rings.size());
  if (std::optional<GeometryProblem> p = edges_meet(rings, several)) return *std::move(p);

  // No edges meet: each ring lies wholly inside or outside each other ring.
  std::vector<Box> boxes;
  boxes.reserve(rings.size());
  for (const Work& w : rings) boxes.push_back(box_of(w.corners));
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    const std::size_t outer = first_ring[p], end = first_ring[p + 1];
    for (std::size_t h = outer + 1; h < end; ++h) {
      if (!inside_ring(rings[outer].corners, boxes[outer], rings[h].corners[0])) {
        return problem(GeometryFault::HoleOutside, rings[h].name, {}, several);
      }
    }
    // A hole inside another has its box inside the other's: only holes whose
    // boxes overlap are tried, swept along u, so that a drawing of thousands
    // of holes is not tried pair by pair. The first pair in order is named.
    std::optional<std::pair<std::size_t, std::size_t>> nested;
    std::vector<std::size_t> order(end - outer - 1);
    std::iota(order.begin(), order.end(), outer + 1);
    std::ranges::sort(order, {}, [&](std::size_t h) { return boxes[h].min_u; });
    std::vector<std::size_t> active;
    for (const std::size_t i : order) {
      std::erase_if(active, [&](std::size_t j) { return boxes[j].max_u < boxes[i].min_u; });
      for (const std::size_t j : active) {
        if (boxes[j].max_v < boxes[i].min_v || boxes[i].max_v < boxes[j].min_v) continue;
        const auto [h, k] = std::minmax(i, j);
        if (nested && std::pair(h, k) >= *nested) continue;
        if (inside_ring(rings[k].corners, boxes[k], rings[h].corners[0]) ||
            inside_ring(rings[h].corners, boxes[h], rings[k].corners[0])) {
          nested = std::pair(h, k);
        }
      }
      active.push_back(i);
    }
    if (nested) {
      return problem(GeometryFault::HolesOverlap, rings[nested->first].name,
                     rings[nested->second].name, several);
    }
  }
  // One polygon in the concrete of another: inside its outer ring and in none
  // of its holes (a piece may stand in another's hole).
  const auto in_concrete = [&](std::size_t p, SectionPoint c) {
    if (!inside_ring(rings[first_ring[p]].corners, boxes[first_ring[p]], c)) return false;
    for (std::size_t h = first_ring[p] + 1; h < first_ring[p + 1]; ++h) {
      if (inside_ring(rings[h].corners, boxes[h], c)) return false;
    }
    return true;
  };
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    for (std::size_t q = p + 1; q < geometry.polygons.size(); ++q) {
      if (in_concrete(q, rings[first_ring[p]].corners[0]) ||
          in_concrete(p, rings[first_ring[q]].corners[0])) {
        return problem(GeometryFault::PiecesOverlap, {p, std::nullopt}, RingName{q, std::nullopt},
                       several);
      }
    }
  }

  SectionGeometry normal;
  normal.polygons.resize(geometry.polygons.size());
  normal.bars = geometry.bars;
  for (const Work& w : rings) {
    Polygon& polygon = normal.polygons[w.name.polygon];
    Ring& ring = w.name.hole ? polygon.holes.emplace_back() : polygon.outer;
    ring.reserve(w.from.size());
    for (std::uint32_t i : w.from) ring.push_back((*w.ring)[i]);
    // Outer rings counter-clockwise, holes clockwise, each from its lowest
    // corner (the leftmost of the lowest).
    if ((turn(w.corners) > 0) == w.name.hole.has_value()) std::ranges::reverse(ring);
    // Not ranges::rotate: clang with this standard library refuses it.
    std::rotate(ring.begin(),
                std::ranges::min_element(ring,
                                         [](SectionPoint a, SectionPoint b) {
                                           return a.v < b.v || (a.v == b.v && a.u < b.u);
                                         }),
                ring.end());
  }
  return normal;
}

}  // namespace kolbrant
