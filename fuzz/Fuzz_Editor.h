// Fuzz_Editor.h: the editor's model for the targets of its readers: a machine whose chance
// and clock stand still, so that the same game saves to the same bytes, with its program
// folder (where packages are installed) in the work folder.
#pragma once
#include <string>

#include "Support/Support_Stream.h"

namespace fuzz {

// Installs the machine and the editor's empty game; once, from setUp.
void buildEditor();
// The program folder, made anew in the work folder for the current input.
std::string programFolder();
// A new empty game with every list and the tree.
void newGame();
// The open game saved; its bytes.
common::CStream savedGame();

}  // namespace fuzz
