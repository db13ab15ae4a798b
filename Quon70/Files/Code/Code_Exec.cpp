// Code_Exec.cpp: the interpreter's walk. It runs the prepared nodes (Code_Prepare), calling
// each node's handler directly, so a run does no lookups by name and no allocation for
// its locals beyond their values: variables, calls, statements, `with`, assignments and
// the entry points. The quick handlers for numbers and both machines on numbers live in
// Code_Numeric.
#include "Code/Face/Code_Exec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Code/Code_Node.h"
#include "Code/Code_Numeric.h"
#include "Code/Code_Operator.h"
#include "Code/Code_Prepare.h"
#include "Code/Code_Symbols.h"
#include "Code/Face/Code_Variable.h"
#include "Extension/Extension_Main.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "Option/Option_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

using namespace common;
using namespace exec;

namespace {

// ---------------------------------------------------------------------------------
// Locals: one frame of slots per run, taken from chunks that never move.

class LocalStack {
public:
    RVariable* push(std::size_t n)
    {
        if (n == 0) return nullptr;
        if (chunk >= chunks.size() || used + n > chunks[chunk].size) {
            // Move on to a chunk with room; the current one's tail stays unused. The
            // outermost frame starts again at the first chunk.
            marks.push_back({chunk, used});
            std::size_t next = chunk < chunks.size() ? chunk + 1 : 0;
            while (next < chunks.size() && chunks[next].size < n) ++next;
            if (next >= chunks.size()) {
                chunks.push_back({std::make_unique<RVariable[]>(std::max(n, kChunk)), std::max(n, kChunk)});
                next = chunks.size() - 1;
            }
            chunk = next;
            used = 0;
            jumped.push_back(true);
        } else {
            jumped.push_back(false);
        }
        RVariable* frame = chunks[chunk].slots.get() + used;
        used += n;
        for (std::size_t i = 0; i < n; ++i) frame[i].IND = kUnmade;
        return frame;
    }
    std::size_t chunkCount() const { return chunks.size(); }
    void pop(RVariable* frame, std::size_t n)
    {
        if (n == 0) return;
        for (std::size_t i = 0; i < n; ++i) {
            RVariable& v = frame[i];
            if (v.IND == kUnmade) continue;
            v.SIMPLEVALUE = RValue();
            v.VALUE.clear();
            v.IND = kUnmade;
        }
        used -= n;
        const bool j = jumped.back();
        jumped.pop_back();
        if (j) {
            chunk = marks.back().first;
            used = marks.back().second;
            marks.pop_back();
        }
    }

private:
    static constexpr std::size_t kChunk = 4096;
    struct Chunk {
        std::unique_ptr<RVariable[]> slots;
        std::size_t size;
    };
    std::vector<Chunk> chunks;
    std::vector<std::pair<std::size_t, std::size_t>> marks;
    std::vector<bool> jumped;
    std::size_t chunk = SIZE_MAX;
    std::size_t used = 0;
};

// Namespace scope rather than a function's static: a run then reads it without a guard.
LocalStack runLocals;

LocalStack& localStack() { return runLocals; }

}  // namespace

std::size_t CODE_LOCAL_CHUNKS() { return localStack().chunkCount(); }

namespace exec {

int copyValue(RValue& out, const RValue& v)
{
    out = v;
    return OK;
}

int report(XEnv& e, std::int32_t pos, std::string_view message)
{
    CODE_REPORT_ERROR(*e.code, pos, message);
    return FAIL;
}

int missing(XEnv& e, const XNode& n, std::int32_t id, std::int32_t index, RValue& out)
{
    if (OPTION_VARIABLEERRORS) {
        out = RValue();
        return OK;
    }
    std::string text = "Unknown variable " + CODE_VARIABLE_FIND_NAME(id);
    if (index != 0) text += " or array index out of bounds";
    return report(e, n.pos, text);
}

}  // namespace exec

namespace {

// ---------------------------------------------------------------------------------
// Variable places

struct Place {
    std::int32_t designator;
    std::int32_t id;
    std::int32_t index;
};

// Evaluates the object expression and indexes of a variable node (as prepared: a = the
// object expression, b and c the indexes).
int evalPlace(XEnv& e, const XNode& n, Place& p)
{
    p.id = n.id;
    p.index = 0;
    if (!n.a) {
        p.designator = n.designator;
    } else {
        RValue v;
        if (int s = n.a->fn(e, *n.a, v)) return s;
        if (v.KIND != VALUE_REAL) return report(e, n.a->pos, "Wrong type of variable index");
        p.designator = static_cast<std::int32_t>(ROUND_INT64(v.VAL));
    }
    if (!n.b) return OK;
    std::int64_t idx[2] = {0, 0};
    const XNode* ix[2] = {n.b, n.c};
    for (int k = 0; k < 2 && ix[k]; ++k) {
        RValue v;
        if (int s = ix[k]->fn(e, *ix[k], v)) return s;
        if (v.KIND != VALUE_REAL) return report(e, ix[k]->pos, "Wrong type of array index");
        const std::int64_t i = ROUND_INT64(v.VAL);
        if (i < 0) return report(e, ix[k]->pos, "Negative array index");
        if (i >= ARRAY_ROW) return report(e, ix[k]->pos, "Array index >= 32000");
        idx[k] = i;
    }
    p.index = static_cast<std::int32_t>(n.c ? idx[0] * ARRAY_ROW + idx[1] : idx[0]);
    return OK;
}

RVariable* localOf(XEnv& e, std::int32_t id, bool create)
{
    const std::int32_t slot = e.prog->slotOf(id);
    if (slot < 0) return nullptr;
    RVariable& v = e.locals[slot];
    if (v.IND == kUnmade) {
        if (!create) return nullptr;
        v.IND = id;
    }
    return &v;
}

// Reads a variable of a place; false when nothing was found (before the missing rule).
bool readPlace(XEnv& e, const Place& p, RValue& out)
{
    switch (p.designator) {
    case DESIGNATOR_LOCAL: {
        RVariable* v = localOf(e, p.id, false);
        RValue* el = v ? v->element(p.index) : nullptr;
        if (!el) return false;
        out = *el;
        return true;
    }
    case DESIGNATOR_UNPREFIXED:
        if (VARIABLE_GLOBAL_DECLARED(p.id)) return VARIABLE_GLOBAL_GETVAR(p.id, p.index, out);
        return VARIABLE_GETVALUE_DIRECT(e.self, p.id, p.index, out);
    case DESIGNATOR_GLOBAL: return VARIABLE_GLOBAL_GETVAR(p.id, p.index, out);
    case DESIGNATOR_NOONE: return false;
    case DESIGNATOR_OTHER: return VARIABLE_GETVALUE_DIRECT(e.other, p.id, p.index, out);
    case DESIGNATOR_SELF: return VARIABLE_GETVALUE_DIRECT(e.self, p.id, p.index, out);
    default: return VARIABLE_GETVALUE(p.designator, p.id, p.index, out);
    }
}

bool writePlace(XEnv& e, const Place& p, const RValue& value)
{
    switch (p.designator) {
    case DESIGNATOR_LOCAL: localOf(e, p.id, true)->grow(p.index) = value; return true;
    case DESIGNATOR_UNPREFIXED:
        if (VARIABLE_GLOBAL_DECLARED(p.id)) {
            VARIABLE_GLOBAL_SETVAR(p.id, p.index, value);
            return true;
        }
        return VARIABLE_SETVALUE_DIRECT(e.self, p.id, p.index, value);
    case DESIGNATOR_GLOBAL: VARIABLE_GLOBAL_SETVAR(p.id, p.index, value); return true;
    case DESIGNATOR_NOONE: return false;
    case DESIGNATOR_OTHER: return VARIABLE_SETVALUE_DIRECT(e.other, p.id, p.index, value);
    case DESIGNATOR_SELF: return VARIABLE_SETVALUE_DIRECT(e.self, p.id, p.index, value);
    default: return VARIABLE_SETVALUE(p.designator, p.id, p.index, value);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------
// Expressions

int xConstant(XEnv&, const XNode& n, RValue& out)
{
    out = n.value;
    return OK;
}

int xVariable(XEnv& e, const XNode& n, RValue& out)
{
    Place p;
    if (int s = evalPlace(e, n, p)) return s;
    if (readPlace(e, p, out)) return OK;
    return missing(e, n, p.id, p.index, out);
}

int xLocal(XEnv& e, const XNode& n, RValue& out)
{
    const RVariable& v = e.locals[n.slot];
    if (v.IND == kUnmade) return missing(e, n, n.id, 0, out);
    return giveValue(out, v.SIMPLEVALUE);
}

namespace {

// A user variable of a store, found through the node's remembered position.
inline int readStore(XEnv& e, const XNode& n, CVariableList& store, RValue& out)
{
    if (RVariable* v = store.lookup(n.id, n.hint)) return giveValue(out, v->SIMPLEVALUE);
    return missing(e, n, n.id, 0, out);
}

}  // namespace

int xSelf(XEnv& e, const XNode& n, RValue& out) { return readStore(e, n, e.self->I_VARS, out); }
int xOther(XEnv& e, const XNode& n, RValue& out) { return readStore(e, n, e.other->I_VARS, out); }
int xGlobal(XEnv& e, const XNode& n, RValue& out) { return readStore(e, n, VARIABLE_GLOBAL, out); }
int xUnprefixed(XEnv& e, const XNode& n, RValue& out)
{
    return readStore(e, n, VARIABLE_GLOBAL_DECLARED(n.id) ? VARIABLE_GLOBAL : e.self->I_VARS, out);
}
int xSelfBuiltin(XEnv& e, const XNode& n, RValue& out)
{
    n.getter(e.self, 0, out);
    return OK;
}
// argument0 .. argument15 of self, read straight from their slot.
int xArgument(XEnv& e, const XNode& n, RValue& out)
{
    out = e.args[n.op];
    return OK;
}

int xOtherBuiltin(XEnv& e, const XNode& n, RValue& out)
{
    n.getter(e.other, 0, out);
    return OK;
}

int xLocalIndexed(XEnv& e, const XNode& n, RValue& out)
{
    if (const RValue* el = localElement(e, n)) {
        out = *el;
        return OK;
    }
    Place p;
    if (int s = evalPlace(e, n, p)) return s;
    RVariable& v = e.locals[n.slot];
    if (v.IND != kUnmade) {
        if (const RValue* el = v.element(p.index)) {
            out = *el;
            return OK;
        }
    }
    return missing(e, n, n.id, p.index, out);
}

int xUnary(XEnv& e, const XNode& n, RValue& out)
{
    if (int s = n.a->fn(e, *n.a, out)) return s;
    if (out.KIND == VALUE_REAL && realUnary(n.op, out.VAL)) return OK;
    return PERFORMUNARYOPERATION(*e.code, n.a->pos, n.op, out) ? OK : FAIL;
}

namespace {

// ---------------------------------------------------------------------------------
// Calls

// A loop's body, a block's statements run from here: one call fewer on every pass; any
// other body runs as a block of itself alone. Where the statements lie is found once,
// when the loop starts, so that a pass neither reads it again nor asks what the body is.
class LoopBody {
public:
    explicit LoopBody(const XNode& b)
        : alone(&b), first(b.fn == xBlock ? b.items.data() : &alone), last(first + (b.fn == xBlock ? b.items.size() : 1))
    {
    }
    // It points into itself.
    LoopBody(const LoopBody&) = delete;
    LoopBody& operator=(const LoopBody&) = delete;
    int operator()(XEnv& e, RValue& out) const
    {
        for (const XNode* const* s = first; s != last; ++s)
            if (int st = (*s)->fn(e, **s, out)) return st;
        return OK;
    }

private:
    const XNode* alone;
    const XNode* const* first;
    const XNode* const* last;
};

// A pure argument worked out on numbers, given the value its node would give; false when
// it has to run. Out of line, so that the loop over a call's arguments stays small.
[[gnu::noinline]] bool flatArgument(XEnv& e, const XNode& a, RValue& arg)
{
    double v;
    if (!numericFlat(e, a, v)) return false;
    arg = *flatLeftmost(e, a);
    arg.VAL = v;
    return true;
}

[[gnu::always_inline]] inline int evalArguments(XEnv& e, const XNode& n, RValue* args)
{
    const std::size_t count = n.items.size();
    if (n.plainArguments) {
        const XNode* const* a = n.items.data();
        for (const XNode* const* end = a + count; a != end; ++a, ++args)
            if (int s = (*a)->fn(e, **a, *args)) return s;
        return OK;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const XNode& a = *n.items[i];
        // `a - b` and the like, without a call of its own; a binary with a handler of its
        // own kind (`argument0 - 1`) runs it.
        if (a.leaves && a.fn == xBinary && leavesBinary(e, a, args[i])) continue;
        if (a.pure && !a.flat.empty() && flatArgument(e, a, args[i])) continue;
        if (int s = a.fn(e, a, args[i])) return s;
    }
    return OK;
}

// Argument frames of script calls, one per nesting level, kept at real 0 between uses
// so that a call fills only the slots it passes. Each frame knows the next deeper one,
// made on first need and kept, so that taking and giving one is a step along the chain.
class ArgumentFrames {
public:
    using Slots = std::array<RValue, MAX_ARGUMENTS>;
    ~ArgumentFrames()
    {
        // One frame at a time: a deep chain must not unwind recursively.
        std::unique_ptr<Frame> f = std::move(base.deeper);
        while (f) f = std::move(f->deeper);
    }
    Slots& take()
    {
        Frame* next = top->deeper.get();
        if (!next) [[unlikely]]
            next = deepen();
        top = next;
        return next->slots;
    }
    // Gives back the frame taken last, its first DIRTY slots cleared.
    void give(Slots& slots, std::int32_t dirty)
    {
        for (std::int32_t i = 0; i < dirty; ++i) {
            RValue& v = slots[i];
            v.KIND = VALUE_REAL;
            v.VAL = 0.0;
            v.STR.clear();
        }
        top = top->shallower;
    }

private:
    struct Frame {
        Slots slots;
        Frame* shallower = nullptr;
        std::unique_ptr<Frame> deeper;
    };
    [[gnu::noinline]] Frame* deepen()
    {
        top->deeper = std::make_unique<Frame>();
        top->deeper->shallower = top;
        return top->deeper.get();
    }

    // The outermost level, whose slots are never handed out.
    Frame base;
    Frame* top = &base;
};

ArgumentFrames callFrames;

ArgumentFrames& argumentFrames() { return callFrames; }

}  // namespace

CArgumentFrame::CArgumentFrame() : values(argumentFrames().take()) {}

CArgumentFrame::~CArgumentFrame() { argumentFrames().give(values, dirty); }

int xBuiltinCall(XEnv& e, const XNode& n, RValue& out)
{
    ArgumentFrames& frames = argumentFrames();
    std::array<RValue, MAX_ARGUMENTS>& args = frames.take();
    const auto count = static_cast<std::int32_t>(n.items.size());
    const int s = evalArguments(e, n, args.data());
    if (s == OK) out = n.routine(e.self, e.other, count, args.data());
    frames.give(args, count);
    return s;
}

namespace {

// Runs a prepared program with a frame of locals of its own; the status of its root.
// The root's statements, as preparation found them, run from here: one call fewer for
// every script call.
[[gnu::always_inline]] inline int runProgram(CInstance* self, CInstance* other, CCode& code, const XProgram& prog,
                                             RValue& result, const char* stackLimit, RValue* args)
{
    LocalStack& stack = localStack();
    const std::size_t slots = prog.slotIds.size();
    // Most scripts have no locals: they need no frame.
    XEnv env{self, other, slots ? stack.push(slots) : nullptr, &code, &prog, stackLimit, args};
    int status = OK;
    for (const XNode* const* s = prog.first; s != prog.last; ++s)
        if ((status = (*s)->fn(env, **s, result))) break;
    if (slots) stack.pop(env.locals, slots);
    return status;
}

// A script whose code is missing, constant or not prepared yet: the general run.
[[gnu::noinline]] int callScriptGeneral(XEnv& e, const XNode& n, CCode* code,
                                        std::array<RValue, MAX_ARGUMENTS>& args, std::int32_t count, RValue& out)
{
    if (code && !CODE_STACK_FITS(CODE_EXEC_DEPTH(*code) + kCallLevels))
        return report(e, n.pos, RECURSION_TOO_DEEP);
    return SCRIPT_PERFORM_SLOTS(code, e.self, e.other, args, count, out, true) ? OK : FAIL;
}

// Whether a script's code runs straight from a call: compiled, prepared and not a
// constant; anything else takes the general run.
inline bool runsStraight(const CCode& code)
{
    return code.I_EXEC && code.I_COMPILED && code.I_KIND != CODE_CONSTANT;
}

// Looks the called script up, and keeps it in the call when it runs straight; null when
// it does not (missing, constant or not prepared yet), for the general run to decide.
[[gnu::noinline]] const XCallee* findCallee(const XNode& n)
{
    const std::unique_ptr<CCode>* script = CODE_GAME_NAMES.SCRIPT_CODE(n.id - FIRST_SCRIPT_ID);
    CCode* code = script ? script->get() : nullptr;
    if (!code || !runsStraight(*code)) return nullptr;
    const auto* prog = static_cast<const XProgram*>(code->I_EXEC.get());
    n.callee = {CODE_GENERATION,     CODE_GAME_NAMES.SCRIPT_CODE, code, prog, prog->first, prog->last,
                prog->slotIds.size(), prog->callBytes,             prog->numbers.get()};
    return &n.callee;
}

}  // namespace

namespace exec {

const XNumScript* numbersCalled(const XNode& n, const XNumScript& caller)
{
    const XCallee* callee = calleeKept(n.callee) ? &n.callee : findCallee(n);
    if (!callee) return nullptr;
    if (callee->numbers && !callee->numbers->refused) return callee->numbers;
    caller.refused = true;
    return nullptr;
}

}  // namespace exec

namespace {

// Runs a script found and checked by a call, its frame ARGS holding the COUNT arguments,
// and gives the frame back; the status of the call. Inline: every script call of a
// script comes through here.
[[gnu::always_inline]] inline int runCallee(XEnv& e, const XCallee& callee, ArgumentFrames& frames,
                                            std::array<RValue, MAX_ARGUMENTS>& args, std::int32_t count,
                                            RValue& out)
{
    // The frame becomes the script's argument slots, the arguments first and real 0
    // above them, and the caller's stay where they are.
    const std::int32_t callerHigh = ARGUMENT_HIGH;
    ARGUMENT_SLOTS = args.data();
    ARGUMENT_HIGH = count;
    G_CODE_ERROR_OCCURED = false;
    // Self and other of a running script are never null. The program's root statements
    // run from here, as runProgram runs them, with what the call kept of the program.
    LocalStack& stack = localStack();
    const std::size_t slots = callee.slots;
    XEnv env{e.self, e.other, slots ? stack.push(slots) : nullptr, callee.code, callee.prog, e.stackLimit, args.data()};
    int status = OK;
    for (const XNode* const* s = callee.first; s != callee.last; ++s)
        if ((status = (*s)->fn(env, **s, out))) break;
    if (slots) stack.pop(env.locals, slots);
    // The caller's run has its slots in its state.
    ARGUMENT_SLOTS = e.args;
    // What the script left in its slots goes with the frame.
    frames.give(args, std::exchange(ARGUMENT_HIGH, callerHigh));
    if (status == FAIL) [[unlikely]] {
        // The error stays for the caller, as after the general run.
        out.KIND = VALUE_STRING;
        out.STR = "ERROR";
        return FAIL;
    }
    return OK;
}

// Set while the ordinary run of a call whose run on numbers gave up is under way: the
// calls within it do not try numbers again (recursion without end would otherwise try
// at every level until the stack is spent).
bool numbersGaveUp = false;

// What trying a call on numbers came to.
enum class TOnNumbers : std::uint8_t {
    ANSWERED,     // the numbers gave the call's result, and the frame was given back
    NOT_NUMBERS,  // an argument is not a real without text: the ordinary run takes it
    GAVE_UP,      // a step met what it cannot work out: the ordinary run from the start
};

// Tries a call of a script that runs on numbers, found and checked as runCallee's are.
// Whatever it comes to, nothing of the ordinary run happens here: that runs from the
// call itself, on the stack a call that never tried numbers takes, so that both run
// equally deep and fail at the same place.
[[gnu::noinline]] TOnNumbers callOnNumbers(XEnv& e, const XNumScript& script, ArgumentFrames& frames,
                                           std::array<RValue, MAX_ARGUMENTS>& args, std::int32_t count, RValue& out)
{
    double slots[MAX_ARGUMENTS];
    for (std::int32_t i = 0; i < count; ++i) {
        if (args[i].KIND != VALUE_REAL || args[i].STR.holdsBuffer()) return TOnNumbers::NOT_NUMBERS;
        slots[i] = args[i].VAL;
    }
    for (std::int32_t i = count; i < script.arguments; ++i) slots[i] = 0.0;
    double result;
    if (!runOnNumbers(script, slots, result, e.stackLimit)) return TOnNumbers::GAVE_UP;
    // As after the ordinary run of the script, which returned a real.
    G_CODE_ERROR_OCCURED = false;
    out.STR.clear();
    out.KIND = VALUE_REAL;
    out.VAL = result;
    frames.give(args, count);
    return TOnNumbers::ANSWERED;
}

// A call whose script is not the one it kept, or has no stack left, or whose arguments
// failed (status S): looks the script up again, runs it or reports, and gives the frame
// back. Out of line, so that the common call keeps few registers.
[[gnu::noinline]] int callScriptAgain(XEnv& e, const XNode& n, ArgumentFrames& frames,
                                      std::array<RValue, MAX_ARGUMENTS>& args, int s, RValue& out)
{
    const auto count = static_cast<std::int32_t>(n.items.size());
    if (s == OK) {
        const XCallee* callee = calleeKept(n.callee) ? &n.callee : findCallee(n);
        if (callee) {
            // Prepared code: run straight from here. The stack is checked here, so that
            // the error lands on the call.
            if (CODE_STACK_FITS_ABOVE(e.stackLimit, callee->callBytes))
                return runCallee(e, *callee, frames, args, count, out);
            s = report(e, n.pos, RECURSION_TOO_DEEP);
        } else {
            const std::unique_ptr<CCode>* script = CODE_GAME_NAMES.SCRIPT_CODE(n.id - FIRST_SCRIPT_ID);
            s = script ? callScriptGeneral(e, n, script->get(), args, count, out) : FAIL;
        }
    }
    // The frame may still hold the arguments, or what an exchange left in it.
    frames.give(args, std::max(count, ARGUMENT_HIGH));
    return s;
}

}  // namespace

int xScriptCall(XEnv& e, const XNode& n, RValue& out)
{
    ArgumentFrames& frames = argumentFrames();
    std::array<RValue, MAX_ARGUMENTS>& args = frames.take();
    const int s = evalArguments(e, n, args.data());
    // The common call: the script it found last, with stack enough for its depth.
    if (s == OK && calleeKept(n.callee) && CODE_STACK_FITS_ABOVE(e.stackLimit, n.callee.callBytes)) [[likely]] {
        const auto count = static_cast<std::int32_t>(n.items.size());
        const XNumScript* numbers = n.callee.numbers;
        bool gaveUp = false;
        if (numbers && !numbers->refused && !numbersGaveUp) {
            const TOnNumbers tried = callOnNumbers(e, *numbers, frames, args, count, out);
            if (tried == TOnNumbers::ANSWERED) return OK;
            gaveUp = tried == TOnNumbers::GAVE_UP;
            numbersGaveUp = gaveUp;
        }
        const int status = runCallee(e, n.callee, frames, args, count, out);
        if (gaveUp) numbersGaveUp = false;
        return status;
    }
    return callScriptAgain(e, n, frames, args, s, out);
}

// A failed extension call has its error recorded already, as a failed script call has.
int xExtensionCall(XEnv& e, const XNode& n, RValue& out)
{
    ArgumentFrames& frames = argumentFrames();
    std::array<RValue, MAX_ARGUMENTS>& args = frames.take();
    const auto count = static_cast<std::int32_t>(n.items.size());
    int s = evalArguments(e, n, args.data());
    if (s == OK && !EXTENSION_FUNCTION_PERFORM(n.id - FIRST_EXTENSION_ID, e.self, e.other, count, args.data(), out))
        s = FAIL;
    frames.give(args, count);
    return s;
}

int xBadExpression(XEnv& e, const XNode& n, RValue&) { return report(e, n.pos, "(Sub-)expression expected."); }

// ---------------------------------------------------------------------------------
// Statements

int xBlock(XEnv& e, const XNode& n, RValue& out)
{
    for (const XNode* s : n.items)
        if (int st = s->fn(e, *s, out)) return st;
    return OK;
}

int xFail(XEnv& e, const XNode& n, RValue&)
{
    return report(e, n.pos, n.value.STR.view());
}

int xNothing(XEnv&, const XNode&, RValue&) { return OK; }
int xExit(XEnv&, const XNode&, RValue&) { return EXIT; }
int xBreak(XEnv&, const XNode&, RValue&) { return BREAK; }
int xContinue(XEnv&, const XNode&, RValue&) { return CONTINUE; }

namespace {

// A loop testing COND before each pass of BODY and running STEP (which gives a status)
// after it, the test of the condition chosen once.
template <class Step>
inline int testedLoop(XEnv& e, const XNode& cond, const char* message, const XNode& bodyNode, RValue& out,
                      Step&& step)
{
    const LoopBody body(bodyNode);
    return withLoopTest(e, cond, message, [&](const auto& test) {
        for (;;) {
            const int c = test(e);
            if (c < 0) return c;
            if (c == 0) return OK;
            const int s = body(e, out);
            if (s == BREAK) return OK;
            if (s != OK && s != CONTINUE) return s;
            if (int st = step()) return st;
        }
    });
}

}  // namespace

int xWhile(XEnv& e, const XNode& n, RValue& out)
{
    return testedLoop(e, *n.a, "Boolean expression expected", *n.b, out, [] { return OK; });
}

int xDo(XEnv& e, const XNode& n, RValue& out)
{
    const LoopBody body(*n.a);
    return withLoopTest(e, *n.b, "Boolean expression expected", [&](const auto& test) {
        for (;;) {
            const int s = body(e, out);
            if (s == BREAK) return OK;
            if (s != OK && s != CONTINUE) return s;
            const int c = test(e);
            if (c < 0) return c;
            if (c == 1) return OK;
        }
    });
}

int xFor(XEnv& e, const XNode& n, RValue& out)
{
    // The initial and step statements write a scratch value, never the result.
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    return testedLoop(e, *n.b, "Expression expected", *n.d, out, [&] { return n.c->fn(e, *n.c, scratch); });
}

// A for loop counting a local up by a constant, as prepared: the step is made in place
// while the counter holds a number, and by the step statement otherwise.
namespace {

int countStep(XEnv& e, const XNode& step, RValue& scratch)
{
    RVariable& counter = e.locals[step.slot];
    if (counter.IND != kUnmade && counter.SIMPLEVALUE.KIND == VALUE_REAL) {
        counter.SIMPLEVALUE.VAL += step.b->value.VAL;
        return OK;
    }
    return step.fn(e, step, scratch);
}

// The passes of xForCount, its initial statement run.
int countPasses(XEnv& e, const XNode& n, RValue& out)
{
    RValue scratch;
    return testedLoop(e, *n.b, "Expression expected", *n.d, out, [&] { return countStep(e, *n.c, scratch); });
}

}  // namespace

int xForCount(XEnv& e, const XNode& n, RValue& out)
{
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    return countPasses(e, n, out);
}

namespace {

// The passes of xForWhole for its comparison OP, chosen once.
template <std::int32_t OP>
int countWhole(XEnv& e, const XNode& n, RValue& out)
{
    // The start made the counter a real, and only the step below changes it.
    double& counter = e.locals[n.c->slot].SIMPLEVALUE.VAL;
    const double limit = n.b->right.number;
    const double by = n.c->b->value.VAL;
    const LoopBody body(*n.d);
    // As the comparison operators take it.
    while (compareReals<OP>(counter, limit)) {
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
        counter += by;
    }
    return OK;
}

int wholePasses(XEnv& e, const XNode& n, RValue& out)
{
    return n.b->op == SYM_LESS_EQUAL ? countWhole<SYM_LESS_EQUAL>(e, n, out) : countWhole<SYM_LESS>(e, n, out);
}

}  // namespace

int xForWhole(XEnv& e, const XNode& n, RValue& out)
{
    {
        RValue scratch;
        if (int s = n.a->fn(e, *n.a, scratch)) return s;
    }
    return wholePasses(e, n, out);
}

// The loops with a run on numbers: that run first, the general one when it cannot start
// or from the step after a pass it ended the general way.
int xWhileNumbers(XEnv& e, const XNode& n, RValue& out)
{
    const int s = runNumbers(e, *n.numbers, out);
    return s == LOOP_PLAIN || s == LOOP_ON ? xWhile(e, n, out) : s;
}

int xForCountNumbers(XEnv& e, const XNode& n, RValue& out)
{
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    const int s = runNumbers(e, *n.numbers, out);
    if (s == LOOP_ON) {
        if (int st = countStep(e, *n.c, scratch)) return st;
    } else if (s != LOOP_PLAIN) {
        return s;
    }
    return countPasses(e, n, out);
}

int xForWholeNumbers(XEnv& e, const XNode& n, RValue& out)
{
    {
        RValue scratch;
        if (int s = n.a->fn(e, *n.a, scratch)) return s;
    }
    const int s = runNumbers(e, *n.numbers, out);
    // No statement of the body writes the counter, which holds a real.
    if (s == LOOP_ON) e.locals[n.c->slot].SIMPLEVALUE.VAL += n.c->b->value.VAL;
    else if (s != LOOP_PLAIN) return s;
    return wholePasses(e, n, out);
}

int xRepeat(XEnv& e, const XNode& n, RValue& out)
{
    RValue v;
    if (int s = n.a->fn(e, *n.a, v)) return s;
    if (v.KIND != VALUE_REAL) return report(e, n.a->pos, "Repeat count must be a number");
    const std::int64_t count = ROUND_INT64(v.VAL);
    const LoopBody body(*n.b);
    for (std::int64_t i = 0; i < count; ++i) {
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
    }
    return OK;
}

int xReturn(XEnv& e, const XNode& n, RValue& out)
{
    return n.a->fn(e, *n.a, out) == OK ? EXIT : FAIL;
}

template <XLeaf::Kind KIND>
int xReturnLeaf(XEnv& e, const XNode& n, RValue& out)
{
    if (const RValue* v = leafOfKind<KIND>(e, n.right)) {
        giveValue(out, *v);
        return EXIT;
    }
    return xReturn(e, n, out);
}

template int xReturnLeaf<XLeaf::CONSTANT>(XEnv&, const XNode&, RValue&);
template int xReturnLeaf<XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xReturnLeaf<XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);

int xGlobalvar(XEnv&, const XNode& n, RValue&)
{
    for (const XNode* v : n.items) VARIABLE_GLOBAL_DECLARE(v->id);
    return OK;
}

namespace {

int doWith(XEnv& e, CInstance* inst, const XNode& body, RValue& out)
{
    CInstance* oldSelf = e.self;
    CInstance* oldOther = e.other;
    e.other = e.self;
    e.self = inst;
    const int s = body.fn(e, body, out);
    e.self = oldSelf;
    e.other = oldOther;
    return s;
}

}  // namespace

int xWith(XEnv& e, const XNode& n, RValue& out)
{
    RValue v;
    if (int s = n.a->fn(e, *n.a, v)) return s;
    if (v.KIND != VALUE_REAL) return report(e, n.a->pos, "Object id expected");
    const std::int64_t d = ROUND_INT64(v.VAL);
    const XNode& body = *n.b;
    auto single = [&](CInstance* inst) {
        const int s = doWith(e, inst, body, out);
        return s == CONTINUE ? OK : s;
    };
    if (d == DESIGNATOR_LOCAL) return report(e, n.pos, "Cannot use local in with statement.");
    if (d == DESIGNATOR_GLOBAL) return report(e, n.pos, "Cannot use global in with statement.");
    if (d == DESIGNATOR_NOONE) return OK;
    if (d == DESIGNATOR_SELF || d == DESIGNATOR_UNPREFIXED) return single(e.self);
    if (d == DESIGNATOR_OTHER) return single(e.other);
    IWorld* w = RUN_WORLD;
    if (!w) return OK;
    if (d == DESIGNATOR_ALL || (d >= 0 && d < FIRST_USER_VARIABLE)) {
        const bool all = d == DESIGNATOR_ALL;
        const auto object = static_cast<std::int32_t>(d);
        // The count is fixed when the loop starts; the list may shrink meanwhile
        // (deactivation), so each pass also checks the current length.
        const std::int32_t count = all ? w->instanceCount() : w->objectCount(object);
        // An object's list held as one span is read in place while the lists stay as
        // they were; after any change each pass asks the world again.
        const std::span<CInstance* const> held = all ? std::span<CInstance* const>() : w->objectInstances(object);
        const std::uint64_t version = w->listsVersion();
        for (std::int32_t i = 0; i < count; ++i) {
            CInstance* inst;
            if (!held.empty() && w->listsVersion() == version) {
                if (static_cast<std::size_t>(i) >= held.size()) break;
                inst = held[static_cast<std::size_t>(i)];
            } else {
                if (i >= (all ? w->instanceCount() : w->objectCount(object))) break;
                inst = all ? w->instanceAt(i) : w->objectInstance(object, i);
            }
            if (!inst || inst->MARKED()) continue;
            const int s = doWith(e, inst, body, out);
            if (s == BREAK) return OK;
            if (s != OK && s != CONTINUE) return s;
        }
        return OK;
    }
    if (d < 0 || d > INT32_MAX) return OK;
    CInstance* inst = w->findById(static_cast<std::int32_t>(d));
    return inst ? single(inst) : OK;
}

int xSwitch(XEnv& e, const XNode& n, RValue& out)
{
    RValue v;
    if (int s = n.a->fn(e, *n.a, v)) return s;
    std::size_t start = n.items.size();
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        const XNode& it = *n.items[i];
        if (it.kind == NODE_DEFAULT) {
            start = i;
            break;
        }
        if (it.kind == NODE_CASE && it.a) {
            RValue label;
            if (int s = it.a->fn(e, *it.a, label)) return s;
            const bool match = label.KIND == v.KIND &&
                               (v.KIND == VALUE_REAL ? label.VAL == v.VAL : label.STR.view() == v.STR.view());
            if (match) {
                start = i;
                break;
            }
        }
    }
    for (std::size_t i = start; i < n.items.size(); ++i) {
        const XNode& it = *n.items[i];
        if (it.kind == NODE_CASE || it.kind == NODE_DEFAULT) continue;
        const int s = it.fn(e, it, out);
        if (s == BREAK) return OK;
        if (s != OK) return s;
    }
    return OK;
}

// ---------------------------------------------------------------------------------
// Assignments

namespace {

// Combines the current value (in OUT) with the expression's value for a compound
// assignment, appending strings in place.
inline int combine(XEnv& e, const XNode& n, RValue& cur, const RValue& rhs)
{
    if (cur.KIND == VALUE_REAL && rhs.KIND == VALUE_REAL) {
        double r;
        if (realOp(n.op, cur.VAL, rhs.VAL, r)) {
            cur.VAL = r;
            return OK;
        }
    }
    return PERFORMBINARYOPERATION(*e.code, n.pos, n.op, cur, rhs) ? OK : FAIL;
}

// Stores into a value held in place (a local or a store entry) and gives the result.
// The result shares the stored text; it lets go of it first, so that appending to a
// string held by one variable stays in place.
inline int assignInPlace(XEnv& e, const XNode& n, RValue& target, RValue& rhs, RValue& out)
{
    if (n.op == 0) {
        target = std::move(rhs);
    } else {
        if (!out.STR.empty() && out.STR.view().data() == target.STR.view().data()) out.STR.clear();
        if (int s = combine(e, n, target, rhs)) {
            // The result holds the value read, as when it was read into it.
            out = target;
            return s;
        }
    }
    return giveValue(out, target);
}

}  // namespace

// A local without indexes.
int aLocal(XEnv& e, const XNode& n, RValue& out)
{
    RVariable& v = e.locals[n.slot];
    RValue rhs;
    if (int s = n.b->fn(e, *n.b, rhs)) return s;
    if (v.IND == kUnmade) {
        if (n.op != 0) {
            if (!OPTION_VARIABLEERRORS) return missing(e, *n.a, n.id, 0, out);
            RValue cur;
            if (int s = combine(e, n, cur, rhs)) {
                out = RValue();
                return s;
            }
            rhs = std::move(cur);
        }
        v.IND = n.id;
        v.SIMPLEVALUE = std::move(rhs);
        out = v.SIMPLEVALUE;
        return OK;
    }
    return assignInPlace(e, n, v.SIMPLEVALUE, rhs, out);
}


namespace {

// A user variable in a store, without indexes.
inline int assignStore(XEnv& e, const XNode& n, CVariableList& store, RValue& rhs, RValue& out)
{
    RVariable* v = store.lookup(n.id, n.hint);
    if (!v) {
        if (n.op != 0) {
            if (!OPTION_VARIABLEERRORS) return missing(e, *n.a, n.id, 0, out);
            RValue cur;
            if (int s = combine(e, n, cur, rhs)) {
                out = RValue();
                return s;
            }
            rhs = std::move(cur);
        }
        v = &store.find(n.id, n.hint);
        v->SIMPLEVALUE = std::move(rhs);
        out = v->SIMPLEVALUE;
        return OK;
    }
    return assignInPlace(e, n, v->SIMPLEVALUE, rhs, out);
}

// A store variable without indexes: `op= pure numbers` on a number in place, else the
// full form.
inline int assignStoreExpression(XEnv& e, const XNode& n, CVariableList& store, RValue& out)
{
    if (n.op != 0 && n.b->pure) {
        RVariable* v = store.lookup(n.id, n.hint);
        double r;
        if (v && v->SIMPLEVALUE.KIND == VALUE_REAL && numericLeaf(e, *n.b, r) &&
            realOp(n.op, v->SIMPLEVALUE.VAL, r, r)) {
            v->SIMPLEVALUE.VAL = r;
            return giveValue(out, v->SIMPLEVALUE);
        }
    } else if (n.op != 0) {
        // `op= user variable`, as in `count += other.step`: the variable is read in place
        // (a lookup adds nothing to a store, so both places hold still).
        if (const RValue* r = storeValue(e, *n.b)) {
            RVariable* v = store.lookup(n.id, n.hint);
            double res;
            if (v && v->SIMPLEVALUE.KIND == VALUE_REAL && r->KIND == VALUE_REAL &&
                realOp(n.op, v->SIMPLEVALUE.VAL, r->VAL, res)) {
                v->SIMPLEVALUE.VAL = res;
                return giveValue(out, v->SIMPLEVALUE);
            }
        }
    }
    RValue rhs;
    if (int s = n.b->fn(e, *n.b, rhs)) return s;
    // A plain assignment of a value without text over one without text: nothing to count.
    if (n.op == 0 && !rhs.STR.holdsBuffer()) {
        RVariable* v = store.lookup(n.id, n.hint);
        if (v && !v->SIMPLEVALUE.STR.holdsBuffer()) {
            v->SIMPLEVALUE.KIND = rhs.KIND;
            v->SIMPLEVALUE.VAL = rhs.VAL;
            return giveValue(out, v->SIMPLEVALUE);
        }
    }
    return assignStore(e, n, store, rhs, out);
}

}  // namespace

int aSelf(XEnv& e, const XNode& n, RValue& out) { return assignStoreExpression(e, n, e.self->I_VARS, out); }
int aOther(XEnv& e, const XNode& n, RValue& out) { return assignStoreExpression(e, n, e.other->I_VARS, out); }
int aGlobal(XEnv& e, const XNode& n, RValue& out) { return assignStoreExpression(e, n, VARIABLE_GLOBAL, out); }
int aUnprefixed(XEnv& e, const XNode& n, RValue& out)
{
    return assignStoreExpression(e, n, VARIABLE_GLOBAL_DECLARED(n.id) ? VARIABLE_GLOBAL : e.self->I_VARS, out);
}

// A built-in variable of self, written through its setter.
int aSelfBuiltin(XEnv& e, const XNode& n, RValue& out)
{
    const RVARIABLEROUTINE& r = BUILTIN_VARIABLES[n.id];
    // `xprevious = user variable`: the variable is read in place.
    if (const RValue* stored = n.op == 0 ? storeValue(e, *n.b) : nullptr) {
        giveValue(out, *stored);
    } else {
        RValue rhs;
        if (int s = n.b->fn(e, *n.b, rhs)) return s;
        if (n.op != 0) {
            r.F_GETROUTINE(e.self, 0, out);
            if (int s = combine(e, n, out, rhs)) return s;
        } else {
            out = std::move(rhs);
        }
    }
    if (!r.F_CANSET || !r.F_SETROUTINE(e.self, 0, out)) return report(e, n.pos, "Cannot assign to the variable");
    return OK;
}

// Any other target: find the place first, then evaluate, combine and store.
int aGeneral(XEnv& e, const XNode& n, RValue& out)
{
    Place p;
    if (int s = evalPlace(e, *n.a, p)) return s;
    RValue rhs;
    if (int s = n.b->fn(e, *n.b, rhs)) return s;
    if (n.op != 0) {
        if (!readPlace(e, p, out)) {
            if (int s = missing(e, *n.a, p.id, p.index, out)) return s;
        }
        if (int s = combine(e, n, out, rhs)) return s;
    } else {
        out = std::move(rhs);
    }
    if (p.designator == DESIGNATOR_LOCAL) {
        // In place, so that a string held by one local is appended to without copying.
        RValue& el = localOf(e, p.id, true)->grow(p.index);
        el = out;
        return OK;
    }
    if (!writePlace(e, p, out)) return report(e, n.pos, "Cannot assign to the variable");
    return OK;
}

std::int32_t CODE_EXEC_DEPTH(CCode& code)
{
    if (code.I_KIND == CODE_CONSTANT || !code.I_COMPILED) return 0;
    if (code.I_EXEC) return static_cast<XProgram*>(code.I_EXEC.get())->depth;
    // Not prepared yet: preparing walks the tree as deep as it is. Measured without
    // recursion, so that the check itself cannot overflow.
    std::int32_t deepest = 0;
    std::vector<std::pair<const RToken*, std::int32_t>> pending{{&code.I_TOKEN, 1}};
    while (!pending.empty()) {
        auto [t, d] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, d);
        for (const RToken& c : t->ITEMS) pending.emplace_back(&c, d + 1);
    }
    return deepest;
}

bool EXECUTEIT(CInstance* self, CInstance* other, CCode& code, RValue& result)
{
    return EXECUTEIT_CHECKED(self, other, code, result, false);
}

bool EXECUTEIT_CHECKED(CInstance* self, CInstance* other, CCode& code, RValue& result, bool stackChecked)
{
    G_CODE_ERROR_OCCURED = false;
    if (!code.I_COMPILED) {
        CODE_REPORT_ERROR(code, 0, "Internal Error: Executing non-compiled code.");
        return false;
    }
    if (code.I_KIND == CODE_CONSTANT) {
        result = code.I_VALUE;
        return true;
    }
    if (!self || !other) {
        CODE_REPORT_ERROR(code, 0, "Internal Error: Executing code for nil instance.");
        return false;
    }
    if (!stackChecked && !CODE_STACK_FITS(CODE_EXEC_DEPTH(code) + 1)) {
        CODE_REPORT_ERROR(code, 0, RECURSION_TOO_DEEP);
        return false;
    }
    return runProgram(self, other, code, CODE_PREPARED(code), result, CODE_STACK_LIMIT(), ARGUMENT_SLOTS) != FAIL;
}

bool CODE_EXECUTE(CInstance* self, CInstance* other, CCode& code, RValue& result)
{
    if (EXECUTEIT(self, other, code, result)) return true;
    ERROR_SHOW_ACTION(CODE_ERROR_STRING, false);
    G_CODE_ERROR_OCCURED = false;
    return false;
}

bool CODE_EXECUTE_SPECIAL(CInstance* self, CInstance* other, CCode& code, RValue& result)
{
    if (EXECUTEIT(self, other, code, result)) return true;
    result.KIND = VALUE_STRING;
    result.STR = "ERROR";
    return false;
}

}  // namespace quon
