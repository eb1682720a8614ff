#include "rc/reinforced_section.h"

#include "calc/units.h"
#include "rc/bars.h"

namespace kolbrant {

std::optional<SectionConcrete> concrete_of(const Shape& shape, const Evaluation& e) {
  if (!e.ok() || !e.properties || !e.outcome.metres) return std::nullopt;
  return SectionConcrete{e.geometry ? *e.geometry : shape.geometry(*e.outcome.metres),
                         *e.properties};
}

namespace {

SectionGeometry geometry_in_metres(const SectionGeometry& millimetres) {
  SectionGeometry g{millimetres.polygons, {}};
  for (Polygon& polygon : g.polygons) {
    for (SectionPoint& p : polygon.outer) p = {metres(p.u), metres(p.v)};
    for (Ring& hole : polygon.holes) {
      for (SectionPoint& p : hole) p = {metres(p.u), metres(p.v)};
    }
  }
  return g;
}

}  // namespace

std::optional<SectionConcrete> concrete_of(const PolygonEvaluation& e) {
  if (!e.ok()) return std::nullopt;
  return SectionConcrete{geometry_in_metres(e.millimetres), *e.properties};
}

std::optional<SectionConcrete> concrete_of(const EvaluatedSection& s) {
  if (s.origin) return concrete_of(*s.origin->shape, s.origin->evaluation);
  if (!s.real()) return std::nullopt;
  return SectionConcrete{geometry_in_metres(s.millimetres), *s.properties};
}

void reinforce(const SectionConcrete& concrete, const ReinforcementInput& input,
               ReinforcedSection& out) {
  evaluate_reinforcement(concrete.geometry, concrete.properties.area, concrete.properties.i_min,
                         input, out.reinforcement);
  out.geometry.polygons = concrete.geometry.polygons;
  out.geometry.bars = out.reinforcement.bars;
}

ReinforcedSection reinforce(const SectionConcrete& concrete, const ReinforcementInput& input) {
  ReinforcedSection out;
  reinforce(concrete, input, out);
  return out;
}

std::variant<CapacitySection, CapacityProblem> capacity_section(const ReinforcedSection& section,
                                                                const SectionConcrete& concrete,
                                                                const ReinforcementInput& input) {
  if (input.concrete == nullptr || input.steel == nullptr) {
    return CapacityProblem{
        "承载力需要混凝土强度等级（混凝土）和钢筋牌号（钢筋）",
        "the capacity needs the concrete grade (concrete=) and the bar grade (steel=)"};
  }
  if (const auto& refused = section.reinforcement.refused) {
    return CapacityProblem{chinese_text(*refused), english_text(*refused)};
  }
  const CapacityInput in{section.geometry,
                         {concrete.properties.u, concrete.properties.v},
                         concrete_law(*input.concrete),
                         steel_law(*input.steel),
                         std::nullopt};
  auto made = CapacitySection::make(in);
  if (const auto* refusal = std::get_if<CapacityRefusal>(&made)) {
    const std::string why = describe(*refusal);
    return CapacityProblem{"截面无法计算承载力：" + why, why};
  }
  return std::get<CapacitySection>(std::move(made));
}

}  // namespace kolbrant
