#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolbrant {

// How many characters of a user's text a message quotes before it cuts.
inline constexpr std::size_t kQuotedCharacters = 80;
// And of a file's name, whose end tells most.
inline constexpr std::size_t kQuotedPath = 240;

// Text that came from the user (a field, a cell, an argument, a file name),
// fit for a one-line message on a terminal or in a box: C0 and C1 control
// characters, DEL, the line and paragraph separators, the byte-order mark and
// the bidirectional formatting characters are shown escaped ("\n", "\x1B",
// "\u202E"), so are the bytes of invalid UTF-8 ("\xFF"); a text that would
// show more than `max_characters` characters (an escape counts as long as it
// is) is cut before the character that goes beyond, and ends in "…".
std::string safe_text(std::string_view text, std::size_t max_characters = kQuotedCharacters);

}  // namespace kolbrant
