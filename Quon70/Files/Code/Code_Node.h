// Code_Node.h: the prepared form of a compiled tree, which Code_Prepare builds once and
// Code_Exec walks on every run, and the handlers a node can be given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

class CInstance;

// The most numbers a flattened subtree may keep on its stack.
inline constexpr int kFlatStack = 32;

struct XNode;
struct XProgram;

// The lists of steps of the two machines on numbers: the loops' steps (XNumOp) and the
// scripts' (XScriptStep). Each machine's kinds and its table of jumps are both made from
// its one list, so a step has its kind and its code or neither, and no order of the rows
// means anything: a step of a family (the arithmetic, the comparisons) is found by its
// operator. Every consumer of a list takes its rows as X(KIND, ...).

// The steps both machines take, each written once. CONSTANT pushes value; BINARY works
// out the operator arg on the two numbers on top, or fails where the operator needs the
// general path; UNARY the operator arg on the top. The arithmetic rows give the step, the
// operator it works out and its result: of the number below the top (a) and the top (b),
// or of the top (a) and the step's value (k).
#define CODE_TWO_NUMBER_STEPS(X) \
    X(ADD, SYM_PLUS, a + b)      \
    X(SUB, SYM_MINUS, a - b)     \
    X(MUL, SYM_TIMES, a * b)
#define CODE_NUMBER_VALUE_STEPS(X) \
    X(ADD_K, SYM_PLUS, a + k)      \
    X(SUB_K, SYM_MINUS, a - k)     \
    X(MUL_K, SYM_TIMES, a * k)
#define CODE_SHARED_STEPS(X) \
    X(CONSTANT)              \
    X(BINARY)                \
    X(UNARY)                 \
    CODE_TWO_NUMBER_STEPS(X) \
    CODE_NUMBER_VALUE_STEPS(X)

// The loops' own steps with a value: divisions by it, which is never 0.
#define CODE_LOOP_VALUE_STEPS(X)                 \
    X(DIV_K, SYM_DIVIDE, a / k)                  \
    X(IDIV_K, SYM_DIV, truncatedQuotient(a, k))  \
    X(MOD_K, SYM_MOD, a - k * truncatedQuotient(a, k))

// The steps that end a statement of a loop, each writing the local in slot arg: the top
// stored into it, added to it, taken from it or multiplying it; value added to it; the
// local in slot from added to it; and the element of the local array in slot from added
// to it, at the local in slot index (ADD_ELEMENT), at that local when it is the counter
// of an enclosing xForWhole kept whole within 0 .. 31999 (ADD_COUNTED), or at that row
// and the column in the slot arg of the next step, which is never run (ADD_ELEMENT2, and
// ADD_COUNTED2 at two such counters).
#define CODE_LOOP_STATEMENT_STEPS(X) \
    X(STORE)                         \
    X(STORE_ADD)                     \
    X(STORE_SUB)                     \
    X(STORE_MUL)                     \
    X(STORE_ADD_K)                   \
    X(ADD_LOCAL)                     \
    X(ADD_ELEMENT)                   \
    X(ADD_COUNTED)                   \
    X(ADD_ELEMENT2)                  \
    X(ADD_COUNTED2)

// The end of a pass: the local in slot arg compared with value by the operator, and the
// next pass from the first step when the comparison holds (AGAIN); the same after adding
// value to that local, as the pass's last statement or a for loop's step does, compared
// with the value of the next step, which is never run (STEP).
#define CODE_AGAIN_STEPS(X)                       \
    X(AGAIN_LESS, SYM_LESS)                       \
    X(AGAIN_GREATER, SYM_GREATER)                 \
    X(AGAIN_LESS_EQUAL, SYM_LESS_EQUAL)           \
    X(AGAIN_GREATER_EQUAL, SYM_GREATER_EQUAL)     \
    X(AGAIN_EQUAL, SYM_EQUAL)                     \
    X(AGAIN_NOT_EQUAL, SYM_NOT_EQUAL)
#define CODE_STEP_AGAIN_STEPS(X)                  \
    X(STEP_LESS, SYM_LESS)                        \
    X(STEP_GREATER, SYM_GREATER)                  \
    X(STEP_LESS_EQUAL, SYM_LESS_EQUAL)            \
    X(STEP_GREATER_EQUAL, SYM_GREATER_EQUAL)      \
    X(STEP_EQUAL, SYM_EQUAL)                      \
    X(STEP_NOT_EQUAL, SYM_NOT_EQUAL)

// Every step of a loop's run on numbers. LOCAL pushes the local in slot arg, failing when
// it is not a real; LOCAL_BARE the same for a local that must hold a real without text,
// read as (part of) an argument of CALL, which calls a built-in's form on reals on the
// top arg numbers; COUNTER the counter of an enclosing counting loop that keeps it a real
// without text (xForWhole), read without checks; END is the last step of every flattened
// subtree; ELEMENT and ELEMENT2 read the element of the local array in slot arg at the
// index (or the two) on top, in a loop on numbers (XNumLoop) alone.
#define CODE_LOOP_STEPS(X)          \
    CODE_SHARED_STEPS(X)            \
    CODE_LOOP_VALUE_STEPS(X)        \
    X(LOCAL)                        \
    X(LOCAL_BARE)                   \
    X(CALL)                         \
    X(COUNTER)                      \
    X(END)                          \
    X(ELEMENT)                      \
    X(ELEMENT2)                     \
    CODE_LOOP_STATEMENT_STEPS(X)    \
    CODE_AGAIN_STEPS(X)             \
    CODE_STEP_AGAIN_STEPS(X)

// To step arg unless the number taken from the top compares so with value.
#define CODE_UNLESS_STEPS(X)                          \
    X(UNLESS_LESS_K, SYM_LESS)                        \
    X(UNLESS_GREATER_K, SYM_GREATER)                  \
    X(UNLESS_LESS_EQUAL_K, SYM_LESS_EQUAL)            \
    X(UNLESS_GREATER_EQUAL_K, SYM_GREATER_EQUAL)      \
    X(UNLESS_EQUAL_K, SYM_EQUAL)                      \
    X(UNLESS_NOT_EQUAL_K, SYM_NOT_EQUAL)

// The argument in slot arg with value added or taken.
#define CODE_ARGUMENT_VALUE_STEPS(X)   \
    X(ARGUMENT_ADD_K, SYM_PLUS, a + k) \
    X(ARGUMENT_SUB_K, SYM_MINUS, a - k)

// Every step of a script's run on numbers. ARGUMENT pushes the argument in slot arg;
// CALL is a script call of arg arguments, the numbers on top, call its node; JUMP_UNLESS
// goes to step arg when the number taken from the top is not true, JUMP to step arg;
// RETURN gives the number on top, RETURN_ARGUMENT the argument in slot arg.
#define CODE_SCRIPT_STEPS(X)          \
    CODE_SHARED_STEPS(X)              \
    X(ARGUMENT)                       \
    CODE_ARGUMENT_VALUE_STEPS(X)      \
    X(CALL)                           \
    X(JUMP_UNLESS)                    \
    CODE_UNLESS_STEPS(X)              \
    X(JUMP)                           \
    X(RETURN)                         \
    X(RETURN_ARGUMENT)

#define CODE_STEP_KIND(KIND, ...) KIND,
#define CODE_STEP_CASE(KIND, ...) case KIND:
#define CODE_STEP_OF_OPERATOR(KIND, OPERATOR, ...) \
    case OPERATOR: return KIND;

// One step of a pure numeric subtree flattened into postfix order, or of a loop on
// numbers. The commonest operators have steps of their own, and those ending in K take
// their right side from value (a constant that cannot fail them), so that a step is one
// dispatch.
struct XNumOp {
    enum Kind : std::int8_t { CODE_LOOP_STEPS(CODE_STEP_KIND) } kind;
    std::int32_t arg;  // slot, operator code, or the number of a call's arguments
    union {
        double value;
        TREALROUTINE real;  // CALL's form
        struct {
            std::int32_t from;
            std::int32_t index;
        };
    };
};

// A while or counting for loop whose condition compares a local with a real constant and
// whose body is assignments of numbers to locals (no calls of scripts, no strings, no
// other variables), run as one program of steps on the locals' numbers in place. It runs
// when every local it reads or writes as a number holds a real without text as the loop
// starts: then every statement keeps them so. A step that meets anything else (an element
// missing or not a real, an operator that needs the general path) ends the numbers; the
// statement it is in and the rest of the pass run by their own handlers, and the loop
// goes on the general way.
struct XNumLoop {
    std::vector<XNumOp> steps;            // the statements, a for loop's step, then an AGAIN step
    std::vector<std::int32_t> checked;    // the slots that must hold reals without text
    std::vector<const XNode*> body;       // the body's statements, for the general way
    std::vector<std::int32_t> written;    // the slot each of them writes
    std::int32_t counter = 0;             // the local the condition compares
    std::int32_t compare = 0;             // its operator
    double limit = 0.0;                   // the constant it is compared with
};

// The value a built-in's form on reals gives: a real without text. It stands as the
// leftmost value of a subtree whose leftmost leaf lies in such a call.
inline const RValue kPlainReal{};

// Where a binary of leaves finds one side, kept in the binary itself so that reading it
// follows no pointer to the side's node.
struct XLeaf {
    enum Kind : std::int8_t { CONSTANT, LOCAL, ARGUMENT } kind = CONSTANT;
    std::int32_t index = 0;             // local slot or argument number
    const RValue* constant = nullptr;   // the constant's value
    double number = 0.0;                // the constant's number, read without following constant
};

// A script that only works out numbers from its arguments (real constants, argument slots,
// arithmetic and comparisons, `if` and `return`, calls of scripts) and returns on every
// path, as a program of steps on plain numbers. A call runs it when every argument is a
// real without text; the steps have no effects, so one that meets what they cannot work
// out (a script not run so, a division by 0, no stack left) simply hands the whole call
// to the ordinary run, which gives the same value or reports the error.
struct XScriptStep {
    enum Kind : std::int8_t { CODE_SCRIPT_STEPS(CODE_STEP_KIND) } kind;
    std::int32_t arg;  // argument slot, operator code, argument count or step
    union {
        double value;
        const XNode* call;
    };
};

struct XNumScript {
    std::vector<XScriptStep> steps;
    std::int32_t arguments = 0;  // the argument slots it reads: the highest read + 1
    // Set when a call in it found a script that does not run on numbers: the calls of this
    // script then take the ordinary run from the start.
    mutable bool refused = false;
};

// The most numbers a script on numbers keeps on its stack, and the room above them that a
// call of it may fill with the argument slots not passed.
inline constexpr int kScriptStack = 16;

// The script a script call found on its last lookup, kept while CODE_GENERATION and the
// game's lookup stay as they were then.
struct XCallee {
    std::uint64_t generation = 0;
    const std::unique_ptr<CCode>* (*lookup)(std::int32_t index) = nullptr;
    CCode* code = nullptr;
    const XProgram* prog = nullptr;
    // The program's statements, locals and stack, kept here so that a call reads them
    // without going through the program.
    const XNode* const* first = nullptr;
    const XNode* const* last = nullptr;
    std::size_t slots = 0;
    std::size_t callBytes = 0;
    const XNumScript* numbers = nullptr;  // the program's run on numbers, when it has one
};

// The user variables an assignment writes: self's, other's, the globals, or those of a
// name without prefix (the globals when it was declared `globalvar`, else self's).
enum class XStore : std::int8_t { SELF, OTHER, GLOBAL, UNPREFIXED };

// The state of one run.
struct XEnv {
    CInstance* self;
    CInstance* other;
    RVariable* locals;
    CCode* code;
    const XProgram* prog;
    const char* stackLimit;  // CODE_STACK_LIMIT() of the running thread
    RValue* args;            // the run's argument slots: ARGUMENT_SLOTS while it runs
};

using XFn = int (*)(XEnv&, const XNode&, RValue&);

struct XNode {
    XFn fn = nullptr;
    std::int32_t kind = 0;
    std::int32_t op = 0;          // operator code
    std::int32_t id = 0;          // variable or function id
    std::int32_t slot = -1;       // local slot of the variable
    std::int32_t designator = 0;  // constant object designator
    std::int32_t pos = 0;
    mutable std::int32_t hint = 0;  // remembered position in a variable store
    bool pure = false;              // reals only, no side effects: see numeric()
    bool quietRight = false;        // a binary whose right side has no side effects
    bool leaves = false;            // a binary of constants, locals and argument slots
    XLeaf left, right;              // its sides, when it is one
    bool leafIndex = false;         // a local array element whose indexes are leaves, in left and right
    bool plainArguments = false;    // a call whose arguments each run by their own handler alone
    std::vector<XNumOp> flat;       // the same subtree in postfix order, when it has one
    const RValue* flatFirst = nullptr;  // its first (leftmost) constant, if that is one
    RValue value;
    TROUTINE routine = nullptr;
    TGETVARROUTINE getter = nullptr;
    const XNode* a = nullptr;
    const XNode* b = nullptr;
    const XNode* c = nullptr;
    const XNode* d = nullptr;
    std::vector<const XNode*> items;
    mutable XCallee callee;  // a script call's script
    TREALROUTINE real = nullptr;  // the built-in's form on reals, for xBuiltinReal
    std::unique_ptr<const XNumLoop> numbers;  // a loop's run on numbers, when it has one
};

// The most arguments xBuiltinReal takes.
inline constexpr std::size_t kRealArguments = 4;

// The tree levels a script call needs beyond the depth of the script it calls.
inline constexpr std::int32_t kCallLevels = 8;

struct XProgram {
    std::deque<XNode> nodes;
    const XNode* root = nullptr;
    // The statements a run of the root takes one by one, found once by preparation: a
    // block's own, or the root alone.
    const XNode* const* first = nullptr;
    const XNode* const* last = nullptr;
    std::vector<std::int32_t> slotIds;  // slot -> variable id
    std::int32_t depth = 0;
    std::size_t callBytes = 0;  // the stack a call of it must find free: depth + kCallLevels levels
    bool expression = false;
    std::unique_ptr<const XNumScript> numbers;  // its run on numbers, when it has one

    XProgram() = default;
    XProgram(const XProgram&) = delete;
    XProgram& operator=(const XProgram&) = delete;
    // Script calls may keep this program: they look again after it is gone.
    ~XProgram() { ++CODE_GENERATION; }

    std::int32_t slotOf(std::int32_t id) const
    {
        for (std::size_t i = 0; i < slotIds.size(); ++i)
            if (slotIds[i] == id) return static_cast<std::int32_t>(i);
        return -1;
    }
};

// The handlers, chosen by preparation for each node's shape and run by the interpreter.
// Hidden, so that they bind within the program even in position-independent code: the
// interpreter compares a node's handler with them and calls some directly, and neither
// may go through a lookup.
#pragma GCC visibility push(hidden)
// Expressions:
int xConstant(XEnv& e, const XNode& n, RValue& out);
int xVariable(XEnv& e, const XNode& n, RValue& out);
int xLocal(XEnv& e, const XNode& n, RValue& out);
int xLocalIndexed(XEnv& e, const XNode& n, RValue& out);
int xSelf(XEnv& e, const XNode& n, RValue& out);
int xOther(XEnv& e, const XNode& n, RValue& out);
int xGlobal(XEnv& e, const XNode& n, RValue& out);
int xUnprefixed(XEnv& e, const XNode& n, RValue& out);
int xSelfBuiltin(XEnv& e, const XNode& n, RValue& out);
int xOtherBuiltin(XEnv& e, const XNode& n, RValue& out);
int xArgument(XEnv& e, const XNode& n, RValue& out);
int xUnary(XEnv& e, const XNode& n, RValue& out);
int xBinary(XEnv& e, const XNode& n, RValue& out);
// A binary whose sides are neither leaves nor local elements: both run, no side is
// read in place. Made for OP = SYM_PLUS, SYM_MINUS, SYM_TIMES and 0 (any other operator).
template <std::int32_t OP>
int xBinaryOpaque(XEnv& e, const XNode& n, RValue& out);
// A binary of a user variable of self, other or the globals and a leaf, the leaf kept in
// right: `hp * 2` and the like.
int xBinaryStore(XEnv& e, const XNode& n, RValue& out);
// A binary of an argument slot and a constant holding a real, its sides kept in left and
// right (`argument0 - 1`); made for SYM_PLUS, SYM_MINUS and SYM_TIMES.
template <std::int32_t OP>
int xBinaryArgumentConstant(XEnv& e, const XNode& n, RValue& out);
int xBuiltinCall(XEnv& e, const XNode& n, RValue& out);
// A built-in with a form on reals, called with at most kRealArguments arguments that have
// no side effects: when all are reals without text, the form is called on the numbers.
int xBuiltinReal(XEnv& e, const XNode& n, RValue& out);
int xScriptCall(XEnv& e, const XNode& n, RValue& out);
int xExtensionCall(XEnv& e, const XNode& n, RValue& out);
int xBadExpression(XEnv& e, const XNode& n, RValue& out);
// Statements:
int xBlock(XEnv& e, const XNode& n, RValue& out);
int xFail(XEnv& e, const XNode& n, RValue& out);
int xNothing(XEnv& e, const XNode& n, RValue& out);
int xExit(XEnv& e, const XNode& n, RValue& out);
int xBreak(XEnv& e, const XNode& n, RValue& out);
int xContinue(XEnv& e, const XNode& n, RValue& out);
int xIf(XEnv& e, const XNode& n, RValue& out);
// An `if` whose condition compares two leaves (`argument0 < 2`, `n != 0`), the comparison
// and the branch in one; made for SYM_LESS, SYM_GREATER, SYM_LESS_EQUAL,
// SYM_GREATER_EQUAL, SYM_EQUAL and SYM_NOT_EQUAL.
template <std::int32_t OP>
int xIfCompare(XEnv& e, const XNode& n, RValue& out);
// The same when the right side is a constant holding a real and the left one a local or
// an argument slot (LEFT): `argument0 < 2`, `i != 0`.
template <std::int32_t OP, XLeaf::Kind LEFT>
int xIfCompareConstant(XEnv& e, const XNode& n, RValue& out);
int xWhile(XEnv& e, const XNode& n, RValue& out);
int xDo(XEnv& e, const XNode& n, RValue& out);
int xFor(XEnv& e, const XNode& n, RValue& out);
int xForCount(XEnv& e, const XNode& n, RValue& out);
// xForCount of a counter that starts at a real constant and that no statement of the body
// writes, tested with < or <= against a real constant: it holds a real on every pass.
int xForWhole(XEnv& e, const XNode& n, RValue& out);
// xWhile, xForCount and xForWhole of a loop with a run on numbers (n.numbers).
int xWhileNumbers(XEnv& e, const XNode& n, RValue& out);
int xForCountNumbers(XEnv& e, const XNode& n, RValue& out);
int xForWholeNumbers(XEnv& e, const XNode& n, RValue& out);
int xRepeat(XEnv& e, const XNode& n, RValue& out);
int xReturn(XEnv& e, const XNode& n, RValue& out);
// `return leaf`, the leaf kept in right; made for each kind of leaf.
template <XLeaf::Kind KIND>
int xReturnLeaf(XEnv& e, const XNode& n, RValue& out);
// `return` of a binary whose sides both run (xBinaryOpaque<OP>), the binary worked out
// here: `return f(n - 1) + f(n - 2)`.
template <std::int32_t OP>
int xReturnOpaque(XEnv& e, const XNode& n, RValue& out);
int xGlobalvar(XEnv& e, const XNode& n, RValue& out);
int xWith(XEnv& e, const XNode& n, RValue& out);
int xSwitch(XEnv& e, const XNode& n, RValue& out);
// Assignments (op is 0 for plain =, else the binary operator of the compound form):
int aLocal(XEnv& e, const XNode& n, RValue& out);
// Made for OP = SYM_PLUS, SYM_MINUS and 0 (any other operator).
template <std::int32_t OP>
int aLocalNumeric(XEnv& e, const XNode& n, RValue& out);
// `local += leaf` and `local -= leaf`, the leaf kept in right; made for SYM_PLUS and
// SYM_MINUS, and for each kind of leaf, so that reading it tests no kind.
template <std::int32_t OP, XLeaf::Kind KIND>
int aLocalLeaf(XEnv& e, const XNode& n, RValue& out);
// `local += constant` and `local -= constant` of a constant holding a real, kept in right;
// made for SYM_PLUS and SYM_MINUS.
template <std::int32_t OP>
int aLocalReal(XEnv& e, const XNode& n, RValue& out);
// `local += array[leaf]` and `local -= array[leaf]` of local arrays; made for SYM_PLUS and
// SYM_MINUS.
template <std::int32_t OP>
int aLocalElement(XEnv& e, const XNode& n, RValue& out);
// aLocalElement of a 1-D element whose index is the counter of an enclosing xForWhole that
// stays a whole number within 0 .. 31999 (a start of 0 or more, a whole step of 1 or
// more, and a limit of at most 32000): the index is used as it is.
template <std::int32_t OP>
int aLocalElementCounted(XEnv& e, const XNode& n, RValue& out);
// aLocalElement of a 2-D element whose indexes are the counters of two enclosing
// xForWhole loops that each stay a whole number within 0 .. 31999.
template <std::int32_t OP>
int aLocalElementCounted2(XEnv& e, const XNode& n, RValue& out);
int aSelf(XEnv& e, const XNode& n, RValue& out);
int aOther(XEnv& e, const XNode& n, RValue& out);
int aGlobal(XEnv& e, const XNode& n, RValue& out);
int aUnprefixed(XEnv& e, const XNode& n, RValue& out);
// The handlers of `store += constant` and `store -= constant` (PLUS) of a user variable
// without indexes, the constant a real kept in right, and of `store op= user variable`
// (`count += other.step`), for the store written.
XFn storeConstantHandler(XStore store, bool plus);
// The handler of xBinaryStore's binary for its store when the leaf is a real constant and
// the operator OP is +, - or *; xBinaryStore for any other operator.
XFn storeRealHandler(XStore store, std::int32_t op);
XFn storeFromStoreHandler(XStore store);
int aSelfBuiltin(XEnv& e, const XNode& n, RValue& out);
int aGeneral(XEnv& e, const XNode& n, RValue& out);
#pragma GCC visibility pop

}  // namespace quon
