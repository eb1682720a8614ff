#include "section/predicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kolbrant {

namespace {

// Sums and products with their rounding errors, as exact pairs (Knuth's
// two-sum; the product's error through one fused multiply-add).
struct Pair {
  double value, error;
};
Pair two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
Pair two_product(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

// An exact sum of a few doubles, kept as non-overlapping parts in increasing
// magnitude: its sign is the sign of its largest part.
class ExactSum {
 public:
  void add(double x) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const Pair s = two_sum(x, parts_[i]);
      if (s.error != 0) parts_[kept++] = s.error;
      x = s.value;
    }
    if (x != 0) parts_[kept++] = x;
    size_ = kept;
  }
  void add(Pair p) {
    add(p.error);
    add(p.value);
  }
  int sign() const { return size_ == 0 ? 0 : parts_[size_ - 1] > 0 ? 1 : -1; }

 private:
  std::array<double, 16> parts_{};
  std::size_t size_ = 0;
};

// The determinant expanded into six products, every one exact.
int exact_orientation(SectionPoint a, SectionPoint b, SectionPoint c) {
  ExactSum sum;
  sum.add(two_product(a.u, b.v));
  sum.add(two_product(-a.u, c.v));
  sum.add(two_product(-c.u, b.v));
  sum.add(two_product(-a.v, b.u));
  sum.add(two_product(a.v, c.u));
  sum.add(two_product(c.v, b.u));
  return sum.sign();
}

}  // namespace

int orientation(SectionPoint a, SectionPoint b, SectionPoint c) {
  // Shewchuk's filter: the determinant in floating point, trusted when it
  // exceeds the bound on its rounding error; else the exact sum decides.
  const double left = (a.u - c.u) * (b.v - c.v);
  const double right = (a.v - c.v) * (b.u - c.u);
  const double det = left - right;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2;
  constexpr double kBound = (3 + 16 * kEpsilon) * kEpsilon;
  const double bound = kBound * (std::abs(left) + std::abs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return exact_orientation(a, b, c);
}

Meeting meeting(SectionPoint a, SectionPoint b, SectionPoint c, SectionPoint d) {
  const int abc = orientation(a, b, c), abd = orientation(a, b, d);
  if (abc != 0 && abc == abd) return Meeting::Apart;
  const int cda = orientation(c, d, a), cdb = orientation(c, d, b);
  if (cda != 0 && cda == cdb) return Meeting::Apart;
  if (abc == 0 && abd == 0) {
    // On one line: compare their extents along it, along u unless it runs
    // vertically.
    const bool along_u = a.u != b.u || (a == b && c.u != d.u);
    const auto at = [along_u](SectionPoint p) { return along_u ? p.u : p.v; };
    const double high = std::min(std::max(at(a), at(b)), std::max(at(c), at(d)));
    const double low = std::max(std::min(at(a), at(b)), std::min(at(c), at(d)));
    if (high < low) return Meeting::Apart;
    return high == low ? Meeting::Touch : Meeting::Overlap;
  }
  if (abc == 0 || abd == 0 || cda == 0 || cdb == 0) return Meeting::Touch;
  return Meeting::Cross;
}

int where(std::span<const SectionPoint> ring, SectionPoint p) {
  // Crossings of a ray to the right, decided by the side of each edge the
  // point lies on, so that a point near an edge is counted right.
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const SectionPoint a = ring[j], b = ring[i];
    if (a.v == p.v && b.v == p.v) {
      if (std::min(a.u, b.u) <= p.u && p.u <= std::max(a.u, b.u)) return 0;
      continue;
    }
    if ((a.v > p.v) != (b.v > p.v)) {
      const int side = orientation(a, b, p);
      if (side == 0) return 0;
      if ((side > 0) == (b.v > a.v)) in = !in;
    } else if (p == a) {
      return 0;
    }
  }
  return in ? 1 : -1;
}

}  // namespace kolbrant
