#pragma once

#include <optional>
#include <string>
#include <variant>

#include "calc/evaluated_section.h"
#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "rc/axial.h"
#include "rc/capacity.h"
#include "rc/reinforcement_input.h"
#include "section/geometry.h"
#include "section/properties.h"

namespace kolbrant {

// From an evaluated section to its reinforcement and its capacity: the glue
// every front end needs between evaluate() (or a polygon's evaluation) and
// the reinforcement core, so that none of them assembles it.

// The concrete of a computed section: its geometry in metres, without bars,
// in the axes its properties are taken in, and the properties.
struct SectionConcrete {
  SectionGeometry geometry;
  SectionProperties properties;
};

// A template's concrete after evaluate(): none where the section did not
// compute or its inputs describe no real section.
std::optional<SectionConcrete> concrete_of(const Shape& shape, const Evaluation& e);
// A polygon's, from its millimetres: none where it did not compute.
std::optional<SectionConcrete> concrete_of(const PolygonEvaluation& e);
// Any evaluated section's (a template's as above, else its millimetres
// without bars): none where it is no real section.
std::optional<SectionConcrete> concrete_of(const EvaluatedSection& s);

// The section with its bars: the concrete with the bars placed (what a
// drawing shows; no bars where they were refused) and the results.
struct ReinforcedSection {
  SectionGeometry geometry;  // m
  ReinforcementEvaluation reinforcement;
};

// Places and checks the bars of `input` and computes every axial result.
// Keeps `out`'s storage.
void reinforce(const SectionConcrete& concrete, const ReinforcementInput& input,
               ReinforcedSection& out);
ReinforcedSection reinforce(const SectionConcrete& concrete, const ReinforcementInput& input);

// Why a section's capacity cannot be computed, in both languages.
struct CapacityProblem {
  std::string chinese, english;
};

// The capacity section of the reinforced section: the concrete and steel
// grades' laws of 6.2.1, the gross section's centroid as the reference point.
// Refused without a concrete or a steel grade, with bars that were refused,
// or where the engine refuses the section. A section without bars is plain
// concrete, which the engine computes.
std::variant<CapacitySection, CapacityProblem> capacity_section(const ReinforcedSection& section,
                                                                const SectionConcrete& concrete,
                                                                const ReinforcementInput& input);

}  // namespace kolbrant
