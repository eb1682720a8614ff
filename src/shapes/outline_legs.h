#pragma once

#include <variant>

#include "calc/jgj149.h"
#include "calc/shape.h"
#include "section/bands.h"

namespace kolbrant {

// The legs of an outline drawn as a polygon, for JGJ 149: where the outline
// is an L, T, cross or Z of straight bands meeting at right angles, it is
// read as that template, its inputs measured on the bands (each leg over its
// full outer length, through the junctions, as the templates measure them),
// and checked as the template with those inputs is. So an outline drawn as a
// template's polygon, turned by quarter turns, mirrored or moved, has the
// template's findings.
struct OutlineLegs {
  const Shape* shape;      // kLShape, kTShape, kCrossShape or kZShape
  Dimensions millimetres;  // that template's inputs, measured on the bands
  Jgj149Checks checks;     // check_jgj149(*shape, millimetres)
};

// The legs of a geometry in normal form, in millimetres; or why the rules on
// legs do not cover it (BandsProblem, in Chinese and English).
std::variant<OutlineLegs, BandsProblem> outline_legs(const SectionGeometry& millimetres);

// The checks of its legs, or checks that cover nothing where the rules on
// legs do not cover it (as the I's and the channel's): what a schedule's
// `jgj149` cell and the command line's line say of a polygon.
Jgj149Checks outline_checks(const SectionGeometry& millimetres);

}  // namespace kolbrant
