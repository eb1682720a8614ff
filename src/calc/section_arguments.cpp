#include "calc/section_arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "calc/field.h"
#include "calc/safe_text.h"
#include "calc/typed_inputs.h"

namespace kolbrant {

namespace {

// Whether a key belongs to the section itself: a template's field (the reader
// then says which of them the shape has), a polygon's outline and holes, a
// drawing's layer, loop and units.
bool names_section_key(std::string_view key, SectionKind kind) {
  switch (kind) {
    case SectionKind::Drawing:
      return same_ignoring_case(key, "layer") || same_ignoring_case(key, "loop") ||
             same_ignoring_case(key, "units");
    case SectionKind::Polygon:
      return same_ignoring_case(key, "outline") || same_ignoring_case(key, "hole");
    case SectionKind::Template:
      break;
  }
  return input_named(key).has_value();
}

// A count of --interaction: a whole number from `least` to `most`.
std::optional<int> count_of(std::string_view text, int least, int most) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || n < least || n > most) {
    return std::nullopt;
  }
  return n;
}

std::string_view key_of(std::string_view argument) {
  return argument.substr(0, argument.find('='));
}

// A load's key that is not the reinforcement's N: a moment, or a numbered load.
bool names_moment(std::string_view key) { return load_key_named(key) && !rc_key_named(key).key; }

}  // namespace

std::variant<SectionArguments, std::string> sort_section_arguments(
    std::span<const std::string_view> arguments, SectionKind kind, ArgumentModes modes) {
  // Where loads come with their moments, N is a load's only beside one.
  const bool loads = modes.loads == LoadKeys::All ||
                     (modes.loads == LoadKeys::WithMoments &&
                      std::ranges::any_of(arguments, [&](std::string_view arg) {
                        return arg.find('=') != std::string_view::npos &&
                               !names_section_key(key_of(arg), kind) && names_moment(key_of(arg));
                      }));
  SectionArguments out;
  for (std::string_view arg : arguments) {
    const auto split = split_field_text(arg);
    if (const auto* what = std::get_if<std::string>(&split)) return *what;
    const auto [key, text] = std::get<FieldText>(split);
    if (names_section_key(key, kind)) {
      out.section.push_back(arg);
    } else if (loads && load_key_named(key)) {
      out.loads.push_back({key, text});
    } else if (modes.interaction && (key == "angles" || key == "points")) {
      // A path of planes has its two ends at least.
      const bool angles = key == "angles";
      const int least = angles ? 1 : 2;
      const int most = angles ? CapacitySection::kMaxDirections : CapacitySection::kMaxPoints;
      const auto n = count_of(text, least, most);
      if (!n) {
        return std::string(key) + " must be a whole number from " + std::to_string(least) + " to " +
               std::to_string(most) + ", got " + safe_text(text);
      }
      (angles ? out.angles : out.points) = *n;
    } else if (const RcKeyLookup rc = rc_key_named(key); rc.key || rc.wrong_unit) {
      out.reinforcement.push_back({key, text});
    } else if (load_key_named(key)) {
      return safe_text(key) + " is a load: loads are checked with --capacity";
    } else if (kind != SectionKind::Template) {
      return "unknown field " + safe_text(key) +
             (kind == SectionKind::Drawing ? " for --from-dxf; fields: layer loop units; "
                                           : " for shape polygon; fields: outline hole; ") +
             "reinforcement: " + std::string(kReinforcementKeys);
    } else {
      out.section.push_back(arg);  // the template's reader names the fields it has
    }
  }
  if (static_cast<long>(out.angles) * out.points > CapacitySection::kMaxPlanes) {
    return "angles × points must be at most " + std::to_string(CapacitySection::kMaxPlanes) +
           " planes, got " + std::to_string(out.angles) + " × " + std::to_string(out.points);
  }
  return out;
}

std::variant<ReinforcementAndLoads, std::string> read_reinforcement_and_loads(
    const SectionArguments& arguments) {
  ReinforcementAndLoads out;
  ReadReinforcement rc = read_reinforcement(arguments.reinforcement);
  if (!rc.problems.empty()) return std::move(rc.problems.front().english);
  out.input = std::move(rc.input);
  if (arguments.loads.empty()) return out;
  auto read = read_loads(arguments.loads);
  if (auto* problem = std::get_if<LoadProblem>(&read)) return std::move(problem->english);
  out.loads = std::get<std::vector<Load>>(std::move(read));
  if (!out.loads.empty() && out.loads.front().N > 0) out.input.N = out.loads.front().N;
  return out;
}

}  // namespace kolbrant
