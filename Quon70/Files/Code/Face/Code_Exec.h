// Code_Exec.h: runs compiled code for a self and an other instance. Code_Prepare turns
// the tree once into nodes with resolved handlers (variable places, function pointers,
// local slots), which are then walked directly for every run.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Code/Face/Code_Main.h"
#include "Support/Support_Stack.h"

namespace quon {

class CInstance;

// Runs a code object; true unless the run ended with an error.
bool EXECUTEIT(CInstance* self, CInstance* other, CCode& code, RValue& result);
// EXECUTEIT, told whether the caller has already checked the stack for this run.
bool EXECUTEIT_CHECKED(CInstance* self, CInstance* other, CCode& code, RValue& result, bool stackChecked);
// EXECUTEIT; a failed run's error is shown with the action context and the flag cleared.
bool CODE_EXECUTE(CInstance* self, CInstance* other, CCode& code, RValue& result);
// EXECUTEIT; a failed run makes the result the string "ERROR" and leaves the error for
// the caller to show.
bool CODE_EXECUTE_SPECIAL(CInstance* self, CInstance* other, CCode& code, RValue& result);

inline constexpr const char* RECURSION_TOO_DEEP = "Script recursion too deep.";

// How deep the tree of a compiled code object is (prepared on first use).
std::int32_t CODE_EXEC_DEPTH(CCode& code);

// How many blocks of local variable slots the runs have made so far; a run that ends
// gives its slots back, so this grows only with the deepest nesting of locals.
std::size_t CODE_LOCAL_CHUNKS();

// The running script's argument slots (ARGUMENT_SLOTS) from this one up hold real 0 with
// no text. Script calls use it to exchange, or clear after the run, only the slots in
// use; anything that writes a slot directly calls ARGUMENT_TOUCH first.
inline std::int32_t ARGUMENT_HIGH = 0;
inline void ARGUMENT_TOUCH(std::int32_t slot)
{
    if (slot >= ARGUMENT_HIGH) ARGUMENT_HIGH = slot + 1;
}

// Keeps the caller's 16 argument slots and gives them back on every way out.
class CArgumentSlotsKept {
public:
    CArgumentSlotsKept() : window(ARGUMENT_SLOTS), high(ARGUMENT_HIGH)
    {
        ARGUMENT_TOUCH(MAX_ARGUMENTS - 1);
        std::copy(window, window + MAX_ARGUMENTS, saved.begin());
    }
    ~CArgumentSlotsKept()
    {
        std::move(saved.begin(), saved.end(), window);
        ARGUMENT_HIGH = high;
    }
    CArgumentSlotsKept(const CArgumentSlotsKept&) = delete;
    CArgumentSlotsKept& operator=(const CArgumentSlotsKept&) = delete;

private:
    std::array<RValue, MAX_ARGUMENTS> saved;
    RValue* window;  // not "slots": Qt's headers make that word a macro
    std::int32_t high;
};

// A frame of the call slots at real 0, from the frames every call shares (one per nesting
// level), so that a call clears only the slots it used. Set dirty to the number of slots
// the call may have left a value in; they are cleared when the frame is given back.
class CArgumentFrame {
public:
    CArgumentFrame();
    ~CArgumentFrame();
    CArgumentFrame(const CArgumentFrame&) = delete;
    CArgumentFrame& operator=(const CArgumentFrame&) = delete;

    std::array<RValue, MAX_ARGUMENTS>& values;
    std::int32_t dirty = 0;
};

// Swaps the first COUNT call slots with the argument slots.
inline void SCRIPT_EXCHANGE_SLOTS(std::array<RValue, MAX_ARGUMENTS>& callSlots, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        RValue& a = callSlots[i];
        RValue& b = ARGUMENT_SLOTS[i];
        std::swap(a.KIND, b.KIND);
        std::swap(a.VAL, b.VAL);
        swap(a.STR, b.STR);
    }
}

// Undoes SCRIPT_EXCHANGE_SLOTS after the run: the values the call slots kept move back
// into the first COUNT argument slots, whose last values go, and the call slots are left
// at real 0 with no text.
inline void SCRIPT_RESTORE_SLOTS(std::array<RValue, MAX_ARGUMENTS>& callSlots, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        RValue& kept = callSlots[i];
        RValue& slot = ARGUMENT_SLOTS[i];
        slot.STR.clear();
        slot.KIND = kept.KIND;
        slot.VAL = kept.VAL;
        swap(slot.STR, kept.STR);
        kept.KIND = VALUE_REAL;
        kept.VAL = 0.0;
    }
}

// Runs RUN with the call's 16 slots (COUNT arguments, then real 0) exchanged with the
// current slots, and back, so nothing is copied; a failed run leaves "ERROR" in RESULT,
// as CODE_EXECUTE_SPECIAL does. The call slots are left at real 0. Inline: every script
// call of a script comes through here.
template <class Run>
inline bool runWithArgumentSlots(std::array<RValue, MAX_ARGUMENTS>& callSlots, std::int32_t count, RValue& result,
                              Run&& run)
{
    // Slots at and above USED hold real 0 on both sides, so only those below change
    // places; the caller's slots come back afterwards.
    const std::int32_t callerHigh = ARGUMENT_HIGH;
    const std::int32_t used = std::max(count, callerHigh);
    SCRIPT_EXCHANGE_SLOTS(callSlots, used);
    ARGUMENT_HIGH = count;
    const bool ok = run();
    if (!ok) [[unlikely]] {
        // The error stays for the caller.
        result.KIND = VALUE_STRING;
        result.STR = "ERROR";
    }
    // What the script wrote above them goes; the caller had real 0 there.
    for (std::int32_t i = used; i < ARGUMENT_HIGH; ++i) ARGUMENT_SLOTS[i] = RValue();
    SCRIPT_RESTORE_SLOTS(callSlots, used);
    ARGUMENT_HIGH = callerHigh;
    return ok;
}

// A script's run with the call's slots; a script never prepared has no code to run.
inline bool SCRIPT_PERFORM_SLOTS(CCode* code, CInstance* self, CInstance* other,
                                 std::array<RValue, MAX_ARGUMENTS>& callSlots, std::int32_t count, RValue& result,
                                 bool stackChecked)
{
    return runWithArgumentSlots(callSlots, count, result, [&] {
        return code && EXECUTEIT_CHECKED(self, other, *code, result, stackChecked);
    });
}

}  // namespace quon
