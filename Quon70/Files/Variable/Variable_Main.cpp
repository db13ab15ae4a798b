// Variable_Main.cpp: built-in variable table, globals, and access through designators.
#include "Variable/Variable_Main.h"

#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Keeps the table of built-in variables and the global store, and routes reads and writes to the
// right owner. A designator first picks the instances; the DIRECT functions then split on the id,
// sending those below BUILTIN_LIMIT to a table routine and the rest to the instance's own store.
// Globals have their own store plus one declaration flag per id, counted from USER_VARIABLE_BASE.
constexpr std::int32_t kGlobalsVersion = 700;
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kInitialDeclarations = 10000;

}  // namespace

void VARIABLE_BUILTIN_ADD(std::string_view name, TGETVARROUTINE getter, TSETVARROUTINE setter, bool canSet)
{
    if (BUILTIN_NUMB() >= MAXVARIABLES) {
        common::LOGERROR("INTERNAL ERROR: Adding too many variables", "Variable_Builtin_Add");
        return;
    }
    RVARIABLEROUTINE r;
    r.F_NAME = std::string(name.substr(0, kMaxNameLength));
    r.F_GETROUTINE = getter;
    r.F_SETROUTINE = setter;
    // Writable needs both the caller's word and a setter, so a set flag guarantees a routine to
    // call.
    r.F_CANSET = canSet && setter != nullptr;
    BUILTIN_VARIABLES.push_back(std::move(r));
}

std::int32_t VARIABLE_BUILTIN_FIND(std::string_view name)
{
    return BUILTIN_VARIABLES.find(name);
}

std::string VARIABLE_BUILTIN_FIND_NAME(std::int32_t id)
{
    if (id < 0 || id >= BUILTIN_NUMB()) return "<unknown built-in variable>";
    return BUILTIN_VARIABLES[id].F_NAME;
}

void VARIABLE_GLOBAL_INIT()
{
    VARIABLE_GLOBAL.CLEAR();
    GLOBDECL.assign(kInitialDeclarations, 0);
}

void VARIABLE_GLOBAL_DECLARE(std::int32_t id)
{
    // Subtracts in 64 bits, since a very negative id would overflow 32.
    const std::int64_t k = static_cast<std::int64_t>(id) - USER_VARIABLE_BASE;
    if (k < 0) return;
    // Grows with room to spare: id 110000 gives k = 10000, and a list of 10000 flags becomes
    // 11000.
    if (k >= static_cast<std::int64_t>(GLOBDECL.size())) GLOBDECL.resize(static_cast<std::size_t>(k) + 1000, 0);
    GLOBDECL[k] = 1;
    VARIABLE_GLOBAL.INIT(id);
}

void VARIABLE_GLOBAL_SAVETOSTREAM(common::CStream& out)
{
    out.WRITEINTEGER(kGlobalsVersion);
    VARIABLE_GLOBAL.SAVETOSTREAM(out);
    out.WRITEINTEGER(static_cast<std::int32_t>(GLOBDECL.size()));
    for (char flag : GLOBDECL) out.WRITEBOOLEAN(flag != 0);
}

bool VARIABLE_GLOBAL_LOADFROMSTREAM(common::CStream& in)
{
    if (in.READINTEGER() != kGlobalsVersion) return !in.failed();
    if (!VARIABLE_GLOBAL.LOADFROMSTREAM(in)) return false;
    // One 4-byte flag each.
    const std::int32_t n = in.readCount(4);
    // Flags are read aside and moved in after the check, so a failed read leaves GLOBDECL as it
    // was.
    std::vector<char> flags(static_cast<std::size_t>(n));
    for (char& f : flags) f = in.READBOOLEAN() ? 1 : 0;
    if (in.failed()) return false;
    GLOBDECL = std::move(flags);
    return true;
}

bool VARIABLE_GETVALUE_DIRECT(CInstance* instance, std::int32_t id, std::int32_t index, RValue& value)
{
    // The id serves directly as the table position, so it must be a registered one.
    if (id < BUILTIN_LIMIT) return BUILTIN_VARIABLES[id].F_GETROUTINE(instance, index, value);
    return instance->I_VARS.GETVAR(id, index, value);
}

bool VARIABLE_SETVALUE_DIRECT(CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value)
{
    if (id < BUILTIN_LIMIT) {
        const RVARIABLEROUTINE& r = BUILTIN_VARIABLES[id];
        // F_CANSET is tested first, which keeps a null setter from being called; a read-only
        // variable gives false.
        return r.F_CANSET && r.F_SETROUTINE(instance, index, value);
    }
    instance->I_VARS.SETVAR(id, index, value);
    return true;
}

CInstance* VARIABLE_FIND_INSTANCE(std::int32_t id)
{
    IWorld* w = RUN_WORLD;
    return w ? w->findById(id) : nullptr;
}

bool VARIABLE_GETVALUE(std::int32_t designator, std::int32_t id, std::int32_t index, RValue& value)
{
    IWorld* w = RUN_WORLD;
    if (!w) return false;
    // Of all instances, a read takes the first unmarked one and stops, whether or not that one has
    // the variable.
    if (designator == -3) {
        for (std::int32_t p = 0; p < w->instanceCount(); ++p) {
            CInstance* inst = w->instanceAt(p);
            if (inst && !inst->MARKED()) return VARIABLE_GETVALUE_DIRECT(inst, id, index, value);
        }
        return false;
    }
    if (designator < 0) return false;
    // Designators from 0 to 99999 are objects and higher ones instance ids: 5 is object 5, 100005
    // a single instance.
    if (designator < USER_VARIABLE_BASE) {
        for (std::int32_t p = 0; p < w->objectCount(designator); ++p) {
            CInstance* inst = w->objectInstance(designator, p);
            if (inst && !inst->MARKED()) return VARIABLE_GETVALUE_DIRECT(inst, id, index, value);
        }
        return false;
    }
    CInstance* inst = VARIABLE_FIND_INSTANCE(designator);
    return inst && VARIABLE_GETVALUE_DIRECT(inst, id, index, value);
}

bool VARIABLE_SETVALUE(std::int32_t designator, std::int32_t id, std::int32_t index, const RValue& value)
{
    IWorld* w = RUN_WORLD;
    if (designator == -3) {
        // Stays true when there is nothing to write to, whereas a read without an instance fails.
        bool result = true;
        // A setter may change the room: re-read the count on every pass.
        for (std::int32_t p = 0; w && p < w->instanceCount(); ++p) {
            CInstance* inst = w->instanceAt(p);
            // Each write replaces the result, so the caller learns how the last one went.
            if (inst && !inst->MARKED()) result = VARIABLE_SETVALUE_DIRECT(inst, id, index, value);
        }
        return result;
    }
    if (designator < 0) return false;
    if (designator < USER_VARIABLE_BASE) {
        bool result = true;
        for (std::int32_t p = 0; w && p < w->objectCount(designator); ++p) {
            CInstance* inst = w->objectInstance(designator, p);
            if (inst && !inst->MARKED()) result = VARIABLE_SETVALUE_DIRECT(inst, id, index, value);
        }
        return result;
    }
    CInstance* inst = VARIABLE_FIND_INSTANCE(designator);
    // A write to an id that is not found counts as done.
    return inst ? VARIABLE_SETVALUE_DIRECT(inst, id, index, value) : true;
}

}  // namespace quon
