// Main_Tables.h: the tables the script engine works from, put together by the game's
// build: the built-in constants, variables and functions, and the game's names (scripts,
// extension functions, resources) the compiler and the interpreter ask for. The texture
// table's owners (GR_TEXTURE_OWNERS) are given here too.
#pragma once

namespace quon {

// Fills the built-in tables once (the functions from every family, in the name table's
// order) and gives the script engine the game's names.
void CODE_REGISTER_ALL();

}  // namespace quon
