// Code_Form.cpp: the code windows' status texts and the text's line ends.
#include "Forms/Code/Code_Form.h"

#include <cstdio>

#include "Code/Code_Check.h"

namespace vorge {

std::string CODE_STATUSTEXT(std::int32_t line, std::int32_t lines, std::int32_t column)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4d/%d: %3d", static_cast<int>(line), static_cast<int>(lines),
                  static_cast<int>(column));
    return text;
}

std::string CODE_CHECKREPORT(std::string_view text, std::int32_t& line)
{
    // A valid text leaves LINE at 0, so a caller never sees the line of an earlier check.
    line = 0;
    if (CODE_SYNTAX_CHECK_PROGRAM(text)) return {};
    line = CODE_ERROR_LINE;
    return " ERROR at line " + std::to_string(CODE_ERROR_LINE) + " pos " + std::to_string(CODE_ERROR_POSITION) +
           ": " + CODE_ERROR_DESCRIPTION;
}

std::string CODE_NOTFOUNDTEXT(std::string_view what)
{
    return " Cannot find \"" + std::string(what) + "\".";
}

std::string CODE_REPLACEDTEXT(std::int32_t count)
{
    return " Replaced " + std::to_string(count) + (count == 1 ? " occurrence." : " occurrences.");
}

std::string CODE_LFLINES(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // The CR already gave the line end, so the LF after it is skipped: "a\r\n\rb" becomes
        // "a\n\nb".
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace vorge
