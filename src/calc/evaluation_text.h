#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluation.h"
#include "calc/safe_text.h"

namespace kolbrant {

// The texts by which a schedule and the command line report an evaluation.

// "13 type mismatch TT1": number, name and the field at fault; "" when it ran.
std::string failure_cell(const Evaluation& e);

// One line of English on what failed: the failure cell and its cause, which
// quotes the user's text only as safe_text makes it.
std::string failure_line(const Evaluation& e);

// "T2 > L1; L1 < 0", or "" for a real section.
std::string warning_text(const std::vector<Flaw>& flaws);

}  // namespace kolbrant
