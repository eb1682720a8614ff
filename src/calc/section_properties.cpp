#include "calc/section_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kolbrant {

SectionProperties section_properties(const Outline& outline) {
  SectionProperties p{};
  // Moments taken about a far origin lose the centroid to cancellation when
  // the pieces lie far from it (an arm of zero thickness but 1E+157 m long
  // puts the rest there): take them about the centre of the largest piece,
  // which the centroid cannot be far from.
  double origin_u = 0, origin_v = 0, largest = -1;
  for (const Piece& r : outline) {
    if (r.width * r.height > largest) {
      largest = r.width * r.height;
      origin_u = r.u + r.width / 2;
      origin_v = r.v + r.height / 2;
    }
  }
  double first_u = 0, first_v = 0;
  for (const Piece& r : outline) {
    const double a = r.width * r.height;
    p.area += a;
    first_u += a * ((r.u + r.width / 2) - origin_u);
    first_v += a * ((r.v + r.height / 2) - origin_v);
  }
  const double centroid_u = first_u / p.area;  // from the origin taken
  const double centroid_v = first_v / p.area;
  p.u = origin_u + centroid_u;
  p.v = origin_v + centroid_v;
  for (const Piece& r : outline) {
    const double a = r.width * r.height;
    const double du = ((r.u + r.width / 2) - origin_u) - centroid_u;
    const double dv = ((r.v + r.height / 2) - origin_v) - centroid_v;
    p.Ix += r.width * r.height * r.height * r.height / 12 + a * dv * dv;
    p.Iy += r.height * r.width * r.width * r.width / 12 + a * du * du;
    p.Ixy += a * du * dv;  // a rectangle's own product about its centre is 0
  }
  // Rounding noise in the product of a symmetric section must not tilt its axes.
  if (std::abs(p.Ixy) < 1e-12 * (p.Ix + p.Iy)) p.Ixy = 0;

  const double mean = (p.Ix + p.Iy) / 2;
  double half_difference = (p.Ix - p.Iy) / 2;
  // Nor may the noise in Ix − Iy when they are equal (a cross with equal
  // bars): then every axis is principal, and θ is 0.
  if (std::abs(half_difference) < 1e-12 * (p.Ix + p.Iy)) half_difference = 0;
  const double radius = std::hypot(half_difference, p.Ixy);
  p.I1 = mean + radius;
  p.I2 = mean - radius;
  // The axis of the larger moment: tan 2θ = −2·Ixy / (Ix − Iy) with v upwards.
  p.theta = (radius == 0) ? 0 : std::atan2(-p.Ixy, half_difference) / 2 * 180 / std::numbers::pi;
  if (p.theta <= -90) p.theta += 180;
  p.ix = std::sqrt(p.Ix / p.area);
  p.iy = std::sqrt(p.Iy / p.area);

  p.i_min = std::sqrt(p.I2 / p.area);
  double left = p.u, right = p.u, bottom = p.v, top = p.v;
  for (const Piece& r : outline) {
    left = std::min(left, r.u);
    right = std::max(right, r.u + r.width);
    bottom = std::min(bottom, r.v);
    top = std::max(top, r.v + r.height);
  }
  // An extreme fibre that rounds onto the centroid (a section far thinner than
  // it is long) has no modulus to give: infinite, which no front end shows.
  const auto modulus = [](double moment, double distance) {
    return distance > 0 ? moment / distance : std::numeric_limits<double>::infinity();
  };
  p.W_top = modulus(p.Ix, top - p.v);
  p.W_bottom = modulus(p.Ix, p.v - bottom);
  p.W_left = modulus(p.Iy, p.u - left);
  p.W_right = modulus(p.Iy, right - p.u);
  p.rectangle_ratio = std::sqrt(std::sqrt(144 * p.Ix * p.Iy)) / p.area;
  return p;
}

}  // namespace kolbrant
