#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/shape.h"
#include "procedure/failure.h"
#include "procedure/field_store.h"

namespace kolbrant {

// The four steps of the Compute procedure, in order.
enum class Step { Input, ShapeStage, EquivalentRectangle, DisplayRounding };

struct Outcome {
  std::optional<FailureCode> failure;  // empty when every step ran
  Step step = Step::Input;             // the step that failed
  std::optional<Field> field;          // the field whose text could not be read
  // The inputs as typed, once the input step has read every one of them, and
  // in metres as that step makes them.
  std::optional<Dimensions> millimetres, metres;

  bool ok() const { return !failure; }
};

// Runs the Compute procedure on a window's fields: reads the inputs (mm to m),
// runs the shape stage, the equivalent rectangle and the display rounding,
// every intermediate value passing through the field texts. A failure stops it
// at the failing operation; the fields written so far keep their new texts.
Outcome compute(const Shape& shape, FieldStore& fields);

// Steps C3 and C4 on their own, for the shapes' common tail.
void equivalent_rectangle(FieldStore& fields);
void display_rounding(FieldStore& fields);

// One reason why a window's inputs describe no real section.
struct Flaw {
  std::vector<Field> fields;  // the inputs at fault
  std::string chinese;        // "T2 大于 L1，不构成实际截面"
  std::string english;        // "T2 > L1"
};

// Negative inputs and the shape's excesses. Zero thicknesses are legitimate
// degenerate sections and no flaw.
std::vector<Flaw> flaws(const Shape& shape, const Dimensions& millimetres);

}  // namespace kolbrant
