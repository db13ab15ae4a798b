// Code_Exec.cpp: the interpreter. It walks the prepared nodes (Code_Prepare), calling
// each node's handler directly, so a run does no lookups by name and no allocation for
// its locals beyond their values.
#include "Code/Code_Exec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Node.h"
#include "Code/Code_Operator.h"
#include "Code/Code_Prepare.h"
#include "Code/Code_Symbols.h"
#include "Code/Code_Variable.h"
#include "Extension/Extension_Main.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "Option/Option_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

using namespace common;

namespace {

constexpr int OK = 0;
constexpr int FAIL = -1;
constexpr int EXIT = -2;
constexpr int BREAK = -3;
constexpr int CONTINUE = -4;

// A local slot not yet written in this run.
constexpr std::int32_t kUnmade = INT32_MIN;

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

namespace {

// ---------------------------------------------------------------------------------
// Values

// The copy of a value into a result, kept out of line so that the quick handlers that
// copy values need no frame of their own.
[[gnu::noinline]] int copyValue(RValue& out, const RValue& v)
{
    out = v;
    return OK;
}

// out = v, giving OK. Values without text, the common case, are copied in place; the
// counting and freeing of text is left to copyValue.
inline int giveValue(RValue& out, const RValue& v)
{
    if (out.STR.holdsBuffer() || v.STR.holdsBuffer()) return copyValue(out, v);
    out.KIND = v.KIND;
    out.VAL = v.VAL;
    return OK;
}

// ---------------------------------------------------------------------------------
// Errors

int report(XEnv& e, std::int32_t pos, std::string_view message)
{
    CODE_REPORT_ERROR(*e.code, pos, message);
    return FAIL;
}

// A read that found nothing: 0 when unset variables read as 0, else the error.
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

namespace {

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
inline std::int32_t indexOf(const RValue* i)
{
    if (!i || i->KIND != VALUE_REAL) return -1;
    const double d = i->VAL;
    if (!(d >= 0 && d < ARRAY_ROW)) return -1;
    const auto k = static_cast<std::int32_t>(d);
    return k == d ? k : -1;
}

// The element at row i, column j (both within 0 .. 31999), or null: element(i * 32000 + j)
// without the division.
inline const RValue* elementAt(const RVariable& v, std::int32_t i, std::int32_t j)
{
    if (i == 0 && j == 0) return &v.SIMPLEVALUE;
    if (static_cast<std::size_t>(i) >= v.VALUE.size()) return nullptr;
    const std::vector<RValue>& row = v.VALUE[static_cast<std::size_t>(i)];
    return static_cast<std::size_t>(j) < row.size() ? &row[static_cast<std::size_t>(j)] : nullptr;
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

}  // namespace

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
    if (out.KIND == VALUE_REAL) {
        switch (n.op) {
        case SYM_MINUS: out.VAL = -out.VAL; return OK;
        case SYM_NOT: out.VAL = TRUTH(out.VAL) ? 0.0 : 1.0; return OK;
        case SYM_PLUS: return OK;
        default: break;
        }
    }
    return PERFORMUNARYOPERATION(*e.code, n.a->pos, n.op, out) ? OK : FAIL;
}

namespace {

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

// Where an operand's value can be read without copying: a constant, a written local or
// an element of a local array. None of these can change while an expression runs.
inline const RValue* directValue(XEnv& e, const XNode& n)
{
    if (n.fn == xLocalIndexed) return localElement(e, n);
    return simpleValue(e, n);
}

bool numeric(XEnv& e, const XNode& n, double& v, const RValue*& leftmost);

}  // namespace

namespace {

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

// Kept out of line, so that the quick case of xBinary saves few registers.
[[gnu::noinline]] int binaryGeneral(XEnv& e, const XNode& n, RValue& out);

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
        realOp(OP, l.VAL, n.right.constant->VAL, res);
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

namespace {

// A pure subtree (constants, locals, local array elements and the arithmetic of those)
// worked out on plain numbers. False when a value is not a real or an operator needs
// the full path; having no side effects, the subtree is then simply run again the
// ordinary way, which also reports any error. LEFTMOST receives the value whose text a
// binary result keeps (operators replace the number of their left value).
// Runs a flattened subtree on a small stack of numbers.
bool numericFlat(XEnv& e, const XNode& n, double& v, const RValue*& leftmost)
{
    // Each step jumps to the next one's code itself (labels as values, as GCC and Clang
    // offer), so that every kind of step has a jump of its own to predict; the top of
    // the stack stays in a register, the rest below it in the array.
    static const void* const steps[] = {&&constant, &&local, &&binary, &&unary,     &&add,  &&sub,
                                        &&mul,      &&addK,  &&subK,   &&mulK,      &&divK, &&idivK,
                                        &&modK,     &&localBare, &&call, &&end};
    static_assert(std::size(steps) == XNumOp::END + 1);
    double stack[kFlatStack];
    double top = 0;
    int sp = 0;
    const XNumOp* o = n.flat.data();
#define NEXT_STEP goto* steps[(++o)->kind]
    goto* steps[o->kind];
constant:
    stack[sp++] = top;
    top = o->value;
    NEXT_STEP;
local: {
    const RVariable& x = e.locals[o->arg];
    if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL) return false;
    stack[sp++] = top;
    top = x.SIMPLEVALUE.VAL;
    NEXT_STEP;
}
binary:
    if (!realOp(o->arg, stack[--sp], top, top)) return false;
    NEXT_STEP;
unary:
    if (o->arg == SYM_MINUS) top = -top;
    else if (o->arg == SYM_NOT) top = TRUTH(top) ? 0.0 : 1.0;
    else if (o->arg != SYM_PLUS) return false;
    NEXT_STEP;
add:
    top = stack[--sp] + top;
    NEXT_STEP;
sub:
    top = stack[--sp] - top;
    NEXT_STEP;
mul:
    top = stack[--sp] * top;
    NEXT_STEP;
addK:
    top = top + o->value;
    NEXT_STEP;
subK:
    top = top - o->value;
    NEXT_STEP;
mulK:
    top = top * o->value;
    NEXT_STEP;
divK:
    top = top / o->value;
    NEXT_STEP;
idivK:
    top = truncatedQuotient(top, o->value);
    NEXT_STEP;
modK:
    top = top - o->value * truncatedQuotient(top, o->value);
    NEXT_STEP;
localBare: {
    const RVariable& x = e.locals[o->arg];
    if (x.IND == kUnmade || x.SIMPLEVALUE.KIND != VALUE_REAL || x.SIMPLEVALUE.STR.holdsBuffer()) return false;
    stack[sp++] = top;
    top = x.SIMPLEVALUE.VAL;
    NEXT_STEP;
}
call:
    // The arguments are the numbers below the top and the top itself.
    stack[sp] = top;
    top = o->real(o->arg, &stack[sp - o->arg + 1]);
    sp -= o->arg - 1;
    NEXT_STEP;
#undef NEXT_STEP
end:
    v = top;
    const XNumOp& first = n.flat.front();
    leftmost = first.kind == XNumOp::LOCAL ? &e.locals[first.arg].SIMPLEVALUE : n.flatFirst;
    return true;
}

bool numeric(XEnv& e, const XNode& n, double& v, const RValue*& leftmost)
{
    if (!n.flat.empty()) return numericFlat(e, n, v, leftmost);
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
    if (n.fn == xUnary) {
        if (!numeric(e, *n.a, v, leftmost)) return false;
        if (n.op == SYM_MINUS) v = -v;
        else if (n.op == SYM_NOT) v = TRUTH(v) ? 0.0 : 1.0;
        else if (n.op != SYM_PLUS) return false;
        return true;
    }
    const RValue* x = directValue(e, n);
    if (!x || x->KIND != VALUE_REAL) return false;
    v = x->VAL;
    leftmost = x;
    return true;
}

// ---------------------------------------------------------------------------------
// Calls

// A loop's body, a block's statements run from here: one call fewer on
// every pass. Whether the body is a block and where its statements lie are found once,
// when the loop starts, so that a pass reads neither again.
class LoopBody {
public:
    explicit LoopBody(const XNode& b)
        : body(b), first(b.fn == xBlock ? b.items.data() : nullptr), last(first ? first + b.items.size() : nullptr)
    {
    }
    int operator()(XEnv& e, RValue& out) const
    {
        if (!first) return body.fn(e, body, out);
        for (const XNode* const* s = first; s != last; ++s)
            if (int st = (*s)->fn(e, **s, out)) return st;
        return OK;
    }

private:
    const XNode& body;
    const XNode* const* first;
    const XNode* const* last;
};

[[gnu::always_inline]] inline int evalArguments(XEnv& e, const XNode& n, RValue* args)
{
    const std::size_t count = n.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        const XNode& a = *n.items[i];
        // `a - b` and the like, without a call of its own; a binary with a handler of its
        // own kind (`argument0 - 1`) runs it.
        if (a.leaves && a.fn == xBinary && leavesBinary(e, a, args[i])) continue;
        // A pure argument worked out on numbers, given the value its node would give.
        if (a.pure && !a.flat.empty()) {
            double v;
            const RValue* leftmost;
            if (numericFlat(e, a, v, leftmost)) {
                args[i] = *leftmost;
                args[i].VAL = v;
                continue;
            }
        }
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

int xBuiltinReal(XEnv& e, const XNode& n, RValue& out)
{
    double v;
    const RValue* ignored;
    // Arguments that are not all reals without text take the handler.
    if (!numericFlat(e, n, v, ignored)) return xBuiltinCall(e, n, out);
    // As `out = real(v)`, the handler's result, would.
    out.STR.clear();
    out.KIND = VALUE_REAL;
    out.VAL = v;
    return OK;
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

// The script a call found last, while nothing that could change what looking it up gives
// has happened since: no code object compiled or destroyed, no prepared program
// destroyed (CODE_GENERATION), and the game's lookup the same.
inline bool calleeKept(const XCallee& callee)
{
    return callee.generation == CODE_GENERATION && callee.lookup == CODE_GAME_NAMES.SCRIPT_CODE;
}

// Looks the called script up, and keeps it in the call when it runs straight; null when
// it does not (missing, constant or not prepared yet), for the general run to decide.
[[gnu::noinline]] const XCallee* findCallee(const XNode& n)
{
    const std::unique_ptr<CCode>* script = CODE_GAME_NAMES.SCRIPT_CODE(n.id - FIRST_SCRIPT_ID);
    CCode* code = script ? script->get() : nullptr;
    if (!code || !runsStraight(*code)) return nullptr;
    n.callee = {CODE_GENERATION, CODE_GAME_NAMES.SCRIPT_CODE, code, static_cast<const XProgram*>(code->I_EXEC.get())};
    return &n.callee;
}

}  // namespace

int xScriptCall(XEnv& e, const XNode& n, RValue& out)
{
    ArgumentFrames& frames = argumentFrames();
    std::array<RValue, MAX_ARGUMENTS>& args = frames.take();
    const auto count = static_cast<std::int32_t>(n.items.size());
    int s = evalArguments(e, n, args.data());
    if (s == OK) {
        const XCallee* callee = calleeKept(n.callee) ? &n.callee : findCallee(n);
        if (callee) [[likely]] {
            // Prepared code, the common case: run straight from here. The stack is checked
            // here, so that the error lands on the call.
            CCode* code = callee->code;
            const XProgram& prog = *callee->prog;
            if (CODE_STACK_FITS_ABOVE(e.stackLimit, prog.callBytes)) [[likely]] {
                // The frame becomes the script's argument slots, the arguments first and
                // real 0 above them, and the caller's stay where they are.
                const std::int32_t callerHigh = ARGUMENT_HIGH;
                ARGUMENT_SLOTS = args.data();
                ARGUMENT_HIGH = count;
                G_CODE_ERROR_OCCURED = false;
                // Self and other of a running script are never null.
                const bool ok = runProgram(e.self, e.other, *code, prog, out, e.stackLimit, args.data()) != FAIL;
                if (!ok) [[unlikely]] {
                    // The error stays for the caller, as after the general run.
                    out.KIND = VALUE_STRING;
                    out.STR = "ERROR";
                }
                // The caller's run has its slots in its state.
                ARGUMENT_SLOTS = e.args;
                // What the script left in its slots goes with the frame.
                frames.give(args, std::exchange(ARGUMENT_HIGH, callerHigh));
                return ok ? OK : FAIL;
            }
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

// Evaluates a loop condition: 1 true, 0 false, or the failing status.
inline int condition(XEnv& e, const XNode& c, const char* message, double threshold, bool strict)
{
    RValue v;
    if (int s = c.fn(e, c, v)) return s;
    if (v.KIND != VALUE_REAL) return report(e, c.pos, message);
    return (strict ? v.VAL > threshold : v.VAL >= threshold) ? 1 : 0;
}

// A fast condition for `local < constant` and the like, else the general one.
inline int loopCondition(XEnv& e, const XNode& c, const char* message)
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

// A loop's condition, told once when the loop starts whether it compares a local with a
// real constant (`i < 1000`, `n >= 0`): each pass then reads the local and compares,
// without dispatch. A local not holding a real, or any other condition, takes
// loopCondition.
class LoopTest {
public:
    LoopTest(XEnv& e, const XNode& c, const char* message) : cond(c), text(message)
    {
        if (c.leaves && c.left.kind == XLeaf::LOCAL && c.right.kind == XLeaf::CONSTANT &&
            c.right.constant->KIND == VALUE_REAL && comparison(c.op)) {
            local = &e.locals[c.left.index];
            limit = c.right.constant->VAL;
        }
    }
    // 1 true, 0 false, or the failing status.
    int operator()(XEnv& e) const
    {
        if (local && local->IND != kUnmade && local->SIMPLEVALUE.KIND == VALUE_REAL) {
            // The difference, as the comparison operators take it.
            const double d = local->SIMPLEVALUE.VAL - limit;
            switch (cond.op) {
            case SYM_LESS: return d < 0;
            case SYM_GREATER: return d > 0;
            case SYM_LESS_EQUAL: return d < 0 || d == 0;
            case SYM_GREATER_EQUAL: return d > 0 || d == 0;
            case SYM_NOT_EQUAL: return d != 0;
            default: return d == 0;
            }
        }
        return loopCondition(e, cond, text);
    }

private:
    static bool comparison(std::int32_t op)
    {
        switch (op) {
        case SYM_LESS:
        case SYM_GREATER:
        case SYM_LESS_EQUAL:
        case SYM_GREATER_EQUAL:
        case SYM_NOT_EQUAL:
        case SYM_EQUAL:
        case SYM_ASSIGN: return true;
        default: return false;
        }
    }

    const XNode& cond;
    const char* text;
    const RVariable* local = nullptr;
    double limit = 0;
};

}  // namespace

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
    const XNode& c = *n.a;
    const RValue* l = leafValue(e, c.left);
    const RValue* r = leafValue(e, c.right);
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
    const XNode& c = *n.a;
    const RValue* l = leafOfKind<LEFT>(e, c.left);
    if (l && l->KIND == VALUE_REAL) [[likely]] {
        const XNode* chosen = compareReals<OP>(l->VAL, c.right.constant->VAL) ? n.b : n.c;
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

int xWhile(XEnv& e, const XNode& n, RValue& out)
{
    const LoopTest test(e, *n.a, "Boolean expression expected");
    const LoopBody body(*n.b);
    for (;;) {
        const int c = test(e);
        if (c < 0) return c;
        if (c == 0) return OK;
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
    }
}

int xDo(XEnv& e, const XNode& n, RValue& out)
{
    const LoopTest test(e, *n.b, "Boolean expression expected");
    const LoopBody body(*n.a);
    for (;;) {
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
        const int c = test(e);
        if (c < 0) return c;
        if (c == 1) return OK;
    }
}

int xFor(XEnv& e, const XNode& n, RValue& out)
{
    // The initial and step statements write a scratch value, never the result.
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    const LoopTest test(e, *n.b, "Expression expected");
    const LoopBody body(*n.d);
    for (;;) {
        const int c = test(e);
        if (c < 0) return c;
        if (c == 0) return OK;
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
        if (int st = n.c->fn(e, *n.c, scratch)) return st;
    }
}

// A for loop counting a local up by a constant, as prepared: the step is made in place
// while the counter holds a number, and by the step statement otherwise.
int xForCount(XEnv& e, const XNode& n, RValue& out)
{
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    const XNode& cond = *n.b;
    const XNode& step = *n.c;
    const LoopBody body(*n.d);
    RVariable& counter = e.locals[step.slot];
    const double by = step.b->value.VAL;
    const LoopTest test(e, cond, "Expression expected");
    for (;;) {
        const int c = test(e);
        if (c < 0) return c;
        if (c == 0) return OK;
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
        if (counter.IND != kUnmade && counter.SIMPLEVALUE.KIND == VALUE_REAL) {
            counter.SIMPLEVALUE.VAL += by;
        } else if (int st = step.fn(e, step, scratch)) {
            return st;
        }
    }
}

int xForWhole(XEnv& e, const XNode& n, RValue& out)
{
    RValue scratch;
    if (int s = n.a->fn(e, *n.a, scratch)) return s;
    // The start made the counter a real, and only the step below changes it.
    double& counter = e.locals[n.c->slot].SIMPLEVALUE.VAL;
    const XNode& cond = *n.b;
    const double limit = cond.right.constant->VAL;
    const bool orEqual = cond.op == SYM_LESS_EQUAL;
    const double by = n.c->b->value.VAL;
    const LoopBody body(*n.d);
    for (;;) {
        // As the comparison operators take it.
        if (!(orEqual ? compareReals<SYM_LESS_EQUAL>(counter, limit) : compareReals<SYM_LESS>(counter, limit)))
            return OK;
        const int s = body(e, out);
        if (s == BREAK) return OK;
        if (s != OK && s != CONTINUE) return s;
        counter += by;
    }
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
        for (std::int32_t i = 0; i < count; ++i) {
            if (i >= (all ? w->instanceCount() : w->objectCount(object))) break;
            CInstance* inst = all ? w->instanceAt(i) : w->objectInstance(object, i);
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

// numeric() with the two commonest leaves handled in place.
inline bool numericLeaf(XEnv& e, const XNode& n, double& v)
{
    const RValue* leftmost;
    if (!n.flat.empty()) return numericFlat(e, n, v, leftmost);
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

template int aLocalElementCounted<SYM_PLUS>(XEnv& e, const XNode& n, RValue& out);
template int aLocalElementCounted<SYM_MINUS>(XEnv& e, const XNode& n, RValue& out);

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
