// Script_Main.h: the registry of the game's scripts and the script call.
#pragma once
#include <algorithm>
#include <utility>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Code/Code_Exec.h"
#include "Code/Code_Main.h"
#include "Resource/Resource_Registry.h"
#include "Script/Script_Class.h"
#include "Script/Script_Record.h"

namespace quon {

class CInstance;

// Namespace scope rather than a function's static: each script call finds its script
// here, and reading it then costs no guard.
inline TRegistry<CScript> scriptRegistry{common::SCRIPT_SECTION_VERSION, ""};
inline TRegistry<CScript>& SCRIPTS() { return scriptRegistry; }

// The argument slots from this one up hold real 0 with no text. Script calls use it to
// exchange only the slots in use; anything that writes a slot directly calls
// ARGUMENT_TOUCH first.
inline std::int32_t ARGUMENT_HIGH = 0;
inline void ARGUMENT_TOUCH(std::int32_t slot)
{
    if (slot >= ARGUMENT_HIGH) ARGUMENT_HIGH = slot + 1;
}

// Keeps the caller's 16 argument slots and gives them back on every way out.
class CArgumentSlotsKept {
public:
    CArgumentSlotsKept() : high(ARGUMENT_HIGH)
    {
        ARGUMENT_TOUCH(MAX_ARGUMENTS - 1);
        saved = ARGUMENT;
    }
    ~CArgumentSlotsKept()
    {
        ARGUMENT = std::move(saved);
        ARGUMENT_HIGH = high;
    }
    CArgumentSlotsKept(const CArgumentSlotsKept&) = delete;
    CArgumentSlotsKept& operator=(const CArgumentSlotsKept&) = delete;

private:
    std::array<RValue, MAX_ARGUMENTS> saved;
    std::int32_t high;
};

void SCRIPT_INIT();
bool SCRIPT_LOAD(common::CStream& in);
// Compiles every script in slot order; stops at the first that fails.
bool SCRIPT_PREPARE();
inline bool SCRIPT_EXISTS(std::int32_t index) { return SCRIPTS().EXISTS(index); }
inline std::string SCRIPT_NAME(std::int32_t index) { return SCRIPTS().NAME(index); }
inline std::int32_t SCRIPT_FIND(std::string_view name) { return SCRIPTS().FIND(name); }
inline CScript* SCRIPT_DATA(std::int32_t index) { return SCRIPTS().DATA(index); }
inline std::int32_t SCRIPT_NUMBER() { return SCRIPTS().NUMBER(); }
// Runs a script with COUNT arguments (at most 16) in the argument slots, the caller's
// slots put back afterwards; false when it does not exist or its run failed. The
// arguments are moved from.
bool SCRIPT_PERFORM(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args,
                    RValue& result);
// Swaps the first COUNT call slots with the argument slots.
inline void SCRIPT_EXCHANGE_SLOTS(std::array<RValue, MAX_ARGUMENTS>& slots, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        RValue& a = slots[i];
        RValue& b = ARGUMENT[i];
        std::swap(a.KIND, b.KIND);
        std::swap(a.VAL, b.VAL);
        swap(a.STR, b.STR);
    }
}

// Runs RUN with the call's 16 slots (COUNT arguments, then real 0) exchanged with the
// current slots, and back, so nothing is copied; a failed run leaves "ERROR" in RESULT,
// as CODE_EXECUTE_SPECIAL does. Inline: every script call of a script comes through here.
template <class Run>
inline bool runWithArgumentSlots(std::array<RValue, MAX_ARGUMENTS>& slots, std::int32_t count, RValue& result,
                              Run&& run)
{
    // Slots at and above USED hold real 0 on both sides, so only those below change
    // places; the caller's slots come back afterwards.
    const std::int32_t callerHigh = ARGUMENT_HIGH;
    const std::int32_t used = std::max(count, callerHigh);
    SCRIPT_EXCHANGE_SLOTS(slots, used);
    ARGUMENT_HIGH = count;
    const bool ok = run();
    if (!ok) {
        // The error stays for the caller.
        result.KIND = VALUE_STRING;
        result.STR = "ERROR";
    }
    // What the script wrote above them goes; the caller had real 0 there.
    for (std::int32_t i = used; i < ARGUMENT_HIGH; ++i) ARGUMENT[i] = RValue();
    SCRIPT_EXCHANGE_SLOTS(slots, used);
    ARGUMENT_HIGH = callerHigh;
    return ok;
}

// A script run with the call's slots; a script never prepared has no code to run.
inline bool SCRIPT_PERFORM_SLOTS(CScript& script, CInstance* self, CInstance* other,
                                 std::array<RValue, MAX_ARGUMENTS>& slots, std::int32_t count, RValue& result,
                                 bool stackChecked)
{
    return runWithArgumentSlots(slots, count, result, [&] {
        return script.S_CODE && EXECUTEIT_CHECKED(self, other, *script.S_CODE, result, stackChecked);
    });
}

}  // namespace quon
