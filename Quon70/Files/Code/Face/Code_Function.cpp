// Code_Function.cpp: the built-in function table and the one lookup of function names.
#include "Code/Face/Code_Function.h"

namespace quon {

namespace {

constexpr std::size_t kMaxNameLength = 64;

}  // namespace

void FUNCTION_ADD(std::string_view name, TROUTINE routine, std::int32_t argumentCount, TREALROUTINE real)
{
    THE_FUNCTIONS.push_back({std::string(name.substr(0, kMaxNameLength)), routine, argumentCount, real});
}

std::int32_t FUNCTION_FIND_BUILTIN(std::string_view name) { return THE_FUNCTIONS.find(name); }

bool CODE_FUNCTION_FIND(std::string_view name, std::int32_t& id)
{
    // The game's scripts hide its extension functions, and both hide the built-ins.
    std::int32_t found = CODE_GAME_NAMES.SCRIPT_FIND(name);
    if (found >= 0) {
        id = FIRST_SCRIPT_ID + found;
        return true;
    }
    found = CODE_GAME_NAMES.EXTENSION_FUNCTION_GETID(name);
    if (found >= 0) {
        id = FIRST_EXTENSION_ID + found;
        return true;
    }
    id = FUNCTION_FIND_BUILTIN(name);
    return id >= 0;
}

std::int32_t FUNCTION_GETARGUMENTS(std::int32_t id)
{
    if (id >= FIRST_EXTENSION_ID) return CODE_GAME_NAMES.EXTENSION_FUNCTION_GETARGUMENTS(id - FIRST_EXTENSION_ID);
    if (id >= FIRST_SCRIPT_ID) return -1;
    if (id < 0 || id >= THE_NUMB()) return -100;
    return THE_FUNCTIONS[static_cast<std::size_t>(id)].F_ARGNUMB;
}

}  // namespace quon
