// Script_Main.cpp: the scripts' registry and SCRIPT_PERFORM.
#include "Script/Script_Main.h"

#include <algorithm>
#include <array>
#include <cmath>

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

void exchange(std::array<RValue, MAX_ARGUMENTS>& slots, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        RValue& a = slots[i];
        RValue& b = ARGUMENT[i];
        std::swap(a.KIND, b.KIND);
        std::swap(a.VAL, b.VAL);
        swap(a.STR, b.STR);
    }
}

}  // namespace

bool SCRIPT_PERFORM_SLOTS(CScript& script, CInstance* self, CInstance* other,
                          std::array<RValue, MAX_ARGUMENTS>& slots, std::int32_t count, RValue& result,
                          bool stackChecked)
{
    // Slots at and above USED hold real 0 on both sides, so only those below change
    // places; the caller's slots come back afterwards.
    const std::int32_t callerHigh = ARGUMENT_HIGH;
    const std::int32_t used = std::max(count, callerHigh);
    exchange(slots, used);
    ARGUMENT_HIGH = count;
    bool ok = false;
    if (script.S_CODE) {
        ok = EXECUTEIT_CHECKED(self, other, *script.S_CODE, result, stackChecked);
        if (!ok) {
            // As CODE_EXECUTE_SPECIAL: the error stays for the caller.
            result.KIND = VALUE_STRING;
            result.STR = "ERROR";
        }
    } else {
        // Never prepared: there is no code to run.
        result.KIND = VALUE_STRING;
        result.STR = "ERROR";
    }
    // What the script wrote above them goes; the caller had real 0 there.
    for (std::int32_t i = used; i < ARGUMENT_HIGH; ++i) ARGUMENT[i] = RValue();
    exchange(slots, used);
    ARGUMENT_HIGH = callerHigh;
    return ok;
}

bool SCRIPT_PERFORM(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args,
                    RValue& result)
{
    CScript* script = SCRIPT_DATA(index);
    if (!script) return false;
    std::array<RValue, MAX_ARGUMENTS> slots;
    const std::int32_t n = std::clamp(count, 0, MAX_ARGUMENTS);
    for (std::int32_t i = 0; i < n; ++i) slots[i] = std::move(args[i]);
    return SCRIPT_PERFORM_SLOTS(*script, self, other, slots, n, result, false);
}

}  // namespace quon
