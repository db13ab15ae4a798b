// Code_ErrorBox.h: what the error box shows and how it is answered, without a window: its
// caption and buttons, its text, and the box that answers when no player can (the test runs,
// VELMORA_NONINTERACTIVE). The window is Code_ErrorBox_Qt.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "Code/Face/Code_Error.h"

namespace quon {

inline constexpr const char* ERRORBOX_CAPTION = "Error";
inline constexpr const char* ERRORBOX_IGNORE = "Ignore";
inline constexpr const char* ERRORBOX_IGNOREALL = "Ignore all";
inline constexpr const char* ERRORBOX_END = "End the game";
// Names the answer of a box no player answers: one of the buttons' texts.
inline constexpr const char* ERRORBOX_ANSWER_VARIABLE = "VELMORA_ERROR_ANSWER";

// A button of the box: its text and the answer it gives.
struct RErrorButton {
    const char* text;
    TErrorAnswer answer;
};
// The buttons a box offers, in their order; an error that ends the game whatever is pressed
// (a fatal one, or any where the game aborts on errors) has a box that offers that alone.
inline constexpr std::array<RErrorButton, 3> ERRORBOX_BUTTONS = {
    {{ERRORBOX_IGNORE, TErrorAnswer::Ignore},
     {ERRORBOX_IGNOREALL, TErrorAnswer::IgnoreAll},
     {ERRORBOX_END, TErrorAnswer::EndGame}}};
std::size_t ERRORBOX_BUTTONCOUNT(bool ends);
const RErrorButton& ERRORBOX_BUTTON(bool ends, std::size_t index);

// The error's text as lines: the runner's texts break lines with CR, LF or CR LF.
std::string ERRORBOX_TEXT(std::string_view text);

// The answer of a box nobody answers: the button ERRORBOX_ANSWER_VARIABLE names, else
// Ignore, so that the game goes on as it would without the box; where the error ends the
// game it is the end.
TErrorAnswer ERRORBOX_UNATTENDEDANSWER(bool ends);

// Answers with ERRORBOX_UNATTENDEDANSWER; where ERRORBOX_ANSWER_VARIABLE is set, it first
// logs what the box would show as a warning ("Error box: ", its text, the line "Buttons: "
// with the buttons it offers, and the line "Answered: " with the answer).
class CUnattendedErrorBox final : public IErrorBox {
public:
    TErrorAnswer ask(std::string_view text, bool ends) override;
};

}  // namespace quon
