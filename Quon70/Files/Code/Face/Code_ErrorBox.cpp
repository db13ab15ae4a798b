// Code_ErrorBox.cpp: the error box's texts and the box without a player.
#include "Code/Face/Code_ErrorBox.h"

#include <cstdlib>

#include "SDL/SDL_Logger.h"

namespace quon {

// Turns an error into the text and buttons of a box and, when nobody can press one, into an
// answer. The button count and lookup belong together: a caller runs the index from 0 to below the
// count, with the same ends flag for both. The unattended box settles its answer before it decides
// whether to log.
std::size_t ERRORBOX_BUTTONCOUNT(bool ends) { return ends ? 1 : ERRORBOX_BUTTONS.size(); }

const RErrorButton& ERRORBOX_BUTTON(bool ends, std::size_t index)
{
    // With ends set the index is ignored and the last row is given, so End the game must stay last
    // in the table.
    return ends ? ERRORBOX_BUTTONS.back() : ERRORBOX_BUTTONS.at(index);
}

std::string ERRORBOX_TEXT(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the LF of a CR LF pair: "a", CR, LF, "b" becomes two lines, not three.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

TErrorAnswer ERRORBOX_UNATTENDEDANSWER(bool ends)
{
    if (ends) return TErrorAnswer::EndGame;
    const char* named = std::getenv(ERRORBOX_ANSWER_VARIABLE);
    if (named)
        for (const RErrorButton& button : ERRORBOX_BUTTONS)
            if (std::string_view(named) == button.text) return button.answer;
    // Also reached when the variable's text matches no button exactly, case included.
    return TErrorAnswer::Ignore;
}

TErrorAnswer CUnattendedErrorBox::ask(std::string_view text, bool ends)
{
    const TErrorAnswer answer = ERRORBOX_UNATTENDEDANSWER(ends);
    // The error itself is in the log already: the box is noted only where a test answers it.
    if (!std::getenv(ERRORBOX_ANSWER_VARIABLE)) return answer;
    std::string said = "Error box: " + ERRORBOX_TEXT(text) + "\nButtons: ";
    for (std::size_t i = 0; i < ERRORBOX_BUTTONCOUNT(ends); ++i)
        said += std::string(i > 0 ? ", " : "") + ERRORBOX_BUTTON(ends, i).text;
    said += "\nAnswered: ";
    for (const RErrorButton& button : ERRORBOX_BUTTONS)
        if (button.answer == answer) said += button.text;
    common::LOGWARNING(said, "Error_Box");
    return answer;
}

}  // namespace quon
