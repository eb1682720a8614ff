#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "calc/evaluation.h"
#include "calc/polygon.h"
#include "calc/shape.h"
#include "calc/typed_inputs.h"
#include "cli/single.h"

namespace kolbrant::cli {

// kolbrant-calc --dxf FILE SHAPE [FIELD=TEXT]…: computes one section as
// run_single does and writes its drawing to FILE. A failure gives run_single's
// lines and status 3; inputs that describe no real section are named and
// refused with status 3 too; a file that cannot be written, the system's
// reason and status 4. Nothing is written then, and FILE stays as it was.
int run_dxf(std::string_view file, const Shape& shape, std::span<const TypedInput> typed,
            std::ostream& err);

// The same for a polygon: its outline and holes as closed polylines.
int run_polygon_dxf(std::string_view file, const PolygonTexts& texts, std::ostream& err);

// The same for a section already evaluated, with its bars (metres, in the
// geometry's axes) as circles on layer 钢筋.
int run_dxf(std::string_view file, const Shape& shape, const FieldStore& fields,
            const Evaluation& e, std::span<const Bar> bars, std::ostream& err);
int run_polygon_dxf(std::string_view file, const PolygonEvaluation& e, std::span<const Bar> bars,
                    std::ostream& err);

}  // namespace kolbrant::cli
