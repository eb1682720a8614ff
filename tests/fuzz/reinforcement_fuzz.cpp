// The reinforcement inputs and loads on any bytes, one KEY=VALUE a line, read and then
// evaluated on the default L and on a hollow square: every problem and every
// refusal is worded in both languages, bars that are placed pass the checks
// (the rule's as many as it was asked for), and no result is NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "rc/load_input.h"
#include "rc/reinforcement_input.h"

namespace {

using namespace kolbrant;
using kolbrant::fuzz::require;

void not_nan(const std::optional<double>& v, std::string_view text) {
  require(!v || !std::isnan(*v), "no result is NaN", text);
}

void evaluate_on(const SectionGeometry& g, double area, double i_min,
                 const ReinforcementInput& input, std::string_view text) {
  const ReinforcementEvaluation e = evaluate_reinforcement(g, area, i_min, input);
  if (e.refused) {
    require(e.bars.empty(), "refused bars are not placed", text);
    require(!chinese_text(*e.refused).empty() && !english_text(*e.refused).empty(),
            "a refusal is worded", text);
  } else {
    require(!check_bars(g, e.bars), "placed bars pass the checks", text);
    if (input.rule) {
      require(e.bars.size() == static_cast<std::size_t>(input.rule->count),
              "the rule places as many bars as asked", text);
    }
  }
  const AxialResults& r = e.results;
  for (const auto* v : {&r.As, &r.rho, &r.rho_min, &r.rho_max, &r.muN, &r.muN_limit, &r.l0, &r.l0_i,
                        &r.phi, &r.Nu, &r.N_Nu}) {
    not_nan(*v, text);
  }
  require(r.As.has_value() == !e.bars.empty(), "As exactly when bars are placed", text);
  if (r.phi) require(*r.phi >= 0.19 && *r.phi <= 1, "φ within the table", text);
  for (const AxialFinding& f : r.findings) {
    require(!chinese_text(f).empty() && !english_text(f).empty(), "a finding is worded", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<RcPair> pairs;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t eq = line.find('=');
    pairs.push_back({line.substr(0, eq), eq == std::string_view::npos ? "" : line.substr(eq + 1)});
  }
  // The same lines as loads (--capacity's N= Mx= My=): finite loads, or a
  // problem worded in both languages.
  std::vector<LoadPair> load_pairs;
  for (const RcPair& p : pairs) load_pairs.push_back({p.key, p.value});
  const auto loads = read_loads(load_pairs);
  if (const auto* problem = std::get_if<LoadProblem>(&loads)) {
    require(!problem->chinese.empty() && !problem->english.empty(), "a load's problem is worded",
            text);
  } else {
    for (const Load& l : std::get<std::vector<Load>>(loads)) {
      require(std::isfinite(l.N) && std::isfinite(l.Mx) && std::isfinite(l.My),
              "every load is finite", text);
    }
  }

  const ReadReinforcement read = read_reinforcement(pairs);
  for (const ReinforcementProblem& p : read.problems) {
    require(!p.chinese.empty() && !p.english.empty(), "a problem is worded", text);
  }
  if (!read.problems.empty()) return 0;

  static const SectionGeometry l{
      {Polygon{{{0, 0}, {0.6, 0}, {0.6, 0.18}, {0.18, 0.18}, {0.18, 0.6}, {0, 0.6}}, {}}}, {}};
  static const SectionGeometry hollow{{Polygon{{{0, 0}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}},
                                               {{{0.2, 0.2}, {0.2, 0.4}, {0.4, 0.4}, {0.4, 0.2}}}}},
                                      {}};
  evaluate_on(l, 0.1836, 0.1190838732, read.input, text);
  evaluate_on(hollow, 0.32, 0.1870828693, read.input, text);
  return 0;
}
