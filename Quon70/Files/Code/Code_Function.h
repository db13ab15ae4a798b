// Code_Function.h: the table of built-in script functions; a function's id is its place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Code_Main.h"

namespace quon {

class CInstance;

// A built-in's handler: self, other, the number of arguments and the arguments (16 slots,
// only the first COUNT are arguments); it always gives a value.
using TROUTINE = RValue (*)(CInstance* self, CInstance* other, std::int32_t count, RValue* args);

struct RFunction {
    std::string F_NAME;
    TROUTINE F_ROUTINE = nullptr;
    std::int32_t F_ARGNUMB = 0;
};

inline std::vector<RFunction> THE_FUNCTIONS;
inline std::int32_t THE_NUMB() { return static_cast<std::int32_t>(THE_FUNCTIONS.size()); }

void FUNCTION_ADD(std::string_view name, TROUTINE routine, std::int32_t argumentCount);
// The first built-in of exactly this name, or -1.
std::int32_t FUNCTION_FIND_BUILTIN(std::string_view name);
// Whether the built-in's family has no handler yet (it then answers real 0).
bool FUNCTION_PENDING(std::int32_t id);
// Registers the built-in constants, variables and functions once, and points the
// compiler's name finders at them and at the scripts' registry.
void CODE_REGISTER_ALL();
// Puts ROUTINE behind the built-in of that name (for families above this layer, bound
// by the game's build); false when no built-in has the name.
bool FUNCTION_BIND(std::string_view name, TROUTINE routine);

}  // namespace quon
