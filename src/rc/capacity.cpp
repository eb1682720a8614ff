#include "rc/capacity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace kolbrant {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// cos and sin of an angle in degrees, exact at the quarter turns: a section
// bent about its own axes then gets no rounding across them.
std::pair<double, double> turn(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360;
  if (r == 0 || r == 360) return {1, 0};
  if (r == 90) return {0, 1};
  if (r == 180) return {-1, 0};
  if (r == 270) return {0, -1};
  const double a = r * (std::numbers::pi / 180);
  return {std::cos(a), std::sin(a)};
}

double degrees(double radians) { return radians * (180 / std::numbers::pi); }

// The direction of a moment (My, Mx), radians.
double moment_direction(double Mx, double My) { return std::atan2(Mx, My); }

bool finite(double x) { return std::isfinite(x); }
bool positive(double x) { return std::isfinite(x) && x > 0; }

struct Root {
  double x;
  bool converged;
};

// Brent's method on [a, b], where f(a) and f(b) differ in sign (or one is
// zero): bisection whenever interpolation does not shrink the bracket fast
// enough, so it ends within `iterations` evaluations. Converged when |f| is
// within f_tol or the bracket within x_tol.
template <typename F>
Root find_root(F&& f, double a, double b, double fa, double fb, double x_tol, double f_tol,
               int iterations) {
  if (std::abs(fa) <= f_tol) return {a, true};
  if (std::abs(fb) <= f_tol) return {b, true};
  double c = a, fc = fa, d = b - a, e = d;
  for (int i = 0; i < iterations; ++i) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::abs(fc) < std::abs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2 * std::numeric_limits<double>::epsilon() * std::abs(b) + x_tol / 2;
    const double half = (c - b) / 2;
    if (std::abs(half) <= tol || std::abs(fb) <= f_tol) return {b, true};
    if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
      // Secant or inverse quadratic interpolation; fa and fc are not zero here.
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2 * half * s;
        q = 1 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2 * half * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::abs(p);
      if (2 * p < std::min(3 * half * q - std::abs(tol * q), std::abs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = half;
        e = d;
      }
    } else {
      d = half;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::abs(d) > tol ? d : std::copysign(tol, half);
    fb = f(b);
  }
  return {b, std::abs(fb) <= f_tol};
}

}  // namespace

std::string describe(const CapacityRefusal& refusal) {
  const std::string k = std::to_string(refusal.index + 1);
  switch (refusal.fault) {
    case CapacityFault::no_concrete:
      return "the section has no concrete: no ring of three corners, or no area";
    case CapacityFault::non_finite_geometry:
      return "a coordinate, the reference point or a bar diameter is not a finite number, or too "
             "large to compute with";
    case CapacityFault::bad_bar:
      return "bar " + k + ": the diameter must be positive";
    case CapacityFault::bar_outside_concrete:
      return "bar " + k + " lies outside the concrete";
    case CapacityFault::bad_concrete:
      return "the concrete needs fc, n, eps0 and eps_cu positive and finite, and eps0 <= eps_cu";
    case CapacityFault::bad_steel:
      return "the steel needs fy, fy', Es and its ultimate strain positive and finite";
    case CapacityFault::bad_stress_block:
      return "the stress block needs alpha1 and beta1 above 0 and at most 1";
    case CapacityFault::non_finite_load:
      return "load " + k + ": N, Mx and My must be finite numbers";
    case CapacityFault::bad_count:
      return "directions must be 1 to " + std::to_string(CapacitySection::kMaxDirections) +
             ", points 2 to " + std::to_string(CapacitySection::kMaxPoints) + ", and at most " +
             std::to_string(CapacitySection::kMaxPlanes) + " planes in all";
  }
  return {};
}

bool CapacityCheck::holds() const {
  return std::ranges::all_of(loads, [](const LoadVerdict& v) { return v.holds(); });
}

struct CapacitySection::Across {
  double alpha;  // degrees
  SlabProfile profile;
  std::vector<double> bar_d;  // each bar's d
  double depth;               // h, the section's depth across the direction
  double tension_depth;       // of the bar furthest from the top; h without bars
};

std::variant<CapacitySection, CapacityRefusal> CapacitySection::make(const CapacityInput& input,
                                                                     SearchLimits limits) {
  const ConcreteLaw& c = input.concrete;
  const SteelLaw& st = input.steel;
  auto refuse = [](CapacityFault fault, std::size_t index = 0) {
    return CapacityRefusal{fault, index};
  };
  if (!positive(c.fc) || !positive(c.n) || !positive(c.eps0) || !positive(c.eps_cu) ||
      c.eps0 > c.eps_cu) {
    return refuse(CapacityFault::bad_concrete);
  }
  if (!positive(st.fy) || !positive(st.fy_c) || !positive(st.Es) || !positive(st.eps_su)) {
    return refuse(CapacityFault::bad_steel);
  }
  if (input.block && !(positive(input.block->alpha1) && input.block->alpha1 <= 1 &&
                       positive(input.block->beta1) && input.block->beta1 <= 1)) {
    return refuse(CapacityFault::bad_stress_block);
  }
  const SectionPoint ref = input.reference;
  if (!finite(ref.u) || !finite(ref.v)) return refuse(CapacityFault::non_finite_geometry);
  const SectionGeometry& g = input.geometry;
  auto finite_ring = [](const Ring& ring) {
    return std::ranges::all_of(ring, [](SectionPoint p) { return finite(p.u) && finite(p.v); });
  };
  for (const Polygon& polygon : g.polygons) {
    if (!finite_ring(polygon.outer) || !std::ranges::all_of(polygon.holes, finite_ring)) {
      return refuse(CapacityFault::non_finite_geometry);
    }
  }
  for (std::size_t i = 0; i < g.bars.size(); ++i) {
    const Bar& bar = g.bars[i];
    if (!finite(bar.centre.u) || !finite(bar.centre.v) || !finite(bar.diameter)) {
      return refuse(CapacityFault::non_finite_geometry);
    }
    if (!(bar.diameter > 0)) return refuse(CapacityFault::bad_bar, i);
  }

  CapacitySection section;
  // Corners from the reference point: the moments are taken about it, and the
  // levels keep their digits far from the drawing's origin.
  auto relative = [&](const Ring& ring, double sense) {
    SignedRing r{{}, 0};
    r.corners.reserve(ring.size());
    for (const SectionPoint& p : ring) r.corners.push_back({p.u - ref.u, p.v - ref.v});
    const double area = signed_area(r.corners);
    r.sign = area > 0 ? sense : area < 0 ? -sense : 0;
    return std::pair{r, std::abs(area)};
  };
  double area = 0;
  for (const Polygon& polygon : g.polygons) {
    if (polygon.outer.size() < 3) continue;
    auto [outer, outer_area] = relative(polygon.outer, 1);
    if (!finite(outer_area)) return refuse(CapacityFault::non_finite_geometry);  // overflow
    if (outer.sign == 0) continue;
    section.rings_.push_back(std::move(outer));
    area += outer_area;
    for (const Ring& hole : polygon.holes) {
      if (hole.size() < 3) continue;
      auto [inner, inner_area] = relative(hole, -1);
      if (inner.sign == 0) continue;
      section.rings_.push_back(std::move(inner));
      area -= inner_area;
    }
  }
  if (!(area > 0)) return refuse(CapacityFault::no_concrete);
  for (std::size_t i = 0; i < g.bars.size(); ++i) {
    const Bar& bar = g.bars[i];
    if (std::ranges::none_of(g.polygons, [&](const Polygon& p) { return inside(p, bar.centre); })) {
      return refuse(CapacityFault::bar_outside_concrete, i);
    }
    section.bars_.push_back({bar.centre.u - ref.u, bar.centre.v - ref.v,
                             std::numbers::pi * bar.diameter * bar.diameter / 4});
  }

  // Stresses in kPa from here on, so that forces come out in kN and moments
  // in kN·m from lengths in metres.
  section.concrete_ = c;
  section.concrete_.fc = c.fc * 1000;
  section.steel_ = st;
  section.steel_.fy = st.fy * 1000;
  section.steel_.fy_c = st.fy_c * 1000;
  section.steel_.Es = st.Es * 1000;
  section.block_ = input.block;
  section.limits_ = limits;
  section.N_max_ = section.resultants({0, c.eps0, 0}).N;
  section.N_min_ = section.resultants({0, -st.eps_su, 0}).N;
  // Sizes beyond any structure overflow somewhere on the way.
  if (!finite(section.N_max_) || !finite(section.N_min_)) {
    return refuse(CapacityFault::non_finite_geometry);
  }
  return section;
}

CapacitySection::Across CapacitySection::across(double alpha) const {
  alpha = std::fmod(alpha, 360.0);  // reported in [0°, 360°)
  if (alpha < 0) alpha += 360;
  if (alpha == 360) alpha = 0;
  const auto [c, s] = turn(alpha);
  Across a{alpha, slab_profile(rings_, c, s), {}, 0, 0};
  a.depth = a.profile.d_top - a.profile.d_bottom;
  a.bar_d.reserve(bars_.size());
  double lowest = a.profile.d_top;
  for (const RelativeBar& bar : bars_) {
    a.bar_d.push_back(bar.u * c + bar.v * s);
    lowest = std::min(lowest, a.bar_d.back());
  }
  a.tension_depth = a.profile.d_top - lowest;
  if (!(a.tension_depth > 0)) a.tension_depth = a.depth;
  return a;
}

Resultants CapacitySection::resultants(const StrainPlane& plane) const {
  return resultants(across(plane.alpha), plane.eps_top, plane.kappa);
}

Resultants CapacitySection::resultants(const Across& a, double eps_top, double kappa) const {
  const ConcreteField concrete(concrete_, block_, a.profile, eps_top, kappa);
  const ConcreteForces f = concrete.integrate();
  const double c = a.profile.cos_a, s = a.profile.sin_a;
  Resultants r{f.N, s * f.Md + c * f.Mt, c * f.Md - s * f.Mt};
  // A bar takes the place of the concrete around it: its force is its own
  // stress less the concrete's at its strain, times its area.
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const double d = a.bar_d[i];
    const double eps = eps_top - kappa * (a.profile.d_top - d);
    const double steel = std::clamp(steel_.Es * eps, -steel_.fy, steel_.fy_c);
    const double force = bars_[i].area * (steel - concrete.stress_at(d));
    r.N += force;
    r.Mx += force * bars_[i].v;
    r.My += force * bars_[i].u;
  }
  return r;
}

StrainPlane CapacitySection::ultimate_plane(double alpha, double s) const {
  return ultimate_plane(across(alpha), s);
}

StrainPlane CapacitySection::ultimate_plane(const Across& a, double s) const {
  const double eps_cu = concrete_.eps_cu, eps0 = concrete_.eps0, eps_su = steel_.eps_su;
  const double h = a.depth, t = 3 * std::clamp(s, 0.0, 1.0);
  if (t <= 1 && bars_.empty()) {
    // The tensile limit is the steel's: plain concrete fails only where its
    // top reaches εcu, the neutral axis going down from the top to where the
    // next stage takes over. Uniform tension first, carrying nothing as the
    // planes near it do.
    if (t == 0) return {a.alpha, -eps_su, 0};
    const double x = t * (eps_cu * a.tension_depth / (eps_cu + eps_su));
    return {a.alpha, eps_cu, eps_cu / x};
  }
  if (t <= 1) {
    // The bar furthest in tension at −εsu, the top from −εsu up to εcu.
    const double eps_top = -eps_su + t * (eps_cu + eps_su);
    return {a.alpha, eps_top, (eps_top + eps_su) / a.tension_depth};
  }
  if (t <= 2) {
    // The top at εcu, the neutral axis from that plane's depth down to the bottom.
    const double x1 = eps_cu * a.tension_depth / (eps_cu + eps_su);
    const double x = x1 + (t - 1) * (h - x1);
    return {a.alpha, eps_cu, eps_cu / x};
  }
  // The whole section in compression: turning about ε0 at (1 − ε0/εcu)·h
  // down to uniform ε0.
  const double kappa = eps_cu / h * (3 - t);
  return {a.alpha, eps0 + kappa * ((1 - eps0 / eps_cu) * h), kappa};
}

SearchStatus CapacitySection::plane_at(const Across& a, double N, CapacityPoint& point,
                                       int& planes) const {
  double last = -1;
  auto axial = [&](double s) {
    ++planes;
    last = s;
    const StrainPlane plane = ultimate_plane(a, s);
    point = {plane, resultants(a, plane.eps_top, plane.kappa)};
    return point.forces.N - N;
  };
  const double f_tol = 1e-12 * std::max({N_max_, -N_min_, 1.0});
  const Root root =
      find_root(axial, 0, 1, N_min_ - N, N_max_ - N, 1e-15, f_tol, limits_.iterations);
  if (root.x != last) axial(root.x);  // the answer is not always the last plane tried
  return root.converged ? SearchStatus::converged : SearchStatus::not_converged;
}

MomentCapacity CapacitySection::moment_capacity(double N, double beta) const {
  MomentCapacity result;
  if (!(N > N_min_ && N < N_max_)) return result;  // at the poles no moment is carried
  const double b = beta * (std::numbers::pi / 180);

  struct Probe {
    SearchStatus status;
    CapacityPoint point;
    double delta;  // the angle from the load's moment to the plane's, radians
  };
  auto probe = [&](double alpha) {
    ++result.directions;
    Probe p{};
    p.status = plane_at(across(alpha), N, p.point, result.planes);
    p.delta = std::remainder(moment_direction(p.point.forces.Mx, p.point.forces.My) - b,
                             2 * std::numbers::pi);
    return p;
  };

  // Twelve directions round the circle, from the load's: the turns of the
  // resultant moment tell whether the contour at N surrounds M = 0, and the
  // interval where it passes the load's direction going anticlockwise holds
  // the plane sought.
  constexpr int kSamples = 12;
  constexpr double kStep = 360.0 / kSamples;
  Probe samples[kSamples];
  double turns = 0;
  for (int k = 0; k < kSamples; ++k) {
    samples[k] = probe(beta + k * kStep);
    if (samples[k].status != SearchStatus::converged) {
      result.status = samples[k].status;
      return result;
    }
    if (k > 0) {
      turns += std::remainder(samples[k].delta - samples[k - 1].delta, 2 * std::numbers::pi);
    }
  }
  turns += std::remainder(samples[0].delta - samples[kSamples - 1].delta, 2 * std::numbers::pi);
  if (!std::isfinite(turns)) {
    result.status = SearchStatus::not_converged;
    return result;
  }
  if (std::lround(turns / (2 * std::numbers::pi)) != 1) {
    result.status = SearchStatus::not_enclosed;
    return result;
  }

  // Each anticlockwise crossing of the load's direction; the ray from M = 0
  // leaves the capacity at the nearest. A crossing whose search fails leaves
  // the answer unsure, whatever the others found.
  bool unsure = false;
  for (int k = 0; k < kSamples; ++k) {
    const Probe& from = samples[k];
    const Probe& to = samples[(k + 1) % kSamples];
    if (!(from.delta < 0 && to.delta >= 0 && to.delta - from.delta < std::numbers::pi)) continue;
    SearchStatus inner = SearchStatus::converged;
    auto delta = [&](double alpha) {
      const Probe p = probe(alpha);
      if (p.status != SearchStatus::converged) inner = p.status;
      return p.delta;
    };
    const double alpha0 = beta + k * kStep;
    const Root root = find_root(delta, alpha0, alpha0 + kStep, from.delta, to.delta, 1e-10, 1e-12,
                                limits_.iterations);
    const Probe best = probe(root.x);
    if (inner != SearchStatus::converged || best.status != SearchStatus::converged ||
        !root.converged || std::abs(best.delta) > 1e-9) {
      unsure = true;
      continue;
    }
    const double Mu = std::hypot(best.point.forces.Mx, best.point.forces.My);
    if (!result.at || Mu < result.Mu) {
      result.Mu = Mu;
      result.at = best.point;
    }
  }
  result.status = unsure || !result.at ? SearchStatus::not_converged : SearchStatus::converged;
  return result;
}

LoadVerdict CapacitySection::verdict(const Load& load) const {
  LoadVerdict v{load, VerdictKind::axial, 0, {}, 0};
  const double M = std::hypot(load.Mx, load.My);
  if (M == 0 || load.N > N_max_ || load.N < N_min_) {
    if (load.N > 0) {
      v.axial_capacity = N_max_;
      v.ratio = load.N / N_max_;
    } else if (load.N < 0) {
      v.axial_capacity = N_min_;
      v.ratio = N_min_ < 0 ? load.N / N_min_ : kInfinity;
    }
    return v;
  }
  v.kind = VerdictKind::bending;
  v.capacity = moment_capacity(load.N, degrees(moment_direction(load.Mx, load.My)));
  v.ratio = v.capacity.status == SearchStatus::not_enclosed || !(v.capacity.Mu > 0)
                ? kInfinity
                : M / v.capacity.Mu;
  return v;
}

std::variant<CapacityCheck, CapacityRefusal> CapacitySection::check(
    std::span<const Load> loads) const {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (!finite(loads[i].N) || !finite(loads[i].Mx) || !finite(loads[i].My)) {
      return CapacityRefusal{CapacityFault::non_finite_load, i};
    }
  }
  CapacityCheck result{N_max_, N_min_, {}, 0};
  result.loads.reserve(loads.size());
  for (const Load& load : loads) result.loads.push_back(verdict(load));
  auto rank = [](const LoadVerdict& v) {
    return std::pair{v.capacity.status == SearchStatus::not_converged, v.ratio};
  };
  for (std::size_t i = 1; i < result.loads.size(); ++i) {
    if (rank(result.loads[i]) > rank(result.loads[result.governing])) result.governing = i;
  }
  return result;
}

std::variant<std::vector<CapacityPoint>, CapacityRefusal> CapacitySection::interaction(
    int angles, int points) const {
  if (angles < 1 || angles > kMaxDirections || points < 2 || points > kMaxPoints ||
      static_cast<long>(angles) * points > kMaxPlanes) {
    return CapacityRefusal{CapacityFault::bad_count};
  }
  std::vector<CapacityPoint> out;
  out.reserve(static_cast<std::size_t>(angles) * static_cast<std::size_t>(points));
  for (int i = 0; i < angles; ++i) {
    const Across a = across(360.0 * i / angles);
    for (int j = 0; j < points; ++j) {
      const StrainPlane plane = ultimate_plane(a, static_cast<double>(j) / (points - 1));
      out.push_back({plane, resultants(a, plane.eps_top, plane.kappa)});
    }
  }
  return out;
}

std::variant<std::vector<ContourPoint>, CapacityRefusal> CapacitySection::contour(
    double N, int directions) const {
  if (!finite(N)) return CapacityRefusal{CapacityFault::non_finite_load};
  if (directions < 1 || directions > kMaxDirections) {
    return CapacityRefusal{CapacityFault::bad_count};
  }
  std::vector<ContourPoint> out;
  if (!(N > N_min_ && N < N_max_)) return out;  // a point, or nothing
  out.reserve(static_cast<std::size_t>(directions));
  int planes = 0;
  for (int i = 0; i < directions; ++i) {
    ContourPoint p{};
    p.status = plane_at(across(360.0 * i / directions), N, p.point, planes);
    out.push_back(p);
  }
  return out;
}

std::variant<std::vector<MomentCapacity>, CapacityRefusal> CapacitySection::meridian(
    double beta, int points) const {
  if (!finite(beta)) return CapacityRefusal{CapacityFault::non_finite_load};
  if (points < 2 || points > kMaxPoints) return CapacityRefusal{CapacityFault::bad_count};
  std::vector<MomentCapacity> out;
  out.reserve(static_cast<std::size_t>(points));
  for (int j = 0; j < points; ++j) {
    const double N = j + 1 == points ? N_max_ : N_min_ + (N_max_ - N_min_) * j / (points - 1);
    out.push_back(moment_capacity(N, beta));
  }
  return out;
}

}  // namespace kolbrant
