#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "calc/field_store.h"
#include "calc/shape.h"

namespace kolbrant::cli {

// The shape a user means: its Latin name in any case, or the name or sign on
// its main-window button ("I1" and "[" for the channel, "十" and "+" for the
// cross). Nothing for a name no built shape answers to.
const Shape* shape_named(std::string_view typed);

// Every name shape_named accepts for the shape, its Latin name first.
std::vector<std::string_view> names_of(const Shape& shape);

// The input field (TL1 … TT3) of that name, in any case.
std::optional<Field> input_named(std::string_view typed);

bool has_input(const Shape& shape, Field input);

// Equal but for the case of Latin letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

// Every field as the shape's window shows it when first opened.
void open_window(const Shape& shape, FieldStore& fields);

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

struct Quantity {
  std::string_view name, unit;
};

// What the window cannot show: product of area, principal moments and their
// axis, radii of gyration.
inline constexpr std::array<Quantity, 6> kExtended = {
    {{"Ixy", "m4"}, {"I1", "m4"}, {"I2", "m4"}, {"theta", "deg"}, {"ix", "mm"}, {"iy", "mm"}}};

// One section computed as the window computes it, plus what it cannot show.
struct Evaluation {
  Outcome outcome;
  // The input that could not be read, or else the last field written before
  // the failure: the value the failing operation worked on.
  std::optional<Field> at_fault;
  std::vector<Flaw> flaws;  // empty when an input is no number
  // Only for a real section of area, and then all finite; written as numbers.
  std::optional<std::array<double, kExtended.size()>> extended;
};

// Runs the Compute procedure on `fields` (whose write log must have been
// cleared; it may be off) and adds the flaws and the extended properties.
Evaluation evaluate(const Shape& shape, FieldStore& fields);

// "13 type mismatch TT1": number, name and the field at fault.
std::string failure_cell(const Evaluation& e);

// One line of English on what failed, for standard error.
std::string explanation(const Evaluation& e, const FieldStore& fields);

// "T2 > L1; L1 < 0", or "" for a real section.
std::string warning_text(const std::vector<Flaw>& flaws);

// Text that came from the user, fit for a one-line message: control
// characters become '?'.
std::string printable(std::string_view text);

}  // namespace kolbrant::cli
