#pragma once

#include <string>
#include <system_error>

namespace kolbrant {

// Why the system refused a file, in Chinese for the reasons a user meets
// (no such file, no permission, a full or read-only disk, …); any other as
// the system says it, in English.
std::string chinese_reason(const std::error_code& error);

}  // namespace kolbrant
