#pragma once

#include <ostream>
#include <span>
#include <string>

#include "calc/evaluation.h"
#include "calc/field.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "calc/typed_inputs.h"

namespace kolbrant::cli {

// Computes one section from its window defaults and the typed inputs. Prints
// the seven results as the window shows them, then the extended properties,
// one per line as NAME<TAB>TEXT<TAB>UNIT; with `trace`, every field write
// instead, as FIELD<TAB>TEXT. Flaws of the inputs give a warning line on
// `err`. Returns the exit status: 3 after a run-time failure, which a trace
// ends with the line error<TAB>NUMBER<TAB>NAME.
int run_single(const Shape& shape, std::span<const TypedInput> typed, bool trace, std::ostream& out,
               std::ostream& err);

// The same for a polygon given by its corners: the seven results (x and y the
// centroid's u and v from the coordinates' origin) and the extended
// properties; no jgj149 line, since a polygon has no legs to check. A list
// that is no list or a geometry that is no section: one line on `err` and 3.
int run_polygon(const PolygonTexts& texts, std::ostream& out, std::ostream& err);

// The same for a section already evaluated: `fields` as evaluate() left them.
int print_single(const FieldStore& fields, const Evaluation& e, bool trace, std::ostream& out,
                 std::ostream& err);
int print_polygon(const PolygonEvaluation& e, std::ostream& out, std::ostream& err);

}  // namespace kolbrant::cli
