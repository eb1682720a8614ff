#pragma once

#include "procedure/compute.h"
#include "procedure/field_store.h"
#include "section/properties.h"

namespace kolbrant::testing {

// Properties computed from a geometry, shown as a window shows its results:
// written to the fields in metres, then rounded for display. Heights (v) are
// the window's x, horizontal distances (u) its y.
inline FieldStore shown_as_in_window(const SectionProperties& p) {
  FieldStore f;
  f.write(Field::A, p.area);
  f.write(Field::x, p.v);
  f.write(Field::y, p.u);
  f.write(Field::Ix, p.Ix);
  f.write(Field::Iy, p.Iy);
  f.write(Field::b, 0);
  f.write(Field::h, 0);
  display_rounding(f);
  return f;
}

}  // namespace kolbrant::testing
