#pragma once

#include <string>
#include <string_view>

// Small text helpers of the reinforcement inputs and their messages.
namespace kolbrant::rc_text {

// The text as a Chinese input method may have typed it, in ASCII: the
// full-width forms U+FF01 … U+FF5E become their ASCII counterparts and the
// ideographic space a space; blanks (space, tab, CR, LF) around are cut off.
// Other characters pass unchanged.
std::string folded(std::string_view text);

// The same, as a view of `text` where folding changes nothing but the blanks
// around, else of `storage`, which then holds the folded text.
std::string_view folded(std::string_view text, std::string& storage);

// A number for a message, locale-independent and short ("40", "0.55", "41.6"):
// at most `digits` significant digits, as the general form writes it, but a
// number of up to 15 whole digits written whole (2500000 where the general
// form wrote 2.5e+06), its digits beyond `digits` zeros.
std::string number(double v, int digits = 6);

// The same text appended to `out`.
void append_number(std::string& out, double v, int digits = 6);

}  // namespace kolbrant::rc_text
