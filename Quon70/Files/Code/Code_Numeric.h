// Code_Numeric.h: the interpreter's numeric fast paths, its two machines on numbers (the
// loops' and the scripts'), and what they share with its walk (Code_Exec): the run
// statuses, values read in place (constants, locals, their array elements, argument slots
// and user variables) and the operators on reals. A quick
// handler works on plain numbers where every value it meets is a real and leaves anything
// else, errors included, to the general path, which gives the same result.
#pragma once
#include <cstdint>
#include <string_view>

#include "Code/Face/Code_Main.h"
#include "Code/Code_Node.h"
#include "Code/Code_Operator.h"
#include "Code/Code_Symbols.h"
#include "Instance/Instance_Class.h"
#include "Variable/Variable_Main.h"

namespace quon::exec {

using namespace common;

#pragma GCC visibility push(hidden)

inline constexpr int OK = 0;
inline constexpr int FAIL = -1;
inline constexpr int EXIT = -2;
inline constexpr int BREAK = -3;
inline constexpr int CONTINUE = -4;
// What runNumbers gives besides those: the loop has not run (a local it needs does not
// hold a real without text), or a pass ended the general way and the loop goes on so
// from its step.
inline constexpr int LOOP_PLAIN = -5;
inline constexpr int LOOP_ON = -6;

// A local slot not yet written in this run.
inline constexpr std::int32_t kUnmade = INT32_MIN;

// The copy of a value into a result, kept out of line so that the quick handlers that
// copy values need no frame of their own.
[[gnu::noinline]] int copyValue(RValue& out, const RValue& v);

// out = v, giving OK. Values without text, the common case, are copied in place; the
// counting and freeing of text is left to copyValue.
inline int giveValue(RValue& out, const RValue& v)
{
    if (out.STR.holdsBuffer() || v.STR.holdsBuffer()) return copyValue(out, v);
    out.KIND = v.KIND;
    out.VAL = v.VAL;
    return OK;
}

// Reports a run-time error at POS of the running code; FAIL.
int report(XEnv& e, std::int32_t pos, std::string_view message);
// A read that found nothing: 0 when unset variables read as 0, else the error.
int missing(XEnv& e, const XNode& n, std::int32_t id, std::int32_t index, RValue& out);


// A constant or a written local: read in place.
inline const RValue* simpleValue(XEnv& e, const XNode& n)
{
    if (n.fn == xConstant) return &n.value;
    if (n.fn == xLocal) {
        const RVariable& v = e.locals[n.slot];
        if (v.IND != kUnmade) return &v.SIMPLEVALUE;
    }
    return nullptr;
}

// A leaf of a kind known when the handler was chosen, read in place; null for a local
// not written yet. A constant stays where it is, its place kept in the leaf; an argument
// is read from the run's slots.
template <XLeaf::Kind KIND>
inline const RValue* leafOfKind(XEnv& e, const XLeaf& leaf)
{
    if constexpr (KIND == XLeaf::CONSTANT) {
        return leaf.constant;
    } else if constexpr (KIND == XLeaf::ARGUMENT) {
        return e.args + leaf.index;
    } else {
        const RVariable& v = e.locals[leaf.index];
        return v.IND != kUnmade ? &v.SIMPLEVALUE : nullptr;
    }
}

// A leaf kept in its parent, read in place; null for a local not written yet.
inline const RValue* leafValue(XEnv& e, const XLeaf& leaf)
{
    if (leaf.kind == XLeaf::LOCAL) return leafOfKind<XLeaf::LOCAL>(e, leaf);
    if (leaf.kind == XLeaf::CONSTANT) return leafOfKind<XLeaf::CONSTANT>(e, leaf);
    return leafOfKind<XLeaf::ARGUMENT>(e, leaf);
}

// An index held in place that is a whole number within 0 .. 31999, or -1. Anything else
// is left to the general path, which rounds it or reports it; no call is made here, so
// that the quick handlers reading elements need no frame.
inline std::int32_t indexOf(double d)
{
    if (!(d >= 0 && d < ARRAY_ROW)) return -1;
    const auto k = static_cast<std::int32_t>(d);
    return k == d ? k : -1;
}
inline std::int32_t indexOf(const RValue* i)
{
    if (!i || i->KIND != VALUE_REAL) return -1;
    return indexOf(i->VAL);
}

// The element at row i, column j (both within 0 .. 31999), or null: element(i * 32000 + j)
// without the division.
inline const RValue* elementAt(const RVariable& v, std::int32_t i, std::int32_t j)
{
    if (i == 0 && j == 0) return &v.SIMPLEVALUE;
    if (static_cast<std::size_t>(i) >= v.VALUE.size()) return nullptr;
    const std::vector<RValue>& row = v.VALUE[static_cast<std::size_t>(i)];
    // Checked against the row's extent in bytes, which needs no division by the size of a
    // value as a count would.
    const auto extent = static_cast<std::size_t>(reinterpret_cast<const char*>(row.data() + row.size()) -
                                                 reinterpret_cast<const char*>(row.data()));
    const auto k = static_cast<std::size_t>(j);
    return k * sizeof(RValue) < extent ? row.data() + k : nullptr;
}

// The element of a local array node whose indexes are held in place, or null (the
// general path then decides, errors included).
inline const RValue* localElement(XEnv& e, const XNode& n)
{
    const RVariable& v = e.locals[n.slot];
    if (v.IND == kUnmade) return nullptr;
    const std::int32_t i = indexOf(n.leafIndex ? leafValue(e, n.left) : simpleValue(e, *n.b));
    if (i < 0) return nullptr;
    if (!n.c) return elementAt(v, 0, i);
    const std::int32_t j = indexOf(n.leafIndex ? leafValue(e, n.right) : simpleValue(e, *n.c));
    if (j < 0) return nullptr;
    return elementAt(v, i, j);
}


// A comparison of two reals, as the operators make it: on their difference. Made for
// SYM_LESS, SYM_GREATER, SYM_LESS_EQUAL, SYM_GREATER_EQUAL, SYM_EQUAL and SYM_NOT_EQUAL;
// realOp and the fused `if` both take it from here.
template <std::int32_t OP>
inline bool compareReals(double a, double b)
{
    const double d = a - b;
    if constexpr (OP == SYM_LESS) return d < 0;
    else if constexpr (OP == SYM_GREATER) return d > 0;
    else if constexpr (OP == SYM_LESS_EQUAL) return d < 0 || d == 0;
    else if constexpr (OP == SYM_GREATER_EQUAL) return d > 0 || d == 0;
    else if constexpr (OP == SYM_EQUAL) return d == 0;
    else {
        static_assert(OP == SYM_NOT_EQUAL);
        return d != 0;
    }
}

// The arithmetic and comparisons of two reals; false when the operator needs the full
// path (an error, or bit operations). Always inline: out of line, every quick handler
// that uses it pays a call.
[[gnu::always_inline]] inline bool realOp(std::int32_t op, double a, double b, double& r)
{
    switch (op) {
    case SYM_PLUS: r = a + b; return true;
    case SYM_MINUS: r = a - b; return true;
    case SYM_TIMES: r = a * b; return true;
    case SYM_DIVIDE:
        if (b == 0) return false;
        r = a / b;
        return true;
    case SYM_LESS: r = compareReals<SYM_LESS>(a, b) ? 1.0 : 0.0; return true;
    case SYM_GREATER: r = compareReals<SYM_GREATER>(a, b) ? 1.0 : 0.0; return true;
    case SYM_LESS_EQUAL: r = compareReals<SYM_LESS_EQUAL>(a, b) ? 1.0 : 0.0; return true;
    case SYM_GREATER_EQUAL: r = compareReals<SYM_GREATER_EQUAL>(a, b) ? 1.0 : 0.0; return true;
    case SYM_ASSIGN:
    case SYM_EQUAL: r = compareReals<SYM_EQUAL>(a, b) ? 1.0 : 0.0; return true;
    case SYM_NOT_EQUAL: r = compareReals<SYM_NOT_EQUAL>(a, b) ? 1.0 : 0.0; return true;
    case SYM_AND: r = (TRUTH(a) && TRUTH(b)) ? 1.0 : 0.0; return true;
    case SYM_OR: r = (TRUTH(a) || TRUTH(b)) ? 1.0 : 0.0; return true;
    case SYM_DIV:
    case SYM_MOD: {
        if (b == 0) return false;
        const double q = truncatedQuotient(a, b);
        r = op == SYM_DIV ? q : a - b * q;
        return true;
    }
    default: return false;
    }
}

// The unary operators on a real; false when OP needs the full path (~).
[[gnu::always_inline]] inline bool realUnary(std::int32_t op, double& v)
{
    switch (op) {
    case SYM_MINUS: v = -v; return true;
    case SYM_NOT: v = realNot(v); return true;
    case SYM_PLUS: return true;
    default: return false;
    }
}

// Whether a step of a loop on numbers ends a statement of the loop's body.
constexpr bool endsStatement(XNumOp::Kind kind)
{
    using enum XNumOp::Kind;
    switch (kind) {
    CODE_LOOP_STATEMENT_STEPS(CODE_STEP_CASE)
        return true;
    default: return false;
    }
}

// Whether realOp works out OP on two reals at all (bit operators and the like take the
// full path): it fails no other way on 1 and 1.
inline bool realOperator(std::int32_t op)
{
    double r;
    return realOp(op, 1.0, 1.0, r);
}

// Where an operand's value can be read without copying: a constant, a written local or
// an element of a local array. None of these can change while an expression runs.
inline const RValue* directValue(XEnv& e, const XNode& n)
{
    if (n.fn == xLocalIndexed) return localElement(e, n);
    return simpleValue(e, n);
}



// A user variable of self, other or the globals, read in place; null when it is not
// there (the node's own run then reports it) or the node reads something else.
inline const RValue* storeValue(XEnv& e, const XNode& n)
{
    CVariableList* store;
    if (n.fn == xSelf) store = &e.self->I_VARS;
    else if (n.fn == xUnprefixed) store = VARIABLE_GLOBAL_DECLARED(n.id) ? &VARIABLE_GLOBAL : &e.self->I_VARS;
    else if (n.fn == xGlobal) store = &VARIABLE_GLOBAL;
    else if (n.fn == xOther) store = &e.other->I_VARS;
    else return nullptr;
    const RVariable* v = store->lookup(n.id, n.hint);
    return v ? &v->SIMPLEVALUE : nullptr;
}



// A binary of leaves on two reals worked out into RES; its left side, or null when it
// needs the general path. Both sides are read in place; none of them has effects, so
// the slots hold still.
inline const RValue* leavesReal(XEnv& e, const XNode& n, double& res)
{
    const RValue* l = leafValue(e, n.left);
    const RValue* r = leafValue(e, n.right);
    if (l && r && l->KIND == VALUE_REAL && r->KIND == VALUE_REAL && realOp(n.op, l->VAL, r->VAL, res)) return l;
    return nullptr;
}

// The same giving the value; false when it needs the general path.
inline bool leavesBinary(XEnv& e, const XNode& n, RValue& out)
{
    double res;
    const RValue* l = leavesReal(e, n, res);
    if (!l) return false;
    // As the operator does: the left value with its number replaced.
    out = *l;
    out.VAL = res;
    return true;
}


// A pure subtree (constants, locals, local array elements and the arithmetic of those)
// worked out on plain numbers. False when a value is not a real or an operator needs
// the full path; having no side effects, the subtree is then simply run again the
// ordinary way, which also reports any error. LEFTMOST receives the value whose text a
// binary result keeps (operators replace the number of their left value).
bool numeric(XEnv& e, const XNode& n, double& v, const RValue*& leftmost);
// Runs STEPS on a small stack of numbers, giving the number left on top in V; null, or
// the step that met what it cannot work out on numbers, V then holding the passes that
// a loop of steps completed before it.
const XNumOp* runSteps(XEnv& e, const XNumOp* steps, double& v);
// The same for a flattened subtree; flatLeftmost gives its leftmost value, apart, so that
// callers without a use for it pass nothing.
inline bool numericFlat(XEnv& e, const XNode& n, double& v) { return !runSteps(e, n.flat.data(), v); }
inline const RValue* flatLeftmost(XEnv& e, const XNode& n)
{
    const XNumOp& first = n.flat.front();
    // A counter read as (part of) a call's argument keeps the plain real it stands for.
    const bool local = first.kind == XNumOp::LOCAL || (first.kind == XNumOp::COUNTER && !n.flatFirst);
    return local ? &e.locals[first.arg].SIMPLEVALUE : n.flatFirst;
}

// numeric() with the two commonest leaves handled in place.
inline bool numericLeaf(XEnv& e, const XNode& n, double& v)
{
    const RValue* leftmost;
    if (!n.flat.empty()) return numericFlat(e, n, v);
    if (n.fn == xConstant && n.value.KIND == VALUE_REAL) {
        v = n.value.VAL;
        return true;
    }
    if (n.fn == xLocal) {
        const RVariable& x = e.locals[n.slot];
        if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL) return false;
        v = x.SIMPLEVALUE.VAL;
        return true;
    }
    if (n.fn == xLocalIndexed) {
        const RValue* x = localElement(e, n);
        if (!x || x->KIND != VALUE_REAL) return false;
        v = x->VAL;
        return true;
    }
    return numeric(e, n, v, leftmost);
}

// A loop condition: 1 true, 0 false, or the failing status. Comparisons of leaves and
// pure conditions are worked out on numbers.
int loopCondition(XEnv& e, const XNode& c, const char* message);

// A loop condition comparing a local with a real constant (`i < 1000`, `n >= 0`) by the
// operator OP: each pass reads the local and compares, without dispatch. A local not
// holding a real takes loopCondition, which decides as the general path does.
template <std::int32_t OP>
class LocalLimitTest {
public:
    LocalLimitTest(XEnv& e, const XNode& c, const char* message)
        : cond(c), text(message), local(e.locals[c.left.index]), limit(c.right.constant->VAL)
    {
    }
    // 1 true, 0 false, or the failing status.
    int operator()(XEnv& e) const
    {
        if (local.IND != kUnmade && local.SIMPLEVALUE.KIND == VALUE_REAL) [[likely]]
            return compareReals<OP>(local.SIMPLEVALUE.VAL, limit) ? 1 : 0;
        return loopCondition(e, cond, text);
    }

private:
    const XNode& cond;
    const char* text;
    const RVariable& local;
    double limit;
};

// Any other loop condition.
class GeneralTest {
public:
    GeneralTest(const XNode& c, const char* message) : cond(c), text(message) {}
    int operator()(XEnv& e) const { return loopCondition(e, cond, text); }

private:
    const XNode& cond;
    const char* text;
};

// Runs RUN with the test of the loop condition C, chosen once when the loop starts: a
// comparison of a local with a real constant gets a test of its own operator, so that
// a pass neither dispatches nor switches on the operator.
template <class Run>
inline int withLoopTest(XEnv& e, const XNode& c, const char* message, Run&& run)
{
    if (c.leaves && c.left.kind == XLeaf::LOCAL && c.right.kind == XLeaf::CONSTANT &&
        c.right.constant->KIND == VALUE_REAL) {
        switch (c.op) {
        case SYM_LESS: return run(LocalLimitTest<SYM_LESS>(e, c, message));
        case SYM_GREATER: return run(LocalLimitTest<SYM_GREATER>(e, c, message));
        case SYM_LESS_EQUAL: return run(LocalLimitTest<SYM_LESS_EQUAL>(e, c, message));
        case SYM_GREATER_EQUAL: return run(LocalLimitTest<SYM_GREATER_EQUAL>(e, c, message));
        case SYM_NOT_EQUAL: return run(LocalLimitTest<SYM_NOT_EQUAL>(e, c, message));
        case SYM_ASSIGN:
        case SYM_EQUAL: return run(LocalLimitTest<SYM_EQUAL>(e, c, message));
        default: break;
        }
    }
    return run(GeneralTest(c, message));
}

// Runs a loop on numbers (XNumLoop), its initial statement already run: a status, or
// LOOP_PLAIN or LOOP_ON for the loop's handler to go on the general way.
int runNumbers(XEnv& e, const XNumLoop& loop, RValue& out);

// The script a call made within a script's run on numbers runs on numbers with, looking it
// up again when it changed (Code_Exec); null, and CALLER refused from now on when the
// script runs but not on numbers. A script not prepared yet gives null alone: its first
// ordinary run prepares it.
const XNumScript* numbersCalled(const XNode& n, const XNumScript& caller);

// The script a call found on its last lookup, while nothing that could change what
// looking it up gives has happened since: no code object compiled or destroyed, no
// prepared program destroyed (CODE_GENERATION), and the game's lookup the same.
inline bool calleeKept(const XCallee& callee)
{
    return callee.generation == CODE_GENERATION && callee.lookup == CODE_GAME_NAMES.SCRIPT_CODE;
}

// Runs a script on numbers, ARGS holding its argument slots up to the last it reads; false
// when a step met what it cannot work out, the call then being run the ordinary way from
// its start (nothing a step does has effects).
bool runOnNumbers(const XNumScript& script, const double* args, double& result, const char* stackLimit);

#pragma GCC visibility pop

}  // namespace quon::exec
