// Exec_Literal.h: a plain tree walker that follows the interpreter's rules step by step,
// with no prepared nodes, slots or shortcuts. It exists only so that tests can compare
// the real interpreter with it on the same programs.
#pragma once
#include <array>
#include <cmath>
#include <memory>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Code/Code_Operator.h"
#include "Code/Code_Symbols.h"
#include "Code/Face/Code_Variable.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "Option/Option_Main.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"

namespace quon::literal {

using namespace common;

// Walks a compiled tree recursively: executeit builds an Env for one run of a code, statement and
// expression visit its nodes, and place, get and read resolve variables. Control flow travels as
// int statuses: 0 goes on, -1 is an error, -2 leaves the code, -3 is break and -4 is continue. A
// non-zero status is handed up until a construct that handles it, such as loop, a switch or
// executeit. The Env owns the locals, so they end with the run.
struct Env {
    CInstance* self;
    CInstance* other;
    std::unique_ptr<CVariableList> vars;
    const CCode* code;
};

// Reports the error and returns -1, so that callers can report and unwind in a single return
// statement.
inline int fail(Env& e, std::int32_t pos, std::string_view m)
{
    CODE_REPORT_ERROR(*e.code, pos, m);
    return -1;
}

// These declarations come first because the functions are mutually recursive: an expression can
// call a script, which runs executeit, which walks statements and expressions again.
bool executeit(CInstance* self, CInstance* other, CCode& code, RValue& result);
int expression(Env& e, const RToken& t, RValue& out);
int statement(Env& e, const RToken& t, RValue& result);

// Resolves which owner d and which flat index a variable node means, without touching the variable
// itself, so that reading and assigning share the same rules.
inline int place(Env& e, const RToken& t, std::int32_t& d, std::int32_t& index)
{
    index = 0;
    if (t.KIND == NODE_SIMPLE_VARIABLE) {
        d = t.IND2;
        return 0;
    }
    RValue v;
    if (int s = expression(e, t.ITEMS[0], v)) return s;
    if (v.KIND != VALUE_REAL) return fail(e, t.ITEMS[0].POSITION, "Wrong type of variable index");
    d = static_cast<std::int32_t>(ROUND_INT64(v.VAL));
    std::int64_t ix[2] = {0, 0};
    // Each index is evaluated and checked before the next one, so a bad first index keeps the
    // second from running. The range is tested on the rounded value.
    for (std::size_t k = 1; k < t.ITEMS.size() && k < 3; ++k) {
        RValue i;
        if (int s = expression(e, t.ITEMS[k], i)) return s;
        if (i.KIND != VALUE_REAL) return fail(e, t.ITEMS[k].POSITION, "Wrong type of array index");
        const std::int64_t r = ROUND_INT64(i.VAL);
        if (r < 0) return fail(e, t.ITEMS[k].POSITION, "Negative array index");
        if (r >= 32000) return fail(e, t.ITEMS[k].POSITION, "Array index >= 32000");
        ix[k - 1] = r;
    }
    // Two indices are packed into one number: a[1, 2] becomes 1 * 32000 + 2 = 32002. With both
    // below 32000 the largest result is 1023999999, which fits in 32 bits.
    if (t.ITEMS.size() > 2) index = static_cast<std::int32_t>(ix[0] * 32000 + ix[1]);
    else if (t.ITEMS.size() > 1) index = static_cast<std::int32_t>(ix[0]);
    return 0;
}

inline bool get(Env& e, std::int32_t d, std::int32_t id, std::int32_t index, RValue& out)
{
    switch (d) {
    case -7: return e.vars && e.vars->GETVAR(id, index, out);
    // For a plain name the choice is made at run time: once globalvar has declared the id, the
    // same node reads the global instead of the field of self.
    case -6:
        if (VARIABLE_GLOBAL_DECLARED(id)) return VARIABLE_GLOBAL_GETVAR(id, index, out);
        return VARIABLE_GETVALUE_DIRECT(e.self, id, index, out);
    case -5: return VARIABLE_GLOBAL_GETVAR(id, index, out);
    case -4: return false;
    case -2: return VARIABLE_GETVALUE_DIRECT(e.other, id, index, out);
    case -1: return VARIABLE_GETVALUE_DIRECT(e.self, id, index, out);
    default: return VARIABLE_GETVALUE(d, id, index, out);
    }
}

inline int read(Env& e, const RToken& t, RValue& out)
{
    std::int32_t d, index;
    if (int s = place(e, t, d, index)) return s;
    if (get(e, d, t.IND, index, out)) return 0;
    // With this option on, a missing variable reads as a default RValue and the run goes on.
    if (OPTION_VARIABLEERRORS) {
        out = RValue();
        return 0;
    }
    std::string m = "Unknown variable " + CODE_VARIABLE_FIND_NAME(t.IND);
    if (index != 0) m += " or array index out of bounds";
    return fail(e, t.POSITION, m);
}

inline int call(Env& e, const RToken& t, RValue& out)
{
    // There are 16 slots and the loop does not check the count, so the tree must hold at most 16
    // arguments. They are evaluated left to right into this local array, because an argument may
    // itself call a script that changes ARGUMENT.
    std::array<RValue, 16> args;
    for (std::size_t i = 0; i < t.ITEMS.size(); ++i)
        if (int s = expression(e, t.ITEMS[i], args[i])) return s;
    const auto n = static_cast<std::int32_t>(t.ITEMS.size());
    if (t.IND >= FIRST_SCRIPT_ID) {
        CScript* script = SCRIPT_DATA(t.IND - FIRST_SCRIPT_ID);
        if (!script) return -1;
        std::array<RValue, 16> saved = ARGUMENT;
        // Slots past the given count are cleared, so the script cannot see its caller's arguments
        // there.
        for (std::int32_t i = 0; i < 16; ++i) ARGUMENT[i] = i < n ? args[i] : RValue();
        // The callee gets its own Env and so its own locals. An exit inside it ends as success in
        // executeit and does not stop the caller.
        const bool ok = executeit(e.self, e.other, *script->S_CODE, out);
        if (!ok) out.setString("ERROR");
        // The caller's arguments come back after a failed call too.
        ARGUMENT = saved;
        return ok ? 0 : -1;
    }
    out = THE_FUNCTIONS[t.IND].F_ROUTINE(e.self, e.other, n, args.data());
    return 0;
}

inline int expression(Env& e, const RToken& t, RValue& out)
{
    switch (t.KIND) {
    case NODE_CONSTANT: out = t.VALUE; return 0;
    case NODE_FUNCTION: return call(e, t, out);
    case NODE_VARIABLE:
    case NODE_SIMPLE_VARIABLE: return read(e, t, out);
    case NODE_UNARY:
        if (int s = expression(e, t.ITEMS[0], out)) return s;
        return PERFORMUNARYOPERATION(*e.code, t.ITEMS[0].POSITION, t.IND, out) ? 0 : -1;
    case NODE_BINARY: {
        if (int s = expression(e, t.ITEMS[0], out)) return s;
        RValue r;
        // The right side is evaluated even for the logical operators; there is no short cut. Only
        // a failure on the left skips it.
        if (int s = expression(e, t.ITEMS[1], r)) return s;
        return PERFORMBINARYOPERATION(*e.code, t.ITEMS[1].POSITION, t.IND, out, r) ? 0 : -1;
    }
    default: return fail(e, t.POSITION, "(Sub-)expression expected.");
    }
}

// Translates the status of a loop body. Break stops the loop with 0, a normal end or continue lets
// it go on, and an error or exit stops it and is passed to the caller.
inline int loop(int s, bool& stop)
{
    stop = true;
    if (s == -3) return 0;
    if (s == 0 || s == -4) {
        stop = false;
        return 0;
    }
    return s;
}

// Runs the body with inst as self and the former self as other, then restores both whatever the
// status. The locals are not swapped, so the body shares them with the surrounding code.
inline int withBody(Env& e, CInstance* inst, const RToken& body, RValue& result)
{
    CInstance* s = e.self;
    CInstance* o = e.other;
    e.other = e.self;
    e.self = inst;
    const int st = statement(e, body, result);
    e.self = s;
    e.other = o;
    return st;
}

inline int statement(Env& e, const RToken& t, RValue& result)
{
    const auto& it = t.ITEMS;
    bool stop = false;
    switch (t.KIND) {
    case NODE_FUNCTION: return call(e, t, result);
    case NODE_IF: {
        RValue c;
        if (int s = expression(e, it[0], c)) return s;
        if (c.KIND != VALUE_REAL) return fail(e, it[0].POSITION, "Expression expected");
        // A condition of exactly 0.5 is false here, while the loops below treat it as true, since
        // while and for stop only under 0.5 and until is met from 0.5 up.
        if (c.VAL > 0.5) return statement(e, it[1], result);
        return it.size() > 2 ? statement(e, it[2], result) : 0;
    }
    case NODE_WHILE:
        for (;;) {
            RValue c;
            if (int s = expression(e, it[0], c)) return s;
            if (c.KIND != VALUE_REAL) return fail(e, it[0].POSITION, "Boolean expression expected");
            if (c.VAL < 0.5) return 0;
            const int s = loop(statement(e, it[1], result), stop);
            if (stop) return s;
        }
    case NODE_DO:
        for (;;) {
            const int s = loop(statement(e, it[0], result), stop);
            if (stop) return s;
            RValue c;
            if (int st = expression(e, it[1], c)) return st;
            if (c.KIND != VALUE_REAL) return fail(e, it[1].POSITION, "Boolean expression expected");
            if (c.VAL >= 0.5) return 0;
        }
    case NODE_FOR: {
        // Receives the values of the start and step statements, so that they do not overwrite
        // result.
        RValue scratch;
        if (int s = statement(e, it[0], scratch)) return s;
        for (;;) {
            RValue c;
            if (int s = expression(e, it[1], c)) return s;
            if (c.KIND != VALUE_REAL) return fail(e, it[1].POSITION, "Expression expected");
            if (c.VAL < 0.5) return 0;
            const int s = loop(statement(e, it[3], result), stop);
            if (stop) return s;
            // The step runs after a continue as well. Its own status does not pass through loop,
            // so any non-zero value leaves the for unchanged.
            if (int st = statement(e, it[2], scratch)) return st;
        }
    }
    case NODE_REPEAT: {
        RValue c;
        if (int s = expression(e, it[0], c)) return s;
        if (c.KIND != VALUE_REAL) return fail(e, it[0].POSITION, "Repeat count must be a number");
        // The count is evaluated once, before the first pass; zero or less runs the body not at
        // all.
        const std::int64_t n = ROUND_INT64(c.VAL);
        for (std::int64_t i = 0; i < n; ++i) {
            const int s = loop(statement(e, it[1], result), stop);
            if (stop) return s;
        }
        return 0;
    }
    case NODE_EXIT: return -2;
    case NODE_BREAK: return -3;
    case NODE_CONTINUE: return -4;
    case NODE_WITH: {
        RValue c;
        if (int s = expression(e, it[0], c)) return s;
        if (c.KIND != VALUE_REAL) return fail(e, it[0].POSITION, "Object id expected");
        const std::int64_t d = ROUND_INT64(c.VAL);
        if (d == -7) return fail(e, t.POSITION, "Cannot use local in with statement.");
        if (d == -5) return fail(e, t.POSITION, "Cannot use global in with statement.");
        if (d == -4) return 0;
        // A with on a single instance is no loop: continue just ends the body, but break is handed
        // on to the enclosing loop or switch.
        auto once = [&](CInstance* inst) {
            const int s = withBody(e, inst, it[1], result);
            return s == -4 ? 0 : s;
        };
        if (d == -1 || d == -6) return once(e.self);
        if (d == -2) return once(e.other);
        IWorld* w = RUN_WORLD;
        if (!w) return 0;
        if (d == -3 || (d >= 0 && d < 100000)) {
            const auto obj = static_cast<std::int32_t>(d);
            // The count is taken before the first pass, so the loop does not stretch when the body
            // adds instances. Marked ones are tested on each turn, since the body can change them.
            const std::int32_t n = d == -3 ? w->instanceCount() : w->objectCount(obj);
            for (std::int32_t i = 0; i < n; ++i) {
                CInstance* inst = d == -3 ? w->instanceAt(i) : w->objectInstance(obj, i);
                if (!inst || inst->MARKED()) continue;
                const int s = loop(withBody(e, inst, it[1], result), stop);
                if (stop) return s;
            }
            return 0;
        }
        // Other negative values, such as -8, select nothing. From 100000 up the number is an
        // instance id, and an id that is not found is no error.
        if (d < 0) return 0;
        for (std::int32_t i = 0; i < w->instanceCount(); ++i)
            if (w->instanceAt(i)->I_ID == d) return w->instanceAt(i)->MARKED() ? 0 : once(w->instanceAt(i));
        return 0;
    }
    case NODE_RETURN: return expression(e, it[0], result) == 0 ? -2 : -1;
    case NODE_SWITCH: {
        RValue v;
        if (int s = expression(e, it[0], v)) return s;
        // Starting past the end means that no label matched, so the second loop runs nothing.
        std::size_t start = it.size();
        for (std::size_t i = 1; i < it.size(); ++i) {
            // Labels are tried in order and default ends the search at once, so a matching case
            // written after it is not considered.
            if (it[i].KIND == NODE_DEFAULT) {
                start = i;
                break;
            }
            if (it[i].KIND == NODE_CASE) {
                RValue l;
                if (int s = expression(e, it[i].ITEMS[0], l)) return s;
                // Kinds must agree, so 1 does not match '1', and reals are compared exactly.
                if (l.KIND == v.KIND && (v.KIND == VALUE_REAL ? l.VAL == v.VAL : l.STR == v.STR)) {
                    start = i;
                    break;
                }
            }
        }
        for (std::size_t i = start; i < it.size(); ++i) {
            if (it[i].KIND == NODE_CASE || it[i].KIND == NODE_DEFAULT) continue;
            const int s = statement(e, it[i], result);
            // Break ends the switch only. Continue goes on to the enclosing loop, and without a
            // break the statements of later labels run too.
            if (s == -3) return 0;
            if (s != 0) return s;
        }
        return 0;
    }
    case NODE_CASE: return fail(e, t.POSITION, "Case statement only allowed inside switch statement.");
    case NODE_DEFAULT: return fail(e, t.POSITION, "Default statement only allowed inside switch statement.");
    // Nothing happens at run time, because compiling has already given the names bound by var the
    // designator -7.
    case NODE_VAR: return 0;
    case NODE_GLOBALVAR:
        for (const RToken& v : it) VARIABLE_GLOBAL_DECLARE(v.IND);
        return 0;
    case NODE_ASSIGN: {
        std::int32_t d, index;
        // The target, with its index expressions, is resolved before the right side is evaluated.
        if (int s = place(e, it[0], d, index)) return s;
        RValue v;
        if (int s = expression(e, it[1], v)) return s;
        if (t.IND != SYM_ASSIGN) {
            // The old value is read after the right side has run, so a change that the right side
            // makes to this variable is included. It goes into result, which then serves as the
            // left operand.
            if (!get(e, d, it[0].IND, index, result)) {
                if (!OPTION_VARIABLEERRORS) {
                    std::string m = "Unknown variable " + CODE_VARIABLE_FIND_NAME(it[0].IND);
                    if (index != 0) m += " or array index out of bounds";
                    return fail(e, it[0].POSITION, m);
                }
                result = RValue();
            }
            std::int32_t op = 0;
            switch (t.IND) {
            case SYM_ADD_ASSIGN: op = SYM_PLUS; break;
            case SYM_SUB_ASSIGN: op = SYM_MINUS; break;
            case SYM_MUL_ASSIGN: op = SYM_TIMES; break;
            case SYM_DIV_ASSIGN: op = SYM_DIVIDE; break;
            case SYM_OR_ASSIGN: op = SYM_BIT_OR; break;
            case SYM_AND_ASSIGN: op = SYM_BIT_AND; break;
            default: op = SYM_BIT_XOR; break;
            }
            if (!PERFORMBINARYOPERATION(*e.code, t.POSITION, op, result, v)) return -1;
        } else {
            result = v;
        }
        bool ok = true;
        const std::int32_t id = it[0].IND;
        switch (d) {
        case -7:
            // The list is created at the first assignment to a local; until then get finds no
            // local at all.
            if (!e.vars) e.vars = std::make_unique<CVariableList>();
            e.vars->SETVAR(id, index, result);
            break;
        case -6:
            if (VARIABLE_GLOBAL_DECLARED(id)) VARIABLE_GLOBAL_SETVAR(id, index, result);
            else ok = VARIABLE_SETVALUE_DIRECT(e.self, id, index, result);
            break;
        case -5: VARIABLE_GLOBAL_SETVAR(id, index, result); break;
        case -4: ok = false; break;
        case -2: ok = VARIABLE_SETVALUE_DIRECT(e.other, id, index, result); break;
        case -1: ok = VARIABLE_SETVALUE_DIRECT(e.self, id, index, result); break;
        default: ok = VARIABLE_SETVALUE(d, id, index, result); break;
        }
        return ok ? 0 : fail(e, t.POSITION, "Cannot assign to the variable");
    }
    case NODE_BLOCK:
        // The first non-zero status ends the block, so the statements after an exit or break are
        // skipped.
        for (const RToken& s : it)
            if (int st = statement(e, s, result)) return st;
        return 0;
    default: return fail(e, t.POSITION, "Statement expected.");
    }
}

inline bool executeit(CInstance* self, CInstance* other, CCode& code, RValue& result)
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
    Env e{self, other, nullptr, &code};
    if (code.I_KIND != CODE_PROGRAM) return expression(e, code.I_TOKEN, result) != -1;
    if (code.I_TOKEN.KIND == NODE_EMPTY_PROGRAM) return true;
    if (code.I_TOKEN.KIND != NODE_BLOCK) return fail(e, 0, "This is not a program.") != -1;
    // Only -1 counts as failure; exit, and a break or continue outside any loop, end the run as
    // success. Without a return, result keeps the last value that an assignment or call statement
    // wrote, or what the caller passed in.
    return statement(e, code.I_TOKEN, result) != -1;
}

}  // namespace quon::literal
