#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/jgj149.h"
#include "calc/shape.h"
#include "calc/units.h"
#include "procedure/compute.h"
#include "procedure/explain.h"
#include "procedure/field_store.h"
#include "section/properties.h"

namespace kolbrant {

// A shape's fields as its calculation starts: the inputs hold their default
// texts, every other field is empty.
FieldStore fresh_fields(const Shape& shape);
// The same on a store that is used again, keeping its storage.
void set_defaults(const Shape& shape, FieldStore& fields);

// The window's results, in the order they are reported, with their units as
// kolbrant-calc writes them, and their names and units as the details window
// shows them.
struct Result {
  Field field;
  std::string_view unit;
  std::string_view chinese, shown_unit;
};
inline constexpr std::array<Result, 7> kResults = {{{Field::A, "m2", "面积", "m²"},
                                                    {Field::x, "mm", "形心位置 x", "mm"},
                                                    {Field::y, "mm", "形心位置 y", "mm"},
                                                    {Field::Ix, "m4", "惯性矩", "m⁴"},
                                                    {Field::Iy, "m4", "惯性矩", "m⁴"},
                                                    {Field::b, "mm", "等效矩形 宽", "mm"},
                                                    {Field::h, "mm", "等效矩形 高", "mm"}}};

// What the windows cannot show, taken from the section's geometry: product
// of area, principal moments and their axis, radii of gyration, the least
// one, and the elastic section moduli to the extreme fibres. The one list of
// them, for kolbrant-calc, the schedule's columns and the details window.
struct Quantity {
  std::string_view name, unit;  // as kolbrant-calc and the schedule write them: "Wx_top", "m3"
  double SectionProperties::*member;
  double scale;  // from the property's unit to the one reported
  // As the details window shows it: "截面模量 绕X 上缘", "Wx,上", "m³".
  std::string_view chinese, symbol, shown_unit;
};
// clang-format off
inline constexpr std::array<Quantity, 11> kExtended = {{
    {"Ixy",       "m4",  &SectionProperties::Ixy,      1,    "惯性积",            "Ixy",   "m⁴"},
    {"I1",        "m4",  &SectionProperties::I1,       1,    "主惯性矩（大）",    "I1",    "m⁴"},
    {"I2",        "m4",  &SectionProperties::I2,       1,    "主惯性矩（小）",    "I2",    "m⁴"},
    {"theta",     "deg", &SectionProperties::theta,    1,    "主轴角 X→1",        "θ",     "°"},
    {"ix",        "mm",  &SectionProperties::ix,       kMillimetresPerMetre, "回转半径", "ix",    "mm"},
    {"iy",        "mm",  &SectionProperties::iy,       kMillimetresPerMetre, "回转半径", "iy",    "mm"},
    {"imin",      "mm",  &SectionProperties::i_min,    kMillimetresPerMetre, "最小回转半径", "i_min", "mm"},
    {"Wx_top",    "m3",  &SectionProperties::W_top,    1,    "截面模量 绕X 上缘", "Wx,上", "m³"},
    {"Wx_bottom", "m3",  &SectionProperties::W_bottom, 1,    "截面模量 绕X 下缘", "Wx,下", "m³"},
    {"Wy_left",   "m3",  &SectionProperties::W_left,   1,    "截面模量 绕Y 左缘", "Wy,左", "m³"},
    {"Wy_right",  "m3",  &SectionProperties::W_right,  1,    "截面模量 绕Y 右缘", "Wy,右", "m³"},
}};
// clang-format on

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
  // From the geometry, only for a real section of area, and then all finite.
  std::optional<SectionProperties> properties;
  // The geometry in metres they are of, kept for what is built on it (bars).
  std::optional<SectionGeometry> geometry;
  // The JGJ 149 checks of the legs, for a computed section whose inputs have
  // no flaws.
  std::optional<Jgj149Checks> checks;

  bool ok() const { return outcome.ok(); }
};

// Runs the Compute procedure once on `fields`, which hold the texts it starts
// from and get the texts it leaves; their write log is cleared first (it may
// be off). Adds the explanation of a failure, the flaws of the inputs, the
// properties of the geometry and the checks of the legs.
//
// A section is computed twice, on purpose. The window's results (A x y Ix Iy
// b h) come from the windows' own procedure (procedure/compute.h), where every
// intermediate value passes through a field's 15-digit text and is read back:
// those texts are what the windows have always shown, and the program keeps
// them to the bit. Everything else (the principal axes, radii, moduli, the
// drawings, any polygon) comes from the section's geometry, computed in
// double precision without the round trips.
Evaluation evaluate(const Shape& shape, FieldStore& fields);

// The properties of a geometry in metres, when it has an area and every one
// of them is a finite number.
std::optional<SectionProperties> properties_of(const SectionGeometry& geometry);

}  // namespace kolbrant
