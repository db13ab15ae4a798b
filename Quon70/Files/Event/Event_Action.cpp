// Event_Action.cpp: executing actions and the libraries' start code.
#include "Event/Event_Action.h"

#include <algorithm>
#include <array>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Function.h"
#include "Extension/Extension_Main.h"
#include "Instance/Instance_Class.h"
#include "Script/Script_Main.h"

namespace quon {
namespace {

using TSlots = std::array<RValue, MAX_ARGUMENTS>;

// The first COUNT arguments: constants copied, expressions run (a failed run reports
// itself; its value is used all the same).
void evaluate(CInstance* self, CInstance* other, CAction& action, RValue* out, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        if (CCode* code = action.ACT_ARGCODE[i].get()) {
            // Emptied first, so that a run that fails before giving a value does not leave an
            // older one in the slot.
            out[i] = RValue();
            CODE_EXECUTE(self, other, *code, out[i]);
        } else {
            out[i] = action.ACT_ARGVALUE[i];
        }
    }
}

// An action is relative only when it both offers the option and has it set.
void setRelative(const CAction& action) { ARGUMENT_RELATIVE = action.ACT_USERELATIVE && action.ACT_RELATIVE; }

// The arguments in VALUES, then the call.
[[gnu::always_inline]] inline void callBuiltin(CInstance* self, CInstance* other, CAction& action, TSlots& values,
                                               std::int32_t count, RValue& result)
{
    // The flag was worked out by COMPILE over the same count, so here no slot needs a test for
    // code.
    if (action.constantArguments) {
        for (std::int32_t i = 0; i < count; ++i) values[i] = action.ACT_ARGVALUE[i];
    } else {
        evaluate(self, other, action, values.data(), count);
    }
    result = action.builtin(self, other, count, values.data());
}

// The action's own slots for one call, put back at real 0 afterwards.
class CActionSlots {
public:
    // The flag stays set as long as this object lives, which covers evaluating the arguments as
    // well as the call itself.
    CActionSlots(CAction& action, std::int32_t count) : action(action), count(count) { action.calling = true; }
    ~CActionSlots()
    {
        for (std::int32_t i = 0; i < count; ++i) {
            RValue& v = action.callValues[i];
            v.KIND = VALUE_REAL;
            v.VAL = 0.0;
            v.STR.clear();
        }
        action.calling = false;
    }
    // A copy would clear the slots and the calling flag while the first object's call still needs
    // them.
    CActionSlots(const CActionSlots&) = delete;
    CActionSlots& operator=(const CActionSlots&) = delete;

private:
    CAction& action;
    std::int32_t count;
};

// Calls the action's function; the result is left in RESULT.
[[gnu::always_inline]] inline void call(CInstance* self, CInstance* other, CAction& action, RValue& result)
{
    setRelative(action);
    const std::int32_t count = action.callArguments();
    // An argument's code or the handler may perform this same action again. The inner call then
    // finds calling set and goes on to a frame of its own, leaving the outer call's values alone.
    if (action.builtin && !action.calling) {
        CActionSlots own(action, count);
        callBuiltin(self, other, action, action.callValues, count, result);
        return;
    }
    CArgumentFrame frame;
    TSlots& args = frame.values;
    // The number of slots the frame has to clear when it goes.
    frame.dirty = count;
    if (action.builtin) {
        callBuiltin(self, other, action, args, count, result);
        return;
    }
    evaluate(self, other, action, args.data(), count);
    const std::int32_t id = action.ACT_FUNCTIONID;
    // Tested from the highest range down, as each test relies on the ranges above being ruled out.
    // An id of FIRST_SCRIPT_ID + 2 fails the first test and calls script 2.
    if (id >= FIRST_EXTENSION_ID) {
        EXTENSION_FUNCTION_PERFORM(id - FIRST_EXTENSION_ID, self, other, count, args.data(), result);
    } else if (id >= FIRST_SCRIPT_ID) {
        // Without script data nothing is called and the result stays as the caller made it.
        if (CScript* script = SCRIPT_DATA(id - FIRST_SCRIPT_ID)) {
            SCRIPT_PERFORM_SLOTS(script->S_CODE.get(), self, other, args, count, result, false);
            // The run leaves the frame at real 0: nothing is left to clear.
            frame.dirty = 0;
        }
    } else if (id >= 0 && id < THE_NUMB()) {
        // An action that was not compiled.
        result = THE_FUNCTIONS[static_cast<std::size_t>(id)].F_ROUTINE(self, other, count, args.data());
    }
    // A function that was not found at load (-1) calls nothing.
}

// Runs the action's code with its arguments in the script argument slots.
bool runCode(CInstance* self, CInstance* other, CAction& action, RValue& result)
{
    // False tells PERFORM_ACTION_QUESTION_CODE that nothing ran, so it does not read the result.
    if (action.ACT_EXETYPE != EXECUTE_CODE || !action.ACT_CODECODE) return false;
    const std::int32_t count = action.callArguments();
    std::array<RValue, ACTION_CALL_ARGUMENTS> saved;
    // The action may itself run inside a script whose arguments are in these same slots, so they
    // are kept for the time of the run.
    for (std::int32_t i = 0; i < count; ++i) saved[i] = ARGUMENT_SLOTS[i];
    const bool relative = ARGUMENT_RELATIVE;
    setRelative(action);
    // With no arguments the index would be -1.
    if (count > 0) ARGUMENT_TOUCH(count - 1);
    evaluate(self, other, action, ARGUMENT_SLOTS, count);
    CODE_EXECUTE(self, other, *action.ACT_CODECODE, result);
    // Put back only after the code has run, since the code reads its arguments from these slots.
    // The relative flag follows for the same reason.
    for (std::int32_t i = 0; i < count; ++i) ARGUMENT_SLOTS[i] = std::move(saved[i]);
    ARGUMENT_RELATIVE = relative;
    return true;
}

}  // namespace

void PERFORM_ACTION_NORMAL_CODE(CInstance* self, CInstance* other, CAction& action)
{
    RValue result;
    // A plain action has no use for the result or for whether any code ran.
    runCode(self, other, action, result);
}

bool PERFORM_ACTION_QUESTION_CODE(CInstance* self, CInstance* other, CAction& action)
{
    RValue result;
    return runCode(self, other, action, result) && result.VAL >= 0.5;
}

void PERFORM_ACTION_NORMAL(CInstance* self, CInstance* other, CAction& action)
{
    // Every other kind takes the code path, where an action with nothing to execute ends in
    // runCode without effect.
    if (action.ACT_EXETYPE != EXECUTE_FUNCTION) {
        PERFORM_ACTION_NORMAL_CODE(self, other, action);
        return;
    }
    RValue result;
    call(self, other, action, result);
}

bool PERFORM_ACTION_QUESTION(CInstance* self, CInstance* other, CAction& action)
{
    bool answer;
    if (action.ACT_EXETYPE == EXECUTE_FUNCTION) {
        RValue result;
        call(self, other, action, result);
        // A result of 0.5 is a yes and 0.4 a no.
        answer = result.VAL >= 0.5;
    } else {
        answer = PERFORM_ACTION_QUESTION_CODE(self, other, action);
    }
    // The not option applies to the final answer, so a question without code, which answers false,
    // becomes true with it.
    return action.ACT_ISNOT ? !answer : answer;
}

bool LIBRARY_LOAD_INITCODE(common::CStream& in)
{
    // Zeroed before reading, so that after a failure the count agrees with the emptied list.
    LIBNUMB = 0;
    if (!common::readInitCodeSection(in, LIBCODE)) {
        LIBCODE.clear();
        return false;
    }
    LIBNUMB = static_cast<std::int32_t>(LIBCODE.size());
    return true;
}

bool LIBRARY_EXECUTE_INITCODE()
{
    for (const std::string& text : LIBCODE) {
        if (text.empty()) continue;
        CCode code(text, false);
        if (!code.COMPILE()) continue;
        // Made anew for each code, so nothing one library sets on its instance is there for the
        // next. It serves as both self and other and is gone at the end of the pass.
        CInstance temporary(0, 0);
        RValue result;
        CODE_EXECUTE(&temporary, &temporary, code, result);
    }
    return true;
}

}  // namespace quon
