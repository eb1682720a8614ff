#include "shapes/outline_legs.h"

#include "shapes/shapes.h"

namespace kolbrant {

namespace {

using enum Field;

// The stem's free length below (or beside) the flange, and the flange's
// overhangs on either side of the stem, from the smaller coordinate.
struct TParts {
  double before, after, free;
};
TParts t_parts(const Band& flange, const Band& stem) {
  if (flange.along_u) {
    const bool below = stem.min_v < flange.min_v;
    return {stem.min_u - flange.min_u, flange.max_u - stem.max_u,
            below ? flange.min_v - stem.min_v : stem.max_v - flange.max_v};
  }
  const bool left = stem.min_u < flange.min_u;
  return {stem.min_v - flange.min_v, flange.max_v - stem.max_v,
          left ? flange.min_u - stem.min_u : stem.max_u - flange.max_u};
}

}  // namespace

std::variant<OutlineLegs, BandsProblem> outline_legs(const SectionGeometry& millimetres) {
  auto found = bands_of(millimetres);
  if (auto* problem = std::get_if<BandsProblem>(&found)) return std::move(*problem);
  const OutlineBands& o = std::get<OutlineBands>(found);
  OutlineLegs legs{nullptr, {}, {}};
  Dimensions& d = legs.millimetres;
  const std::vector<Band>& b = o.bands;
  switch (o.layout) {
    case BandLayout::L:
    case BandLayout::Cross:
      // The band along u is the templates' horizontal leg, L1 long and T1 thick.
      legs.shape = o.layout == BandLayout::L ? &kLShape : &kCrossShape;
      d.L1 = b[0].length();
      d.T1 = b[0].thickness();
      d.L2 = b[1].length();
      d.T2 = b[1].thickness();
      break;
    case BandLayout::T: {
      // The flange is L1 + T1 + L2 long and T2 thick, the stem L3 + T2 long and T1 thick.
      legs.shape = &kTShape;
      const TParts p = t_parts(b[0], b[1]);
      d.L1 = p.before;
      d.L2 = p.after;
      d.L3 = p.free;
      d.T1 = b[1].thickness();
      d.T2 = b[0].thickness();
      break;
    }
    case BandLayout::Z:
      // The web is L3 long and T3 thick; the leading flange L1 by T1, the other L2 by T2.
      legs.shape = &kZShape;
      d.L3 = b[0].length();
      d.T3 = b[0].thickness();
      d.L1 = b[1].length();
      d.T1 = b[1].thickness();
      d.L2 = b[2].length();
      d.T2 = b[2].thickness();
      break;
  }
  legs.checks = check_jgj149(*legs.shape, d);
  return legs;
}

Jgj149Checks outline_checks(const SectionGeometry& millimetres) {
  auto legs = outline_legs(millimetres);
  auto* found = std::get_if<OutlineLegs>(&legs);
  return found ? found->checks : Jgj149Checks{};
}

}  // namespace kolbrant
