// Code_Numeric.cpp: the interpreter's quick handlers for numbers: binaries, conditions,
// `if` on comparisons and `local op= number` worked out on reals read in place, and pure
// subtrees run flattened on a stack of numbers; each leaves anything but reals to the
// general path.
#include "Code/Code_Numeric.h"

#include <cmath>

#include "Code/Face/Code_Exec.h"

namespace quon {

using namespace common;
using namespace exec;

namespace {

// Kept out of line, so that the quick case of xBinary saves few registers.
[[gnu::noinline]] int binaryGeneral(XEnv& e, const XNode& n, RValue& out);

}  // namespace

int xBinary(XEnv& e, const XNode& n, RValue& out)
{
    if (n.leaves && leavesBinary(e, n, out)) return OK;
    return binaryGeneral(e, n, out);
}

template <std::int32_t OP>
int xBinaryArgumentConstant(XEnv& e, const XNode& n, RValue& out)
{
    // The constant holds a real, so only the slot's kind is checked.
    const RValue& l = e.args[n.left.index];
    if (l.KIND == VALUE_REAL) [[likely]] {
        double res;
        realOp(OP, l.VAL, n.right.number, res);
        // As the operator does: the left value with its number replaced.
        giveValue(out, l);
        out.VAL = res;
        return OK;
    }
    return binaryGeneral(e, n, out);
}

template int xBinaryArgumentConstant<SYM_PLUS>(XEnv&, const XNode&, RValue&);
template int xBinaryArgumentConstant<SYM_MINUS>(XEnv&, const XNode&, RValue&);
template int xBinaryArgumentConstant<SYM_TIMES>(XEnv&, const XNode&, RValue&);

template <std::int32_t OP>
int xBinaryOpaque(XEnv& e, const XNode& n, RValue& out)
{
    // Both sides are always evaluated, the left one into the result.
    if (int s = n.a->fn(e, *n.a, out)) return s;
    RValue right;
    if (int s = n.b->fn(e, *n.b, right)) return s;
    double res;
    if (out.KIND == VALUE_REAL && right.KIND == VALUE_REAL && realOp(OP ? OP : n.op, out.VAL, right.VAL, res)) {
        out.VAL = res;
        return OK;
    }
    return PERFORMBINARYOPERATION(*e.code, n.b->pos, n.op, out, right) ? OK : FAIL;
}

template <std::int32_t OP>
int xReturnOpaque(XEnv& e, const XNode& n, RValue& out)
{
    return xBinaryOpaque<OP>(e, *n.a, out) == OK ? EXIT : FAIL;
}

template int xReturnOpaque<SYM_PLUS>(XEnv&, const XNode&, RValue&);
template int xReturnOpaque<SYM_MINUS>(XEnv&, const XNode&, RValue&);
template int xReturnOpaque<SYM_TIMES>(XEnv&, const XNode&, RValue&);
template int xReturnOpaque<0>(XEnv&, const XNode&, RValue&);

template int xBinaryOpaque<SYM_PLUS>(XEnv&, const XNode&, RValue&);
template int xBinaryOpaque<SYM_MINUS>(XEnv&, const XNode&, RValue&);
template int xBinaryOpaque<SYM_TIMES>(XEnv&, const XNode&, RValue&);
template int xBinaryOpaque<0>(XEnv&, const XNode&, RValue&);

int xBinaryStore(XEnv& e, const XNode& n, RValue& out)
{
    // Neither side has effects: both are read in place, the general path deciding
    // anything but two reals.
    const RValue* l = storeValue(e, *n.a);
    const RValue* r = leafValue(e, n.right);
    double res;
    if (l && r && l->KIND == VALUE_REAL && r->KIND == VALUE_REAL && realOp(n.op, l->VAL, r->VAL, res)) {
        // As the operator does: the left value with its number replaced.
        giveValue(out, *l);
        out.VAL = res;
        return OK;
    }
    return binaryGeneral(e, n, out);
}

namespace {

int binaryGeneral(XEnv& e, const XNode& n, RValue& out)
{
    if (n.pure) {
        double v;
        const RValue* leftmost;
        if (numeric(e, n, v, leftmost)) {
            out = *leftmost;
            out.VAL = v;
            return OK;
        }
    }
    const RValue* l = directValue(e, *n.a);
    // An argument slot or a user variable cannot change (nor a store grow) while a right
    // side without side effects runs.
    if (!l && n.quietRight) l = n.a->fn == xArgument ? &e.args[n.a->op] : storeValue(e, *n.a);
    if (!l || l->KIND != VALUE_REAL) {
        // Evaluate into the result; both sides are always evaluated.
        if (int s = n.a->fn(e, *n.a, out)) return s;
        l = nullptr;
    }
    const RValue* r = n.b->fn == xArgument ? &e.args[n.b->op] : directValue(e, *n.b);
    // Read last, so nothing runs between reading the right side in place and using it.
    if (!r) r = storeValue(e, *n.b);
    RValue rv;
    if (!r) {
        if (int s = n.b->fn(e, *n.b, rv)) {
            // The left value stays in the result, as when it was evaluated there.
            if (l) out = *l;
            return s;
        }
        r = &rv;
    }
    const RValue& left = l ? *l : out;
    if (left.KIND == VALUE_REAL && r->KIND == VALUE_REAL) {
        double res;
        if (realOp(n.op, left.VAL, r->VAL, res)) {
            // As the operator does: the left value with its number replaced.
            if (l) out = *l;
            out.VAL = res;
            return OK;
        }
    }
    if (l) out = *l;
    return PERFORMBINARYOPERATION(*e.code, n.b->pos, n.op, out, *r) ? OK : FAIL;
}

}  // namespace

namespace exec {

const XNumOp* runSteps(XEnv& e, const XNumOp* steps, double& v)
{
    // Each step jumps to the next one's code itself (labels as values, as GCC and Clang
    // offer), so that every kind of step has a jump of its own to predict; the top of
    // the stack stays in a register, the rest below it in the array. The table and the
    // labels are made from the one list of steps.
#define CODE_STEP_LABEL(KIND, ...) &&step_##KIND,
    static const void* const jumps[] = {CODE_LOOP_STEPS(CODE_STEP_LABEL)};
#undef CODE_STEP_LABEL
    // Nothing a step does moves the locals.
    RVariable* const locals = e.locals;
    // The passes of a loop of steps completed, given in V when a step fails.
    int passes = 0;
    double stack[kFlatStack];
    double top = 0;
    int sp = 0;
    const XNumOp* o = steps;
#define NEXT_STEP goto* jumps[(++o)->kind]
    goto* jumps[o->kind];
step_CONSTANT:
    stack[sp++] = top;
    top = o->value;
    NEXT_STEP;
step_BINARY:
    if (!realOp(o->arg, stack[--sp], top, top)) goto failed;
    NEXT_STEP;
step_UNARY:
    if (!realUnary(o->arg, top)) goto failed;
    NEXT_STEP;
#define TWO_NUMBERS(KIND, OPERATOR, RESULT) \
    step_##KIND : {                         \
        const double b = top;               \
        const double a = stack[--sp];       \
        top = RESULT;                       \
        NEXT_STEP;                          \
    }
    CODE_TWO_NUMBER_STEPS(TWO_NUMBERS)
#undef TWO_NUMBERS
#define NUMBER_AND_VALUE(KIND, OPERATOR, RESULT) \
    step_##KIND : {                              \
        const double a = top;                    \
        const double k = o->value;               \
        top = RESULT;                            \
        NEXT_STEP;                               \
    }
    CODE_NUMBER_VALUE_STEPS(NUMBER_AND_VALUE)
    CODE_LOOP_VALUE_STEPS(NUMBER_AND_VALUE)
#undef NUMBER_AND_VALUE
step_LOCAL: {
    const RVariable& x = locals[o->arg];
    if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL) goto failed;
    stack[sp++] = top;
    top = x.SIMPLEVALUE.VAL;
    NEXT_STEP;
}
step_LOCAL_BARE: {
    const RVariable& x = locals[o->arg];
    if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL || x.SIMPLEVALUE.STR.holdsBuffer()) goto failed;
    stack[sp++] = top;
    top = x.SIMPLEVALUE.VAL;
    NEXT_STEP;
}
step_CALL:
    // The arguments are the numbers below the top and the top itself.
    stack[sp] = top;
    top = o->real(o->arg, &stack[sp - o->arg + 1]);
    sp -= o->arg - 1;
    NEXT_STEP;
step_COUNTER:
    stack[sp++] = top;
    top = locals[o->arg].SIMPLEVALUE.VAL;
    NEXT_STEP;
step_ELEMENT: {
    // The index on top; the array and its element are read in place.
    const std::int32_t i = indexOf(top);
    const RVariable& a = locals[o->arg];
    const RValue* x = i >= 0 && a.IND != kUnmade ? elementAt(a, 0, i) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    top = x->VAL;
    NEXT_STEP;
}
step_ELEMENT2: {
    const std::int32_t j = indexOf(top);
    const std::int32_t i = indexOf(stack[--sp]);
    const RVariable& a = locals[o->arg];
    const RValue* x = i >= 0 && j >= 0 && a.IND != kUnmade ? elementAt(a, i, j) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    top = x->VAL;
    NEXT_STEP;
}
step_STORE:
    locals[o->arg].SIMPLEVALUE.VAL = top;
    top = stack[--sp];
    NEXT_STEP;
step_STORE_ADD:
    locals[o->arg].SIMPLEVALUE.VAL += top;
    top = stack[--sp];
    NEXT_STEP;
step_STORE_SUB:
    locals[o->arg].SIMPLEVALUE.VAL -= top;
    top = stack[--sp];
    NEXT_STEP;
step_STORE_MUL:
    locals[o->arg].SIMPLEVALUE.VAL *= top;
    top = stack[--sp];
    NEXT_STEP;
step_STORE_ADD_K:
    locals[o->arg].SIMPLEVALUE.VAL += o->value;
    NEXT_STEP;
step_ADD_LOCAL:
    locals[o->arg].SIMPLEVALUE.VAL += locals[o->from].SIMPLEVALUE.VAL;
    NEXT_STEP;
step_ADD_ELEMENT: {
    const std::int32_t i = indexOf(locals[o->index].SIMPLEVALUE.VAL);
    const RVariable& a = locals[o->from];
    const RValue* x = i >= 0 && a.IND != kUnmade ? elementAt(a, 0, i) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    locals[o->arg].SIMPLEVALUE.VAL += x->VAL;
    NEXT_STEP;
}
step_ADD_COUNTED: {
    const auto i = static_cast<std::int32_t>(locals[o->index].SIMPLEVALUE.VAL);
    const RVariable& a = locals[o->from];
    const RValue* x = a.IND != kUnmade ? elementAt(a, 0, i) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    locals[o->arg].SIMPLEVALUE.VAL += x->VAL;
    NEXT_STEP;
}
step_ADD_ELEMENT2: {
    const std::int32_t i = indexOf(locals[o->index].SIMPLEVALUE.VAL);
    const std::int32_t j = indexOf(locals[o[1].arg].SIMPLEVALUE.VAL);
    const RVariable& a = locals[o->from];
    const RValue* x = i >= 0 && j >= 0 && a.IND != kUnmade ? elementAt(a, i, j) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    locals[o->arg].SIMPLEVALUE.VAL += x->VAL;
    ++o;
    NEXT_STEP;
}
step_ADD_COUNTED2: {
    const auto i = static_cast<std::int32_t>(locals[o->index].SIMPLEVALUE.VAL);
    const auto j = static_cast<std::int32_t>(locals[o[1].arg].SIMPLEVALUE.VAL);
    const RVariable& a = locals[o->from];
    const RValue* x = a.IND != kUnmade ? elementAt(a, i, j) : nullptr;
    if (!x || x->KIND != VALUE_REAL) goto failed;
    locals[o->arg].SIMPLEVALUE.VAL += x->VAL;
    ++o;
    NEXT_STEP;
}
#define AGAIN(KIND, OPERATOR)                                                  \
    step_##KIND : if (!compareReals<OPERATOR>(locals[o->arg].SIMPLEVALUE.VAL, o->value)) goto end; \
    ++passes;                                                                  \
    o = steps;                                                                 \
    goto* jumps[o->kind];
    CODE_AGAIN_STEPS(AGAIN)
#undef AGAIN
#define STEP_AGAIN(KIND, OPERATOR)                                    \
    step_##KIND : {                                                   \
        double& counter = locals[o->arg].SIMPLEVALUE.VAL;             \
        counter += o->value;                                          \
        if (!compareReals<OPERATOR>(counter, o[1].value)) goto end;   \
        ++passes;                                                     \
        o = steps;                                                    \
        goto* jumps[o->kind];                                         \
    }
    CODE_STEP_AGAIN_STEPS(STEP_AGAIN)
#undef STEP_AGAIN
failed:
    v = passes;
    return o;
#undef NEXT_STEP
step_END:
end:
    v = top;
    return nullptr;
}

bool numeric(XEnv& e, const XNode& n, double& v, const RValue*& leftmost)
{
    if (!n.flat.empty()) {
        if (!numericFlat(e, n, v)) return false;
        leftmost = flatLeftmost(e, n);
        return true;
    }
    if (n.fn == xLocal) {
        const RVariable& x = e.locals[n.slot];
        if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL) return false;
        v = x.SIMPLEVALUE.VAL;
        leftmost = &x.SIMPLEVALUE;
        return true;
    }
    if (n.fn == xConstant) {
        if (n.value.KIND != VALUE_REAL) return false;
        v = n.value.VAL;
        leftmost = &n.value;
        return true;
    }
    if (n.fn == xBinary) {
        double b;
        const RValue* ignored;
        if (!numeric(e, *n.a, v, leftmost) || !numeric(e, *n.b, b, ignored)) return false;
        return realOp(n.op, v, b, v);
    }
    if (n.fn == xUnary) return numeric(e, *n.a, v, leftmost) && realUnary(n.op, v);
    const RValue* x = directValue(e, n);
    if (!x || x->KIND != VALUE_REAL) return false;
    v = x->VAL;
    leftmost = x;
    return true;
}

namespace {

// Evaluates a loop condition: 1 true, 0 false, or the failing status.
int condition(XEnv& e, const XNode& c, const char* message, double threshold, bool strict)
{
    RValue v;
    if (int s = c.fn(e, c, v)) return s;
    if (v.KIND != VALUE_REAL) return report(e, c.pos, message);
    return (strict ? v.VAL > threshold : v.VAL >= threshold) ? 1 : 0;
}

}  // namespace

int loopCondition(XEnv& e, const XNode& c, const char* message)
{
    double res;
    // `local < constant` and the like, read in place.
    if (c.leaves && leavesReal(e, c, res)) return TRUTH(res) ? 1 : 0;
    if (c.pure) {
        double v;
        const RValue* leftmost;
        if (numeric(e, c, v, leftmost)) return TRUTH(v) ? 1 : 0;
    }
    return condition(e, c, message, 0.5, false);
}

namespace {

// A pass of a loop on numbers stopped at the step FAILED, after RAN passes or none: the
// statement it is in and the rest of the pass run by their own handlers. The result
// holds what the statements run before would have left in it, as on the general way.
[[gnu::noinline]] int finishPass(XEnv& e, const XNumLoop& loop, const XNumOp* failed, bool ran, RValue& out)
{
    std::size_t k = 0;
    for (const XNumOp* o = loop.steps.data(); o != failed; ++o)
        if (endsStatement(o->kind)) ++k;
    if (k > 0) giveValue(out, e.locals[loop.written[k - 1]].SIMPLEVALUE);
    else if (ran) giveValue(out, e.locals[loop.written.back()].SIMPLEVALUE);
    for (std::size_t i = k; i < loop.body.size(); ++i) {
        const XNode& s = *loop.body[i];
        const int st = s.fn(e, s, out);
        if (st == BREAK) return OK;
        if (st == CONTINUE) break;
        if (st != OK) return st;
    }
    return LOOP_ON;
}

}  // namespace

int runNumbers(XEnv& e, const XNumLoop& loop, RValue& out)
{
    for (const std::int32_t slot : loop.checked) {
        const RVariable& v = e.locals[slot];
        if (v.IND == kUnmade || v.SIMPLEVALUE.KIND != VALUE_REAL || v.SIMPLEVALUE.STR.holdsBuffer()) return LOOP_PLAIN;
    }
    // The first test; the steps make the others.
    double r = 0;
    realOp(loop.compare, e.locals[loop.counter].SIMPLEVALUE.VAL, loop.limit, r);
    if (r == 0) return OK;
    double passes;
    if (const XNumOp* failed = runSteps(e, loop.steps.data(), passes)) [[unlikely]]
        return finishPass(e, loop, failed, passes > 0, out);
    // Each pass's last statement left its local's value in the result.
    giveValue(out, e.locals[loop.written.back()].SIMPLEVALUE);
    return OK;
}

bool runOnNumbers(const XNumScript& script, const double* args, double& result, const char* stackLimit)
{
    if (!CODE_STACK_FITS_ABOVE(stackLimit, kCodeLevelBytes)) [[unlikely]]
        return false;
    // Each step jumps to the next one's code itself, as runSteps does, from a table made
    // from the one list of steps.
#define CODE_STEP_LABEL(KIND, ...) &&step_##KIND,
    static const void* const jumps[] = {CODE_SCRIPT_STEPS(CODE_STEP_LABEL)};
#undef CODE_STEP_LABEL
    // A call's arguments are the numbers on top, and the slots above them it does not pass
    // read 0: room for all of them stays above the deepest stack.
    double stack[2 * kScriptStack];
    double* top = stack - 1;
    const XScriptStep* const steps = script.steps.data();
    const XScriptStep* o = steps;
#define NEXT_SCRIPT_STEP goto* jumps[(++o)->kind]
    goto* jumps[o->kind];
step_CONSTANT:
    *++top = o->value;
    NEXT_SCRIPT_STEP;
step_BINARY:
    --top;
    if (!realOp(o->arg, top[0], top[1], top[0])) return false;
    NEXT_SCRIPT_STEP;
step_UNARY:
    if (!realUnary(o->arg, *top)) return false;
    NEXT_SCRIPT_STEP;
#define TWO_NUMBERS(KIND, OPERATOR, RESULT) \
    step_##KIND : {                         \
        --top;                              \
        const double a = top[0];            \
        const double b = top[1];            \
        top[0] = RESULT;                    \
        NEXT_SCRIPT_STEP;                   \
    }
    CODE_TWO_NUMBER_STEPS(TWO_NUMBERS)
#undef TWO_NUMBERS
#define NUMBER_AND_VALUE(KIND, OPERATOR, RESULT) \
    step_##KIND : {                              \
        const double a = *top;                   \
        const double k = o->value;               \
        *top = RESULT;                           \
        NEXT_SCRIPT_STEP;                        \
    }
    CODE_NUMBER_VALUE_STEPS(NUMBER_AND_VALUE)
#undef NUMBER_AND_VALUE
step_ARGUMENT:
    *++top = args[o->arg];
    NEXT_SCRIPT_STEP;
#define ARGUMENT_AND_VALUE(KIND, OPERATOR, RESULT) \
    step_##KIND : {                                \
        const double a = args[o->arg];             \
        const double k = o->value;                 \
        *++top = RESULT;                           \
        NEXT_SCRIPT_STEP;                          \
    }
    CODE_ARGUMENT_VALUE_STEPS(ARGUMENT_AND_VALUE)
#undef ARGUMENT_AND_VALUE
step_CALL: {
    const XNode& n = *o->call;
    const XNumScript* called =
        calleeKept(n.callee) && n.callee.numbers && !n.callee.numbers->refused ? n.callee.numbers
                                                                                : numbersCalled(n, script);
    if (!called) return false;
    double* a = top + 1 - o->arg;
    for (std::int32_t i = o->arg; i < called->arguments; ++i) a[i] = 0.0;
    if (!runOnNumbers(*called, a, a[0], stackLimit)) return false;
    top = a;
    NEXT_SCRIPT_STEP;
}
step_JUMP_UNLESS:
    if (!(*top-- > 0.5)) {
        o = steps + o->arg;
        goto* jumps[o->kind];
    }
    NEXT_SCRIPT_STEP;
#define UNLESS_COMPARE(KIND, OPERATOR)                  \
    step_##KIND : if (!compareReals<OPERATOR>(*top--, o->value)) { \
        o = steps + o->arg;                             \
        goto* jumps[o->kind];                           \
    }                                                   \
    NEXT_SCRIPT_STEP;
    CODE_UNLESS_STEPS(UNLESS_COMPARE)
#undef UNLESS_COMPARE
step_JUMP:
    o = steps + o->arg;
    goto* jumps[o->kind];
step_RETURN:
    result = *top;
    return true;
step_RETURN_ARGUMENT:
    result = args[o->arg];
    return true;
#undef NEXT_SCRIPT_STEP
}

}  // namespace exec

int xBuiltinReal(XEnv& e, const XNode& n, RValue& out)
{
    double v;
    // Arguments that are not all reals without text take the handler.
    if (!numericFlat(e, n, v)) return xBuiltinCall(e, n, out);
    // As `out = real(v)`, the handler's result, would.
    out.STR.clear();
    out.KIND = VALUE_REAL;
    out.VAL = v;
    return OK;
}

namespace {

[[gnu::noinline]] int ifGeneral(XEnv& e, const XNode& n, RValue& out);

}  // namespace

int xIf(XEnv& e, const XNode& n, RValue& out)
{
    const XNode& c = *n.a;
    double res;
    // `argument0 < 2` and the like, read in place.
    if (c.leaves && leavesReal(e, c, res)) {
        const XNode* chosen = res > 0.5 ? n.b : n.c;
        return chosen ? chosen->fn(e, *chosen, out) : OK;
    }
    return ifGeneral(e, n, out);
}

template <std::int32_t OP>
int xIfCompare(XEnv& e, const XNode& n, RValue& out)
{
    // The comparison gives 1 or 0, so its branch is the one xIf takes; both sides are read
    // in place, and anything but two reals goes the general way.
    const RValue* l = leafValue(e, n.left);
    const RValue* r = leafValue(e, n.right);
    if (l && r && l->KIND == VALUE_REAL && r->KIND == VALUE_REAL) [[likely]] {
        const XNode* chosen = compareReals<OP>(l->VAL, r->VAL) ? n.b : n.c;
        return chosen ? chosen->fn(e, *chosen, out) : OK;
    }
    return ifGeneral(e, n, out);
}

template int xIfCompare<SYM_LESS>(XEnv&, const XNode&, RValue&);
template int xIfCompare<SYM_GREATER>(XEnv&, const XNode&, RValue&);
template int xIfCompare<SYM_LESS_EQUAL>(XEnv&, const XNode&, RValue&);
template int xIfCompare<SYM_GREATER_EQUAL>(XEnv&, const XNode&, RValue&);
template int xIfCompare<SYM_EQUAL>(XEnv&, const XNode&, RValue&);
template int xIfCompare<SYM_NOT_EQUAL>(XEnv&, const XNode&, RValue&);

template <std::int32_t OP, XLeaf::Kind LEFT>
int xIfCompareConstant(XEnv& e, const XNode& n, RValue& out)
{
    // The constant holds a real, so only the left side's kind is checked.
    const RValue* l = leafOfKind<LEFT>(e, n.left);
    if (l && l->KIND == VALUE_REAL) [[likely]] {
        const XNode* chosen = compareReals<OP>(l->VAL, n.right.number) ? n.b : n.c;
        return chosen ? chosen->fn(e, *chosen, out) : OK;
    }
    return ifGeneral(e, n, out);
}

template int xIfCompareConstant<SYM_LESS, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_GREATER, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_LESS_EQUAL, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_GREATER_EQUAL, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_EQUAL, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_NOT_EQUAL, XLeaf::LOCAL>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_LESS, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_GREATER, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_LESS_EQUAL, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_GREATER_EQUAL, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_EQUAL, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);
template int xIfCompareConstant<SYM_NOT_EQUAL, XLeaf::ARGUMENT>(XEnv&, const XNode&, RValue&);

namespace {

int ifGeneral(XEnv& e, const XNode& n, RValue& out)
{
    if (n.a->pure) {
        double v;
        const RValue* leftmost;
        if (numeric(e, *n.a, v, leftmost)) {
            if (v > 0.5) return n.b->fn(e, *n.b, out);
            return n.c ? n.c->fn(e, *n.c, out) : OK;
        }
    }
    RValue v;
    if (int s = n.a->fn(e, *n.a, v)) return s;
    if (v.KIND != VALUE_REAL) return report(e, n.a->pos, "Expression expected");
    if (v.VAL > 0.5) return n.b->fn(e, *n.b, out);
    return n.c ? n.c->fn(e, *n.c, out) : OK;
}

}  // namespace

// `local op= pure numbers`, the commonest statement of loops: kept small, with the
// general form behind it. OP is the operator when it is known to be + or -, else 0.
template <std::int32_t OP>
int aLocalNumeric(XEnv& e, const XNode& n, RValue& out)
{
    RVariable& var = e.locals[n.slot];
    RValue& v = var.SIMPLEVALUE;
    double r;
    if (var.IND != kUnmade && v.KIND == VALUE_REAL && numericLeaf(e, *n.b, r)) {
        if constexpr (OP == SYM_PLUS) {
            v.VAL += r;
        } else if constexpr (OP == SYM_MINUS) {
            v.VAL -= r;
        } else {
            if (!realOp(n.op, v.VAL, r, r)) return aLocal(e, n, out);
            v.VAL = r;
        }
        return giveValue(out, v);
    }
    return aLocal(e, n, out);
}

namespace {

// Adds a real read in place to (or takes it from) a local holding a real; anything else
// takes the general form, which also reports the errors. Kept this small, so that a loop
// of `s += i; i += 1` spends little on each statement.
template <std::int32_t OP>
inline int addToLocal(XEnv& e, const XNode& n, const RValue* r, RValue& out)
{
    RVariable& var = e.locals[n.slot];
    if (r && var.IND != kUnmade && var.SIMPLEVALUE.KIND == VALUE_REAL && r->KIND == VALUE_REAL) {
        if constexpr (OP == SYM_PLUS) var.SIMPLEVALUE.VAL += r->VAL;
        else var.SIMPLEVALUE.VAL -= r->VAL;
        return giveValue(out, var.SIMPLEVALUE);
    }
    return aLocal(e, n, out);
}

}  // namespace

template <std::int32_t OP, XLeaf::Kind KIND>
int aLocalLeaf(XEnv& e, const XNode& n, RValue& out)
{
    return addToLocal<OP>(e, n, leafOfKind<KIND>(e, n.right), out);
}

template <std::int32_t OP>
int aLocalReal(XEnv& e, const XNode& n, RValue& out)
{
    // The constant holds a real, so only the local's kind is checked.
    RVariable& var = e.locals[n.slot];
    if (var.IND != kUnmade && var.SIMPLEVALUE.KIND == VALUE_REAL) [[likely]] {
        if constexpr (OP == SYM_PLUS) var.SIMPLEVALUE.VAL += n.right.number;
        else var.SIMPLEVALUE.VAL -= n.right.number;
        return giveValue(out, var.SIMPLEVALUE);
    }
    return aLocal(e, n, out);
}

template int aLocalReal<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalReal<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);

// The same for an element of a local array, as in a loop summing one.
template <std::int32_t OP>
int aLocalElement(XEnv& e, const XNode& n, RValue& out)
{
    return addToLocal<OP>(e, n, localElement(e, *n.b), out);
}

template <std::int32_t OP>
int aLocalElementCounted(XEnv& e, const XNode& n, RValue& out)
{
    const XNode& element = *n.b;
    const RVariable& v = e.locals[element.slot];
    const auto i = static_cast<std::int32_t>(e.locals[element.left.index].SIMPLEVALUE.VAL);
    return addToLocal<OP>(e, n, v.IND != kUnmade ? elementAt(v, 0, i) : nullptr, out);
}

template <std::int32_t OP>
int aLocalElementCounted2(XEnv& e, const XNode& n, RValue& out)
{
    const XNode& element = *n.b;
    const RVariable& v = e.locals[element.slot];
    const auto i = static_cast<std::int32_t>(e.locals[element.left.index].SIMPLEVALUE.VAL);
    const auto j = static_cast<std::int32_t>(e.locals[element.right.index].SIMPLEVALUE.VAL);
    return addToLocal<OP>(e, n, v.IND != kUnmade ? elementAt(v, i, j) : nullptr, out);
}

template int aLocalElementCounted<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElementCounted<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElementCounted2<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElementCounted2<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);

template int aLocalLeaf<SYM_PLUS, XLeaf::CONSTANT>(XEnv& e, const XNode& n, RValue& out);
template int aLocalLeaf<SYM_PLUS, XLeaf::LOCAL>(XEnv& e, const XNode& n, RValue& out);
template int aLocalLeaf<SYM_PLUS, XLeaf::ARGUMENT>(XEnv& e, const XNode& n, RValue& out);
template int aLocalLeaf<SYM_MINUS, XLeaf::CONSTANT>(XEnv& e, const XNode& n, RValue& out);
template int aLocalLeaf<SYM_MINUS, XLeaf::LOCAL>(XEnv& e, const XNode& n, RValue& out);
template int aLocalLeaf<SYM_MINUS, XLeaf::ARGUMENT>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElement<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElement<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalNumeric<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalNumeric<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalNumeric<0>(XEnv& e, const XNode& n, RValue& out);

namespace {

template <XStore STORE>
inline CVariableList& storeOf(XEnv& e, const XNode& n)
{
    if constexpr (STORE == XStore::SELF) return e.self->I_VARS;
    else if constexpr (STORE == XStore::OTHER) return e.other->I_VARS;
    else if constexpr (STORE == XStore::GLOBAL) return VARIABLE_GLOBAL;
    else return VARIABLE_GLOBAL_DECLARED(n.id) ? VARIABLE_GLOBAL : e.self->I_VARS;
}

// The store's own handler, which finds the place, reads, combines and stores with every
// rule and message.
template <XStore STORE>
inline int assignStoreFully(XEnv& e, const XNode& n, RValue& out)
{
    if constexpr (STORE == XStore::SELF) return aSelf(e, n, out);
    else if constexpr (STORE == XStore::OTHER) return aOther(e, n, out);
    else if constexpr (STORE == XStore::GLOBAL) return aGlobal(e, n, out);
    else return aUnprefixed(e, n, out);
}

template <XStore STORE, std::int32_t OP>
int aStoreConstant(XEnv& e, const XNode& n, RValue& out)
{
    RVariable* v = storeOf<STORE>(e, n).lookup(n.id, n.hint);
    if (v && v->SIMPLEVALUE.KIND == VALUE_REAL) [[likely]] {
        // As the operator does: the variable's value with its number replaced.
        if constexpr (OP == SYM_PLUS) v->SIMPLEVALUE.VAL += n.right.number;
        else v->SIMPLEVALUE.VAL -= n.right.number;
        return giveValue(out, v->SIMPLEVALUE);
    }
    return assignStoreFully<STORE>(e, n, out);
}

template <XStore STORE>
int aStoreFromStore(XEnv& e, const XNode& n, RValue& out)
{
    // A lookup adds nothing to a store, so both places hold still.
    const RValue* r = storeValue(e, *n.b);
    RVariable* v = storeOf<STORE>(e, n).lookup(n.id, n.hint);
    double res;
    if (r && v && v->SIMPLEVALUE.KIND == VALUE_REAL && r->KIND == VALUE_REAL &&
        realOp(n.op, v->SIMPLEVALUE.VAL, r->VAL, res)) [[likely]] {
        v->SIMPLEVALUE.VAL = res;
        return giveValue(out, v->SIMPLEVALUE);
    }
    return assignStoreFully<STORE>(e, n, out);
}

}  // namespace

XFn storeConstantHandler(XStore store, bool plus)
{
    switch (store) {
    case XStore::SELF: return plus ? aStoreConstant<XStore::SELF, SYM_PLUS> : aStoreConstant<XStore::SELF, SYM_MINUS>;
    case XStore::OTHER: return plus ? aStoreConstant<XStore::OTHER, SYM_PLUS> : aStoreConstant<XStore::OTHER, SYM_MINUS>;
    case XStore::GLOBAL: return plus ? aStoreConstant<XStore::GLOBAL, SYM_PLUS> : aStoreConstant<XStore::GLOBAL, SYM_MINUS>;
    default: return plus ? aStoreConstant<XStore::UNPREFIXED, SYM_PLUS> : aStoreConstant<XStore::UNPREFIXED, SYM_MINUS>;
    }
}

namespace {

// xBinaryStore of a real constant: `hp * 2`, `global.count + 1`.
template <XStore STORE, std::int32_t OP>
int xBinaryStoreReal(XEnv& e, const XNode& n, RValue& out)
{
    const XNode& var = *n.a;
    const RVariable* v = storeOf<STORE>(e, var).lookup(var.id, var.hint);
    if (v && v->SIMPLEVALUE.KIND == VALUE_REAL) [[likely]] {
        double res;
        realOp(OP, v->SIMPLEVALUE.VAL, n.right.number, res);
        // As the operator does: the variable's value with its number replaced.
        giveValue(out, v->SIMPLEVALUE);
        out.VAL = res;
        return OK;
    }
    return xBinaryStore(e, n, out);
}

template <XStore STORE>
XFn storeRealOf(std::int32_t op)
{
    switch (op) {
    case SYM_PLUS: return xBinaryStoreReal<STORE, SYM_PLUS>;
    case SYM_MINUS: return xBinaryStoreReal<STORE, SYM_MINUS>;
    case SYM_TIMES: return xBinaryStoreReal<STORE, SYM_TIMES>;
    default: return xBinaryStore;
    }
}

}  // namespace

XFn storeRealHandler(XStore store, std::int32_t op)
{
    switch (store) {
    case XStore::SELF: return storeRealOf<XStore::SELF>(op);
    case XStore::OTHER: return storeRealOf<XStore::OTHER>(op);
    case XStore::GLOBAL: return storeRealOf<XStore::GLOBAL>(op);
    default: return storeRealOf<XStore::UNPREFIXED>(op);
    }
}

XFn storeFromStoreHandler(XStore store)
{
    switch (store) {
    case XStore::SELF: return aStoreFromStore<XStore::SELF>;
    case XStore::OTHER: return aStoreFromStore<XStore::OTHER>;
    case XStore::GLOBAL: return aStoreFromStore<XStore::GLOBAL>;
    default: return aStoreFromStore<XStore::UNPREFIXED>;
    }
}

}  // namespace quon
