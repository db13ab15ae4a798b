// Code_Function.cpp: registration and lookup of built-in functions.
#include "Code/Code_Function.h"

#include "Code/Code_Constant.h"
#include "Extension/Extension_Main.h"
#include "Function/Function_3D.h"
#include "Function/Function_File.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_Interaction.h"
#include "Function/Function_Math.h"
#include "Function/Function_Misc.h"
#include "Function/Function_Sound.h"
#include "Function/Function_Resource.h"
#include "Function/Function_Particles.h"
#include "Names/Names_Builtin.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// Longest name FUNCTION_ADD stores, in bytes. The lookups compare the whole text they are given
// against what was stored.
constexpr std::size_t kMaxNameLength = 64;

// The stand-in of the families that sit above the script engine until the game's build
// binds them by name; it gives real 0.
RValue F_NOT_YET(CInstance*, CInstance*, std::int32_t, RValue*) { return RValue(); }

}  // namespace

// Appends without looking for duplicates: a repeated name gets an id of its own, but
// FUNCTION_FIND_BUILTIN still answers with the earlier entry.
void FUNCTION_ADD(std::string_view name, TROUTINE routine, std::int32_t argumentCount)
{
    // Growing the table can move its entries, so keep ids rather than references across an add.
    if (THE_FUNCTIONS.size() == THE_FUNCTIONS.capacity()) THE_FUNCTIONS.reserve(THE_FUNCTIONS.size() + 10);
    THE_FUNCTIONS.push_back({std::string(name.substr(0, kMaxNameLength)), routine, argumentCount});
}

std::int32_t FUNCTION_FIND_BUILTIN(std::string_view name)
{
    // Scans from id 0 upwards with a case-sensitive comparison, so the lowest id wins among equal
    // names.
    for (std::int32_t i = 0; i < THE_NUMB(); ++i)
        if (THE_FUNCTIONS[i].F_NAME == name) return i;
    return -1;
}

bool FUNCTION_PENDING(std::int32_t id)
{
    // The range test comes first, so an id of -1 from a failed lookup gives false instead of
    // indexing the table.
    return id >= 0 && id < THE_NUMB() && THE_FUNCTIONS[id].F_ROUTINE == F_NOT_YET;
}

bool FUNCTION_BIND(std::string_view name, TROUTINE routine)
{
    const std::int32_t id = FUNCTION_FIND_BUILTIN(name);
    if (id < 0) return false;
    // Only the handler is replaced; the id and the argument count stay as registered.
    THE_FUNCTIONS[static_cast<std::size_t>(id)].F_ROUTINE = routine;
    return true;
}

void CODE_REGISTER_ALL()
{
    CODE_CONSTANT_REGISTER();
    VARIABLE_BUILTIN_REGISTER();
    // The table is filled only while empty. A second call would otherwise append every name again
    // under new ids, and handlers set through FUNCTION_BIND survive it.
    if (THE_FUNCTIONS.empty()) {
        // The name table gives the order (and so the ids) and the argument counts.
        for (const auto& f : common::BUILTIN_FUNCTIONS) {
            // The 3D family's names come first in the table.
            TROUTINE r = D3D_ROUTINE(f.name);
            // The families are asked in turn and the first handler found is kept, so order matters
            // only for a name that two families answer.
            if (!r) r = MATH_ROUTINE(f.name);
            if (!r) r = MISC_ROUTINE(f.name);
            if (!r) r = FILE_ROUTINE(f.name);
            if (!r) r = DS_ROUTINE(f.name);
            if (!r) r = GRAPHICS_ROUTINE(f.name);
            if (!r) r = INTERACTION_ROUTINE(f.name);
            if (!r) r = SOUND_ROUTINE(f.name);
            if (!r) r = RESOURCE_ROUTINE(f.name);
            if (!r) r = PARTICLE_ROUTINE(f.name);
            // A name without a handler is still added, because skipping it would shift the id of
            // every later function.
            FUNCTION_ADD(f.name, r ? r : F_NOT_YET, f.argumentCount);
        }
    }
    RCodeFinders& f = CODE_FINDERS();
    f.SCRIPT_FIND = [](std::string_view name) { return SCRIPT_FIND(name); };
    f.EXTENSION_FUNCTION_GETID = [](std::string_view name) { return EXTENSION_FUNCTION_GETID(std::string(name)); };
    f.EXTENSION_FUNCTION_GETARGUMENTS = EXTENSION_FUNCTION_GETARGUMENTS;
    f.BUILTIN_FUNCTION_FIND = FUNCTION_FIND_BUILTIN;
    f.BUILTIN_FUNCTION_GETARGUMENTS = [](std::int32_t id) {
        // An id outside the table gives -100: with 500 entries, id 499 gives its own count and id
        // 500 gives -100.
        return id >= 0 && id < THE_NUMB() ? THE_FUNCTIONS[id].F_ARGNUMB : -100;
    };
    f.CODE_CONSTANT_FIND = CODE_CONSTANT_FIND;
    f.VARIABLE_BUILTIN_FIND = VARIABLE_BUILTIN_FIND;
    f.VARIABLE_BUILTIN_FIND_NAME = VARIABLE_BUILTIN_FIND_NAME;
}

}  // namespace quon
