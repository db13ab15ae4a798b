// Code_Constant.h: the named constants of the script language (built-in ones first, the
// game's own after them) and the lookup that also turns resource names into indexes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Main.h"
#include "Support/Support_NameTable.h"

namespace quon {

struct RConstant {
    std::string CONST_NAME;
    RValue CONST_VALUE;
};

// The constants in order of addition; the last of a name is the one found, so the game's
// own hide built-in ones.
inline TNameTable<RConstant, &RConstant::CONST_NAME, ENameWins::LAST> CONSTANTS;

inline std::int32_t CONST_NUMB() { return static_cast<std::int32_t>(CONSTANTS.size()); }
void ADDCONSTANT(std::string_view name, const RValue& value);
void ADDREALCONSTANT(std::string_view name, double value);
// Registers the built-in constants once.
void CODE_CONSTANT_REGISTER();
// A resource name (the game's RESOURCE_FIND: objects, sprites, sounds, backgrounds, paths,
// fonts, time lines, scripts, rooms, the first kind that has it) gives its index; then the
// constants.
bool CODE_CONSTANT_FIND(std::string_view name, RValue& value);
bool CHECKCONSTNAME(std::string_view name);
// Evaluates a value text as an expression for a temporary instance.
bool COMPUTECONSTVALUE(std::string_view text, RValue& value);
// Adds one user constant: a valid name and a value text that evaluates. A bad name or
// value is reported and nothing is added.
bool CODE_CONSTANT_ADD(std::string_view name, std::string_view valueText);
// Adds the game's user constants in order, stopping at the first that fails.
bool CODE_CONSTANT_PREPARE();

}  // namespace quon
