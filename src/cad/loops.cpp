#include "cad/loops.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace kolbrant::cad {

namespace {

// How far the blocks are followed (how much they may expand to is an option).
constexpr int kMaxDepth = 16;
// Coordinates beyond this many millimetres from the origin (a million
// kilometres) are no drawing of a column, and their squares stay finite.
constexpr double kMaxCoordinate = 1e12;
// Chords for a whole turn at most, whatever the chord error asked.
constexpr double kMaxChordsPerTurn = 4096;
// Pairs of edges tried for crossings, over all loops: beyond it a loop is
// listed unchecked (the section's own check will still refuse a crossing).
constexpr std::size_t kCrossingBudget = 50'000'000;

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

  SectionPoint operator()(double x, double y) const {
    return {a * x + b * y + c, d * x + e * y + f};
  }

  Affine then(const Affine& outer) const {
    return {outer.a * a + outer.b * d,           outer.a * b + outer.b * e,
            outer.a * c + outer.b * f + outer.c, outer.d * a + outer.e * d,
            outer.d * b + outer.e * e,           outer.d * c + outer.e * f + outer.f};
  }

  // The most it stretches a length.
  double stretch() const {
    const double s = a * a + b * b + d * d + e * e;
    const double det = a * e - b * d;
    const double root = std::sqrt(std::max(s * s - 4 * det * det, 0.0));
    return std::sqrt((s + root) / 2);
  }
};

constexpr Affine kMirror{-1, 0, 0, 0, 1, 0};

// One path in millimetres, in the drawing's coordinates.
struct Piece {
  std::uint32_t layer;
  std::uint32_t line;
  DxfPath::Source source;
  bool closed;
  Ring points;
};

struct Counts {
  std::size_t missing_blocks = 0, too_deep = 0, too_many = 0, out_of_range = 0, zero_length = 0,
              duplicates = 0, open = 0;
  // The nearest two loose ends on one layer, the hint for a larger tolerance.
  double gap = std::numeric_limits<double>::infinity();
  SectionPoint gap_at{0, 0};
};

bool in_range(SectionPoint p) {
  return std::abs(p.u) <= kMaxCoordinate && std::abs(p.v) <= kMaxCoordinate;
}

// The chords of the arc from p to q that `bulge` bends, after p, up to and
// including q; `tolerance` in the path's own units.
void flatten_arc(SectionPoint p, SectionPoint q, double bulge, double tolerance, Ring& out) {
  const double du = q.u - p.u, dv = q.v - p.v;
  const double chord = std::hypot(du, dv);
  // The sagitta of the arc is half the chord times the bulge.
  if (!(chord > 0) || !(std::abs(bulge) * chord / 2 > tolerance)) {
    out.push_back(q);
    return;
  }
  const double sweep = 4 * std::atan(bulge);  // signed, counter-clockwise positive
  const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
  // The centre lies off the chord's middle, to the left for a positive bulge.
  const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
  const SectionPoint centre{(p.u + q.u) / 2 - dv / chord * offset,
                            (p.v + q.v) / 2 + du / chord * offset};
  // The angle of a chord whose middle strays `tolerance` from the arc; none
  // on an arc so large that the chord error vanishes beside it.
  const double step = tolerance < radius ? 2 * std::acos(1 - tolerance / radius) : std::numbers::pi;
  const double turn = std::abs(sweep) / (2 * std::numbers::pi);
  const double most = std::max(1.0, std::ceil(kMaxChordsPerTurn * turn));
  const double n = step > 0 ? std::clamp(std::ceil(std::abs(sweep) / step), 1.0, most) : most;
  const double start = std::atan2(p.v - centre.v, p.u - centre.u);
  for (double k = 1; k < n; ++k) {
    const double angle = start + sweep * k / n;
    out.push_back({centre.u + radius * std::cos(angle), centre.v + radius * std::sin(angle)});
  }
  out.push_back(q);
}

class Expander {
 public:
  Expander(const DxfDrawing& drawing, const LoopOptions& options, Counts& counts)
      : content_(drawing.content), options_(options), counts_(counts) {
    paths_of_.resize(content_.blocks.size() + 1);
    inserts_of_.resize(content_.blocks.size() + 1);
    for (std::uint32_t i = 0; i < content_.paths.size(); ++i) {
      paths_of_[content_.paths[i].owner].push_back(i);
    }
    for (std::uint32_t i = 0; i < content_.inserts.size(); ++i) {
      inserts_of_[content_.inserts[i].owner].push_back(i);
    }
    const auto zero = std::ranges::find(content_.layers, "0");
    layer_zero_ = static_cast<std::uint32_t>(zero - content_.layers.begin());
  }

  std::vector<Piece> expand() {
    const double mm = options_.mm_per_unit;
    expand(0, Affine{mm, 0, 0, 0, mm, 0}, 0, kNone);
    return std::move(pieces_);
  }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  bool full() const {
    return points_ >= options_.max_points || pieces_.size() >= options_.max_pieces;
  }

  // Entities on layer 0 in a block take the layer of its insert, as in CAD.
  std::uint32_t layer_of(std::uint32_t layer, std::uint32_t inherited) const {
    return layer == layer_zero_ && inherited != kNone ? inherited : layer;
  }

  void expand(std::uint32_t owner, const Affine& to_mm, int depth, std::uint32_t inherited) {
    for (std::uint32_t i : paths_of_[owner]) {
      if (full()) {
        ++counts_.too_many;
        return;
      }
      add(content_.paths[i], to_mm, inherited);
    }
    for (std::uint32_t i : inserts_of_[owner]) {
      const DxfInsert& insert = content_.inserts[i];
      const DxfBlock& block = content_.blocks[insert.block];
      if (!block.defined) {
        ++counts_.missing_blocks;
        continue;
      }
      if (depth >= kMaxDepth) {
        ++counts_.too_deep;
        continue;
      }
      const double angle = insert.angle * std::numbers::pi / 180;
      const double cos = std::cos(angle), sin = std::sin(angle);
      const std::uint32_t layer = layer_of(insert.layer, inherited);
      const int columns = std::max(insert.columns, 1), rows = std::max(insert.rows, 1);
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          // Every cell counts, so that arrays of empty blocks end too.
          if (full() || ++cells_ > options_.max_pieces) {
            ++counts_.too_many;
            return;
          }
          // The block's base point to the insertion point, scaled, then
          // turned; the cells of an array along the turned axes.
          const double x = column * insert.column_spacing, y = row * insert.row_spacing;
          const Affine local{
              cos * insert.scale_x,
              -sin * insert.scale_y,
              insert.x + cos * (x - insert.scale_x * block.base_x) -
                  sin * (y - insert.scale_y * block.base_y),
              sin * insert.scale_x,
              cos * insert.scale_y,
              insert.y + sin * (x - insert.scale_x * block.base_x) +
                  cos * (y - insert.scale_y * block.base_y),
          };
          const Affine placed = insert.mirrored ? local.then(kMirror) : local;
          expand(insert.block + 1, placed.then(to_mm), depth + 1, layer);
        }
      }
    }
  }

  void add(const DxfPath& path, const Affine& outer, std::uint32_t inherited) {
    const Affine to_mm = path.mirrored ? kMirror.then(outer) : outer;
    const std::span<const DxfVertex> vertices(content_.vertices.data() + path.first, path.count);
    for (const DxfVertex& v : vertices) {
      if (!in_range(to_mm(v.x, v.y))) {
        ++counts_.out_of_range;
        return;
      }
    }
    // The chords are found in the path's own units, where its arcs are round.
    const double stretch = to_mm.stretch();
    if (!(stretch > 0)) {
      ++counts_.zero_length;
      return;
    }
    const double tolerance = options_.chord_error_mm / stretch;
    Ring local{{vertices[0].x, vertices[0].y}};
    const std::size_t ends = path.closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < ends; ++i) {
      const DxfVertex& from = vertices[i];
      const DxfVertex& to = vertices[(i + 1) % vertices.size()];
      flatten_arc({from.x, from.y}, {to.x, to.y}, from.bulge, tolerance, local);
    }
    if (path.closed) local.pop_back();  // the first again

    Piece piece{layer_of(path.layer, inherited), path.line, path.source, path.closed, {}};
    piece.points.reserve(local.size());
    for (SectionPoint p : local) {
      const SectionPoint q = to_mm(p.u, p.v);
      if (!in_range(q)) {
        ++counts_.out_of_range;
        return;
      }
      if (piece.points.empty() || !(piece.points.back() == q)) piece.points.push_back(q);
    }
    if (path.closed && piece.points.size() > 1 && piece.points.front() == piece.points.back()) {
      piece.points.pop_back();
    }
    if (piece.points.size() < 2) {
      ++counts_.zero_length;
      return;
    }
    points_ += piece.points.size();
    pieces_.push_back(std::move(piece));
  }

  const DxfContent& content_;
  const LoopOptions& options_;
  Counts& counts_;
  std::vector<std::vector<std::uint32_t>> paths_of_, inserts_of_;
  std::uint32_t layer_zero_;
  std::vector<Piece> pieces_;
  std::size_t points_ = 0;
  std::size_t cells_ = 0;
};

// ---------------------------------------------------------------------------
// Rings made clean: no corner twice in a row, none on the straight between
// its neighbours or folding back onto it.

double cross(SectionPoint o, SectionPoint a, SectionPoint b) {
  return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

Ring cleaned(Ring ring) {
  Ring out;
  out.reserve(ring.size());
  auto straight = [](SectionPoint a, SectionPoint b, SectionPoint c) {
    const double ab = std::hypot(b.u - a.u, b.v - a.v), bc = std::hypot(c.u - b.u, c.v - b.v);
    return !(std::abs(cross(a, b, c)) > 1e-12 * ab * bc) || ab == 0 || bc == 0;
  };
  for (SectionPoint p : ring) {
    while (out.size() >= 2 && straight(out[out.size() - 2], out.back(), p)) out.pop_back();
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  // And around the ring's seam.
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    if (straight(out[out.size() - 2], out.back(), out.front())) {
      out.pop_back();
      changed = true;
    } else if (straight(out.back(), out.front(), out[1])) {
      out.erase(out.begin());
      changed = true;
    }
  }
  if (out.size() >= 2 && out.front() == out.back()) out.pop_back();
  return out;
}

// Whether two edges of a ring meet: both ends of each on either side of the
// other, or one touching it.
bool edges_meet(SectionPoint a, SectionPoint b, SectionPoint c, SectionPoint d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  auto on = [](SectionPoint p, SectionPoint q, SectionPoint r, double side) {
    return side == 0 && std::min(p.u, q.u) <= r.u && r.u <= std::max(p.u, q.u) &&
           std::min(p.v, q.v) <= r.v && r.v <= std::max(p.v, q.v);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// Whether the ring crosses or touches itself; `budget` counts the pairs of
// edges it may still try, and a ring beyond it is taken as clean.
bool crosses_itself(const Ring& ring, std::size_t& budget) {
  if (budget == 0) return false;
  const std::size_t n = ring.size();
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  auto low = [&](std::size_t i) { return std::min(ring[i].u, ring[(i + 1) % n].u); };
  auto high = [&](std::size_t i) { return std::max(ring[i].u, ring[(i + 1) % n].u); };
  std::ranges::sort(order, [&](std::size_t i, std::size_t j) { return low(i) < low(j); });
  std::vector<std::size_t> active;
  for (std::size_t i : order) {
    std::erase_if(active, [&](std::size_t j) { return high(j) < low(i); });
    for (std::size_t j : active) {
      if (budget == 0) return false;
      --budget;
      const bool next_to = (i + 1) % n == j || (j + 1) % n == i;
      if (next_to) continue;  // they share a corner
      if (edges_meet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
    }
    active.push_back(i);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Open pieces joined at their ends, one layer at a time.

class Chains {
 public:
  // The grid of nodes counts cells in 64 bits: a micrometre at least.
  Chains(std::vector<Piece>& pieces, double tolerance, Counts& counts)
      : pieces_(pieces), tolerance_(std::max(tolerance, 1e-6)), counts_(counts) {}

  // The loops of the open pieces `open` (all on one layer): rings with the
  // pieces that make each and their first line.
  struct Found {
    Ring ring;
    std::size_t entities;
    std::size_t line;
  };
  std::vector<Found> loops(const std::vector<std::uint32_t>& open);

 private:
  struct HalfEdge {
    std::uint32_t piece;
    std::uint32_t from, to;  // nodes
    bool forward;
    double angle;  // of its first chord, leaving `from`
  };

  std::uint32_t node(SectionPoint p);
  SectionPoint at(const HalfEdge& h, std::size_t k) const;

  std::vector<Piece>& pieces_;
  double tolerance_;
  Counts& counts_;
  std::vector<SectionPoint> nodes_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid_;
};

std::uint32_t Chains::node(SectionPoint p) {
  const auto cell = [&](double x) { return static_cast<std::int64_t>(std::floor(x / tolerance_)); };
  const std::int64_t cu = cell(p.u), cv = cell(p.v);
  auto key = [](std::int64_t u, std::int64_t v) {
    return static_cast<std::uint64_t>(u) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(v);
  };
  for (std::int64_t du = -1; du <= 1; ++du) {
    for (std::int64_t dv = -1; dv <= 1; ++dv) {
      const auto it = grid_.find(key(cu + du, cv + dv));
      if (it == grid_.end()) continue;
      for (std::uint32_t n : it->second) {
        if (std::hypot(nodes_[n].u - p.u, nodes_[n].v - p.v) <= tolerance_) return n;
      }
    }
  }
  nodes_.push_back(p);
  const auto n = static_cast<std::uint32_t>(nodes_.size() - 1);
  grid_[key(cu, cv)].push_back(n);
  return n;
}

SectionPoint Chains::at(const HalfEdge& h, std::size_t k) const {
  const Ring& points = pieces_[h.piece].points;
  return h.forward ? points[k] : points[points.size() - 1 - k];
}

std::vector<Chains::Found> Chains::loops(const std::vector<std::uint32_t>& open) {
  nodes_.clear();
  grid_.clear();
  std::vector<Found> found;

  // Each piece an edge between the nodes of its ends, which take the node's
  // place; a piece whose ends meet is a loop by itself.
  struct Edge {
    std::uint32_t piece, a, b;
  };
  std::vector<Edge> edges;
  for (std::uint32_t p : open) {
    Ring& points = pieces_[p].points;
    const std::uint32_t a = node(points.front()), b = node(points.back());
    points.front() = nodes_[a];
    points.back() = nodes_[b];
    if (a == b) {
      points.pop_back();
      if (points.size() >= 3) {
        found.push_back({points, 1, pieces_[p].line});
      } else {
        ++counts_.zero_length;
      }
      continue;
    }
    edges.push_back({p, a, b});
  }

  // A piece drawn twice over the same ends counts once.
  auto same_path = [&](const Edge& x, const Edge& y) {
    const Ring& p = pieces_[x.piece].points;
    const Ring& q = pieces_[y.piece].points;
    if (p.size() != q.size()) return false;
    const bool reversed = x.a != y.a;
    for (std::size_t k = 0; k < p.size(); ++k) {
      const SectionPoint r = reversed ? q[q.size() - 1 - k] : q[k];
      if (std::hypot(p[k].u - r.u, p[k].v - r.v) > tolerance_) return false;
    }
    return true;
  };
  std::ranges::sort(edges, [](const Edge& x, const Edge& y) {
    return std::pair(std::min(x.a, x.b), std::max(x.a, x.b)) <
           std::pair(std::min(y.a, y.b), std::max(y.a, y.b));
  });
  std::vector<Edge> unique;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    bool twice = false;
    for (std::size_t j = i; j-- > 0;) {
      if (std::min(edges[j].a, edges[j].b) != std::min(edges[i].a, edges[i].b) ||
          std::max(edges[j].a, edges[j].b) != std::max(edges[i].a, edges[i].b)) {
        break;
      }
      if (same_path(edges[i], edges[j])) {
        twice = true;
        break;
      }
    }
    if (twice) {
      ++counts_.duplicates;
    } else {
      unique.push_back(edges[i]);
    }
  }

  // Ends that lead nowhere are cut back until every node joins two edges or more.
  std::vector<std::vector<std::uint32_t>> at_node(nodes_.size());
  for (std::uint32_t e = 0; e < unique.size(); ++e) {
    at_node[unique[e].a].push_back(e);
    at_node[unique[e].b].push_back(e);
  }
  std::vector<bool> gone(unique.size(), false);
  std::vector<std::size_t> degree(nodes_.size());
  std::vector<std::uint32_t> ends;
  for (std::uint32_t n = 0; n < nodes_.size(); ++n) {
    degree[n] = at_node[n].size();
    if (degree[n] == 1) ends.push_back(n);
  }
  // Among the first ends only: the hint need not cost more than the rest.
  const std::size_t tried = std::min<std::size_t>(ends.size(), 2000);
  for (std::size_t i = 0; i < tried; ++i) {
    for (std::size_t j = i + 1; j < tried; ++j) {
      const SectionPoint a = nodes_[ends[i]], b = nodes_[ends[j]];
      const double gap = std::hypot(a.u - b.u, a.v - b.v);
      if (gap < counts_.gap) {
        counts_.gap = gap;
        counts_.gap_at = {(a.u + b.u) / 2, (a.v + b.v) / 2};
      }
    }
  }
  while (!ends.empty()) {
    const std::uint32_t n = ends.back();
    ends.pop_back();
    for (std::uint32_t e : at_node[n]) {
      if (gone[e]) continue;
      gone[e] = true;
      ++counts_.open;
      const std::uint32_t other = unique[e].a == n ? unique[e].b : unique[e].a;
      --degree[n];
      if (--degree[other] == 1) ends.push_back(other);
    }
  }

  // The faces of what is left: around each node its edges in the order of
  // their directions, and from an edge arriving at a node on along the next
  // edge clockwise from the way back, which keeps the face on the left.
  std::vector<HalfEdge> halves;
  std::vector<std::vector<std::uint32_t>> leaving(nodes_.size());
  for (std::uint32_t e = 0; e < unique.size(); ++e) {
    if (gone[e]) continue;
    const Ring& points = pieces_[unique[e].piece].points;
    const std::size_t last = points.size() - 1;
    const double forward = std::atan2(points[1].v - points[0].v, points[1].u - points[0].u);
    const double backward =
        std::atan2(points[last - 1].v - points[last].v, points[last - 1].u - points[last].u);
    halves.push_back({unique[e].piece, unique[e].a, unique[e].b, true, forward});
    halves.push_back({unique[e].piece, unique[e].b, unique[e].a, false, backward});
    leaving[unique[e].a].push_back(static_cast<std::uint32_t>(halves.size() - 2));
    leaving[unique[e].b].push_back(static_cast<std::uint32_t>(halves.size() - 1));
  }
  std::vector<std::uint32_t> position(halves.size());
  for (auto& list : leaving) {
    std::ranges::sort(list, [&](std::uint32_t x, std::uint32_t y) {
      return std::pair(halves[x].angle, x) < std::pair(halves[y].angle, y);
    });
    for (std::uint32_t k = 0; k < list.size(); ++k) position[list[k]] = k;
  }
  auto twin = [](std::uint32_t h) { return h ^ 1u; };
  auto next = [&](std::uint32_t h) {
    const std::vector<std::uint32_t>& around = leaving[halves[h].to];
    const std::uint32_t back = position[twin(h)];
    return around[(back + around.size() - 1) % around.size()];
  };

  // Faces by the component they belong to: the outline around several faces
  // is a loop too, that of a single ring is the ring again.
  std::vector<std::uint32_t> component(nodes_.size(), std::numeric_limits<std::uint32_t>::max());
  std::uint32_t components = 0;
  for (std::uint32_t n = 0; n < nodes_.size(); ++n) {
    if (leaving[n].empty() || component[n] != std::numeric_limits<std::uint32_t>::max()) continue;
    std::vector<std::uint32_t> stack{n};
    component[n] = components;
    while (!stack.empty()) {
      const std::uint32_t m = stack.back();
      stack.pop_back();
      for (std::uint32_t h : leaving[m]) {
        if (component[halves[h].to] == std::numeric_limits<std::uint32_t>::max()) {
          component[halves[h].to] = components;
          stack.push_back(halves[h].to);
        }
      }
    }
    ++components;
  }
  struct Face {
    Ring ring;
    std::size_t entities;
    std::size_t line;
    bool simple;
    std::uint32_t component;
  };
  std::vector<Face> bounded, outer;
  std::vector<std::size_t> faces_in(components, 0);
  std::vector<bool> walked(halves.size(), false);
  for (std::uint32_t start = 0; start < halves.size(); ++start) {
    if (walked[start]) continue;
    Face face{{}, 0, std::numeric_limits<std::size_t>::max(), true, component[halves[start].from]};
    std::vector<std::uint32_t> visited;
    for (std::uint32_t h = start; !walked[h]; h = next(h)) {
      walked[h] = true;
      visited.push_back(halves[h].from);
      const std::size_t count = pieces_[halves[h].piece].points.size();
      for (std::size_t k = 0; k + 1 < count; ++k) face.ring.push_back(at(halves[h], k));
      ++face.entities;
      face.line = std::min<std::size_t>(face.line, pieces_[halves[h].piece].line);
    }
    std::ranges::sort(visited);
    face.simple = std::ranges::adjacent_find(visited) == visited.end();
    const double area = signed_area(face.ring);
    if (area > 0) {
      ++faces_in[face.component];
      bounded.push_back(std::move(face));
    } else if (area < 0) {
      outer.push_back(std::move(face));
    }
  }
  for (Face& face : bounded) found.push_back({std::move(face.ring), face.entities, face.line});
  for (Face& face : outer) {
    if (!face.simple || faces_in[face.component] < 2) continue;
    std::ranges::reverse(face.ring);
    found.push_back({std::move(face.ring), face.entities, face.line});
  }
  return found;
}

DxfMessage counted(std::size_t count, const std::string& chinese, const std::string& english) {
  return {std::to_string(count) + " " + chinese, std::to_string(count) + " " + english};
}

std::string mm_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

bool same_layer(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Whether every corner of `inner` lies inside `outer` and off its edges by
// more than `gap` (none when gap is negative: on an edge is inside then).
bool lies_inside(const DxfLoop& inner, const DxfLoop& outer, double gap) {
  if (inner.bounds.min_u < outer.bounds.min_u - gap ||
      inner.bounds.max_u > outer.bounds.max_u + gap ||
      inner.bounds.min_v < outer.bounds.min_v - gap ||
      inner.bounds.max_v > outer.bounds.max_v + gap || !(inner.area < outer.area)) {
    return false;
  }
  // The distance only where it decides: inside is enough with a negative gap,
  // outside enough with a positive one.
  return std::ranges::all_of(inner.corners, [&](SectionPoint p) {
    const bool in = inside(outer.corners, p);
    if (gap < 0 ? in : !in) return in;
    const double distance = distance_to_edges(outer.corners, p);
    return gap < 0 ? distance <= -gap : distance > gap;
  });
}

// Which loops may hold which. Each loop's bounds are filed in a grid of
// square cells whose side is the power of two at least as large as they are,
// under the cell of their lower left corner; bounds that hold a box are as
// large as it or larger, and their lower left corner lies in its own cell or
// one or two cells below and left of it at their level. A box so finds every
// loop that may hold it in at most nine cells a level, and loops that lie
// apart are never compared: many loops side by side, or inside one outline,
// cost in proportion to their number, not its square.
class Holders {
 public:
  // The loops `which` names (positions in it are what the calls give).
  Holders(const DxfLoops& loops, std::span<const std::size_t> which) {
    for (std::uint32_t k = 0; k < which.size(); ++k) {
      const DxfLoop& loop = loops.loops[which[k]];
      if (std::isnan(loop.area)) continue;  // holds nothing
      const std::optional<int> level = level_of(loop.bounds);
      if (!level) {
        everywhere_.push_back(k);
        continue;
      }
      const double side = std::ldexp(1.0, *level);
      levels_[*level - kMinLevel].push_back(
          {cell(loop.bounds.min_v, side), cell(loop.bounds.min_u, side), loop.area, k});
    }
    for (std::vector<Entry>& level : levels_) std::ranges::sort(level, before);
  }

  // Calls `f(k)` for the position k of each loop larger than `inner` whose
  // bounds may hold its bounds, until it returns true; whether one did.
  template <class F>
  bool any(const DxfLoop& inner, F f) const {
    if (std::isnan(inner.area)) return false;  // nothing holds it
    for (std::uint32_t k : everywhere_) {
      if (f(k)) return true;
    }
    const std::optional<int> level = level_of(inner.bounds);
    if (!level) {  // no finite box: every loop is asked
      for (const std::vector<Entry>& entries : levels_) {
        for (const Entry& e : entries) {
          if (f(e.k)) return true;
        }
      }
      return false;
    }
    const kolbrant::Bounds& box = inner.bounds;
    for (int l = *level; l <= kMaxLevel; ++l) {
      const std::vector<Entry>& entries = levels_[l - kMinLevel];
      if (entries.empty()) continue;
      const double side = std::ldexp(1.0, l);
      const std::int64_t v_high = cell(box.min_v, side), u_high = cell(box.min_u, side);
      const std::int64_t v_low = cell(box.max_v, side) - 2, u_low = cell(box.max_u, side) - 2;
      for (std::int64_t v = std::min(v_low, v_high); v <= v_high; ++v) {
        auto e = std::ranges::lower_bound(
            entries, Entry{v, std::min(u_low, u_high), std::numeric_limits<double>::infinity(), 0},
            before);
        for (; e != entries.end() && e->v == v && e->u <= u_high; ++e) {
          // Larger first within a cell: the rest cannot hold it.
          if (!(e->area > inner.area)) {
            const std::int64_t u = e->u;
            while (e + 1 != entries.end() && (e + 1)->v == v && (e + 1)->u == u) ++e;
            continue;
          }
          if (f(e->k)) return true;
        }
      }
    }
    return false;
  }

 private:
  // Cells from 2^-20 mm, about a nanometre (a coordinate within
  // kMaxCoordinate is then fewer than 2^62 cells from the origin), to 2^62 mm;
  // bounds larger, or not finite, are offered to every box.
  static constexpr int kMinLevel = -20, kMaxLevel = 62;

  struct Entry {
    std::int64_t v, u;  // the cell of the lower left corner
    double area;
    std::uint32_t k;
  };
  static bool before(const Entry& a, const Entry& b) {
    if (a.v != b.v) return a.v < b.v;
    if (a.u != b.u) return a.u < b.u;
    if (a.area != b.area) return a.area > b.area;
    return a.k < b.k;
  }

  // None for bounds that are no finite box.
  static std::optional<int> level_of(const kolbrant::Bounds& b) {
    const double size = std::max(b.width(), b.height());
    if (!std::isfinite(b.min_u) || !std::isfinite(b.min_v) || !(b.min_u <= b.max_u) ||
        !(b.min_v <= b.max_v) || !(size <= std::ldexp(1.0, kMaxLevel))) {
      return std::nullopt;
    }
    if (size == 0) return kMinLevel;
    int exponent = 0;
    std::frexp(size, &exponent);  // size < 2^exponent
    return std::max(exponent, kMinLevel);
  }

  static std::int64_t cell(double x, double side) {
    constexpr double kLimit = 0x1p62;
    return static_cast<std::int64_t>(std::clamp(std::floor(x / side), -kLimit, kLimit));
  }

  std::vector<std::uint32_t> everywhere_;
  std::array<std::vector<Entry>, kMaxLevel - kMinLevel + 1> levels_;
};

}  // namespace

DxfLoops find_loops(const DxfDrawing& drawing, const LoopOptions& options) {
  DxfLoops result;
  Counts counts;
  const bool usable = options.mm_per_unit > 0 && std::isfinite(options.mm_per_unit) &&
                      options.chord_error_mm > 0 && std::isfinite(options.chord_error_mm) &&
                      options.join_tolerance_mm > 0 && std::isfinite(options.join_tolerance_mm);
  LoopOptions safe = options;
  if (!usable) {
    safe.mm_per_unit =
        std::isfinite(options.mm_per_unit) && options.mm_per_unit > 0 ? options.mm_per_unit : 1;
    safe.chord_error_mm = LoopOptions{}.chord_error_mm;
    safe.join_tolerance_mm = LoopOptions{}.join_tolerance_mm;
  }
  std::vector<Piece> pieces = Expander(drawing, safe, counts).expand();

  auto add_loop = [&](Ring ring, std::uint32_t layer, DxfLoop::Source source, std::size_t entities,
                      std::size_t line) {
    ring = cleaned(std::move(ring));
    if (ring.size() < 3) {
      ++counts.zero_length;
      return;
    }
    double area = signed_area(ring);
    kolbrant::Bounds bounds;
    bounds.add(ring);
    if (area == 0) {
      // A figure-8 whose lobes cancel has no area, but is a loop that
      // crosses itself, and is named so; only a ring along one line is none.
      if (!(bounds.width() > 0 && bounds.height() > 0)) {
        ++counts.zero_length;
        return;
      }
      result.loops.push_back(DxfLoop{drawing.content.layers[layer], std::move(ring), area, bounds,
                                     source, entities, line, false});
      return;
    }
    if (area < 0) {
      // Summed again the way round it is kept: the sum in the other order
      // may differ in its last bits.
      std::ranges::reverse(ring);
      area = signed_area(ring);
      if (!(area > 0)) {
        ++counts.zero_length;
        return;
      }
    }
    result.loops.push_back(DxfLoop{drawing.content.layers[layer], std::move(ring), area, bounds,
                                   source, entities, line, false});
  };

  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> open_by_layer;
  for (std::uint32_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    if (piece.closed) {
      add_loop(std::move(piece.points), piece.layer,
               piece.source == DxfPath::Source::Polyline ? DxfLoop::Source::Polyline
                                                         : DxfLoop::Source::Circle,
               1, piece.line);
    } else {
      open_by_layer[piece.layer].push_back(i);
    }
  }
  std::vector<std::uint32_t> layers;
  for (const auto& [layer, list] : open_by_layer) layers.push_back(layer);
  std::ranges::sort(layers);
  Chains chains(pieces, safe.join_tolerance_mm, counts);
  for (std::uint32_t layer : layers) {
    for (auto& f : chains.loops(open_by_layer[layer])) {
      add_loop(std::move(f.ring), layer, DxfLoop::Source::Chain, f.entities, f.line);
    }
  }

  std::ranges::stable_sort(result.loops, [](const DxfLoop& a, const DxfLoop& b) {
    return a.area != b.area ? a.area > b.area : a.line < b.line;
  });
  std::size_t budget = kCrossingBudget;
  for (DxfLoop& loop : result.loops) loop.self_intersecting = crosses_itself(loop.corners, budget);

  auto note = [&](DxfNote::Kind kind, std::size_t count, DxfMessage message) {
    if (count > 0) result.notes.push_back({kind, count, std::move(message)});
  };
  if (!usable) {
    note(DxfNote::Kind::OutOfRange, 1,
         {"弦高误差或连接容差不是正数，按 0.5 mm 和 0.1 mm 计",
          "the chord error or the join tolerance is no positive number: 0.5 mm and 0.1 mm taken"});
  }
  note(DxfNote::Kind::MissingBlock, counts.missing_blocks,
       counted(counts.missing_blocks, "个插入的图块在文件中没有定义，未读取",
               "inserts of blocks that the file does not define not read"));
  note(DxfNote::Kind::BlocksTooDeep, counts.too_deep,
       counted(counts.too_deep, "个图块嵌套超过 16 层（或插入自身），更深处未读取",
               "blocks nested deeper than 16 levels (or inserting themselves) not followed"));
  note(DxfNote::Kind::TooManyPieces, counts.too_many,
       {"图块展开后超过 " + std::to_string(safe.max_pieces) + " 个图元或 " +
            std::to_string(safe.max_points) + " 个点，其余未读取",
        "the blocks expand to more than " + std::to_string(safe.max_pieces) + " entities or " +
            std::to_string(safe.max_points) + " points: the rest not read"});
  note(DxfNote::Kind::OutOfRange, counts.out_of_range,
       counted(counts.out_of_range, "个图元的坐标超出 ±1e12 mm，未读取",
               "entities with coordinates beyond ±1e12 mm not read"));
  note(DxfNote::Kind::ZeroLength, counts.zero_length,
       counted(counts.zero_length, "个图元或环长度或面积为零，未读取",
               "entities or loops of no length or area left out"));
  note(DxfNote::Kind::Duplicates, counts.duplicates,
       counted(counts.duplicates, "条线重复画在同一位置，只取一条",
               "lines drawn twice over the same place taken once"));
  DxfMessage open = counted(counts.open,
                            "条直线、圆弧或开口多段线没有连成闭合环（连接容差 " +
                                mm_text(safe.join_tolerance_mm) + " mm）",
                            "lines, arcs or open polylines close no loop (ends join within " +
                                mm_text(safe.join_tolerance_mm) + " mm)");
  if (std::isfinite(counts.gap)) {
    const std::string at = "(" + mm_text(counts.gap_at.u) + ", " + mm_text(counts.gap_at.v) + ")";
    open.chinese += "；最近的两个开口端相距 " + mm_text(counts.gap) + " mm，在 " + at + " 处";
    open.english +=
        "; the nearest two loose ends are " + mm_text(counts.gap) + " mm apart, at " + at;
  }
  note(DxfNote::Kind::OpenEnds, counts.open, std::move(open));
  return result;
}

std::optional<std::size_t> largest_loop(const DxfLoops& loops, std::string_view layer) {
  for (std::size_t i = 0; i < loops.loops.size(); ++i) {
    const DxfLoop& loop = loops.loops[i];
    if (!loop.self_intersecting && (layer.empty() || same_layer(loop.layer, layer))) return i;
  }
  return std::nullopt;
}

std::vector<std::size_t> with_holes(const DxfLoops& loops, std::size_t outer) {
  std::vector<std::size_t> chosen;
  if (outer >= loops.loops.size()) return chosen;
  const DxfLoop& o = loops.loops[outer];
  chosen.push_back(outer);
  const double gap = 1e-9 * std::max(o.bounds.width(), o.bounds.height());
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < loops.loops.size(); ++i) {
    const DxfLoop& loop = loops.loops[i];
    if (i != outer && loop.layer == o.layer && !loop.self_intersecting &&
        lies_inside(loop, o, gap)) {
      candidates.push_back(i);
    }
  }
  const Holders holders(loops, candidates);
  for (std::size_t i : candidates) {
    const bool nested = holders.any(loops.loops[i], [&](std::size_t k) {
      const std::size_t j = candidates[k];
      return j != i && lies_inside(loops.loops[i], loops.loops[j], -gap);
    });
    if (!nested) chosen.push_back(i);
  }
  return chosen;
}

std::vector<std::size_t> preselect(const DxfLoops& loops) {
  const std::optional<std::size_t> largest = largest_loop(loops);
  return largest ? with_holes(loops, *largest) : std::vector<std::size_t>{};
}

std::variant<ImportedSection, DxfMessage> section_from_loops(const DxfLoops& loops,
                                                             std::span<const std::size_t> chosen) {
  std::vector<std::size_t> picked(chosen.begin(), chosen.end());
  std::ranges::sort(picked);
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  if (picked.empty()) return DxfMessage{"没有选择截面的轮廓", "no loop chosen for the section"};
  if (picked.back() >= loops.loops.size()) {
    return DxfMessage{"图中没有第 " + std::to_string(picked.back() + 1) + " 个环（共 " +
                          std::to_string(loops.loops.size()) + " 个）",
                      "the drawing has no loop " + std::to_string(picked.back() + 1) + " (it has " +
                          std::to_string(loops.loops.size()) + ")"};
  }
  // Each loop's container among those chosen: the smallest that holds it
  // (the first chosen of equal ones); its depth how many hold it.
  const std::size_t n = picked.size();
  std::vector<std::size_t> depth(n, 0), parent(n, n);
  const Holders holders(loops, picked);
  for (std::size_t i = 0; i < n; ++i) {
    const DxfLoop& inner = loops.loops[picked[i]];
    const double gap = 1e-9 * std::max(inner.bounds.width(), inner.bounds.height());
    holders.any(inner, [&](std::size_t j) {
      const DxfLoop& outer = loops.loops[picked[j]];
      if (i == j || !lies_inside(inner, outer, -gap)) return false;
      ++depth[i];
      if (parent[i] == n || outer.area < loops.loops[picked[parent[i]]].area ||
          (outer.area == loops.loops[picked[parent[i]]].area && j < parent[i])) {
        parent[i] = j;
      }
      return false;
    });
  }
  kolbrant::Bounds bounds;
  for (std::size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 == 0) bounds.add(loops.loops[picked[i]].corners);
  }
  ImportedSection section{{}, {bounds.min_u, bounds.min_v}, {}};
  auto metres = [&](const Ring& ring, bool reversed) {
    Ring out;
    out.reserve(ring.size());
    for (SectionPoint p : ring) {
      out.push_back({(p.u - section.origin_mm.u) / 1000, (p.v - section.origin_mm.v) / 1000});
    }
    if (reversed) std::ranges::reverse(out);
    return out;
  };
  // Outward from the outermost: a loop is a hole when its container is a
  // piece, else a piece of its own. Loops that overlap without one holding
  // the other are pieces side by side, which the section's check refuses.
  std::vector<std::size_t> order(n), polygon_of(n, n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::ranges::stable_sort(order,
                           [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
  for (std::size_t i : order) {
    const Ring& corners = loops.loops[picked[i]].corners;
    if (depth[i] % 2 == 1 && parent[i] < n && polygon_of[parent[i]] < n) {
      section.geometry.polygons[polygon_of[parent[i]]].holes.push_back(metres(corners, true));
      section.loops[polygon_of[parent[i]]].push_back(picked[i]);
    } else {
      polygon_of[i] = section.geometry.polygons.size();
      section.geometry.polygons.push_back({metres(corners, false), {}});
      section.loops.push_back({picked[i]});
    }
  }
  return section;
}

}  // namespace kolbrant::cad
