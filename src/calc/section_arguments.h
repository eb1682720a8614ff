#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rc/capacity.h"
#include "rc/load_input.h"
#include "rc/reinforcement_input.h"

namespace kolbrant {

// The KEY=TEXT arguments of one section on a command line, sorted by what
// reads them and read: the one reader of them for kolbrant-calc and
// kolbrant --report, so that both take the same keys with the same messages.

// How the section itself is given: a template's fields, a polygon's
// corners, a drawing's layer, loop and units.
enum class SectionKind { Template, Polygon, Drawing };

// What N=, Mx= and My= are.
enum class LoadKeys {
  None,         // no loads: N is the axial force, a moment is refused (kolbrant-calc)
  All,          // every N, Mx and My belongs to a load (kolbrant-calc --capacity)
  WithMoments,  // loads where a moment is given, else N is the axial force (kolbrant --report)
};

struct ArgumentModes {
  LoadKeys loads = LoadKeys::None;
  bool interaction = false;  // angles= and points= are taken
};

struct SectionArguments {
  std::vector<std::string_view> section;  // the template's fields, a polygon's rings, a drawing's
  std::vector<RcPair> reinforcement;
  std::vector<LoadPair> loads;
  int angles = 72, points = 40;  // of --interaction

  // Whether the section is to be reinforced: a reinforcement key or a load given.
  bool reinforced() const { return !reinforcement.empty() || !loads.empty(); }
};

// The reinforcement's keys as the messages list them.
inline constexpr std::string_view kReinforcementKeys =
    "concrete steel bars as N l0 H storey seismic_grade system muN_limit fyc";

// Sorts the arguments after the shape (for a drawing, all of them); or the
// usage message: "expected FIELD=TEXT, got …", an unknown key of a polygon or
// a drawing, a load where loads are not taken, a count of --interaction out
// of its range. A template's unknown fields are left to read_typed_inputs(),
// which names the fields the shape has.
std::variant<SectionArguments, std::string> sort_section_arguments(
    std::span<const std::string_view> arguments, SectionKind kind, ArgumentModes modes);

// The reinforcement and the loads read.
struct ReinforcementAndLoads {
  ReinforcementInput input;
  std::vector<Load> loads;
};

// Reads the sorted reinforcement and loads; or the first problem, naming
// its key (a usage message). With loads, N is the first load's axial force,
// of either sign, and only a compression is the axial force of μN and Nu, as
// a schedule's row takes it.
std::variant<ReinforcementAndLoads, std::string> read_reinforcement_and_loads(
    const SectionArguments& arguments);

}  // namespace kolbrant
