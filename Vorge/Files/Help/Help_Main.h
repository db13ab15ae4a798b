// Help_Main.h: the game information: the options of its window, its background colour
// and its rich text, and their record in project and game files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Help/Help_Record.h"
#include "Help/Help_Rtf.h"
#include "Support/Support_Change.h"
#include "Support/Support_Stream.h"

namespace vorge {

// The rich text's document and its codec, which the runner shares.
using common::RRtfDocument;
using common::RRtfParagraph;
using common::RRtfRun;
using common::TRtfAlign;
using common::RTF_APPEND;
using common::RTF_READ;
using common::RTF_WRITE;

// The system's tool-tip background, as the platform's colour code.
inline constexpr std::int32_t HELP_DEFAULTCOLOR = static_cast<std::int32_t>(0x80000018u);
// An empty rich-text document: what a new game's information holds.
inline constexpr const char* HELP_EMPTYTEXT = common::RTF_EMPTYTEXT;

// The game information of the game being edited: its window's settings, its background
// colour (a colour of the system by its number where the top bit is set) and its rich
// text, held in the record the game file carries to the runner.
extern common::RHelpRecord HELP_SETTINGS;
extern bool HELP_CHANGED;

// An edit of the text, its colour or the window's options: the game has changes to save.
// The first edit since the information was last unchanged tells it; typing tells no more.
void HELP_CHANGE();
// The information of a new game: the tool-tip colour, the game's own window, an empty text.
common::RHelpRecord HELP_NEWGAME();
// The options and the colour of a new game, and an empty text.
void HELP_INIT();
// HELP_INIT and HELP_LOAD replace the text and colour, which they tell as the game replaced.
// Reads a record of version 600 or 430; false for another version or damaged data.
bool HELP_LOAD(common::CStream& str);
// Reads past a record of version 600 or 430, changing nothing.
bool HELP_SKIP(common::CStream& str);
// The information window writes an edited text back when it is read rather than at every
// key: whatever reads the text for a file, a game or a kept copy calls HELP_WRITEBACK
// first, which has the window write what it shows. None by default.
void HELP_SETWRITEBACK(std::function<void()> writeBack);
void HELP_WRITEBACK();
// The text goes raw into a project and compressed into a game; always true.
bool HELP_SAVE(common::CStream& str, bool forGame);

}  // namespace vorge
