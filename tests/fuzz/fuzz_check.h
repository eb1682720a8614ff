#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kolbrant::fuzz {

// A property that does not hold is a crash to the fuzzer: it stops, and keeps
// the input as the reproducer.
inline void require(bool holds, const char* property, std::string_view text = "") {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n  text: \"%.*s\"\n", property,
               static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace kolbrant::fuzz
