#include "rc/bars.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "rc/rc_text.h"

namespace kolbrant {

namespace {

// Below this relative difference two lengths are taken as equal: the faces of
// a symmetric outline come out of the offsets a few units in the last place
// apart, and their bars must not depend on that.
constexpr double kTie = 1e-9;

constexpr double kMmPerM = 1000;

SectionPoint minus(SectionPoint a, SectionPoint b) { return {a.u - b.u, a.v - b.v}; }
double dot(SectionPoint a, SectionPoint b) { return a.u * b.u + a.v * b.v; }
double cross(SectionPoint a, SectionPoint b) { return a.u * b.v - a.v * b.u; }
double length(SectionPoint a) { return std::sqrt(dot(a, a)); }

SectionPoint in_mm(SectionPoint p, SectionPoint origin) {
  return {(p.u - origin.u) * kMmPerM, (p.v - origin.v) * kMmPerM};
}

// The unit normal of the edge a → b pointing into a counter-clockwise ring.
SectionPoint inward_normal(SectionPoint a, SectionPoint b) {
  const SectionPoint e = minus(b, a);
  const double l = length(e);
  return {-e.v / l, e.u / l};
}

// Whether a lies lower than b, or as low and to its left.
bool lower_left(SectionPoint a, SectionPoint b) { return a.v < b.v || (a.v == b.v && a.u < b.u); }

// The corners of a ring, counter-clockwise from its lowest, leftmost corner:
// repeated points and points where the outline runs straight on left out. A
// checked outline (counter-clockwise, nothing repeated) is read where it
// stands; any other is copied in that form first. The walk starts at the
// lowest, leftmost point, a corner but where the outline turns too little.
void corners_of(const Ring& ring, std::vector<SectionPoint>& points,
                std::vector<SectionPoint>& corners) {
  const bool clockwise = signed_area(ring) < 0;
  bool repeats = !ring.empty() && ring.back() == ring.front();
  for (std::size_t k = 1; k < ring.size() && !repeats; ++k) repeats = ring[k] == ring[k - 1];
  std::span<const SectionPoint> walk = ring;
  if (clockwise || repeats) {
    points.clear();
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const SectionPoint p = clockwise ? ring[ring.size() - 1 - k] : ring[k];
      if (points.empty() || !(p == points.back())) points.push_back(p);
    }
    while (points.size() > 1 && points.back() == points.front()) points.pop_back();
    walk = points;
  }

  corners.clear();
  const std::size_t n = walk.size();
  std::size_t first = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (lower_left(walk[i], walk[first])) first = i;
  }
  for (std::size_t k = 0, i = first; k < n; ++k, i = i + 1 == n ? 0 : i + 1) {
    const SectionPoint e1 = minus(walk[i], walk[i == 0 ? n - 1 : i - 1]);
    const SectionPoint e2 = minus(walk[i + 1 == n ? 0 : i + 1], walk[i]);
    const double turn = cross(e1, e2);
    const bool straight_on =
        turn * turn <= kTie * kTie * (dot(e1, e1) * dot(e2, e2)) && dot(e1, e2) > 0;
    if (!straight_on) corners.push_back(walk[i]);
  }
  if (corners.empty() || corners.front() == walk[first]) return;
  // The lowest point lies where the outline runs all but straight on: the
  // lowest, leftmost of the corners goes first.
  const auto lowest = std::ranges::min_element(corners, lower_left);
  std::rotate(corners.begin(), lowest,
              corners.end());  // not ranges::rotate: clang with this standard library refuses it
}

// One face of the bars' path: from the bar at its corner to the next corner's.
struct Face {
  SectionPoint from, to;  // the corner bars' centres
  double length;          // between them
  int between = 0;        // bars placed between them
  double spacing = 0;     // were one more placed between them
};

// The bars a face can take between its corner bars, their centres at least
// `diameter` apart.
int capacity(double face_length, double diameter) {
  const double least = diameter * (1 - kTie);
  int k = std::max(0, static_cast<int>(std::floor(face_length / diameter)) - 1);
  while (k > 0 && face_length / (k + 1) < least) --k;
  while (face_length / (k + 2) >= least) ++k;
  return k;
}

bool finite(SectionPoint p) { return std::isfinite(p.u) && std::isfinite(p.v); }

// Whether the segment a–b (ab = b − a, l2 = |ab|²) comes nearer to p than
// √limit2; no division, as every bar is tried against every face.
bool nearer_than(SectionPoint p, SectionPoint a, SectionPoint b, SectionPoint ab, double l2,
                 double limit2) {
  const SectionPoint ap = minus(p, a);
  const double along = dot(ap, ab);
  if (along <= 0) return dot(ap, ap) < limit2;
  if (along >= l2) {
    const SectionPoint bp = minus(p, b);
    return dot(bp, bp) < limit2;
  }
  const double across = cross(ap, ab);  // |ab| times the distance to the line
  return across * across < limit2 * l2;
}

bool nearer_than(SectionPoint p, SectionPoint a, SectionPoint b, double limit2) {
  const SectionPoint ab = minus(b, a);
  return nearer_than(p, a, b, ab, dot(ab, ab), limit2);
}

bool nearer_than(const Ring& ring, SectionPoint p, double limit2) {
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if (nearer_than(p, ring[j], ring[i], limit2)) return true;
  }
  return false;
}

bool nearer_than(const Polygon& polygon, SectionPoint p, double limit2) {
  return nearer_than(polygon.outer, p, limit2) ||
         std::ranges::any_of(polygon.holes,
                             [&](const Ring& hole) { return nearer_than(hole, p, limit2); });
}

// An edge of a ring as the bar checks take it, from the ring's point before
// to its point: every bar is tried against every edge, so what depends on the
// edge alone is worked out once. Its box is grown by a reach of at least
// twice the greatest distance a bar must keep from it: a bar beyond the grown
// box is that far from the edge, whatever the rounding of the exact test.
struct CheckedEdge {
  SectionPoint a, b, ab;
  double l2;
  double low_u, high_u, low_v, high_v;  // the box, grown
};

void edges_of(const Ring& ring, double reach, std::vector<CheckedEdge>& edges) {
  edges.clear();
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const SectionPoint a = ring[j], b = ring[i], ab = minus(b, a);
    edges.push_back({a, b, ab, dot(ab, ab), std::min(a.u, b.u) - reach, std::max(a.u, b.u) + reach,
                     std::min(a.v, b.v) - reach, std::max(a.v, b.v) + reach});
  }
}

// Whether a point is inside the ring of the edges (as `inside` of the
// geometry) and comes nearer to none of them than √limit2 (as `nearer_than`
// of a ring), in one pass that stops at the first edge too near.
struct Placement {
  bool inside, near;
};

Placement placement(std::span<const CheckedEdge> edges, SectionPoint p, double limit2) {
  Placement found{false, false};
  for (const CheckedEdge& e : edges) {
    // Beyond the grown v range the ray to the right cannot cross the edge
    // either: a crossing needs min_v <= v < max_v, also where the sums round.
    if (p.v < e.low_v || p.v > e.high_v) continue;
    if ((e.a.v > p.v) != (e.b.v > p.v)) {
      const double u = e.a.u + (p.v - e.a.v) / (e.b.v - e.a.v) * (e.b.u - e.a.u);
      if (p.u < u) found.inside = !found.inside;
    }
    if (p.u < e.low_u || p.u > e.high_u) continue;
    if (nearer_than(p, e.a, e.b, e.ab, e.l2, limit2)) return {found.inside, true};
  }
  return found;
}

// Whether two bars of one diameter overlap, each pair tried as `check_bars`
// tries it: the bars taken in order of u, a pair only while their u lie less
// than the least distance apart (further apart in u, the distance is more).
bool overlap_of_one_diameter(std::span<const Bar> bars) {
  const double radius = bars.front().diameter / 2;
  const double least_apart = (radius + bars.front().diameter / 2) * (1 - kTie);
  const double least2 = least_apart * least_apart;
  thread_local std::vector<SectionPoint> centres;
  centres.clear();
  for (const Bar& bar : bars) centres.push_back(bar.centre);
  std::ranges::sort(centres, {}, &SectionPoint::u);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    for (std::size_t j = i + 1; j < centres.size() && centres[j].u - centres[i].u < least_apart;
         ++j) {
      const SectionPoint between = minus(centres[j], centres[i]);
      if (dot(between, between) < least2) return true;
    }
  }
  return false;
}

// Whether bars in a section of one piece pass every check of `check_bars`:
// the same tests, with the edges prepared once. A schedule checks the bars of
// every row, and nearly all pass; a fault is then found again, and described,
// by the checks one by one.
bool all_clear(const Polygon& piece, std::span<const Bar> bars) {
  if (bars.empty()) return true;
  bool one_diameter = true;
  double widest = 0;
  for (const Bar& bar : bars) {
    if (!finite(bar.centre) || !std::isfinite(bar.diameter) || !(bar.diameter > 0)) return false;
    one_diameter = one_diameter && bar.diameter == bars.front().diameter;
    widest = std::max(widest, bar.diameter);
  }
  const double reach = 2 * (widest / 2 * (1 - kTie));
  thread_local std::vector<CheckedEdge> outer;
  thread_local std::vector<std::vector<CheckedEdge>> holes;
  edges_of(piece.outer, reach, outer);
  holes.resize(piece.holes.size());
  for (std::size_t h = 0; h < holes.size(); ++h) edges_of(piece.holes[h], reach, holes[h]);
  for (const Bar& bar : bars) {
    const double radius = bar.diameter / 2;
    const double least = radius * (1 - kTie);
    const double limit2 = least * least;
    const Placement in_outer = placement(outer, bar.centre, limit2);
    if (!in_outer.inside || in_outer.near) return false;
    for (const auto& hole : holes) {
      const Placement in_hole = placement(hole, bar.centre, limit2);
      if (in_hole.inside || in_hole.near) return false;
    }
  }
  if (one_diameter) return !overlap_of_one_diameter(bars);
  for (std::size_t i = 1; i < bars.size(); ++i) {
    const double radius = bars[i].diameter / 2;
    for (std::size_t j = 0; j < i; ++j) {
      const SectionPoint between = minus(bars[i].centre, bars[j].centre);
      const double least_apart = (radius + bars[j].diameter / 2) * (1 - kTie);
      if (dot(between, between) < least_apart * least_apart) return false;
    }
  }
  return true;
}

}  // namespace

SectionPoint drawing_origin(const SectionGeometry& geometry) {
  const Bounds box = bounds_of(geometry);
  return {box.min_u, box.min_v};
}

Bar bar_from_drawing(SectionPoint origin, double u_mm, double v_mm, double diameter_mm) {
  return {{origin.u + u_mm / kMmPerM, origin.v + v_mm / kMmPerM}, diameter_mm / kMmPerM};
}

std::optional<BarRefusal> lay_out_bars(const SectionGeometry& geometry, const BarRule& rule,
                                       double cover, std::vector<Bar>& bars) {
  bars.clear();
  const double d = rule.diameter;
  if (!std::isfinite(d) || !std::isfinite(cover)) return BarRefusal{BarFault::NotFinite};
  if (rule.count <= 0 || d <= 0 || cover <= 0) return BarRefusal{BarFault::NotPositive};
  if (geometry.polygons.size() != 1) {
    return BarRefusal{.fault = BarFault::SeveralPieces,
                      .value = static_cast<double>(geometry.polygons.size())};
  }
  if (cover < d / 2) {
    return BarRefusal{.fault = BarFault::CoverBelowRadius,
                      .value = cover * kMmPerM,
                      .limit = d / 2 * kMmPerM,
                      .diameter = d * kMmPerM};
  }
  // Kept from call to call: a schedule lays out bars for every row.
  thread_local std::vector<SectionPoint> points, corners, normals;
  thread_local std::vector<Face> faces;
  corners_of(geometry.polygons.front().outer, points, corners);
  const std::size_t m = corners.size();
  if (m < 3 || static_cast<std::size_t>(rule.count) < m) {
    return BarRefusal{.fault = BarFault::FewerThanCorners,
                      .value = static_cast<double>(rule.count),
                      .limit = static_cast<double>(m)};
  }
  const auto next = [m](std::size_t i) { return i + 1 == m ? 0 : i + 1; };

  // Each corner's bar where the two faces, moved inwards by `cover`, meet;
  // normals[i] is that of the face from corner i to the next.
  normals.resize(m);
  for (std::size_t i = 0; i < m; ++i) normals[i] = inward_normal(corners[i], corners[next(i)]);
  faces.assign(m, Face{});
  for (std::size_t i = 0; i < m; ++i) {
    const SectionPoint at = corners[i];
    const SectionPoint n1 = normals[i == 0 ? m - 1 : i - 1], n2 = normals[i];
    const double meet = 1 + dot(n1, n2);  // 1 + cos of the turn: 0 where the outline doubles back
    if (!(meet > kTie)) {
      return BarRefusal{.fault = BarFault::TooNarrow,
                        .at = in_mm(at, drawing_origin(geometry)),
                        .value = 0,
                        .limit = cover * kMmPerM};
    }
    faces[i].from = {at.u + cover * (n1.u + n2.u) / meet, at.v + cover * (n1.v + n2.v) / meet};
  }
  for (std::size_t i = 0; i < m; ++i) {
    Face& f = faces[i];
    f.to = faces[next(i)].from;
    const SectionPoint along = minus(f.to, f.from);
    const SectionPoint face = minus(corners[next(i)], corners[i]);
    if (!(dot(along, face) > 0)) {  // the corner bars cross over: the face is too short
      return BarRefusal{.fault = BarFault::TooNarrow,
                        .at = in_mm(corners[i], drawing_origin(geometry)),
                        .value = length(face) * kMmPerM,
                        .limit = cover * kMmPerM};
    }
    f.length = length(along);
    f.spacing = f.length / 2;  // with one bar between its corner bars
  }

  // The other bars to the faces left with the widest spacing. Faces whose
  // spacings tie (the mirror images of a symmetric outline) take theirs
  // together: where fewer bars remain than such faces, they go to the widest
  // faces that can take them together, and only where none can, to the
  // earlier faces of the fewest that tie, so that a symmetric outline keeps
  // its symmetry, or one line of it, wherever its faces allow.
  const auto ties = [](const Face& f, double spacing) {
    return f.spacing <= spacing * (1 + kTie) && f.spacing >= spacing * (1 - kTie);
  };
  for (int extra = rule.count - static_cast<int>(m); extra > 0;) {
    double widest = 0;
    for (const Face& f : faces) widest = std::max(widest, f.spacing);
    if (widest < d * (1 - kTie)) {  // bars that just touch still fit
      int fit = static_cast<int>(m);
      for (const Face& f : faces) fit += capacity(f.length, d);
      return BarRefusal{.fault = BarFault::TooManyForFaces,
                        .value = static_cast<double>(rule.count),
                        .limit = static_cast<double>(fit),
                        .diameter = d * kMmPerM};
    }
    // The widest spacing whose tied faces are no more than the bars left;
    // failing that, the one with the fewest tied faces, to split: two mirror
    // images split keep the other line of symmetry, four keep none.
    std::optional<double> together, fewest;
    std::ptrdiff_t fewest_tied = 0;
    for (double below = std::numeric_limits<double>::infinity();;) {
      double spacing = 0;
      for (const Face& f : faces) {
        if (f.spacing < below * (1 - kTie)) spacing = std::max(spacing, f.spacing);
      }
      if (spacing < d * (1 - kTie)) break;
      const auto tied =
          std::ranges::count_if(faces, [&](const Face& f) { return ties(f, spacing); });
      if (tied <= extra) {
        together = spacing;
        break;
      }
      if (!fewest || tied < fewest_tied) {
        fewest = spacing;
        fewest_tied = tied;
      }
      below = spacing;
    }
    // The earlier faces of the group, one bar each, as many as are left.
    for (Face& f : faces) {
      if (extra == 0) break;
      if (ties(f, together ? *together : *fewest)) {
        ++f.between;
        f.spacing = f.length / (f.between + 2);
        --extra;
      }
    }
  }

  bars.reserve(static_cast<std::size_t>(rule.count));
  for (const Face& f : faces) {
    bars.push_back({f.from, d});
    const SectionPoint along = minus(f.to, f.from);
    for (int j = 1; j <= f.between; ++j) {
      const double t = static_cast<double>(j) / (f.between + 1);
      bars.push_back({{f.from.u + along.u * t, f.from.v + along.v * t}, d});
    }
  }
  std::optional<BarRefusal> refusal = check_bars(geometry, bars);
  if (refusal) bars.clear();
  return refusal;
}

std::optional<BarRefusal> check_bars(const SectionGeometry& geometry, std::span<const Bar> bars) {
  if (geometry.polygons.size() == 1 && all_clear(geometry.polygons.front(), bars)) {
    return std::nullopt;
  }
  const SectionPoint origin = drawing_origin(geometry);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const std::size_t number = i + 1;
    if (!finite(bar.centre) || !std::isfinite(bar.diameter)) {
      return BarRefusal{.fault = BarFault::NotFinite, .bar = number};
    }
    const SectionPoint at = in_mm(bar.centre, origin);
    if (bar.diameter <= 0) {
      return BarRefusal{
          .fault = BarFault::NotPositive, .bar = number, .at = at, .value = bar.diameter * kMmPerM};
    }
    const double radius = bar.diameter / 2;
    const auto piece = std::ranges::find_if(
        geometry.polygons, [&](const Polygon& p) { return inside(p.outer, bar.centre); });
    if (piece == geometry.polygons.end()) {
      return BarRefusal{.fault = BarFault::Outside, .bar = number, .at = at};
    }
    if (std::ranges::any_of(piece->holes, [&](const Ring& h) { return inside(h, bar.centre); })) {
      return BarRefusal{.fault = BarFault::InHole, .bar = number, .at = at};
    }
    // Squares compared first: the distances are worked out only for the message.
    const double least = radius * (1 - kTie);
    if (nearer_than(*piece, bar.centre, least * least)) {
      return BarRefusal{.fault = BarFault::TooCloseToFace,
                        .bar = number,
                        .at = at,
                        .value = distance_to_edges(*piece, bar.centre) * kMmPerM,
                        .limit = radius * kMmPerM};
    }
    for (std::size_t j = 0; j < i; ++j) {
      const SectionPoint between = minus(bar.centre, bars[j].centre);
      const double needed = radius + bars[j].diameter / 2;
      const double least_apart = needed * (1 - kTie);
      if (dot(between, between) < least_apart * least_apart) {
        const double apart = length(between);
        return BarRefusal{.fault = BarFault::Overlap,
                          .bar = number,
                          .other = j + 1,
                          .at = at,
                          .value = apart * kMmPerM,
                          .limit = needed * kMmPerM};
      }
    }
  }
  return std::nullopt;
}

double bar_area(std::span<const Bar> bars) {
  double area = 0;
  for (const Bar& bar : bars) area += std::numbers::pi * bar.diameter * bar.diameter / 4;
  return area;
}

namespace {

// Below a nanometre a length is the rounding of coordinates in metres
// (5.55112e-14 for a bar on a face): said as 0.
std::string mm(double v) { return rc_text::number(std::abs(v) < 1e-6 ? 0.0 : v, 6); }
std::string count(double v) { return rc_text::number(v, 10); }

}  // namespace

std::string chinese_text(const BarRefusal& r, std::string_view key) {
  std::string s(key);
  s += "：";
  const std::string bar = "第 " + count(static_cast<double>(r.bar)) + " 根钢筋";
  switch (r.fault) {
    case BarFault::NotFinite:
      s += r.bar ? bar + "的坐标或直径不是有限的数。" : "根数、直径和 as 须为有限的正数。";
      break;
    case BarFault::NotPositive:
      s += r.bar ? bar + "的直径为 " + mm(r.value) + " mm，应大于 0。"
                 : "根数、直径和 as 须为有限的正数。";
      break;
    case BarFault::SeveralPieces:
      s += "按根数布筋只适用于由一块混凝土构成的截面（此截面有 " + count(r.value) +
           " 块），请逐根给出钢筋。";
      break;
    case BarFault::CoverBelowRadius:
      s += "as = " + mm(r.value) + " mm 小于钢筋半径 " + mm(r.limit) + " mm，钢筋会露出截面。";
      break;
    case BarFault::FewerThanCorners:
      s += count(r.value) + " 根钢筋无法按规则布置：截面外轮廓有 " + count(r.limit) +
           " 个角，每个角须有一根，至少需要 " + count(r.limit) + " 根。";
      break;
    case BarFault::TooNarrow:
      s += "自 " + point_text(r.at) + " 起的边长 " + mm(r.value) +
           " mm，不足以在距相邻两边 as = " + mm(r.limit) + " mm 处布置钢筋。";
      break;
    case BarFault::TooManyForFaces:
      s += count(r.value) + " 根直径 " + mm(r.diameter) + " mm 的钢筋放不下：各边最多可容纳 " +
           count(r.limit) + " 根而不重叠。";
      break;
    case BarFault::Outside:
      s += bar + "（" + point_text(r.at) + " mm）位于混凝土之外。";
      break;
    case BarFault::InHole:
      s += bar + "（" + point_text(r.at) + " mm）位于孔洞之内。";
      break;
    case BarFault::TooCloseToFace:
      s += bar + "（" + point_text(r.at) + " mm）距截面边缘 " + mm(r.value) + " mm，小于其半径 " +
           mm(r.limit) + " mm。";
      break;
    case BarFault::Overlap:
      s += bar + "（" + point_text(r.at) + " mm）与第 " + count(static_cast<double>(r.other)) +
           " 根钢筋重叠：圆心相距 " + mm(r.value) + " mm，小于 " + mm(r.limit) + " mm。";
      break;
  }
  return s;
}

std::string english_text(const BarRefusal& r, std::string_view key) {
  std::string s(key);
  s += ": ";
  const std::string bar = "bar " + count(static_cast<double>(r.bar));
  switch (r.fault) {
    case BarFault::NotFinite:
      s += r.bar ? bar + ": a coordinate or the diameter is no finite number"
                 : "the count, the diameter and as must be finite numbers above 0";
      break;
    case BarFault::NotPositive:
      s += r.bar ? bar + " has a diameter of " + mm(r.value) + " mm; it must be above 0"
                 : "the count, the diameter and as must be finite numbers above 0";
      break;
    case BarFault::SeveralPieces:
      s += "the layout rule places bars in a section of one piece (this one has " + count(r.value) +
           "); give the bars as a list";
      break;
    case BarFault::CoverBelowRadius:
      s += "as = " + mm(r.value) + " mm is less than the bars' radius " + mm(r.limit) +
           " mm: the bars would stick out of the faces";
      break;
    case BarFault::FewerThanCorners:
      s += count(r.value) + " bars cannot be laid out by the rule: the outline has " +
           count(r.limit) + " corners, one bar each, so at least " + count(r.limit) + " are needed";
      break;
    case BarFault::TooNarrow:
      s += "the face from " + point_text(r.at) + " mm is " + mm(r.value) +
           " mm long, too short for bars at as = " + mm(r.limit) + " mm from both its neighbours";
      break;
    case BarFault::TooManyForFaces:
      s += count(r.value) + " bars of " + mm(r.diameter) +
           " mm do not fit: the faces take at most " + count(r.limit) + " without overlaps";
      break;
    case BarFault::Outside:
      s += bar + " at " + point_text(r.at) + " mm lies outside the concrete";
      break;
    case BarFault::InHole:
      s += bar + " at " + point_text(r.at) + " mm lies in a hole";
      break;
    case BarFault::TooCloseToFace:
      s += bar + " at " + point_text(r.at) + " mm is " + mm(r.value) +
           " mm from a face, less than its radius " + mm(r.limit) + " mm";
      break;
    case BarFault::Overlap:
      s += bar + " at " + point_text(r.at) + " mm overlaps bar " +
           count(static_cast<double>(r.other)) + ": their centres are " + mm(r.value) +
           " mm apart, less than " + mm(r.limit) + " mm";
      break;
  }
  return s;
}

}  // namespace kolbrant
