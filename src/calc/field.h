#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kolbrant {

// The thirteen text fields a calculator window can have. The order is the
// order of the input lengths and thicknesses, then the results.
enum class Field { TL1, TL2, TL3, TT1, TT2, TT3, A, x, y, Ix, Iy, b, h };

inline constexpr std::size_t kFieldCount = 13;

inline constexpr std::array<Field, kFieldCount> kAllFields = {
    Field::TL1, Field::TL2, Field::TL3, Field::TT1, Field::TT2, Field::TT3, Field::A,
    Field::x,   Field::y,   Field::Ix,  Field::Iy,  Field::b,   Field::h};

constexpr std::size_t index(Field f) { return static_cast<std::size_t>(f); }

// The field's name, as its control is named in every window ("TL1", "Ix").
std::string_view name(Field f);

// The field of that name, or nothing.
std::optional<Field> field_named(std::string_view name);

// The input field (TL1 … TT3) a user means by that name, in any case.
std::optional<Field> input_named(std::string_view typed);

// Equal but for the case of Latin letters.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char p = a[i], q = b[i];
    if (p != q && ((p | 0x20) != (q | 0x20) || (p | 0x20) < 'a' || (p | 0x20) > 'z')) return false;
  }
  return true;
}

// The dimension a field holds after the input step ("L1" for TL1), or "" for
// a result field.
std::string_view dimension_name(Field f);

constexpr bool is_input(Field f) { return index(f) <= index(Field::TT3); }

}  // namespace kolbrant
