// Code_Form.h: the rules the code windows share that need no widgets: the caret's
// place as the status bar shows it, the check's report, and the text as the text control
// takes it.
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

// The text with every CR LF and lone CR made an LF, the line end the text control keeps.
std::string CODE_LFLINES(std::string_view text);

}  // namespace vorge
