// Code_Prepare.cpp: turns a compiled tree into nodes once, choosing each node's handler
// for its shape (a local slot, self's store with a remembered position, a built-in's
// getter, an operator on reals), so that a run does no lookups by name.
#include "Code/Code_Prepare.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "Code/Face/Code_Function.h"
#include "Code/Code_Numeric.h"
#include "Code/Code_Operator.h"  // ROUND_INT64
#include "Code/Code_Symbols.h"
#include "Code/Face/Code_Variable.h"
#include "Support/Support_Stack.h"
#include "Variable/Variable_Main.h"

namespace quon {

using namespace common;

namespace {

// The binary operator of a compound assignment, 0 for plain =.
std::int32_t binaryOf(std::int32_t assignOp)
{
    switch (assignOp) {
    case SYM_ADD_ASSIGN: return SYM_PLUS;
    case SYM_SUB_ASSIGN: return SYM_MINUS;
    case SYM_MUL_ASSIGN: return SYM_TIMES;
    case SYM_DIV_ASSIGN: return SYM_DIVIDE;
    case SYM_OR_ASSIGN: return SYM_BIT_OR;
    case SYM_AND_ASSIGN: return SYM_BIT_AND;
    case SYM_XOR_ASSIGN: return SYM_BIT_XOR;
    default: return 0;
    }
}

// The step of a machine on numbers that works out or compares by an operator, found by it
// in the list of its family (Code_Node); NONE when the family has none. A condition's `=`
// compares as `==`.
#define STEP_BY_OPERATOR(NAME, STEP, LIST, NONE)         \
    constexpr STEP::Kind NAME(std::int32_t op)           \
    {                                                    \
        using enum STEP::Kind;                           \
        switch (op == SYM_ASSIGN ? SYM_EQUAL : op) {     \
            LIST(CODE_STEP_OF_OPERATOR)                  \
        default: return NONE;                            \
        }                                                \
    }
STEP_BY_OPERATOR(loopTwoNumberStep, XNumOp, CODE_TWO_NUMBER_STEPS, BINARY)
STEP_BY_OPERATOR(loopNumberValueStep, XNumOp, CODE_NUMBER_VALUE_STEPS, BINARY)
STEP_BY_OPERATOR(loopValueStep, XNumOp, CODE_LOOP_VALUE_STEPS, BINARY)
STEP_BY_OPERATOR(againStep, XNumOp, CODE_AGAIN_STEPS, END)
STEP_BY_OPERATOR(stepAgainStep, XNumOp, CODE_STEP_AGAIN_STEPS, END)
STEP_BY_OPERATOR(scriptTwoNumberStep, XScriptStep, CODE_TWO_NUMBER_STEPS, BINARY)
STEP_BY_OPERATOR(scriptNumberValueStep, XScriptStep, CODE_NUMBER_VALUE_STEPS, BINARY)
STEP_BY_OPERATOR(argumentValueStep, XScriptStep, CODE_ARGUMENT_VALUE_STEPS, BINARY)
STEP_BY_OPERATOR(unlessStep, XScriptStep, CODE_UNLESS_STEPS, JUMP_UNLESS)
#undef STEP_BY_OPERATOR

// Builds the nodes of one tree into a program, noting how deep it goes and which locals
// need slots.
class Builder {
public:
    explicit Builder(XProgram& p) : prog(p) {}

    // Gives each loop that can take one a run on numbers; made last, when every enclosing
    // loop has chosen its handler and those of the element reads by its counter.
    void numberLoops()
    {
        for (XNode& n : prog.nodes)
            if (n.fn == xWhile || n.fn == xForCount || n.fn == xForWhole) numberLoop(n);
    }

    const XNode* expression(const RToken& t, int depth)
    {
        note(depth);
        XNode& n = make(t);
        switch (t.KIND) {
        case NODE_CONSTANT:
            n.fn = xConstant;
            n.value = t.VALUE;
            break;
        case NODE_FUNCTION: call(n, t, depth); break;
        case NODE_VARIABLE:
        case NODE_SIMPLE_VARIABLE: variable(n, t, depth); break;
        case NODE_UNARY:
            n.fn = t.ITEMS.empty() ? xBadExpression : xUnary;
            n.op = t.IND;
            if (!t.ITEMS.empty()) n.a = expression(t.ITEMS[0], depth + 1);
            break;
        case NODE_BINARY:
            if (t.ITEMS.size() < 2) {
                n.fn = xBadExpression;
                break;
            }
            n.fn = xBinary;
            n.op = t.IND;
            n.a = expression(t.ITEMS[0], depth + 1);
            n.b = expression(t.ITEMS[1], depth + 1);
            n.quietRight = n.b->pure || n.b->fn == xArgument || n.b->fn == xConstant || n.b->fn == xLocal;
            n.leaves = isLeaf(*n.a) && isLeaf(*n.b);
            if (n.leaves) {
                n.left = leafOf(*n.a);
                n.right = leafOf(*n.b);
            }
            break;
        default: n.fn = xBadExpression; break;
        }
        for (const ExpressionRewrite rewrite : kExpressionRewrites) rewrite(n);
        return &n;
    }

    const XNode* statement(const RToken& t, int depth)
    {
        note(depth);
        const std::size_t firstRead = elementReads.size();
        XNode& n = make(t);
        const auto& it = t.ITEMS;
        auto child = [&](std::size_t i) { return i < it.size() ? statement(it[i], depth + 1) : nullptr; };
        auto expr = [&](std::size_t i) { return i < it.size() ? expression(it[i], depth + 1) : nullptr; };
        switch (t.KIND) {
        case NODE_FUNCTION: call(n, t, depth); break;
        case NODE_IF:
            n.fn = xIf;
            n.a = expr(0);
            n.b = child(1);
            n.c = child(2);
            break;
        case NODE_WHILE:
            n.fn = xWhile;
            n.a = expr(0);
            n.b = child(1);
            break;
        case NODE_DO:
            n.fn = xDo;
            n.a = child(0);
            n.b = expr(1);
            break;
        case NODE_FOR:
            n.fn = xFor;
            n.a = child(0);
            n.b = expr(1);
            n.c = child(2);
            n.d = child(3);
            break;
        case NODE_REPEAT:
            n.fn = xRepeat;
            n.a = expr(0);
            n.b = child(1);
            break;
        case NODE_EXIT: n.fn = xExit; break;
        case NODE_BREAK: n.fn = xBreak; break;
        case NODE_CONTINUE: n.fn = xContinue; break;
        case NODE_WITH:
            n.fn = xWith;
            n.a = expr(0);
            n.b = child(1);
            break;
        case NODE_RETURN:
            n.fn = xReturn;
            n.a = expr(0);
            break;
        case NODE_SWITCH:
            n.fn = xSwitch;
            n.a = expr(0);
            for (std::size_t i = 1; i < it.size(); ++i) {
                const RToken& c = it[i];
                if (c.KIND == NODE_CASE || c.KIND == NODE_DEFAULT) {
                    XNode& label = make(c);
                    label.a = c.ITEMS.empty() ? nullptr : expression(c.ITEMS[0], depth + 2);
                    n.items.push_back(&label);
                } else {
                    n.items.push_back(statement(c, depth + 1));
                }
            }
            break;
        case NODE_CASE: failWith(n, "Case statement only allowed inside switch statement."); break;
        case NODE_DEFAULT: failWith(n, "Default statement only allowed inside switch statement."); break;
        case NODE_VAR: n.fn = xNothing; break;
        case NODE_GLOBALVAR:
            n.fn = xGlobalvar;
            for (const RToken& v : it) {
                XNode& d = make(v);
                d.id = v.IND;
                n.items.push_back(&d);
            }
            break;
        case NODE_ASSIGN: assignment(n, t, depth); break;
        case NODE_BLOCK:
            n.fn = xBlock;
            for (const RToken& s : it) n.items.push_back(statement(s, depth + 1));
            break;
        default: failWith(n, "Statement expected."); break;
        }
        for (const StatementRewrite rewrite : kStatementRewrites) (this->*rewrite)(n, firstRead);
        return &n;
    }

private:
    // What an expression node becomes once its parts are made and its handler chosen for
    // its kind: these rewrites, in this order, each reading what the ones before it left.
    using ExpressionRewrite = void (*)(XNode& n);
    static void markPure(XNode& n);
    static void opaqueBinary(XNode& n);
    static void storeBinary(XNode& n);
    static void argumentBinary(XNode& n);
    static constexpr ExpressionRewrite kExpressionRewrites[] = {
        markPure,        // whether it is reals only without effects, flattened if so
        opaqueBinary,    // a binary of two sides that run, unless it is pure
        storeBinary,     // a binary of a user variable and a leaf
        argumentBinary,  // a binary of an argument slot and a real constant
    };

    // What a statement node becomes once its parts are made and its handler chosen for its
    // kind: these rewrites, in this order, each reading what the ones before it left (the
    // elements read from FIRSTREAD on are those of the statement's body).
    using StatementRewrite = void (Builder::*)(XNode& n, std::size_t firstRead);
    void missingParts(XNode& n, std::size_t firstRead);
    void countingFor(XNode& n, std::size_t firstRead);
    void comparingIf(XNode& n, std::size_t firstRead);
    void fusedReturn(XNode& n, std::size_t firstRead);
    static constexpr StatementRewrite kStatementRewrites[] = {
        &Builder::missingParts,  // a malformed tree fails at run time rather than crash
        &Builder::countingFor,   // a for loop counting a local up, then one whose counter stays whole
        &Builder::comparingIf,   // an `if` comparing two leaves
        &Builder::fusedReturn,   // `return` of a binary of two sides that run, or of a leaf
    };

    // Whether preparation made N fail when run: it holds its message.
    static bool fails(const XNode& n) { return n.fn == xFail; }
    static bool isLeaf(const XNode& n) { return n.fn == xConstant || n.fn == xLocal || n.fn == xArgument; }
    // Neither a leaf nor a local element: nothing of it can be read in place.
    static bool opaque(const XNode& n) { return !isLeaf(n) && n.fn != xLocalIndexed; }
    // A user variable of self, other or the globals without indexes.
    static bool readsStore(const XNode& n)
    {
        return n.fn == xSelf || n.fn == xUnprefixed || n.fn == xGlobal || n.fn == xOther;
    }
    // The store a node of readsStore() reads.
    static XStore storeRead(const XNode& n)
    {
        if (n.fn == xSelf) return XStore::SELF;
        if (n.fn == xOther) return XStore::OTHER;
        if (n.fn == xGlobal) return XStore::GLOBAL;
        return XStore::UNPREFIXED;
    }
    static XLeaf leafOf(const XNode& n)
    {
        if (n.fn == xLocal) return {XLeaf::LOCAL, n.slot, nullptr};
        if (n.fn == xArgument) return {XLeaf::ARGUMENT, n.op, nullptr};
        return {XLeaf::CONSTANT, 0, &n.value, n.value.VAL};
    }
    // The fused `if` of a comparison of leaves C; xIf for any other operator.
    static XFn ifCompare(const XNode& c)
    {
        switch (c.op) {
        case SYM_LESS: return ifCompareOf<SYM_LESS>(c);
        case SYM_GREATER: return ifCompareOf<SYM_GREATER>(c);
        case SYM_LESS_EQUAL: return ifCompareOf<SYM_LESS_EQUAL>(c);
        case SYM_GREATER_EQUAL: return ifCompareOf<SYM_GREATER_EQUAL>(c);
        case SYM_ASSIGN:
        case SYM_EQUAL: return ifCompareOf<SYM_EQUAL>(c);
        case SYM_NOT_EQUAL: return ifCompareOf<SYM_NOT_EQUAL>(c);
        default: return xIf;
        }
    }
    // The fused `if` for operator OP: of a local or an argument slot with a real constant,
    // or of any two leaves.
    template <std::int32_t OP>
    static XFn ifCompareOf(const XNode& c)
    {
        if (c.right.kind == XLeaf::CONSTANT && c.right.constant->KIND == VALUE_REAL) {
            if (c.left.kind == XLeaf::LOCAL) return xIfCompareConstant<OP, XLeaf::LOCAL>;
            if (c.left.kind == XLeaf::ARGUMENT) return xIfCompareConstant<OP, XLeaf::ARGUMENT>;
        }
        return xIfCompare<OP>;
    }
    // A binary of two sides that run.
    static XFn binaryOpaque(std::int32_t op)
    {
        switch (op) {
        case SYM_PLUS: return xBinaryOpaque<SYM_PLUS>;
        case SYM_MINUS: return xBinaryOpaque<SYM_MINUS>;
        case SYM_TIMES: return xBinaryOpaque<SYM_TIMES>;
        default: return xBinaryOpaque<0>;
        }
    }
    // A binary of an argument slot and a real constant; xBinary for most operators.
    static XFn argumentConstant(std::int32_t op)
    {
        switch (op) {
        case SYM_PLUS: return xBinaryArgumentConstant<SYM_PLUS>;
        case SYM_MINUS: return xBinaryArgumentConstant<SYM_MINUS>;
        case SYM_TIMES: return xBinaryArgumentConstant<SYM_TIMES>;
        default: return xBinary;
        }
    }
    // The fused `return` of a binary of two sides that run; xReturn for anything else.
    static XFn returnOpaque(XFn expression)
    {
        if (expression == xBinaryOpaque<SYM_PLUS>) return xReturnOpaque<SYM_PLUS>;
        if (expression == xBinaryOpaque<SYM_MINUS>) return xReturnOpaque<SYM_MINUS>;
        if (expression == xBinaryOpaque<SYM_TIMES>) return xReturnOpaque<SYM_TIMES>;
        if (expression == xBinaryOpaque<0>) return xReturnOpaque<0>;
        return xReturn;
    }
    static XFn returnLeaf(XLeaf::Kind kind)
    {
        switch (kind) {
        case XLeaf::CONSTANT: return xReturnLeaf<XLeaf::CONSTANT>;
        case XLeaf::LOCAL: return xReturnLeaf<XLeaf::LOCAL>;
        default: return xReturnLeaf<XLeaf::ARGUMENT>;
        }
    }
    // `local += leaf` or `local -= leaf` for the leaf's kind.
    static XFn localLeaf(std::int32_t op, const XLeaf& leaf)
    {
        const bool plus = op == SYM_PLUS;
        switch (leaf.kind) {
        case XLeaf::CONSTANT:
            if (leaf.constant->KIND == VALUE_REAL) return plus ? aLocalReal<SYM_PLUS> : aLocalReal<SYM_MINUS>;
            return plus ? aLocalLeaf<SYM_PLUS, XLeaf::CONSTANT> : aLocalLeaf<SYM_MINUS, XLeaf::CONSTANT>;
        case XLeaf::LOCAL: return plus ? aLocalLeaf<SYM_PLUS, XLeaf::LOCAL> : aLocalLeaf<SYM_MINUS, XLeaf::LOCAL>;
        default: return plus ? aLocalLeaf<SYM_PLUS, XLeaf::ARGUMENT> : aLocalLeaf<SYM_MINUS, XLeaf::ARGUMENT>;
        }
    }
    // Whether no statement under n can write the local of this id: no assignment names
    // it (locals are reached by their id alone, also through a designator computed at run
    // time, and a script called has locals of its own).
    static bool leavesAlone(const XNode& n, std::int32_t id)
    {
        if (n.kind == NODE_ASSIGN && n.id == id) return false;
        for (const XNode* c : {n.a, n.b, n.c, n.d})
            if (c && !leavesAlone(*c, id)) return false;
        return std::all_of(n.items.begin(), n.items.end(), [id](const XNode* c) { return leavesAlone(*c, id); });
    }
    // Makes a counting for loop xForWhole when its counter starts at a real constant, is
    // tested with < or <= against a real constant and is left alone by the body; then the
    // element reads by the counter among its body's (elementReads from FIRST on) use it as
    // it is when it stays a whole number within 0 .. 31999.
    void countWhole(XNode& n, std::size_t first)
    {
        const XNode& start = *n.a;
        const XNode& cond = *n.b;
        const XNode& step = *n.c;
        const bool startsReal = start.fn == aLocal && start.op == 0 && start.slot == step.slot &&
                                start.b->fn == xConstant && start.b->value.KIND == VALUE_REAL;
        const bool tested = cond.leaves && cond.left.kind == XLeaf::LOCAL && cond.left.index == step.slot &&
                            cond.right.kind == XLeaf::CONSTANT && cond.right.constant->KIND == VALUE_REAL &&
                            (cond.op == SYM_LESS || cond.op == SYM_LESS_EQUAL);
        if (!startsReal || !tested || !leavesAlone(*n.d, step.id)) return;
        n.fn = xForWhole;
        readsCounter(*n.d, step.slot);
        const double from = start.b->value.VAL, by = step.b->value.VAL, limit = cond.right.constant->VAL;
        const bool whole = from >= 0 && std::floor(from) == from && by >= 1 && std::floor(by) == by &&
                           (cond.op == SYM_LESS ? limit <= ARRAY_ROW : limit < ARRAY_ROW);
        if (!whole) return;
        for (std::size_t i = first; i < elementReads.size(); ++i) {
            ElementRead& r = elementReads[i];
            const XNode& element = *r.node->b;
            const bool plus = r.node->op == SYM_PLUS;
            if (!element.c) {
                if (element.left.index != step.slot) continue;
                r.node->fn = plus ? aLocalElementCounted<SYM_PLUS> : aLocalElementCounted<SYM_MINUS>;
                continue;
            }
            r.wholeRow = r.wholeRow || element.left.index == step.slot;
            r.wholeColumn = r.wholeColumn || element.right.index == step.slot;
            if (r.wholeRow && r.wholeColumn)
                r.node->fn = plus ? aLocalElementCounted2<SYM_PLUS> : aLocalElementCounted2<SYM_MINUS>;
        }
    }
    // The flattened reads of the local in SLOT under n become reads of a counter that
    // holds a real on every pass. The nodes are the program's own, which their parents
    // hold as const.
    static void readsCounter(const XNode& n, std::int32_t slot)
    {
        for (XNumOp& o : const_cast<std::vector<XNumOp>&>(n.flat))
            if ((o.kind == XNumOp::LOCAL || o.kind == XNumOp::LOCAL_BARE) && o.arg == slot) o.kind = XNumOp::COUNTER;
        for (const XNode* c : {n.a, n.b, n.c, n.d})
            if (c) readsCounter(*c, slot);
        for (const XNode* c : n.items) readsCounter(*c, slot);
    }
    // `local += number`: a step xForCount can make in place.
    static bool countsUp(const XNode& step)
    {
        return (step.fn == aLocalNumeric<SYM_PLUS> || step.fn == aLocalReal<SYM_PLUS>) &&
               step.b->fn == xConstant &&
               step.b->value.KIND == VALUE_REAL;
    }
    static bool pureLeaf(const XNode& n)
    {
        if (n.fn == xConstant || n.fn == xLocal) return true;
        return n.fn == xLocalIndexed && (!n.b || n.b->pure) && (!n.c || n.c->pure);
    }
    // The step of a binary OP with a real constant K on its right, or BINARY.
    static XNumOp::Kind withConstant(std::int32_t op, double k)
    {
        const XNumOp::Kind shared = loopNumberValueStep(op);
        if (shared != XNumOp::BINARY) return shared;
        // Division by a constant 0 keeps the general step, which fails.
        return k != 0 ? loopValueStep(op) : XNumOp::BINARY;
    }
    // The step of a binary OP of two numbers on the stack.
    static XNumOp::Kind plainStep(std::int32_t op) { return loopTwoNumberStep(op); }
    // The steps of a loop on numbers, built from a loop's statements and checked as they
    // are added; made false by anything a loop on numbers does not take.
    struct NumberSteps {
        XNumLoop loop;
        int depth = 0;
        bool ok = true;
        void push(XNumOp o, int change)
        {
            loop.steps.push_back(o);
            depth += change;
            if (depth > kFlatStack) ok = false;
        }
        void check(std::int32_t slot)
        {
            if (std::find(loop.checked.begin(), loop.checked.end(), slot) == loop.checked.end())
                loop.checked.push_back(slot);
        }
        void local(std::int32_t slot)
        {
            push({XNumOp::COUNTER, slot, {0}}, 1);
            check(slot);
        }
        // A local or a real constant, as an index.
        void leaf(const XLeaf& l)
        {
            if (l.kind == XLeaf::LOCAL) local(l.index);
            else if (l.kind == XLeaf::CONSTANT && l.constant->KIND == VALUE_REAL)
                push({XNumOp::CONSTANT, 0, {l.number}}, 1);
            else
                ok = false;
        }
        // An expression of numbers: constants, locals, elements of local arrays at leaves,
        // the operators and built-ins on reals.
        void expression(const XNode& x)
        {
            if (!ok) return;
            if (x.fn == xConstant && x.value.KIND == VALUE_REAL) {
                push({XNumOp::CONSTANT, 0, {x.value.VAL}}, 1);
            } else if (x.fn == xLocal) {
                local(x.slot);
            } else if (x.fn == xLocalIndexed && x.leafIndex) {
                leaf(x.left);
                if (x.c) leaf(x.right);
                push({x.c ? XNumOp::ELEMENT2 : XNumOp::ELEMENT, x.slot, {0}}, x.c ? -1 : 0);
            } else if (x.fn == xBinary) {
                expression(*x.a);
                const XNode& right = *x.b;
                const bool constant = right.fn == xConstant && right.value.KIND == VALUE_REAL;
                const XNumOp::Kind fused = constant ? withConstant(x.op, right.value.VAL) : XNumOp::BINARY;
                if (fused != XNumOp::BINARY) {
                    push({fused, x.op, {right.value.VAL}}, 0);
                    return;
                }
                expression(right);
                push({plainStep(x.op), x.op, {0}}, -1);
            } else if (x.fn == xUnary) {
                expression(*x.a);
                push({XNumOp::UNARY, x.op, {0}}, 0);
            } else if (x.fn == xBuiltinReal) {
                for (const XNode* a : x.items) expression(*a);
                XNumOp call{XNumOp::CALL, static_cast<std::int32_t>(x.items.size()), {0}};
                call.real = x.real;
                // The call puts the top number below its arguments.
                push(call, 1);
                depth -= static_cast<int>(x.items.size());
            } else {
                ok = false;
            }
        }
        // Whether the value of x, assigned plainly, is a real without text when every
        // local holds one: its leftmost value gives the text.
        static bool plainValue(const XNode& x)
        {
            const XNode* l = &x;
            while (l->fn == xBinary || l->fn == xUnary) l = l->a;
            return l->fn == xLocal || l->fn == xBuiltinReal || (l->fn == xConstant && !l->value.STR.holdsBuffer());
        }
        // An assignment to a local without indexes.
        void statement(const XNode& s)
        {
            if (s.kind != NODE_ASSIGN || s.fn == xFail || !s.a || s.a->fn != xLocal || !s.b) {
                ok = false;
                return;
            }
            const std::int32_t slot = s.slot;
            if ((s.op == SYM_PLUS || s.op == SYM_MINUS) && s.b->fn == xConstant && s.b->value.KIND == VALUE_REAL) {
                // x - k is x + -k.
                push({XNumOp::STORE_ADD_K, slot, {s.op == SYM_PLUS ? s.b->value.VAL : -s.b->value.VAL}}, 0);
            } else if (s.op == SYM_PLUS && s.b->fn == xLocal) {
                XNumOp add{XNumOp::ADD_LOCAL, slot, {0}};
                add.from = s.b->slot;
                push(add, 0);
                check(s.b->slot);
            } else if (s.op == SYM_PLUS && s.b->fn == xLocalIndexed && s.b->leafIndex && !s.b->c &&
                       s.b->left.kind == XLeaf::LOCAL) {
                // An enclosing xForWhole has made the read of its counter's element one
                // whose index needs no checks.
                const bool counted = s.fn == aLocalElementCounted<SYM_PLUS>;
                XNumOp add{counted ? XNumOp::ADD_COUNTED : XNumOp::ADD_ELEMENT, slot, {0}};
                add.from = s.b->slot;
                add.index = s.b->left.index;
                push(add, 0);
                check(s.b->left.index);
            } else if (s.op == SYM_PLUS && s.b->fn == xLocalIndexed && s.b->leafIndex && s.b->c &&
                       s.b->left.kind == XLeaf::LOCAL && s.b->right.kind == XLeaf::LOCAL) {
                // Enclosing xForWhole loops have made the read of their counters' element
                // one whose indexes need no checks.
                const bool counted = s.fn == aLocalElementCounted2<SYM_PLUS>;
                XNumOp add{counted ? XNumOp::ADD_COUNTED2 : XNumOp::ADD_ELEMENT2, slot, {0}};
                add.from = s.b->slot;
                add.index = s.b->left.index;
                push(add, 0);
                // The column's slot, in a step that never runs.
                push({XNumOp::CONSTANT, s.b->right.index, {0}}, 0);
                check(s.b->left.index);
                check(s.b->right.index);
            } else if (s.op == 0) {
                if (!plainValue(*s.b)) ok = false;
                expression(*s.b);
                push({XNumOp::STORE, slot, {0}}, -1);
            } else if (s.op == SYM_PLUS || s.op == SYM_MINUS || s.op == SYM_TIMES) {
                expression(*s.b);
                const XNumOp::Kind store = s.op == SYM_PLUS    ? XNumOp::STORE_ADD
                                         : s.op == SYM_MINUS ? XNumOp::STORE_SUB
                                                             : XNumOp::STORE_MUL;
                push({store, slot, {0}}, -1);
            } else {
                local(slot);
                expression(*s.b);
                push({XNumOp::BINARY, s.op, {0}}, -1);
                push({XNumOp::STORE, slot, {0}}, -1);
            }
            check(slot);
            loop.body.push_back(&s);
            loop.written.push_back(slot);
        }
    };
    // Gives a while loop, or a counting for loop, a run on numbers when its condition
    // compares a local with a real constant and its body is assignments of numbers to
    // locals.
    void numberLoop(XNode& n)
    {
        const bool whileLoop = n.fn == xWhile;
        const XNode& cond = whileLoop ? *n.a : *n.b;
        const XNode& body = whileLoop ? *n.b : *n.d;
        if (!cond.leaves || cond.left.kind != XLeaf::LOCAL || cond.right.kind != XLeaf::CONSTANT ||
            cond.right.constant->KIND != VALUE_REAL)
            return;
        if (againStep(cond.op) == XNumOp::END) return;
        NumberSteps steps;
        if (body.fn == xBlock) {
            for (const XNode* s : body.items) steps.statement(*s);
        } else {
            steps.statement(body);
        }
        if (!steps.ok || steps.loop.body.empty()) return;
        steps.check(cond.left.index);
        if (!whileLoop) {
            steps.check(n.c->slot);
            steps.push({XNumOp::STORE_ADD_K, n.c->slot, {n.c->b->value.VAL}}, 0);
        }
        steps.loop.counter = cond.left.index;
        steps.loop.compare = cond.op == SYM_ASSIGN ? SYM_EQUAL : cond.op;
        steps.loop.limit = cond.right.number;
        XNumOp& last = steps.loop.steps.back();
        if (last.kind == XNumOp::STORE_ADD_K && last.arg == cond.left.index) {
            // The counter's step and the test in one step, the limit in the next.
            last.kind = stepAgainStep(steps.loop.compare);
            steps.loop.steps.push_back({XNumOp::CONSTANT, 0, {cond.right.number}});
        } else {
            steps.loop.steps.push_back({againStep(steps.loop.compare), cond.left.index, {cond.right.number}});
        }
        n.numbers = std::make_unique<const XNumLoop>(std::move(steps.loop));
        n.fn = whileLoop ? xWhileNumbers : n.fn == xForCount ? xForCountNumbers : xForWholeNumbers;
    }
    // Flattens a pure operator subtree of constants and locals into postfix order;
    // leaves it as it is when another kind of leaf or too deep a stack is met.
    static void flatten(XNode& n)
    {
        std::vector<XNumOp> ops;
        int depth = 0, most = 0;
        const RValue* first = nullptr;
        bool ok = true;
        int calls = 0;  // the calls on reals the walk is within
        auto walk = [&](auto&& self, const XNode& x) -> void {
            if (!ok) return;
            if (x.fn == xConstant) {
                if (x.value.KIND != VALUE_REAL || (calls > 0 && x.value.STR.holdsBuffer())) {
                    ok = false;
                    return;
                }
                if (ops.empty()) first = &x.value;
                ops.push_back({XNumOp::CONSTANT, 0, {x.value.VAL}});
                most = std::max(most, ++depth);
            } else if (x.fn == xLocal) {
                if (ops.empty() && calls > 0) first = &kPlainReal;
                ops.push_back({calls > 0 ? XNumOp::LOCAL_BARE : XNumOp::LOCAL, x.slot, {0}});
                most = std::max(most, ++depth);
            } else if (x.fn == xBuiltinReal) {
                ++calls;
                for (const XNode* a : x.items) self(self, *a);
                --calls;
                XNumOp call{XNumOp::CALL, static_cast<std::int32_t>(x.items.size()), {0}};
                call.real = x.real;
                ops.push_back(call);
                // The call puts the top number below its arguments.
                most = std::max(most, depth + 1);
                depth -= static_cast<int>(x.items.size()) - 1;
            } else if (x.fn == xBinary) {
                self(self, *x.a);
                const XNode& right = *x.b;
                const bool constant = right.fn == xConstant && right.value.KIND == VALUE_REAL;
                const double k = constant ? right.value.VAL : 0;
                const XNumOp::Kind fused = constant ? withConstant(x.op, k) : XNumOp::BINARY;
                if (fused != XNumOp::BINARY) {
                    ops.push_back({fused, x.op, {k}});
                    return;
                }
                self(self, right);
                ops.push_back({plainStep(x.op), x.op, {0}});
                --depth;
            } else if (x.fn == xUnary) {
                self(self, *x.a);
                ops.push_back({XNumOp::UNARY, x.op, {0}});
            } else {
                ok = false;
            }
        };
        walk(walk, n);
        if (!ok || most > kFlatStack) return;
        ops.push_back({XNumOp::END, 0, {0}});
        n.flat = std::move(ops);
        n.flatFirst = first;
    }

    XNode& make(const RToken& t)
    {
        prog.nodes.emplace_back();
        XNode& n = prog.nodes.back();
        n.kind = t.KIND;
        n.pos = t.POSITION;
        return n;
    }
    void note(int depth) { prog.depth = std::max(prog.depth, depth + 1); }
    void failWith(XNode& n, const char* message)
    {
        n.fn = xFail;
        n.value = RValue::string(message);
    }

    std::int32_t slotFor(std::int32_t id)
    {
        std::int32_t s = prog.slotOf(id);
        if (s >= 0) return s;
        prog.slotIds.push_back(id);
        return static_cast<std::int32_t>(prog.slotIds.size()) - 1;
    }

    void call(XNode& n, const RToken& t, int depth)
    {
        n.id = t.IND;
        for (const RToken& a : t.ITEMS) n.items.push_back(expression(a, depth + 1));
        if (n.items.size() > static_cast<std::size_t>(MAX_ARGUMENTS)) n.items.resize(MAX_ARGUMENTS);
        // Arguments that no quicker way of the call's own evaluates in place.
        n.plainArguments = std::none_of(n.items.begin(), n.items.end(), [](const XNode* a) {
            return (a->leaves && a->fn == xBinary) || (a->pure && !a->flat.empty());
        });
        if (t.IND >= FIRST_EXTENSION_ID) {
            n.fn = xExtensionCall;
        } else if (t.IND >= FIRST_SCRIPT_ID) {
            n.fn = xScriptCall;
        } else if (t.IND >= 0 && t.IND < THE_NUMB() && THE_FUNCTIONS[t.IND].F_ROUTINE) {
            n.fn = xBuiltinCall;
            n.routine = THE_FUNCTIONS[t.IND].F_ROUTINE;
            // Arguments without side effects may be evaluated twice: on numbers first, then,
            // should one not be a real without text, the ordinary way.
            const bool quiet = std::all_of(n.items.begin(), n.items.end(), [](const XNode* a) { return a->pure; });
            if (THE_FUNCTIONS[t.IND].F_REAL && !n.items.empty() && n.items.size() <= kRealArguments && quiet) {
                n.fn = xBuiltinReal;
                n.real = THE_FUNCTIONS[t.IND].F_REAL;
                // It is worked out flattened only.
                flatten(n);
                if (n.flat.empty()) n.fn = xBuiltinCall;
            }
        } else {
            failWith(n, "Unknown function or script.");
        }
    }

    // Sets the variable node's place: a constant designator (a), or the object
    // expression, and the index expressions (b, c).
    void variable(XNode& n, const RToken& t, int depth)
    {
        n.id = t.IND;
        bool constant = true;
        if (t.KIND == NODE_SIMPLE_VARIABLE) {
            n.designator = t.IND2;
        } else {
            const RToken* obj = t.ITEMS.empty() ? nullptr : &t.ITEMS[0];
            if (obj && obj->KIND == NODE_CONSTANT && obj->VALUE.KIND == VALUE_REAL) {
                n.designator = static_cast<std::int32_t>(ROUND_INT64(obj->VALUE.VAL));
            } else if (obj) {
                constant = false;
                n.a = expression(*obj, depth + 1);
            } else {
                n.designator = DESIGNATOR_UNPREFIXED;
            }
            if (t.ITEMS.size() > 1) n.b = expression(t.ITEMS[1], depth + 1);
            if (t.ITEMS.size() > 2) n.c = expression(t.ITEMS[2], depth + 1);
        }
        n.fn = xVariable;
        // Locals live in slots: those named as locals, and those a designator computed
        // at run time may reach.
        if (!constant || n.designator == DESIGNATOR_LOCAL) n.slot = slotFor(t.IND);
        if (!constant) return;
        if (n.b) {
            if (n.designator == DESIGNATOR_LOCAL) {
                n.fn = xLocalIndexed;
                if (isLeaf(*n.b) && (!n.c || isLeaf(*n.c))) {
                    n.leafIndex = true;
                    n.left = leafOf(*n.b);
                    if (n.c) n.right = leafOf(*n.c);
                }
            }
            return;
        }
        const bool builtin = n.id >= 0 && n.id < BUILTIN_LIMIT && n.id < BUILTIN_NUMB();
        switch (n.designator) {
        case DESIGNATOR_LOCAL: n.fn = xLocal; break;
        case DESIGNATOR_SELF:
        case DESIGNATOR_UNPREFIXED:
            if (builtin) {
                n.fn = xSelfBuiltin;
                n.getter = BUILTIN_VARIABLES[n.id].F_GETROUTINE;
                // The numbered argument variables follow each other in the table.
                const std::int32_t first = VARIABLE_BUILTIN_FIND("argument0");
                if (first >= 0 && n.id >= first && n.id < first + MAX_ARGUMENTS &&
                    BUILTIN_VARIABLES[n.id].F_NAME == "argument" + std::to_string(n.id - first)) {
                    n.fn = xArgument;
                    n.op = n.id - first;
                }
            } else if (n.id >= BUILTIN_LIMIT) {
                n.fn = n.designator == DESIGNATOR_SELF ? xSelf : xUnprefixed;
            }
            break;
        case DESIGNATOR_OTHER:
            if (builtin) {
                n.fn = xOtherBuiltin;
                n.getter = BUILTIN_VARIABLES[n.id].F_GETROUTINE;
            } else if (n.id >= BUILTIN_LIMIT) {
                n.fn = xOther;
            }
            break;
        case DESIGNATOR_GLOBAL: n.fn = xGlobal; break;
        default: break;
        }
    }

    void assignment(XNode& n, const RToken& t, int depth)
    {
        if (t.ITEMS.size() < 2 ||
            (t.ITEMS[0].KIND != NODE_VARIABLE && t.ITEMS[0].KIND != NODE_SIMPLE_VARIABLE)) {
            failWith(n, "Cannot assign to the variable");
            return;
        }
        n.op = t.IND == SYM_ASSIGN ? 0 : binaryOf(t.IND);
        n.a = expression(t.ITEMS[0], depth + 1);
        n.b = expression(t.ITEMS[1], depth + 1);
        const XNode& target = *n.a;
        n.id = target.id;
        n.slot = target.slot;
        n.fn = aGeneral;
        if (target.a || target.b) return;
        const bool user = n.id >= BUILTIN_LIMIT;
        switch (target.designator) {
        case DESIGNATOR_LOCAL:
            n.fn = aLocal;
            if (n.op != 0 && n.b->pure) {
                n.fn = n.op == SYM_PLUS ? aLocalNumeric<SYM_PLUS>
                     : n.op == SYM_MINUS ? aLocalNumeric<SYM_MINUS>
                                         : aLocalNumeric<0>;
            }
            if ((n.op == SYM_PLUS || n.op == SYM_MINUS) && isLeaf(*n.b)) {
                n.right = leafOf(*n.b);
                n.fn = localLeaf(n.op, n.right);
            }
            if ((n.op == SYM_PLUS || n.op == SYM_MINUS) && n.b->leafIndex) {
                n.fn = n.op == SYM_PLUS ? aLocalElement<SYM_PLUS> : aLocalElement<SYM_MINUS>;
                if (n.b->left.kind == XLeaf::LOCAL && (!n.b->c || n.b->right.kind == XLeaf::LOCAL))
                    elementReads.push_back({&n});
            }
            break;
        case DESIGNATOR_SELF:
        case DESIGNATOR_UNPREFIXED:
            if (user) {
                const bool self = target.designator == DESIGNATOR_SELF;
                n.fn = self ? aSelf : aUnprefixed;
                storeQuick(n, self ? XStore::SELF : XStore::UNPREFIXED);
            } else if (n.id >= 0 && n.id < BUILTIN_NUMB()) {
                n.fn = aSelfBuiltin;
            }
            break;
        case DESIGNATOR_OTHER:
            if (user) {
                n.fn = aOther;
                storeQuick(n, XStore::OTHER);
            }
            break;
        case DESIGNATOR_GLOBAL:
            n.fn = aGlobal;
            storeQuick(n, XStore::GLOBAL);
            break;
        default: break;
        }
    }

    // A compound assignment of a user variable from a real constant or another user
    // variable takes a handler of its own for the store.
    static void storeQuick(XNode& n, XStore store)
    {
        if ((n.op == SYM_PLUS || n.op == SYM_MINUS) && n.b->fn == xConstant && n.b->value.KIND == VALUE_REAL) {
            n.right = leafOf(*n.b);
            n.fn = storeConstantHandler(store, n.op == SYM_PLUS);
        } else if (n.op != 0 && readsStore(*n.b)) {
            n.fn = storeFromStoreHandler(store);
        }
    }

    XProgram& prog;
    // The local element reads by locals (`s += a[i]`, `s += g[i, j]`) made so far, and
    // which of their indexes an enclosing loop has shown to be whole counters.
    struct ElementRead {
        XNode* node;
        bool wholeRow = false;
        bool wholeColumn = false;
    };
    std::vector<ElementRead> elementReads;
};

void Builder::markPure(XNode& n)
{
    if (n.fn == xBinary) n.pure = n.a->pure && n.b->pure;
    else if (n.fn == xUnary) n.pure = n.a->pure;
    else if (n.fn == xBuiltinReal) n.pure = true;  // made flattened, of pure arguments
    else n.pure = pureLeaf(n);
    if (n.pure && (n.fn == xBinary || n.fn == xUnary)) flatten(n);
}

void Builder::opaqueBinary(XNode& n)
{
    if (n.fn == xBinary && !n.pure && opaque(*n.a) && opaque(*n.b)) n.fn = binaryOpaque(n.op);
}

void Builder::storeBinary(XNode& n)
{
    if (n.fn != xBinary || !readsStore(*n.a) || !isLeaf(*n.b)) return;
    n.fn = xBinaryStore;
    n.right = leafOf(*n.b);
    if (n.right.kind == XLeaf::CONSTANT && n.right.constant->KIND == VALUE_REAL)
        n.fn = storeRealHandler(storeRead(*n.a), n.op);
}

void Builder::argumentBinary(XNode& n)
{
    if (n.fn == xBinary && n.leaves && n.left.kind == XLeaf::ARGUMENT && n.right.kind == XLeaf::CONSTANT &&
        n.right.constant->KIND == VALUE_REAL)
        n.fn = argumentConstant(n.op);
}

void Builder::missingParts(XNode& n, std::size_t)
{
    const auto lacks = [](std::initializer_list<const XNode*> parts) {
        return std::find(parts.begin(), parts.end(), nullptr) != parts.end();
    };
    switch (n.kind) {
    case NODE_IF:
    case NODE_WHILE:
    case NODE_REPEAT:
    case NODE_WITH:
    case NODE_DO:
        if (lacks({n.a, n.b})) failWith(n, "Statement expected.");
        break;
    case NODE_FOR:
        if (lacks({n.a, n.b, n.c, n.d})) failWith(n, "Statement expected.");
        break;
    case NODE_RETURN:
    case NODE_SWITCH:
        if (lacks({n.a})) failWith(n, "(Sub-)expression expected.");
        break;
    default: break;
    }
}

void Builder::countingFor(XNode& n, std::size_t firstRead)
{
    if (n.kind != NODE_FOR || fails(n) || !countsUp(*n.c)) return;
    n.fn = xForCount;
    countWhole(n, firstRead);
}

void Builder::comparingIf(XNode& n, std::size_t)
{
    if (n.kind != NODE_IF || fails(n) || !n.a->leaves) return;
    n.fn = ifCompare(*n.a);
    // The comparison's sides, kept in the `if` itself: a pass reads them without going
    // through the condition's node.
    n.left = n.a->left;
    n.right = n.a->right;
}

void Builder::fusedReturn(XNode& n, std::size_t)
{
    if (n.kind != NODE_RETURN || fails(n)) return;
    n.fn = returnOpaque(n.a->fn);
    if (n.fn == xReturn && isLeaf(*n.a)) {
        n.right = leafOf(*n.a);
        n.fn = returnLeaf(n.right.kind);
    }
}

// Builds a script's run on numbers (XNumScript) from its prepared statements; null when
// it has locals, anything in it is not a number worked out from its arguments, or a path
// through it ends without `return`.
class ScriptOnNumbers {
public:
    std::unique_ptr<const XNumScript> build(const XProgram& prog)
    {
        if (prog.expression || !prog.slotIds.empty()) return nullptr;
        bool open = true;
        for (const XNode* const* s = prog.first; s != prog.last && open && ok; ++s) open = statement(**s);
        if (open || !ok) return nullptr;
        return std::make_unique<const XNumScript>(std::move(script));
    }

private:
    // Adds the steps of statement N; whether it can end without returning.
    bool statement(const XNode& n)
    {
        if (n.fn == xFail) return refuse();
        switch (n.kind) {
        case NODE_RETURN:
            if (n.a && n.a->fn == xArgument) {
                script.arguments = std::max(script.arguments, n.a->op + 1);
                add({XScriptStep::RETURN_ARGUMENT, n.a->op, {0.0}}, 0);
                return false;
            }
            expression(n.a);
            add({XScriptStep::RETURN, 0, {0.0}}, -1);
            return false;
        case NODE_IF: {
            const std::size_t unless = condition(n.a);
            const bool thenOpen = statement(*n.b);
            if (!n.c) {
                script.steps[unless].arg = here();
                return true;
            }
            const std::size_t skip = add({XScriptStep::JUMP, 0, {0.0}}, 0);
            script.steps[unless].arg = here();
            const bool elseOpen = statement(*n.c);
            script.steps[skip].arg = here();
            return thenOpen || elseOpen;
        }
        case NODE_BLOCK: {
            // Statements after a return never run.
            bool open = true;
            for (const XNode* s : n.items)
                if (open && ok) open = statement(*s);
            return open;
        }
        default: return refuse();
        }
    }
    // Adds the steps of an `if` condition and the jump past its statement, whose step is
    // set later; the jump's index. A comparison with a real constant jumps by itself.
    std::size_t condition(const XNode* c)
    {
        const XNode* right = c && c->kind == NODE_BINARY ? c->b : nullptr;
        const auto kind = c && realConstant(right) ? unlessStep(c->op) : XScriptStep::JUMP_UNLESS;
        if (kind == XScriptStep::JUMP_UNLESS) {
            expression(c);
            return add({XScriptStep::JUMP_UNLESS, 0, {0.0}}, -1);
        }
        expression(c->a);
        return add({kind, 0, {right->value.VAL}}, -1);
    }
    static bool realConstant(const XNode* n)
    {
        return n && n->fn == xConstant && n->value.KIND == VALUE_REAL && !n->value.STR.holdsBuffer();
    }
    void expression(const XNode* p)
    {
        if (!p || !ok) {
            refuse();
            return;
        }
        const XNode& n = *p;
        if (n.fn == xConstant) {
            if (n.value.KIND != VALUE_REAL || n.value.STR.holdsBuffer()) refuse();
            add({XScriptStep::CONSTANT, 0, {n.value.VAL}}, 1);
        } else if (n.fn == xArgument) {
            script.arguments = std::max(script.arguments, n.op + 1);
            add({XScriptStep::ARGUMENT, n.op, {0.0}}, 1);
        } else if (n.fn == xScriptCall) {
            for (const XNode* a : n.items) expression(a);
            const auto count = static_cast<std::int32_t>(n.items.size());
            XScriptStep call{XScriptStep::CALL, count, {0.0}};
            call.call = &n;
            add(call, 1 - count);
        } else if (n.kind == NODE_UNARY && n.fn == xUnary &&
                   (n.op == SYM_MINUS || n.op == SYM_PLUS || n.op == SYM_NOT)) {
            expression(n.a);
            add({XScriptStep::UNARY, n.op, {0.0}}, 0);
        } else if (n.kind == NODE_BINARY && n.fn != xBadExpression && exec::realOperator(n.op)) {
            const XNode* right = n.b;
            const bool constant = realConstant(right);
            const XScriptStep::Kind ofArgument = constant ? argumentValueStep(n.op) : XScriptStep::BINARY;
            if (ofArgument != XScriptStep::BINARY && n.a && n.a->fn == xArgument) {
                // `argument0 - 1`, the commonest argument of a recursive call.
                script.arguments = std::max(script.arguments, n.a->op + 1);
                add({ofArgument, n.a->op, {right->value.VAL}}, 1);
                return;
            }
            expression(n.a);
            const XScriptStep::Kind withValue =
                constant ? scriptNumberValueStep(n.op) : XScriptStep::BINARY;
            if (withValue != XScriptStep::BINARY) {
                add({withValue, n.op, {right->value.VAL}}, 0);
                return;
            }
            expression(right);
            add({scriptTwoNumberStep(n.op), n.op, {0.0}}, -1);
        } else {
            refuse();
        }
    }
    // Adds a step that changes the numbers on the stack by GROWTH; its index.
    std::size_t add(const XScriptStep& step, int growth)
    {
        script.steps.push_back(step);
        depth += growth;
        if (depth > kScriptStack) refuse();
        return script.steps.size() - 1;
    }
    std::int32_t here() const { return static_cast<std::int32_t>(script.steps.size()); }
    bool refuse()
    {
        ok = false;
        return false;
    }

    XNumScript script;
    int depth = 0;
    bool ok = true;
};

}  // namespace

const XProgram& CODE_PREPARE(CCode& code)
{
    auto prog = std::make_shared<XProgram>();
    Builder b(*prog);
    if (code.I_KIND == CODE_PROGRAM) {
        if (code.I_TOKEN.KIND == NODE_EMPTY_PROGRAM) {
            XNode& n = prog->nodes.emplace_back();
            n.fn = xNothing;
            prog->root = &n;
        } else if (code.I_TOKEN.KIND == NODE_BLOCK) {
            prog->root = b.statement(code.I_TOKEN, 0);
        } else {
            XNode& n = prog->nodes.emplace_back();
            n.fn = xFail;
            n.value = RValue::string("This is not a program.");
            prog->root = &n;
        }
    } else {
        prog->expression = true;
        prog->root = b.expression(code.I_TOKEN, 0);
    }
    b.numberLoops();
    prog->callBytes = static_cast<std::size_t>(prog->depth + kCallLevels) * kCodeLevelBytes;
    if (prog->root->fn == xBlock) {
        prog->first = prog->root->items.data();
        prog->last = prog->first + prog->root->items.size();
    } else {
        prog->first = &prog->root;
        prog->last = prog->first + 1;
    }
    prog->numbers = ScriptOnNumbers().build(*prog);
    code.I_EXEC = prog;
    return *prog;
}

}  // namespace quon
