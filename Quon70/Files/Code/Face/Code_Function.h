// Code_Function.h: the table of built-in script functions; a function's id is its place.
// The game's build fills it from the families' tables (Main_Tables); the compiler looks
// names up in it, and the interpreter calls its handlers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Code/Face/Code_Main.h"
#include "Names/Names_Builtin.h"
#include "Support/Support_NameTable.h"

namespace quon {

class CInstance;

// A built-in's handler: self, other, the number of arguments and the arguments (16 slots,
// only the first COUNT are arguments); it always gives a value.
using TROUTINE = RValue (*)(CInstance* self, CInstance* other, std::int32_t count, RValue* args);
// A built-in's form for arguments that are all reals without text, where it has one: the
// number of the real its handler gives for those COUNT numbers. The interpreter calls it
// in place of the handler when every argument is such a real.
using TREALROUTINE = double (*)(std::int32_t count, const double* args);

struct RFunction {
    std::string F_NAME;
    TROUTINE F_ROUTINE = nullptr;
    std::int32_t F_ARGNUMB = 0;
    TREALROUTINE F_REAL = nullptr;
};

// The first entry of a name is the one found.
inline TNameTable<RFunction, &RFunction::F_NAME, ENameWins::FIRST> THE_FUNCTIONS;
inline std::int32_t THE_NUMB() { return static_cast<std::int32_t>(THE_FUNCTIONS.size()); }

void FUNCTION_ADD(std::string_view name, TROUTINE routine, std::int32_t argumentCount,
                  TREALROUTINE real = nullptr);
// The first built-in of exactly this name, or -1.
std::int32_t FUNCTION_FIND_BUILTIN(std::string_view name);
// A script, else an extension function, else a built-in function of that exact name.
bool CODE_FUNCTION_FIND(std::string_view name, std::int32_t& id);
// The declared argument count of a function id: -1 any number, -100 unknown id.
std::int32_t FUNCTION_GETARGUMENTS(std::int32_t id);

// One row of a family's table: a name of the name table and its handler.
struct RBuiltinHandler {
    std::string_view name;
    TROUTINE routine;
    TREALROUTINE real = nullptr;  // its form on reals, if it has one
};

// Whether a family's rows carry the names of one stretch of the name table, in its order:
// each family gives its part of the table whole, and the build lays the parts end to end.
constexpr bool BUILTINS_IN_NAME_ORDER(std::span<const RBuiltinHandler> rows)
{
    const std::span<const common::RBuiltinFunctionName> names = common::BUILTIN_FUNCTIONS;
    if (rows.empty()) return false;
    const std::int32_t first = common::BUILTIN_INDEX(common::BUILTIN_FUNCTIONS, rows.front().name);
    if (first < 0 || names.size() - static_cast<std::size_t>(first) < rows.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name != names[static_cast<std::size_t>(first) + i].name) return false;
    return true;
}

// The handler a family gives the name, or null.
constexpr TROUTINE BUILTIN_ROUTINE(std::span<const RBuiltinHandler> family, std::string_view name)
{
    for (const RBuiltinHandler& row : family)
        if (row.name == name) return row.routine;
    return nullptr;
}

}  // namespace quon
