// Code_Form.h: the rules the code windows share that need no widgets: the caret's
// place as the status bar shows it, the check's report and what searching says, and the
// text as the text control takes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vorge {

// "%4d/%d: %3d": the caret's line, the number of lines and the caret's column, from 1.
std::string CODE_STATUSTEXT(std::int32_t line, std::int32_t lines, std::int32_t column);

// Checks TEXT: "" when it is a valid program, else " ERROR at line L pos P: message"
// with the place of the first error in LINE (from 1).
std::string CODE_CHECKREPORT(std::string_view text, std::int32_t& line);

// What the status bar says of a check that found no error.
inline constexpr const char* CODE_CHECKCLEAN = " No syntax errors found.";
// What it says of a search that went past the end of the text and on from its start.
inline constexpr const char* CODE_SEARCHWRAPPED = " Passed the end of the text; found from its start.";
// What it says when WHAT is nowhere in the text.
std::string CODE_NOTFOUNDTEXT(std::string_view what);
// What it says after Replace All replaced COUNT (more than 0) occurrences.
std::string CODE_REPLACEDTEXT(std::int32_t count);

// The text with every CR LF and lone CR made an LF, the line end the text control keeps.
std::string CODE_LFLINES(std::string_view text);

}  // namespace vorge
