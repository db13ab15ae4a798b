// Function_File.h: the built-ins that reach files, folders, other programs, the settings
// store and settings files, and the secure mode that limits what a game may touch there.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// Binary and text files each have this many slots; scripts use 1 to FILE_SLOTS - 1, and
// text slot 0 is the file of the functions without a handle.
inline constexpr std::int32_t FILE_SLOTS = 33;

// Secure mode from the editor's preferences in the settings store: on only when the
// editor asked for the warning and is running.
void GETSECURE();
// Computes secure mode once, before the game is read, and marks every file slot closed.
void INITFILEFUNCTIONS();
// Closes the files the game left open as a script would close them, while the game's error
// settings still hold: each that cannot be written is said with its cause.
void FILE_CLOSEALL();
// Closes every file, the directory search and the settings file, and sets secure mode
// and the settings root back to their first state.
void FILE_FUNCTIONS_END();

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> FILE_FUNCTIONS();

}  // namespace quon
