// Code_Function.h: the built-in functions the script checker knows, and the lookups that
// combine them with the edited game's scripts and extension functions. The table is the
// one the build makes from the shared name table; nothing is registered at run time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vorge {

// Function ids: below FIRST_SCRIPT_ID a built-in (its index in the table), from
// FIRST_SCRIPT_ID a script (its slot + FIRST_SCRIPT_ID), from FIRST_EXTENSION_ID an
// extension function (its package id + FIRST_EXTENSION_ID).
inline constexpr std::int32_t FIRST_SCRIPT_ID = 100000;
inline constexpr std::int32_t FIRST_EXTENSION_ID = 500000;

// The number of built-in functions (NUMB).
std::int32_t CODE_FUNCTION_NUMBER();
// The name of built-in i; "non-existing function" out of range.
std::string CODE_FUNCTION_NAME(std::int32_t i);
// A built-in first, then a script of the game, then a function of an extension package the
// game uses; the first match wins. On false IND is not meaningful.
bool CODE_FUNCTION_FIND(std::string_view name, std::int32_t& ind);
// A built-in or a used package's function; scripts do not count.
bool CODE_FUNCTION_FIND_SIMPLE(std::string_view name);
// The argument count of function id IND: -1 for any number (every script id, whether or not
// the script exists), a package function's declared count, a built-in's; -100 for an id
// that names nothing.
std::int32_t CODE_FUNCTION_GETARGUMENTS(std::int32_t ind);

}  // namespace vorge
