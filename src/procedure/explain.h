#pragma once

#include <string>

#include "procedure/compute.h"

namespace kolbrant {

// One sentence on the cause of a failed Compute, for the user: which input
// could not be read, or what in the section made the step fail. `after` holds
// the fields as the procedure left them, their write log cleared before it ran.
struct Explanation {
  std::string chinese;
  std::string english;
};

Explanation explain(const Outcome& outcome, const FieldStore& after);

}  // namespace kolbrant
