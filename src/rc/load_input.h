#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rc/capacity.h"

namespace kolbrant {

// Design loads (N, Mx, My) as users type them, for the capacity: keys on the
// command line (N=2500 Mx=180 My=-60, as many loads as given) and columns of
// a schedule (N, Mx, My for the first load, N2, Mx2, My2 for the second …).
// N in kN, compression positive; Mx, My in kN·m (capacity.h: conventions).

enum class LoadComponent { N, Mx, My };

// What a key or a column names: a component of the load counted from 0.
struct LoadKey {
  LoadComponent component;
  std::size_t load = 0;
};

// The load key a command-line key or a column name means: N (so written, as
// the reinforcement's N, or in any case with its unit), Mx, My (any case,
// also after 弯矩), each with an optional number
// from 2 for a further load ("Mx2"; "Mx1" is Mx), a unit in parentheses (kN
// for N; kN·m, kNm, kN*m, kN.m or kN-m for the moments; ASCII or full-width)
// and blanks around; 轴力 for N, 弯矩Mx and 弯矩My for the moments.
std::optional<LoadKey> load_key_named(std::string_view typed);

// A component's value: a finite number as a field reads it (full-width
// digits too), any sign; or why not, naming the key as written.
struct LoadProblem {
  std::string chinese, english;
};
std::variant<double, LoadProblem> read_load_value(std::string_view written, std::string_view text);

// The loads of a command line, from KEY=TEXT pairs in their order: a load
// takes N, Mx and My in any order, and a component it has already taken
// starts the next load; a component not given is 0, as the output shows.
// Numbered keys (N2) are a schedule's: here, each load is its own group.
struct LoadPair {
  std::string_view key;
  std::string_view value;
};
std::variant<std::vector<Load>, LoadProblem> read_loads(std::span<const LoadPair> pairs);

}  // namespace kolbrant
