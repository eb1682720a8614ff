#include "section/bands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kolbrant {

namespace {

// Coordinates within `tolerance` of the first of a run are that one.
std::vector<double> clustered(std::vector<double> values, double tolerance) {
  std::ranges::sort(values);
  std::vector<double> kept;
  for (double v : values) {
    if (kept.empty() || v - kept.back() > tolerance) kept.push_back(v);
  }
  return kept;
}

double snapped(const std::vector<double>& grid, double v) {
  // The last grid line at or below v + the tolerance is v's: values only
  // ever join the line below them.
  auto at = std::ranges::upper_bound(grid, v);
  if (at != grid.begin()) --at;
  return *at;
}

BandsProblem problem(BandsFault fault, std::string chinese, std::string english) {
  return {fault, std::move(chinese), std::move(english)};
}

// A rectangle of grid cells, columns i0…i1 and rows j0…j1, inclusive.
struct Cells {
  std::size_t i0, i1, j0, j1;
};

// The largest filled rectangles of a grid of cells: none extends by a row or
// a column and stays filled.
std::vector<Cells> maximal_rectangles(const std::vector<std::vector<bool>>& filled) {
  const std::size_t columns = filled.size(), rows = filled.front().size();
  // Filled cells below and to the left of each grid point, to test any
  // rectangle at once.
  std::vector<std::vector<std::size_t>> sum(columns + 1, std::vector<std::size_t>(rows + 1, 0));
  for (std::size_t i = 0; i < columns; ++i) {
    for (std::size_t j = 0; j < rows; ++j) {
      sum[i + 1][j + 1] = sum[i][j + 1] + sum[i + 1][j] - sum[i][j] + (filled[i][j] ? 1 : 0);
    }
  }
  const auto full = [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
    const std::size_t count = sum[i1 + 1][j1 + 1] + sum[i0][j0] - sum[i0][j1 + 1] - sum[i1 + 1][j0];
    return count == (i1 - i0 + 1) * (j1 - j0 + 1);
  };
  std::vector<Cells> found;
  for (std::size_t i0 = 0; i0 < columns; ++i0) {
    for (std::size_t i1 = i0; i1 < columns; ++i1) {
      for (std::size_t j0 = 0; j0 < rows; ++j0) {
        for (std::size_t j1 = j0; j1 < rows; ++j1) {
          if (!full(i0, i1, j0, j1)) break;  // taller ones hold this one
          const bool grows = (i0 > 0 && full(i0 - 1, i0 - 1, j0, j1)) ||
                             (i1 + 1 < columns && full(i1 + 1, i1 + 1, j0, j1)) ||
                             (j0 > 0 && full(i0, i1, j0 - 1, j0 - 1)) ||
                             (j1 + 1 < rows && full(i0, i1, j1 + 1, j1 + 1));
          if (!grows) found.push_back({i0, i1, j0, j1});
        }
      }
    }
  }
  return found;
}

struct Junction {
  std::size_t a, b;
  Band overlap;  // its own direction unused
};

// Whether the junction lies at one end of the band, along the band's run.
bool at_end(const Band& band, const Band& j) {
  return band.along_u ? (j.min_u == band.min_u || j.max_u == band.max_u)
                      : (j.min_v == band.min_v || j.max_v == band.max_v);
}

// The side of `web` that the flange reaches out to beyond their junction:
// -1 towards the smaller coordinate, +1 towards the larger.
int side(const Band& web, const Band& flange) {
  return web.along_u ? (flange.min_v < web.min_v ? -1 : 1) : (flange.min_u < web.min_u ? -1 : 1);
}

BandsProblem other_layout(std::size_t bands) {
  const std::string n = std::to_string(bands);
  return problem(BandsFault::OtherLayout,
                 "外轮廓分解为 " + n + " 段直肢，但不是 L、T、十或 Z 形的排列",
                 "the outline makes " + n + " straight bands, not arranged as an L, T, cross or Z");
}

}  // namespace

std::variant<OutlineBands, BandsProblem> bands_of(const SectionGeometry& geometry) {
  if (geometry.polygons.size() != 1) {
    const std::string n = std::to_string(geometry.polygons.size());
    return problem(BandsFault::NotOnePiece, "截面不是一整块（共 " + n + " 块）",
                   "the section is not one piece (" + n + " pieces)");
  }
  const Polygon& polygon = geometry.polygons.front();
  if (!polygon.holes.empty()) {
    return problem(BandsFault::Holes, "截面有孔", "the section has holes");
  }
  const Ring& outer = polygon.outer;
  if (outer.size() > kMaxBandCorners) {
    const std::string n = std::to_string(outer.size());
    return problem(BandsFault::TooManyCorners,
                   "外轮廓有 " + n + " 个角点，多于按直肢分解的上限 " +
                       std::to_string(kMaxBandCorners) + " 个",
                   "the outline has " + n + " corners, more than the " +
                       std::to_string(kMaxBandCorners) + " the search for straight bands takes");
  }

  Bounds box;
  box.add(outer);
  const double tolerance = std::max(box.width(), box.height()) * 1e-9;
  std::vector<double> us, vs;
  for (SectionPoint p : outer) {
    us.push_back(p.u);
    vs.push_back(p.v);
  }
  const std::vector<double> grid_u = clustered(us, tolerance), grid_v = clustered(vs, tolerance);
  Ring ring;
  for (SectionPoint p : outer) ring.push_back({snapped(grid_u, p.u), snapped(grid_v, p.v)});
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const SectionPoint a = ring[i], b = ring[(i + 1) % ring.size()];
    if (a.u != b.u && a.v != b.v) {
      const SectionPoint from = outer[i], to = outer[(i + 1) % outer.size()];
      return problem(BandsFault::SkewedEdge,
                     "外轮廓从 " + point_text(from) + " 到 " + point_text(to) +
                         " 的边既不水平也不竖直（倒角或斜边），不能分解为直肢",
                     "the outline's edge from " + point_text(from) + " to " + point_text(to) +
                         " is neither horizontal nor vertical (a chamfer or a sloping edge): "
                         "no straight bands");
    }
  }

  // Corners a billionth of the outline's size apart are one: a sliver far
  // longer than it is wide has no width left, nor any band.
  const auto no_width = [] {
    return problem(BandsFault::NoWidth, "外轮廓的宽度不到其长度的十亿分之一，不能分解为直肢",
                   "the outline is narrower than a billionth of its length: no straight bands");
  };
  if (grid_u.size() < 2 || grid_v.size() < 2) return no_width();

  // The outline on the grid of its own coordinates: every cell wholly in or
  // wholly out, so its centre tells.
  std::vector<std::vector<bool>> filled(grid_u.size() - 1,
                                        std::vector<bool>(grid_v.size() - 1, false));
  for (std::size_t i = 0; i + 1 < grid_u.size(); ++i) {
    for (std::size_t j = 0; j + 1 < grid_v.size(); ++j) {
      filled[i][j] =
          inside(ring, {(grid_u[i] + grid_u[i + 1]) / 2, (grid_v[j] + grid_v[j + 1]) / 2});
    }
  }
  std::vector<Band> bands;
  for (const Cells& c : maximal_rectangles(filled)) {
    bands.push_back({grid_u[c.i0], grid_v[c.j0], grid_u[c.i1 + 1], grid_v[c.j1 + 1], true});
  }
  if (bands.empty()) return no_width();
  if (bands.size() == 1) {
    return problem(BandsFault::Rectangle, "截面是矩形，没有肢",
                   "the section is a rectangle: it has no legs");
  }

  // Two bands meet at right angles where their overlap spans the one's
  // thickness and the other's: that fixes which way each runs.
  std::vector<Junction> junctions;
  std::vector<std::optional<bool>> along_u(bands.size());
  for (std::size_t a = 0; a < bands.size(); ++a) {
    for (std::size_t b = a + 1; b < bands.size(); ++b) {
      const Band& r = bands[a];
      const Band& s = bands[b];
      const Band o{std::max(r.min_u, s.min_u), std::max(r.min_v, s.min_v),
                   std::min(r.max_u, s.max_u), std::min(r.max_v, s.max_v), true};
      if (o.min_u >= o.max_u || o.min_v >= o.max_v) continue;  // apart, or touching
      bool r_along_u;
      if (o.min_u == s.min_u && o.max_u == s.max_u && o.min_v == r.min_v && o.max_v == r.max_v) {
        r_along_u = true;
      } else if (o.min_u == r.min_u && o.max_u == r.max_u && o.min_v == s.min_v &&
                 o.max_v == s.max_v) {
        r_along_u = false;
      } else {
        return other_layout(bands.size());
      }
      for (auto [k, way] : {std::pair{a, r_along_u}, std::pair{b, !r_along_u}}) {
        if (along_u[k] && *along_u[k] != way) return other_layout(bands.size());
        along_u[k] = way;
      }
      junctions.push_back({a, b, o});
    }
  }
  for (std::size_t k = 0; k < bands.size(); ++k) {
    if (!along_u[k]) return other_layout(bands.size());
    bands[k].along_u = *along_u[k];
  }

  if (bands.size() == 2 && junctions.size() == 1) {
    const Band& j = junctions.front().overlap;
    Band first = bands[0], second = bands[1];
    if (!first.along_u) std::swap(first, second);
    const bool first_end = at_end(first, j), second_end = at_end(second, j);
    if (first_end && second_end) return OutlineBands{BandLayout::L, {first, second}};
    if (!first_end && !second_end) return OutlineBands{BandLayout::Cross, {first, second}};
    // The flange is the band the stem ends in.
    if (first_end) std::swap(first, second);
    return OutlineBands{BandLayout::T, {first, second}};
  }

  if (bands.size() == 3 && junctions.size() == 2) {
    const Junction& p = junctions[0];
    const Junction& q = junctions[1];
    // The web is the band in both junctions.
    std::size_t web;
    if (p.a == q.a || p.a == q.b) {
      web = p.a;
    } else if (p.b == q.a || p.b == q.b) {
      web = p.b;
    } else {
      return other_layout(bands.size());
    }
    const std::size_t f1 = p.a == web ? p.b : p.a, f2 = q.a == web ? q.b : q.a;
    const Band& w = bands[web];
    const bool web_ends = w.along_u ? (std::min(p.overlap.min_u, q.overlap.min_u) == w.min_u &&
                                       std::max(p.overlap.max_u, q.overlap.max_u) == w.max_u)
                                    : (std::min(p.overlap.min_v, q.overlap.min_v) == w.min_v &&
                                       std::max(p.overlap.max_v, q.overlap.max_v) == w.max_v);
    const bool f1_end = at_end(bands[f1], p.overlap), f2_end = at_end(bands[f2], q.overlap);
    if (web_ends && !f1_end && !f2_end) {
      return problem(BandsFault::OtherLayout, "截面是工字形：腹肢连在两翼缘的中部",
                     "the section is an I: the web meets both flanges in their middles");
    }
    if (!web_ends || !f1_end || !f2_end) return other_layout(bands.size());
    if (side(w, bands[f1]) == side(w, bands[f2])) {
      return problem(BandsFault::Channel, "截面是槽形：两翼缘在腹肢的同一侧",
                     "the section is a channel: both flanges on one side of the web");
    }
    Band first = bands[f1], second = bands[f2];
    const bool first_leads = w.along_u ? first.min_u < second.min_u : first.max_v > second.max_v;
    if (!first_leads) std::swap(first, second);
    return OutlineBands{BandLayout::Z, {w, first, second}};
  }
  return other_layout(bands.size());
}

}  // namespace kolbrant
