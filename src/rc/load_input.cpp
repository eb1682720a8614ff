#include "rc/load_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/field.h"
#include "calc/safe_text.h"
#include "procedure/number_text.h"
#include "rc/rc_text.h"

namespace kolbrant {

namespace {

struct ComponentNames {
  LoadComponent component;
  std::string_view latin;
  std::string_view chinese;
  std::array<std::string_view, 5> units;
};
constexpr std::array<ComponentNames, 3> kComponents = {{
    {LoadComponent::N, "N", "轴力", {"kN"}},
    {LoadComponent::Mx, "Mx", "弯矩Mx", {"kN·m", "kNm", "kN*m", "kN.m", "kN-m"}},
    {LoadComponent::My, "My", "弯矩My", {"kN·m", "kNm", "kN*m", "kN.m", "kN-m"}},
}};

std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kMoment = "弯矩";

}  // namespace

std::optional<LoadKey> load_key_named(std::string_view typed) {
  std::string text = without_blanks(rc_text::folded(typed));
  std::string unit;
  bool has_unit = false;
  if (!text.empty() && text.back() == ')') {
    const std::size_t open = text.rfind('(');
    if (open == std::string::npos) return std::nullopt;
    unit = text.substr(open + 1, text.size() - open - 2);
    text.resize(open);
    has_unit = true;
  }
  // The load's number at the end: none or 1 the first, 2 the second …
  std::size_t digits = text.size();
  while (digits > 0 && is_digit(text[digits - 1])) --digits;
  std::size_t load = 0;
  if (digits < text.size()) {
    const std::string_view number = std::string_view(text).substr(digits);
    if (number.size() > 4 || number.front() == '0') return std::nullopt;
    for (char c : number) load = load * 10 + static_cast<std::size_t>(c - '0');
    --load;
    text.resize(digits);
  }
  for (const ComponentNames& c : kComponents) {
    // N so written, or in any case with its unit (n alone may be a count);
    // the moments in any case, also after their Chinese word (弯矩mx).
    const std::string_view latin =
        text.starts_with(kMoment) ? std::string_view(text).substr(kMoment.size()) : text;
    const bool named = text == c.chinese ||
                       (c.component == LoadComponent::N
                            ? text == c.latin || (has_unit && same_ignoring_case(text, c.latin))
                            : same_ignoring_case(latin, c.latin));
    if (!named) continue;
    if (has_unit && std::ranges::none_of(c.units, [&](std::string_view u) {
          return !u.empty() && same_ignoring_case(unit, u);
        })) {
      return std::nullopt;
    }
    return LoadKey{c.component, load};
  }
  return std::nullopt;
}

std::variant<double, LoadProblem> read_load_value(std::string_view written, std::string_view text) {
  const std::string folded = rc_text::folded(text);
  const auto read = read_number(folded);
  if (!std::holds_alternative<double>(read) || !std::isfinite(std::get<double>(read))) {
    const std::string name = safe_text(written);
    const std::string quoted = safe_text(text);
    return LoadProblem{name + " 中的“" + quoted + "”不是有限数。",
                       name + ": \"" + quoted + "\" is no finite number"};
  }
  return std::get<double>(read);
}

std::variant<std::vector<Load>, LoadProblem> read_loads(std::span<const LoadPair> pairs) {
  std::vector<Load> loads;
  std::array<bool, 3> taken{true, true, true};  // the next key starts a load
  for (const LoadPair& pair : pairs) {
    const std::optional<LoadKey> key = load_key_named(pair.key);
    if (!key) {
      const std::string name = safe_text(pair.key);
      return LoadProblem{"“" + name + "”不是荷载（N、Mx、My）。",
                         "\"" + name + "\" is no load (N, Mx, My)"};
    }
    if (key->load != 0) {
      const std::string name = safe_text(pair.key);
      return LoadProblem{"“" + name + "”：命令行上的各组荷载依次写 N= Mx= My=，不编号。",
                         "\"" + name +
                             "\": on the command line each load is N= Mx= My= again, "
                             "not numbered"};
    }
    const auto value = read_load_value(pair.key, pair.value);
    if (const auto* problem = std::get_if<LoadProblem>(&value)) return *problem;
    const auto c = static_cast<std::size_t>(key->component);
    if (taken[c]) {
      loads.push_back({0, 0, 0});
      taken = {false, false, false};
    }
    taken[c] = true;
    Load& load = loads.back();
    (key->component == LoadComponent::N    ? load.N
     : key->component == LoadComponent::Mx ? load.Mx
                                           : load.My) = std::get<double>(value);
  }
  return loads;
}

}  // namespace kolbrant
