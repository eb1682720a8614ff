#include "rc/capacity_pictures.h"

#include <cmath>
#include <numbers>
#include <variant>

namespace kolbrant {

double moment_direction_degrees(const Load& load) {
  if (load.Mx == 0 && load.My == 0) return 0;
  return std::atan2(load.Mx, load.My) * (180 / std::numbers::pi);
}

CapacityPictures capacity_pictures(const CapacitySection& section, const CapacityCheck& check,
                                   int directions, int points) {
  CapacityPictures out;
  if (check.loads.empty()) return out;
  const Load& governing = check.loads[check.governing].load;
  out.N = governing.N;
  out.beta = moment_direction_degrees(governing);
  if (auto contour = section.contour(out.N, directions);
      auto* found = std::get_if<std::vector<ContourPoint>>(&contour)) {
    out.contour = std::move(*found);
  }
  if (auto meridian = section.meridian(out.beta, points);
      auto* found = std::get_if<std::vector<MomentCapacity>>(&meridian)) {
    out.meridian = std::move(*found);
    // The axial forces meridian() takes, the last one N_max exactly.
    const double lo = section.N_min(), hi = section.N_max();
    const std::size_t n = out.meridian.size();
    for (std::size_t j = 0; j < n; ++j) {
      out.meridian_N.push_back(
          j + 1 == n ? hi : lo + (hi - lo) * static_cast<double>(j) / static_cast<double>(n - 1));
    }
  }
  return out;
}

}  // namespace kolbrant
