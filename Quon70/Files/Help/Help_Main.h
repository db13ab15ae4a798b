// Help_Main.h: the game information: its window settings, and its rich text kept as
// "Help.rtf" in the run's temporary folder and shown in a window of the runner's own, else
// as a page the desktop's viewer shows.
#pragma once
#include <cstdint>
#include <string>

#include "Help/Help_Record.h"
#include "Support/Support_Stream.h"

namespace quon {

// The game information's settings as the game file gave them: its window's caption, place,
// size and look, and the background colour of the text, 0xBBGGRR or, with the top bit set,
// a colour of the system by its number. Its text is kept in HELP_FILE() instead.
extern common::RHelpRecord HELP_SETTINGS;

// The settings of a game without information.
void HELP_INIT();
// Reads the record and writes its text to the temporary folder's "Help.rtf".
bool HELP_LOAD(common::CStream& stream);
// Shows the text while the game waits: in a window of the dialogs (common::DIALOGS) with
// the caption, colour, place, size and look the settings give; where no window can be
// made, as the page "Help.html" in the temporary folder, which the viewer opens; where that
// fails too, the failure is logged and the player told in a message box of the game, which
// waits in frames of the game's pace, FRAMESPERSECOND.
void HELP_SHOW(std::int32_t framesPerSecond);
bool HELP_LOADFILE(const std::string& fileName);
// The path of the game information file.
std::string HELP_FILE();
// The background colour the text is shown on, 0xBBGGRR: a system's colour stands for the
// one it has on the desktop the games came from.
std::int32_t HELP_SHOWNCOLOR();

// The program HELP_SHOW starts with the page as its one argument ("xdg-open");
// tests put in a program of their own. Returns the previous one.
std::string HELP_SETVIEWER(const std::string& program);

// What the player reads when nothing can show the game information.
inline constexpr const char* HELP_CANNOTSHOW =
    "The game information cannot be shown: this system has no program that shows it.";

}  // namespace quon
