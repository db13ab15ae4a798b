// The two machines on numbers step by step: every step of each machine's list run once on
// numbers chosen so that the code of any other step gives another result, and no step of
// a list left without its case.
#include "Code/Code_Numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Support/Support_Stack.h"

namespace quon {
namespace {

using namespace common;

// The names of every step of each list, as the list gives them.
#define STEP_NAME(KIND, ...) #KIND,
const std::vector<std::string> kLoopSteps = {CODE_LOOP_STEPS(STEP_NAME)};
const std::vector<std::string> kScriptSteps = {CODE_SCRIPT_STEPS(STEP_NAME)};
#undef STEP_NAME

XNumOp op(XNumOp::Kind kind, std::int32_t arg = 0, double value = 0)
{
    XNumOp o{kind, arg, {}};
    o.value = value;
    return o;
}

// A step reading the element of the array in slot FROM at the local in slot INDEX.
XNumOp element(XNumOp::Kind kind, std::int32_t arg, std::int32_t from, std::int32_t index)
{
    XNumOp o = op(kind, arg);
    o.from = from;
    o.index = index;
    return o;
}

double tensAndOnes(std::int32_t count, const double* args) { return count == 2 ? args[0] * 10 + args[1] : -1; }

// The locals every loop case starts from.
enum Slot : std::int32_t { SEVEN, TWO, ARRAY, GRID, SUM, HALF, ONE };

struct LoopCase {
    const char* step;  // the step each case runs once (or on every pass)
    std::vector<XNumOp> steps;
    // What it gives: the number left on top, or the local in SLOT afterwards (slot >= 0);
    // or that it stops at the step it cannot work out.
    double result;
    std::int32_t slot = -1;
    bool stops = false;
};

// Runs the steps on fresh locals; what the case checks.
std::string runLoop(const LoopCase& c)
{
    std::vector<RVariable> locals(7);
    const double numbers[] = {7, 2, 0, 0, 100, 2.5, 1};
    for (std::size_t i = 0; i < locals.size(); ++i) {
        locals[i].IND = FIRST_USER_VARIABLE + static_cast<std::int32_t>(i);
        locals[i].SIMPLEVALUE = RValue::real(numbers[i]);
    }
    // array[i] = 10 + i; grid[1, 2] = 50.
    for (std::int32_t i = 0; i < 4; ++i) locals[ARRAY].grow(i) = RValue::real(10 + i);
    locals[GRID].grow(ARRAY_ROW + 2) = RValue::real(50);
    XEnv e{nullptr, nullptr, locals.data(), nullptr, nullptr, CODE_STACK_LIMIT(), nullptr};
    std::vector<XNumOp> steps = c.steps;
    steps.push_back(op(XNumOp::END));
    double v = -1;
    const XNumOp* stopped = exec::runSteps(e, steps.data(), v);
    if (stopped) return "stopped at " + std::to_string(stopped - steps.data());
    return std::to_string(c.slot >= 0 ? locals[static_cast<std::size_t>(c.slot)].SIMPLEVALUE.VAL : v);
}

TEST(NumberSteps, EachStepOfTheLoopsGivesItsOwnResult)
{
    using K = XNumOp;
    XNumOp call = op(K::CALL, 2);
    call.real = tensAndOnes;
    const LoopCase cases[] = {
        {"CONSTANT", {op(K::CONSTANT, 0, 5)}, 5},
        {"BINARY", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), op(K::BINARY, SYM_DIVIDE)}, 3.5},
        {"BINARY", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), op(K::BINARY, SYM_BIT_OR)}, 0, -1, true},
        {"UNARY", {op(K::CONSTANT, 0, 2), op(K::UNARY, SYM_MINUS)}, -2},
        {"UNARY", {op(K::CONSTANT, 0, 2), op(K::UNARY, SYM_BIT_NOT)}, 0, -1, true},
        {"ADD", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), op(K::ADD)}, 9},
        {"SUB", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), op(K::SUB)}, 5},
        {"MUL", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), op(K::MUL)}, 14},
        {"ADD_K", {op(K::CONSTANT, 0, 7), op(K::ADD_K, 0, 2)}, 9},
        {"SUB_K", {op(K::CONSTANT, 0, 7), op(K::SUB_K, 0, 2)}, 5},
        {"MUL_K", {op(K::CONSTANT, 0, 7), op(K::MUL_K, 0, 2)}, 14},
        {"DIV_K", {op(K::CONSTANT, 0, 7), op(K::DIV_K, 0, 2)}, 3.5},
        {"IDIV_K", {op(K::CONSTANT, 0, 7), op(K::IDIV_K, 0, 2)}, 3},
        {"MOD_K", {op(K::CONSTANT, 0, 7), op(K::MOD_K, 0, 2)}, 1},
        {"LOCAL", {op(K::LOCAL, SEVEN)}, 7},
        {"LOCAL_BARE", {op(K::LOCAL_BARE, TWO)}, 2},
        {"CALL", {op(K::CONSTANT, 0, 7), op(K::CONSTANT, 0, 2), call}, 72},
        {"COUNTER", {op(K::COUNTER, HALF)}, 2.5},
        {"END", {}, 0},
        {"ELEMENT", {op(K::CONSTANT, 0, 2), op(K::ELEMENT, ARRAY)}, 12},
        {"ELEMENT", {op(K::CONSTANT, 0, 2.5), op(K::ELEMENT, ARRAY)}, 0, -1, true},
        {"ELEMENT2", {op(K::CONSTANT, 0, 1), op(K::CONSTANT, 0, 2), op(K::ELEMENT2, GRID)}, 50},
        {"STORE", {op(K::CONSTANT, 0, 9), op(K::STORE, SUM)}, 9, SUM},
        {"STORE_ADD", {op(K::CONSTANT, 0, 9), op(K::STORE_ADD, SUM)}, 109, SUM},
        {"STORE_SUB", {op(K::CONSTANT, 0, 9), op(K::STORE_SUB, SUM)}, 91, SUM},
        {"STORE_MUL", {op(K::CONSTANT, 0, 9), op(K::STORE_MUL, SUM)}, 900, SUM},
        {"STORE_ADD_K", {op(K::STORE_ADD_K, SUM, 5)}, 105, SUM},
        {"ADD_LOCAL", {element(K::ADD_LOCAL, SUM, SEVEN, 0)}, 107, SUM},
        {"ADD_ELEMENT", {element(K::ADD_ELEMENT, SUM, ARRAY, TWO)}, 112, SUM},
        // Only an index that is a whole number is read.
        {"ADD_ELEMENT", {element(K::ADD_ELEMENT, SUM, ARRAY, HALF)}, 0, -1, true},
        {"ADD_COUNTED", {element(K::ADD_COUNTED, SUM, ARRAY, ONE)}, 111, SUM},
        // The column's slot stands in the next step, which is passed over.
        {"ADD_ELEMENT2", {element(K::ADD_ELEMENT2, SUM, GRID, ONE), op(K::BINARY, TWO)}, 150, SUM},
        {"ADD_ELEMENT2", {element(K::ADD_ELEMENT2, SUM, GRID, HALF), op(K::BINARY, TWO)}, 0, -1, true},
        {"ADD_COUNTED2", {element(K::ADD_COUNTED2, SUM, GRID, ONE), op(K::BINARY, TWO)}, 150, SUM},
        // A pass adds 1 (or -1) to the local that starts at 7, and the next one starts while
        // the local compares so with the limit.
        {"AGAIN_LESS", {op(K::STORE_ADD_K, SEVEN, 1), op(K::AGAIN_LESS, SEVEN, 10)}, 10, SEVEN},
        {"AGAIN_LESS_EQUAL", {op(K::STORE_ADD_K, SEVEN, 1), op(K::AGAIN_LESS_EQUAL, SEVEN, 10)}, 11, SEVEN},
        {"AGAIN_GREATER", {op(K::STORE_ADD_K, SEVEN, -1), op(K::AGAIN_GREATER, SEVEN, 5)}, 5, SEVEN},
        {"AGAIN_GREATER_EQUAL", {op(K::STORE_ADD_K, SEVEN, -1), op(K::AGAIN_GREATER_EQUAL, SEVEN, 5)}, 4, SEVEN},
        {"AGAIN_EQUAL", {op(K::STORE_ADD_K, SEVEN, 1), op(K::AGAIN_EQUAL, SEVEN, 8)}, 9, SEVEN},
        {"AGAIN_NOT_EQUAL", {op(K::STORE_ADD_K, SEVEN, 1), op(K::AGAIN_NOT_EQUAL, SEVEN, 12)}, 12, SEVEN},
        // The same with the adding in the step itself, the limit in the next one.
        {"STEP_LESS", {op(K::STEP_LESS, SEVEN, 1), op(K::CONSTANT, 0, 10)}, 10, SEVEN},
        {"STEP_LESS_EQUAL", {op(K::STEP_LESS_EQUAL, SEVEN, 1), op(K::CONSTANT, 0, 10)}, 11, SEVEN},
        {"STEP_GREATER", {op(K::STEP_GREATER, SEVEN, -1), op(K::CONSTANT, 0, 5)}, 5, SEVEN},
        {"STEP_GREATER_EQUAL", {op(K::STEP_GREATER_EQUAL, SEVEN, -1), op(K::CONSTANT, 0, 5)}, 4, SEVEN},
        {"STEP_EQUAL", {op(K::STEP_EQUAL, SEVEN, 1), op(K::CONSTANT, 0, 8)}, 9, SEVEN},
        {"STEP_NOT_EQUAL", {op(K::STEP_NOT_EQUAL, SEVEN, 1), op(K::CONSTANT, 0, 12)}, 12, SEVEN},
    };
    std::set<std::string> run;
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NE(std::find(kLoopSteps.begin(), kLoopSteps.end(), c.step), kLoopSteps.end());
        // The case runs the step it names (END closes every case), and stops there when
        // it stops.
        const auto named = std::find_if(c.steps.begin(), c.steps.end(),
                                        [&](const XNumOp& o) { return kLoopSteps[o.kind] == c.step; });
        EXPECT_TRUE(named != c.steps.end() || std::string(c.step) == "END");
        const std::string expected =
            c.stops ? "stopped at " + std::to_string(named - c.steps.begin()) : std::to_string(c.result);
        EXPECT_EQ(runLoop(c), expected);
        run.insert(c.step);
    }
    for (const std::string& step : kLoopSteps) EXPECT_TRUE(run.count(step)) << step << " has no case";
}

struct ScriptCase {
    const char* step;
    std::vector<XScriptStep> steps;
    // The arguments of each run and what each gives; "gives up" when a step cannot work
    // it out.
    std::vector<std::vector<double>> arguments;
    std::vector<std::string> results;
};

XScriptStep sop(XScriptStep::Kind kind, std::int32_t arg = 0, double value = 0)
{
    XScriptStep o{kind, arg, {}};
    o.value = value;
    return o;
}

std::string runScript(const std::vector<XScriptStep>& steps, std::vector<double> args)
{
    XNumScript script;
    script.steps = steps;
    args.resize(MAX_ARGUMENTS);
    double result = 0;
    if (!exec::runOnNumbers(script, args.data(), result, CODE_STACK_LIMIT())) return "gives up";
    return std::to_string(result);
}

TEST(NumberSteps, EachStepOfTheScriptsGivesItsOwnResult)
{
    using K = XScriptStep;
    // The script a call calls: its first argument times 10 plus its second, which a call
    // of one argument leaves at 0.
    XNumScript called;
    called.steps = {sop(K::ARGUMENT, 0), sop(K::MUL_K, 0, 10), sop(K::ARGUMENT, 1), sop(K::ADD), sop(K::RETURN)};
    called.arguments = 2;
    XNode callNode;
    callNode.callee.generation = CODE_GENERATION;
    callNode.callee.lookup = CODE_GAME_NAMES.SCRIPT_CODE;
    callNode.callee.numbers = &called;
    XScriptStep call = sop(K::CALL, 1);
    call.call = &callNode;
    // 1 when the step goes on, 2 when it jumps.
    const auto jumpsUnless = [](XScriptStep step) {
        step.arg = 4;
        return std::vector<XScriptStep>{sop(K::ARGUMENT, 0), step, sop(K::CONSTANT, 0, 1), sop(K::RETURN),
                                        sop(K::CONSTANT, 0, 2), sop(K::RETURN)};
    };
    const std::vector<std::vector<double>> around5 = {{4}, {5}, {6}};
    const ScriptCase cases[] = {
        {"CONSTANT", {sop(K::CONSTANT, 0, 5), sop(K::RETURN)}, {{}}, {"5.000000"}},
        {"BINARY", {sop(K::ARGUMENT, 0), sop(K::CONSTANT, 0, 2), sop(K::BINARY, SYM_DIVIDE), sop(K::RETURN)},
         {{7}, {0}},
         {"3.500000", "0.000000"}},
        {"BINARY", {sop(K::CONSTANT, 0, 7), sop(K::ARGUMENT, 0), sop(K::BINARY, SYM_DIVIDE), sop(K::RETURN)},
         {{0}},
         {"gives up"}},
        {"UNARY", {sop(K::CONSTANT, 0, 2), sop(K::UNARY, SYM_MINUS), sop(K::RETURN)}, {{}}, {"-2.000000"}},
        {"ADD", {sop(K::CONSTANT, 0, 7), sop(K::CONSTANT, 0, 2), sop(K::ADD), sop(K::RETURN)}, {{}}, {"9.000000"}},
        {"SUB", {sop(K::CONSTANT, 0, 7), sop(K::CONSTANT, 0, 2), sop(K::SUB), sop(K::RETURN)}, {{}}, {"5.000000"}},
        {"MUL", {sop(K::CONSTANT, 0, 7), sop(K::CONSTANT, 0, 2), sop(K::MUL), sop(K::RETURN)}, {{}}, {"14.000000"}},
        {"ADD_K", {sop(K::CONSTANT, 0, 7), sop(K::ADD_K, 0, 2), sop(K::RETURN)}, {{}}, {"9.000000"}},
        {"SUB_K", {sop(K::CONSTANT, 0, 7), sop(K::SUB_K, 0, 2), sop(K::RETURN)}, {{}}, {"5.000000"}},
        {"MUL_K", {sop(K::CONSTANT, 0, 7), sop(K::MUL_K, 0, 2), sop(K::RETURN)}, {{}}, {"14.000000"}},
        {"ARGUMENT", {sop(K::ARGUMENT, 1), sop(K::RETURN)}, {{7, 2}}, {"2.000000"}},
        {"ARGUMENT_ADD_K", {sop(K::ARGUMENT_ADD_K, 0, 2), sop(K::RETURN)}, {{7}}, {"9.000000"}},
        {"ARGUMENT_SUB_K", {sop(K::ARGUMENT_SUB_K, 0, 2), sop(K::RETURN)}, {{7}}, {"5.000000"}},
        {"CALL", {sop(K::ARGUMENT, 0), call, sop(K::RETURN)}, {{4}}, {"40.000000"}},
        {"JUMP_UNLESS", jumpsUnless(sop(K::JUMP_UNLESS)), {{0.4}, {0.5}, {0.6}}, {"2.000000", "2.000000", "1.000000"}},
        {"UNLESS_LESS_K", jumpsUnless(sop(K::UNLESS_LESS_K, 0, 5)), around5, {"1.000000", "2.000000", "2.000000"}},
        {"UNLESS_GREATER_K", jumpsUnless(sop(K::UNLESS_GREATER_K, 0, 5)), around5,
         {"2.000000", "2.000000", "1.000000"}},
        {"UNLESS_LESS_EQUAL_K", jumpsUnless(sop(K::UNLESS_LESS_EQUAL_K, 0, 5)), around5,
         {"1.000000", "1.000000", "2.000000"}},
        {"UNLESS_GREATER_EQUAL_K", jumpsUnless(sop(K::UNLESS_GREATER_EQUAL_K, 0, 5)), around5,
         {"2.000000", "1.000000", "1.000000"}},
        {"UNLESS_EQUAL_K", jumpsUnless(sop(K::UNLESS_EQUAL_K, 0, 5)), around5, {"2.000000", "1.000000", "2.000000"}},
        {"UNLESS_NOT_EQUAL_K", jumpsUnless(sop(K::UNLESS_NOT_EQUAL_K, 0, 5)), around5,
         {"1.000000", "2.000000", "1.000000"}},
        {"JUMP", {sop(K::CONSTANT, 0, 1), sop(K::JUMP, 3), sop(K::RETURN), sop(K::CONSTANT, 0, 3), sop(K::RETURN)},
         {{}},
         {"3.000000"}},
        {"RETURN", {sop(K::CONSTANT, 0, 1), sop(K::CONSTANT, 0, 6), sop(K::RETURN)}, {{}}, {"6.000000"}},
        {"RETURN_ARGUMENT", {sop(K::RETURN_ARGUMENT, 1)}, {{7, 2}}, {"2.000000"}},
    };
    std::set<std::string> run;
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NE(std::find(kScriptSteps.begin(), kScriptSteps.end(), c.step), kScriptSteps.end());
        EXPECT_TRUE(std::any_of(c.steps.begin(), c.steps.end(),
                                [&](const XScriptStep& o) { return kScriptSteps[o.kind] == c.step; }));
        ASSERT_EQ(c.arguments.size(), c.results.size());
        for (std::size_t i = 0; i < c.arguments.size(); ++i) EXPECT_EQ(runScript(c.steps, c.arguments[i]), c.results[i]);
        run.insert(c.step);
    }
    for (const std::string& step : kScriptSteps) EXPECT_TRUE(run.count(step)) << step << " has no case";
}

}  // namespace
}  // namespace quon
