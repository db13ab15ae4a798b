// Script_Main.cpp: the scripts' registry and SCRIPT_PERFORM.
#include "Script/Script_Main.h"

#include <algorithm>
#include <array>

#include "Code/Code_Exec.h"
#include "SDL/SDL_Logger.h"

namespace quon {

TRegistry<CScript>& SCRIPTS()
{
    static TRegistry<CScript> registry(400, "");
    return registry;
}

void SCRIPT_INIT() { SCRIPTS().INIT(); }

bool SCRIPT_LOAD(common::CStream& in)
{
    return SCRIPTS().LOAD(in, [](CScript& s, common::CStream& stream) { return s.LOADFROMSTREAM(stream); });
}

bool SCRIPT_PREPARE()
{
    TRegistry<CScript>& r = SCRIPTS();
    for (std::int32_t i = 0; i < r.NUMBER(); ++i) {
        CScript* s = r.DATA(i);
        if (!s) continue;
        if (!s->COMPILE()) {
            common::LOGERROR("COMPILATION ERROR in Script: " + r.NAMES[i], "Script_Prepare");
            return false;
        }
    }
    return true;
}

namespace {

void exchange(std::array<RValue, MAX_ARGUMENTS>& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        RValue& a = slots[i];
        RValue& b = ARGUMENT[i];
        std::swap(a.KIND, b.KIND);
        std::swap(a.VAL, b.VAL);
        swap(a.STR, b.STR);
    }
}

}  // namespace

bool SCRIPT_PERFORM_SLOTS(std::int32_t index, CInstance* self, CInstance* other,
                          std::array<RValue, MAX_ARGUMENTS>& slots, RValue& result)
{
    CScript* script = SCRIPT_DATA(index);
    if (!script) return false;
    exchange(slots);
    bool ok = false;
    if (script->S_CODE) {
        ok = CODE_EXECUTE_SPECIAL(self, other, *script->S_CODE, result);
    } else {
        // Never prepared: there is no code to run.
        result.KIND = VALUE_STRING;
        result.STR = "ERROR";
    }
    exchange(slots);
    return ok;
}

bool SCRIPT_PERFORM(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args,
                    RValue& result)
{
    if (!SCRIPT_EXISTS(index)) return false;
    std::array<RValue, MAX_ARGUMENTS> slots;
    const std::int32_t n = std::clamp(count, 0, MAX_ARGUMENTS);
    for (std::int32_t i = 0; i < n; ++i) slots[i] = std::move(args[i]);
    return SCRIPT_PERFORM_SLOTS(index, self, other, slots, result);
}

}  // namespace quon
