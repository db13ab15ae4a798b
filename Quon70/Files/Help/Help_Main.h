// Help_Main.h: the game information: its window settings, and its rich text kept as
// "Help.rtf" in the run's temporary folder and shown by the system's viewer.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Stream.h"

namespace quon {


extern bool HELPOPT_MIMIC;
extern std::string HELPOPT_CAPTION;
extern std::int32_t HELPOPT_LEFT;
extern std::int32_t HELPOPT_TOP;
extern std::int32_t HELPOPT_WIDTH;
extern std::int32_t HELPOPT_HEIGHT;
extern bool HELPOPT_BORDER;
extern bool HELPOPT_SIZEABLE;
extern bool HELPOPT_ONTOP;
extern bool HELPOPT_MODAL;

void HELP_INIT();
// Reads the record and writes its text to the temporary folder's "Help.rtf".
bool HELP_LOAD(common::CStream& stream);
// Opens "Help.rtf" with the viewer without waiting; a viewer that cannot start or ends
// with a failure is logged.
void HELP_SHOW();
bool HELP_LOADFILE(const std::string& fileName);
// The path of the game information file.
std::string HELP_FILE();

// The program HELP_SHOW starts with the file as its one argument ("xdg-open");
// tests put in a program of their own. Returns the previous one.
std::string HELP_SETVIEWER(const std::string& program);

}  // namespace quon
