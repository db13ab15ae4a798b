// Script_Main.cpp: the scripts' registry and SCRIPT_PERFORM.
#include "Script/Script_Main.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Code/Face/Code_Exec.h"
#include "SDL/SDL_Logger.h"

namespace quon {

// Loads, compiles and runs the scripts, all through the one registry in the header. Loading has
// each script read itself from the stream, preparing compiles the filled slots, and a call finds
// its script by index and hands the compiled code to the executor.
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
            common::LOGERROR("COMPILATION ERROR in Script: " + r.NAME(i), "Script_Prepare");
            return false;
        }
    }
    return true;
}

bool SCRIPT_PERFORM(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args,
                    RValue& result)
{
    CScript* script = SCRIPT_DATA(index);
    if (!script) return false;
    std::array<RValue, MAX_ARGUMENTS> slots;
    // A count of 20 becomes 16 and a negative one 0, so the loop below stays inside the fixed slot
    // array.
    const std::int32_t n = std::clamp(count, 0, MAX_ARGUMENTS);
    for (std::int32_t i = 0; i < n; ++i) slots[i] = std::move(args[i]);
    return SCRIPT_PERFORM_SLOTS(script->S_CODE.get(), self, other, slots, n, result, false);
}

}  // namespace quon
