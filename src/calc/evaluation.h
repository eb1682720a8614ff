#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "calc/explain.h"
#include "calc/field_store.h"
#include "calc/section_properties.h"
#include "calc/shape.h"

namespace kolbrant {

// A shape's fields as its calculation starts: the inputs hold their default
// texts, every other field is empty.
FieldStore fresh_fields(const Shape& shape);
// The same on a store that is used again, keeping its storage.
void set_defaults(const Shape& shape, FieldStore& fields);

// The window's results, in the order they are reported, with their units.
struct Result {
  Field field;
  std::string_view unit;
};
inline constexpr std::array<Result, 7> kResults = {{{Field::A, "m2"},
                                                    {Field::x, "mm"},
                                                    {Field::y, "mm"},
                                                    {Field::Ix, "m4"},
                                                    {Field::Iy, "m4"},
                                                    {Field::b, "mm"},
                                                    {Field::h, "mm"}}};

// What the window cannot show, taken from the section's outline: product of
// area, principal moments and their axis, radii of gyration.
struct Quantity {
  std::string_view name, unit;
  double SectionProperties::*member;
  double scale;  // from the property's unit to the one reported
};
inline constexpr std::array<Quantity, 6> kExtended = {{
    {"Ixy", "m4", &SectionProperties::Ixy, 1},
    {"I1", "m4", &SectionProperties::I1, 1},
    {"I2", "m4", &SectionProperties::I2, 1},
    {"theta", "deg", &SectionProperties::theta, 1},
    {"ix", "mm", &SectionProperties::ix, 1000},
    {"iy", "mm", &SectionProperties::iy, 1000},
}};

// The value reported for a quantity (a product with 1 is exact).
inline double reported(const Quantity& q, const SectionProperties& p) {
  return p.*q.member * q.scale;
}

// One section computed as the window computes it, with everything a front
// end shows of it.
struct Evaluation {
  Outcome outcome;
  // The input that could not be read, or else the last field written before
  // the failure: the value the failing operation worked on.
  std::optional<Field> at_fault;
  Explanation explanation;  // empty when every step ran
  std::vector<Flaw> flaws;  // empty when an input is no number
  // From the outline, only for a real section of area, and then all finite.
  std::optional<SectionProperties> properties;

  bool ok() const { return outcome.ok(); }
};

// Runs the Compute procedure once on `fields`, which hold the texts it starts
// from and get the texts it leaves; their write log is cleared first (it may
// be off). Adds the explanation of a failure, the flaws of the inputs and the
// properties of the outline.
Evaluation evaluate(const Shape& shape, FieldStore& fields);

}  // namespace kolbrant
