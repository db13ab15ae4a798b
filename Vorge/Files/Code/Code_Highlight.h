// Code_Highlight.h: the colouring of script code, one line at a time: every word takes
// the colour of what it names (a keyword, a resource by its kind, a built-in variable, a
// function, a constant), numbers and strings that of constants, comments their own and
// the rest that of normal text. Comments and strings may run on over several lines: a
// line starts in the state the line before ended in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorge {

// The code colours of the preferences, by their place there.
enum TCodeColour : std::int32_t {
    CODECOLOUR_NORMAL = 0,
    CODECOLOUR_KEYWORD = 1,
    CODECOLOUR_COMMENT = 2,
    CODECOLOUR_OBJECT = 3,
    CODECOLOUR_ROOM = 4,
    CODECOLOUR_SPRITE = 5,
    CODECOLOUR_SOUND = 6,
    CODECOLOUR_BACKGROUND = 7,
    CODECOLOUR_SCRIPT = 8,
    CODECOLOUR_LOCAL = 9,
    CODECOLOUR_GLOBAL = 10,
    CODECOLOUR_FUNCTION = 11,
    CODECOLOUR_CONSTANT = 12,
    CODECOLOUR_PATH = 13,
    CODECOLOUR_FONT = 14,
    CODECOLOUR_TIMELINE = 15,
};

// Where a line ends: in code, inside a block comment or inside a string of either quote.
enum TCodeLineState : int {
    CODESTATE_CODE = 0,
    CODESTATE_COMMENT = 1,
    CODESTATE_STRING2 = 2,
    CODESTATE_STRING1 = 3,
};

struct RColourSpan {
    std::int32_t start;
    std::int32_t length;
    TCodeColour colour;
};

class CCodeColouring {
public:
    // The built-in names go into their tables on first use, once for the run.
    CCodeColouring();
    // Takes the names of the edited game: its resources, the used packages' functions
    // and constants. Called when a window fills or refreshes its colouring.
    void refreshNames();
    // Colours LINE (UTF-8 bytes, as the text control holds it; spans count bytes) after a
    // line that ended in STATE; SPANS gets the coloured runs in order, normal text left
    // out. Gives the state the line ends in, and in BRACES how far the line moves the
    // depth of blocks: its opening braces less its closing ones, those in comments and
    // strings left out.
    int line(std::string_view line, int state, std::vector<RColourSpan>& spans, std::int32_t* braces = nullptr) const;
    // What the word names.
    TCodeColour wordColour(std::string_view word) const;

private:
    // The colour of the name in WORD.
    TCodeColour lookup() const;

    std::unordered_map<std::string, TCodeColour> gameNames;
    mutable std::string word;
};

}  // namespace vorge
