// Code_Help.h: the function help of the code windows: the call lines of the built-in
// functions, read once from the "fnames" file beside the editor program, and the lines
// for the word being typed, with those of the extension packages the game uses.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorge {

// Sorted without regard to letter case. None until the file is read: that happens the
// first time a code window asks for lines (CODE_HELP_FUNCTIONS), so that a start that
// opens no code window never reads it.
extern std::optional<std::vector<std::string>> HELP_FUNCTION_NAMES;

// Reads the program folder's "fnames" now; without the file the list is empty.
void CODE_HELP_INIT();
// The same from a given file's text: each line trimmed of blanks and control characters,
// empty lines and those starting with "#" or "/" dropped, the rest sorted.
void CODE_HELP_LOAD(std::string_view text);
// Fills LIST with the lines starting with PREFIX (letter case counts), the packages' lines
// with them, sorted; true when there is any. Reads the file first when it was not read yet.
bool CODE_HELP_FUNCTIONS(std::string_view prefix, std::vector<std::string>& list);

// The characters of a name: letters, digits and the underscore.
constexpr bool ISNAMECHAR(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The word around CARET in TEXT: from the first name character before it to the last
// one after it; START == END when the caret touches none.
struct RWordPlace {
    std::size_t start = 0;
    std::size_t end = 0;
};
template <class Text> RWordPlace CODE_WORDAT(const Text& text, std::size_t caret)
{
    RWordPlace place;
    caret = caret < text.size() ? caret : text.size();
    place.start = caret;
    while (place.start > 0 && ISNAMECHAR(static_cast<char32_t>(text[place.start - 1]))) --place.start;
    place.end = caret;
    while (place.end < text.size() && ISNAMECHAR(static_cast<char32_t>(text[place.end]))) ++place.end;
    return place;
}

// The function name a help line starts with: its leading name characters.
std::string CODE_HELP_NAME(std::string_view line);

}  // namespace vorge
