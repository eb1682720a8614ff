#include "section/properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kolbrant {

namespace {

// The area of a ring and its first moments about `o`, times 2 and 6.
struct FirstSums {
  double area2 = 0, u6 = 0, v6 = 0;
};
FirstSums first_sums(const Ring& ring, SectionPoint o) {
  FirstSums s;
  if (ring.size() < 3) return s;
  double pu = ring.back().u - o.u, pv = ring.back().v - o.v;
  for (const SectionPoint& corner : ring) {
    const double qu = corner.u - o.u, qv = corner.v - o.v;
    const double cross = pu * qv - qu * pv;
    s.area2 += cross;
    s.u6 += (pu + qu) * cross;
    s.v6 += (pv + qv) * cross;
    pu = qu;
    pv = qv;
  }
  return s;
}

// The second moments of a ring about the centroid `c`, times 12 and 24, its
// area times 2, and the sums of the magnitudes of the moments' terms: how
// much they cancel, which tells how many digits the sums keep. Each offset
// from the centroid is one subtraction from the corner as given, so that a
// part as thin as a thousandth of the rest keeps its digits near the
// section's own origin.
struct SecondSums {
  double area2 = 0, vv12 = 0, uu12 = 0, uv24 = 0;
  double vv12_terms = 0, uu12_terms = 0, uv24_terms = 0;
  // The corners' offsets farthest from the centroid each way, 0 the least.
  double left = 0, right = 0, bottom = 0, top = 0;
};
// The extreme fibres only of an outer ring (`outer`): a hole lies inside.
template <bool outer>
SecondSums second_sums(const Ring& ring, SectionPoint c) {
  SecondSums s;
  if (ring.size() < 3) {  // no area, but corners all the same
    if constexpr (!outer) return s;
    for (const SectionPoint& corner : ring) {
      s.left = std::min(s.left, corner.u - c.u);
      s.right = std::max(s.right, corner.u - c.u);
      s.bottom = std::min(s.bottom, corner.v - c.v);
      s.top = std::max(s.top, corner.v - c.v);
    }
    return s;
  }
  double pu = ring.back().u - c.u, pv = ring.back().v - c.v;
  for (const SectionPoint& corner : ring) {
    const double qu = corner.u - c.u, qv = corner.v - c.v;
    const double cross = pu * qv - qu * pv;
    const double vv = (pv * (pv + qv) + qv * qv) * cross;
    const double uu = (pu * (pu + qu) + qu * qu) * cross;
    const double uv = (pu * (qv + 2 * pv) + qu * (pv + 2 * qv)) * cross;
    s.area2 += cross;
    s.vv12 += vv;
    s.uu12 += uu;
    s.uv24 += uv;
    s.vv12_terms += std::abs(vv);
    s.uu12_terms += std::abs(uu);
    s.uv24_terms += std::abs(uv);
    if constexpr (outer) {
      s.left = std::min(s.left, qu);
      s.right = std::max(s.right, qu);
      s.bottom = std::min(s.bottom, qv);
      s.top = std::max(s.top, qv);
    }
    pu = qu;
    pv = qv;
  }
  return s;
}

// Numbers of twice the precision, for sums whose terms cancel: each a double
// and the rounding error it leaves (Dekker; the products' errors through one
// fused multiply-add).
struct Twice {
  double hi, lo;
};
Twice quick_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}
Twice operator+(Twice a, Twice b) {
  const double s = a.hi + b.hi, bb = s - a.hi;
  const double error = (a.hi - (s - bb)) + (b.hi - bb);
  return quick_sum(s, error + (a.lo + b.lo));
}
Twice operator-(Twice a) { return {-a.hi, -a.lo}; }
Twice operator-(Twice a, Twice b) { return a + -b; }
Twice operator*(Twice a, Twice b) {
  const double p = a.hi * b.hi;
  return quick_sum(p, std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi));
}
Twice difference(double a, double b) {  // a − b exactly
  const double s = a - b, bb = s - a;
  return {s, (a - (s - bb)) - (b + bb)};
}

// The same second moments in twice the precision, about the centroid `c`
// itself, the corners' offsets from it exact: what is left of a sum whose
// terms cancel to a few of their digits, or of a leg far thinner than the
// distance to the centroid.
struct TwiceSums {
  Twice area2{0, 0}, vv12{0, 0}, uu12{0, 0}, uv24{0, 0};
};
TwiceSums twice_sums(const Ring& ring, SectionPoint c) {
  TwiceSums s;
  if (ring.size() < 3) return s;
  Twice pu = difference(ring.back().u, c.u), pv = difference(ring.back().v, c.v);
  const Twice two{2, 0};
  for (const SectionPoint& corner : ring) {
    const Twice qu = difference(corner.u, c.u), qv = difference(corner.v, c.v);
    const Twice cross = pu * qv - qu * pv;
    s.area2 = s.area2 + cross;
    s.vv12 = s.vv12 + (pv * (pv + qv) + qv * qv) * cross;
    s.uu12 = s.uu12 + (pu * (pu + qu) + qu * qu) * cross;
    s.uv24 = s.uv24 + (pu * (qv + two * pv) + qu * (pv + two * qv)) * cross;
    pu = qu;
    pv = qv;
  }
  return s;
}

// What a ring's sums are multiplied by: outer rings add concrete and holes
// take it away, whichever way each runs.
double sign(double area2, bool hole) { return (area2 < 0) == hole ? 1 : -1; }

}  // namespace

SectionProperties section_properties(const SectionGeometry& geometry) {
  SectionProperties p{};
  if (geometry.polygons.empty() || geometry.polygons.front().outer.empty()) return p;
  // The centroid about a corner of the section, then about that centroid
  // again while it lies far from the point taken, as it does when a leg
  // thinner than rounding reaches far beyond the rest: the sums keep the
  // digits of the concrete near the point they are taken about.
  SectionPoint o = geometry.polygons.front().outer.front();
  double area2 = 0, cu = 0, cv = 0;
  for (int pass = 0; pass < 4; ++pass) {
    double u6 = 0, v6 = 0;
    area2 = 0;
    for (const Polygon& polygon : geometry.polygons) {
      for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
        const FirstSums s = first_sums(h == 0 ? polygon.outer : polygon.holes[h - 1], o);
        const double k = sign(s.area2, h > 0);
        area2 += k * s.area2;
        u6 += k * s.u6;
        v6 += k * s.v6;
      }
    }
    // No area that registers (a leg thinner than rounding and nothing else):
    // no centroid, and no property.
    if (area2 == 0) return p;
    cu = u6 / (3 * area2);
    cv = v6 / (3 * area2);
    if (!(cu * cu + cv * cv > 1e6 * std::abs(area2))) break;
    o = {o.u + cu, o.v + cv};
  }
  p.area = area2 / 2;
  p.u = o.u + cu;
  p.v = o.v + cv;

  // About the centroid: coordinates near the concrete, whatever the origin.
  const SectionPoint c{p.u, p.v};
  double vv12 = 0, uu12 = 0, uv24 = 0, vv12_terms = 0, uu12_terms = 0, uv24_terms = 0;
  // The extreme fibres: the corners of the outer rings (the holes lie
  // inside) farthest from the centroid each way.
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const Polygon& polygon : geometry.polygons) {
    for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
      const SecondSums s = h == 0 ? second_sums<true>(polygon.outer, c)
                                  : second_sums<false>(polygon.holes[h - 1], c);
      const double k = sign(s.area2, h > 0);
      vv12 += k * s.vv12;
      uu12 += k * s.uu12;
      uv24 += k * s.uv24;
      vv12_terms += s.vv12_terms;
      uu12_terms += s.uu12_terms;
      uv24_terms += s.uv24_terms;
      if (h == 0) {
        left = std::min(left, s.left);
        right = std::max(right, s.right);
        bottom = std::min(bottom, s.bottom);
        top = std::max(top, s.top);
      }
    }
  }
  // Terms that cancel to less than an eighth of their size leave the sum a
  // digit short of the others: summed again in twice the precision. Not for
  // a product of noise that the symmetry below sets to 0.
  const auto twice_moments = [&geometry, c] {
    TwiceSums t;
    for (const Polygon& polygon : geometry.polygons) {
      for (std::size_t h = 0; h <= polygon.holes.size(); ++h) {
        const TwiceSums s = twice_sums(h == 0 ? polygon.outer : polygon.holes[h - 1], c);
        const Twice k{sign(s.area2.hi, h > 0), 0};
        t.vv12 = t.vv12 + k * s.vv12;
        t.uu12 = t.uu12 + k * s.uu12;
        t.uv24 = t.uv24 + k * s.uv24;
      }
    }
    return t;
  };
  const auto cancels = [](double sum, double terms) { return std::abs(sum) * 8 < terms; };
  bool twice = false;
  TwiceSums t;
  if (cancels(vv12, vv12_terms) || cancels(uu12, uu12_terms) ||
      (cancels(uv24, uv24_terms) && std::abs(uv24) / 24 >= 1e-12 * ((vv12 + uu12) / 12))) {
    t = twice_moments();
    twice = true;
    vv12 = t.vv12.hi + t.vv12.lo;
    uu12 = t.uu12.hi + t.uu12.lo;
    uv24 = t.uv24.hi + t.uv24.lo;
    // Terms that cancel beyond even that (a spike far thinner than its
    // distance from the centroid) leave no digit to trust: no property at all.
    const auto lost = [](double sum, double terms) { return std::abs(sum) * 0x1p43 < terms; };
    if (lost(vv12, vv12_terms) || lost(uu12, uu12_terms)) {
      vv12 = uu12 = uv24 = std::numeric_limits<double>::quiet_NaN();
    }
  }
  p.Ix = vv12 / 12;
  p.Iy = uu12 / 12;
  p.Ixy = uv24 / 24;
  // Rounding noise in the product of a symmetric section must not tilt its axes.
  if (std::abs(p.Ixy) < 1e-12 * (p.Ix + p.Iy)) p.Ixy = 0;

  const double mean = (p.Ix + p.Iy) / 2;
  double half_difference = (p.Ix - p.Iy) / 2;
  // Nor may the noise in Ix − Iy when they are equal (a cross with equal
  // bars): then every axis is principal, and θ is 0.
  if (std::abs(half_difference) < 1e-12 * (p.Ix + p.Iy)) half_difference = 0;
  // The axis of the larger moment: tan 2θ = −2·Ixy / (Ix − Iy) with v upwards;
  // without a product, X or Y (what the general formula gives them too).
  // The smaller moment not as the difference of the mean and the radius,
  // which loses its digits when one moment is far larger than the other (a
  // long thin bar), but as I1·I2 = Ix·Iy − Ixy², the product's error kept.
  if (p.Ixy == 0) {
    p.I1 = half_difference == 0 ? mean : std::max(p.Ix, p.Iy);
    p.I2 = half_difference == 0 ? mean : std::min(p.Ix, p.Iy);
    p.theta = half_difference < 0 ? 90 : 0;
  } else {
    p.I1 = mean + std::hypot(half_difference, p.Ixy);
    const double square = p.Ixy * p.Ixy;
    double determinant = std::fma(p.Ix, p.Iy, -square) + std::fma(-p.Ixy, p.Ixy, square);
    // Ix·Iy and Ixy² agreeing to more than half their digits (a thin bar
    // askew, its I2 a hundred-millionth of I1 or less): the moments' own
    // rounding decides what is left, so the determinant comes from the
    // moments in twice the precision; where even those cancel, none.
    if (std::abs(determinant) * 0x1p26 < p.Ix * p.Iy) {
      if (!twice) t = twice_moments();
      const Twice half_uv24{t.uv24.hi / 2, t.uv24.lo / 2};
      const Twice d = t.vv12 * t.uu12 - half_uv24 * half_uv24;
      determinant = (d.hi + d.lo) / 144;
      if (!(std::abs(determinant) * 0x1p90 >= p.Ix * p.Iy)) {
        determinant = std::numeric_limits<double>::quiet_NaN();
      }
    }
    p.I2 = determinant / p.I1;
    p.theta = std::atan2(-p.Ixy, half_difference) / 2 * 180 / std::numbers::pi;
    if (p.theta <= -90) p.theta += 180;
  }
  p.ix = std::sqrt(p.Ix / p.area);
  p.iy = std::sqrt(p.Iy / p.area);
  p.i_min = std::sqrt(p.I2 / p.area);

  // An extreme fibre that rounds onto the centroid (a section far thinner
  // than it is long) has no modulus to give: infinite, which no front end
  // shows.
  const auto modulus = [](double moment, double distance) {
    return distance > 0 ? moment / distance : std::numeric_limits<double>::infinity();
  };
  p.W_top = modulus(p.Ix, top);
  p.W_bottom = modulus(p.Ix, -bottom);
  p.W_left = modulus(p.Iy, -left);
  p.W_right = modulus(p.Iy, right);
  p.rectangle_ratio = std::sqrt(std::sqrt(144 * p.Ix * p.Iy)) / p.area;
  return p;
}

EquivalentRectangle equivalent_rectangle(const SectionProperties& p) {
  const double bh = std::sqrt(std::sqrt(p.Iy * (p.Ix * 144)));
  const double h = std::sqrt(bh * std::sqrt(p.Ix / p.Iy));
  return {bh / h, h};
}

}  // namespace kolbrant
