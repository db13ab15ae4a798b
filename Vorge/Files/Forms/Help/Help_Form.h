// Help_Form.h: the rules of the game information window and its options dialog: the copy
// kept while the window is open and what closing it does, going to a line, the status
// panels, and the options as the dialog shows and returns them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vorge {

inline constexpr const char* HELP_CAPTION = "Game Information";
inline constexpr const char* HELP_SAVEQUESTION = "Save changes in game information?";
inline constexpr const char* HELP_FILEFILTER = "Rich Text Files (*.rtf);;All Files (*)";

// What the window had when it was opened, for No when it closes.
struct RHelpKept {
    std::string text;
    std::int32_t color = 0;
    bool changed = false;
};
RHelpKept HELP_KEEP();
void HELP_RESTORE(const RHelpKept& kept);

enum class THelpClose { Keep, Restore, Stay };
// Closing with "Close saving changes", or with an unchanged text, keeps everything without
// asking; otherwise the user is asked whether to save the changes.
THelpClose HELP_CLOSEANSWER(bool closeSaving, bool textChanged);

// Goto line: asks for a line, preset with the caret's, both counted from 0; none when the
// box is cancelled or the answer is not a line number.
std::optional<std::int32_t> HELP_ASKLINE(std::int32_t caretLine);

// The three status panels: the caret's line and column counted from 1, and whether the
// text can be undone.
std::array<std::string, 3> HELP_STATUSTEXTS(std::int32_t line, std::int32_t column, bool canUndo);

// The options dialog's values; SEPARATE is the opposite of HELP_SETTINGS.mimic.
struct RHelpOptions {
    bool separate = false;
    std::string caption;
    std::int32_t left = -1, top = -1, width = 600, height = 400;
    bool border = true, sizeable = true, onTop = false, modal = true;
    bool operator==(const RHelpOptions&) const = default;
};
RHelpOptions HELPOPTIONS_GET();
// Options that differ from the game's mark the game information changed.
void HELPOPTIONS_SET(const RHelpOptions& options);

}  // namespace vorge
