#include "cad/outline_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace kolbrant::cad {

namespace {

// The distinct positions of the pieces' edges along one axis, each cluster of
// positions closer than `tolerance` taken as its first.
class Positions {
 public:
  Positions(std::vector<double> all, double tolerance) : tolerance_(tolerance) {
    std::ranges::sort(all);
    for (double p : all) {
      if (kept_.empty() || p - kept_.back() > tolerance_) kept_.push_back(p);
    }
  }
  std::size_t index(double p) const {
    // The first kept position not below p − tolerance is p's own.
    return static_cast<std::size_t>(std::ranges::lower_bound(kept_, p - tolerance_) -
                                    kept_.begin());
  }
  double operator[](std::size_t i) const { return kept_[i]; }
  std::size_t size() const { return kept_.size(); }

 private:
  double tolerance_;
  std::vector<double> kept_;
};

using Corner = std::pair<std::size_t, std::size_t>;  // grid indices (u, v)

}  // namespace

Polygon outline_polygon(std::span<const Piece> pieces) {
  std::vector<Piece> solid;
  for (const Piece& p : pieces) {
    if (!std::isfinite(p.u) || !std::isfinite(p.v) || !std::isfinite(p.width) ||
        !std::isfinite(p.height) || !std::isfinite(p.u + p.width) ||
        !std::isfinite(p.v + p.height)) {
      return {{}, PolygonFault::Invalid};
    }
    if (p.width < 0 || p.height < 0) return {{}, PolygonFault::Invalid};
    if (p.width > 0 && p.height > 0) solid.push_back(p);
  }
  if (solid.empty()) return {{}, PolygonFault::Empty};

  std::vector<double> us, vs;
  double extent = 0;
  for (const Piece& p : solid) {
    us.insert(us.end(), {p.u, p.u + p.width});
    vs.insert(vs.end(), {p.v, p.v + p.height});
    extent = std::max({extent, std::abs(p.u), std::abs(p.u + p.width), std::abs(p.v),
                       std::abs(p.v + p.height), p.width, p.height});
  }
  const double tolerance = extent * 1e-9;
  const Positions u(std::move(us), tolerance), v(std::move(vs), tolerance);

  // Cell (i, j) lies between positions i and i + 1 along u, j and j + 1 along v.
  const std::size_t columns = u.size() + 1, rows = v.size() + 1;  // a free margin all round
  std::vector<bool> filled(columns * rows, false);
  auto cell = [&](std::size_t i, std::size_t j) { return filled[j * columns + i]; };
  for (const Piece& p : solid) {
    const std::size_t i0 = u.index(p.u), i1 = u.index(p.u + p.width);
    const std::size_t j0 = v.index(p.v), j1 = v.index(p.v + p.height);
    for (std::size_t j = j0; j < j1; ++j) {
      for (std::size_t i = i0; i < i1; ++i) filled[j * columns + i] = true;
    }
  }

  // Every side of a filled cell that borders an empty one, directed so that
  // the filled side lies on its left: together they run counter-clockwise.
  std::multimap<Corner, Corner> edges;
  for (std::size_t j = 0; j + 1 < rows; ++j) {
    for (std::size_t i = 0; i + 1 < columns; ++i) {
      if (!cell(i, j)) continue;
      if (j == 0 || !cell(i, j - 1)) edges.insert({{i, j}, {i + 1, j}});
      if (!cell(i + 1, j)) edges.insert({{i + 1, j}, {i + 1, j + 1}});
      if (!cell(i, j + 1)) edges.insert({{i + 1, j + 1}, {i, j + 1}});
      if (i == 0 || !cell(i - 1, j)) edges.insert({{i, j + 1}, {i, j}});
    }
  }
  if (edges.empty()) return {{}, PolygonFault::Empty};  // every piece thinner than the tolerance

  // Two edges leaving one corner: two parts of the region touch there. The
  // lowest corner at the left starts an edge to the right.
  Corner start = edges.begin()->first;
  for (const auto& [from, to] : edges) {
    if (edges.count(from) > 1) return {{}, PolygonFault::NotOnePiece};
    if (std::pair(from.second, from.first) < std::pair(start.second, start.first)) start = from;
  }
  std::vector<Corner> path{start};
  for (Corner at = edges.find(start)->second; at != start; at = edges.find(at)->second) {
    path.push_back(at);
    if (path.size() > edges.size()) return {{}, PolygonFault::NotOnePiece};
  }
  if (path.size() != edges.size()) return {{}, PolygonFault::NotOnePiece};  // another loop

  Polygon polygon;
  const std::size_t n = path.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Corner before = path[(k + n - 1) % n], here = path[k], after = path[(k + 1) % n];
    const bool straight = (before.first == here.first && here.first == after.first) ||
                          (before.second == here.second && here.second == after.second);
    if (!straight) polygon.corners.push_back({u[here.first], v[here.second]});
  }
  return polygon;
}

double polygon_area(std::span<const SectionPoint> corners) {
  double twice = 0;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const SectionPoint& a = corners[k];
    const SectionPoint& b = corners[(k + 1) % corners.size()];
    twice += a.u * b.v - b.u * a.v;
  }
  return twice / 2;
}

}  // namespace kolbrant::cad
