#include "procedure/compute.h"

#include <string>

#include "calc/units.h"

namespace kolbrant {

using enum Field;

// C3: the rectangle whose second moments equal Ix and Iy. For a b × h
// rectangle 144·Ix·Iy = (b·h)⁴ and Ix/Iy = (h/b)².
void equivalent_rectangle(FieldStore& f) {
  const Num r = f[Ix] / f[Iy];
  const Num q = sqrt(r);
  const Num s = f[Iy] * (f[Ix] * 144);
  const Num p = sqrt(sqrt(s));
  f.write(h, sqrt(p * q));
  f.write(b, sqrt(sqrt(f[Iy] * (f[Ix] * 144))) / f[h]);
}

namespace {

// C4: rounding half up for display, metres to millimetres for the lengths.
struct Rounding {
  Field field;
  double scale;
  double divisor;  // 1 for whole millimetres: dividing by 1 is exact
};
constexpr Rounding kRounding[] = {
    {b, 1000, 1},
    {h, 1000, 1},
    {x, 100000, 100},
    {y, 100000, 100},
    {Ix, 10000000, 10000000},
    {Iy, 10000000, 10000000},
};

}  // namespace

void display_rounding(FieldStore& f) {
  for (const Rounding& r : kRounding) {
    if (f.written_symmetric(r.field)) continue;
    f.write(r.field, floor((f[r.field] * r.scale) - (-0.5)) / r.divisor);
  }
}

Outcome compute(const Shape& shape, FieldStore& f) {
  f.clear_symmetric();
  Outcome outcome;
  try {
    Dimensions mm, d;
    for (const Input& input : shape.inputs) {
      mm[input.field] = f[input.field];
      d[input.field] = mm[input.field] / kMillimetresPerMetre;  // checked, as every step
    }
    outcome.millimetres = mm;
    outcome.metres = d;
    outcome.step = Step::ShapeStage;
    shape.stage(d, f);
    outcome.step = Step::EquivalentRectangle;
    equivalent_rectangle(f);
    outcome.step = Step::DisplayRounding;
    display_rounding(f);
  } catch (const Failure& failure) {
    outcome.failure = failure.code;
    outcome.field = failure.field;
  }
  return outcome;
}

std::vector<Flaw> flaws(const Shape& shape, const Dimensions& mm) {
  const Dimensions& d = mm;
  std::vector<Flaw> found;
  for (const Input& input : shape.inputs) {
    if (d[input.field].value() < 0) {
      const std::string dim(dimension_name(input.field));
      found.push_back({{input.field}, dim + " 为负数，不构成实际截面", dim + " < 0"});
    }
  }
  for (const Excess& e : shape.excesses) {
    double parts = d[e.part].value();
    if (e.second_part) parts += d[*e.second_part].value();
    if (!(parts > d[e.limit].value())) continue;  // the usual case: nothing to build
    std::string sum(dimension_name(e.part));
    std::vector<Field> fields{e.part};
    if (e.second_part) {
      sum += " + " + std::string(dimension_name(*e.second_part));
      fields.push_back(*e.second_part);
    }
    fields.push_back(e.limit);
    const std::string limit(dimension_name(e.limit));
    found.push_back({fields, sum + " 大于 " + limit + "，不构成实际截面", sum + " > " + limit});
  }
  return found;
}

}  // namespace kolbrant
