// event_dispatch: the cost of running step events through dispatch and the action
// interpreter, of rebuilding the per-event object lists, and of a step event of action
// built-ins against its code twin (last line: actions_vs_code_ratio=<number>).
// Usage: event_dispatch [instances] [steps]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "BenchProcessor.h"
#include "Code/Face/Code_Function.h"
#include "Main/Main_Game.h"
#include "Event/Event_Main.h"
#include "Instance/Instance_ListWorld.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"

using namespace quon;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A function action calling the built-in NAME with one expression argument.
std::unique_ptr<CAction> callAction(const char* name, const char* argument, bool question = false)
{
    auto a = std::make_unique<CAction>(ACTION_NORMAL);
    a->ACT_EXETYPE = EXECUTE_FUNCTION;
    a->ACT_FUNCTIONID = FUNCTION_FIND_BUILTIN(name);
    a->ACT_ISQUESTION = question;
    a->ACT_ARGUMENTCOUNT = 1;
    a->ACT_ARGTYPE[0] = ARG_EXPRESSION;
    a->ACT_ARGSTRING[0] = argument;
    return a;
}

// A function action calling NAME with arguments of the given kinds.
std::unique_ptr<CAction> actionCall(const char* name, std::vector<std::pair<std::int32_t, const char*>> args,
                                    bool question = false)
{
    auto a = std::make_unique<CAction>(ACTION_NORMAL);
    a->ACT_EXETYPE = EXECUTE_FUNCTION;
    a->ACT_FUNCTIONID = FUNCTION_FIND_BUILTIN(name);
    a->ACT_ISQUESTION = question;
    a->ACT_ARGUMENTCOUNT = static_cast<std::int32_t>(args.size());
    for (std::size_t k = 0; k < args.size(); ++k) {
        a->ACT_ARGTYPE[k] = args[k].first;
        a->ACT_ARGSTRING[k] = args[k].second;
    }
    return a;
}

// Processor time: the ratio's runs are held to one processor, and waiting for it while
// another program has its turn says nothing about the event.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Nanoseconds per step event of object 0 over the world's instances, in processor time.
double stepNs(int instances, int steps)
{
    const double t0 = processorSeconds();
    for (int s = 0; s < steps; ++s) PERFORM_EVENT_ALL(3, 0);
    return (processorSeconds() - t0) / (double(instances) * steps) * 1e9;
}

std::unique_ptr<CAction> structure(std::int32_t kind, const char* argument = nullptr)
{
    auto a = std::make_unique<CAction>(kind);
    if (argument) {
        a->ACT_ARGUMENTCOUNT = 1;
        a->ACT_ARGSTRING[0] = argument;
    }
    return a;
}

// Object 0 becomes a step event a user makes of actions; false when it does not compile.
bool useActionsObject()
{
    OBJECT_INIT();
    auto actionsObject = std::make_unique<CObject>();
    CEvent* byActions = actionsObject->CREATEEVENT(3, 0);
    byActions->E_ACTIONS.push_back(actionCall("action_move", {{ARG_STRING, "000001000"}, {ARG_EXPRESSION, "2"}}));
    byActions->E_ACTIONS.push_back(actionCall("action_set_alarm", {{ARG_EXPRESSION, "5"}, {ARG_EXPRESSION, "0"}}));
    byActions->E_ACTIONS.push_back(
        actionCall("action_if_variable", {{ARG_EXPRESSION, "x"}, {ARG_EXPRESSION, "100"}, {ARG_EXPRESSION, "1"}}, true));
    byActions->E_ACTIONS.push_back(actionCall("action_wrap", {{ARG_EXPRESSION, "2"}}));
    byActions->E_ACTIONS.push_back(actionCall("action_set_score", {{ARG_EXPRESSION, "1"}}));
    if (!byActions->COMPILE()) return false;
    OBJECTS().put(0, "byActions", std::move(actionsObject));
    CREATE_OBJECT_LISTS();
    return true;
}

// Object 0 becomes the same step event in one code action.
bool useCodeObject()
{
    OBJECT_INIT();
    auto codeObject = std::make_unique<CObject>();
    CEvent* byCode = codeObject->CREATEEVENT(3, 0);
    byCode->ADDCODEACTION("speed = 2; direction = 0; alarm[0] = 5; if (x < 100) move_wrap(1, 1, 0); score = 1;");
    if (!byCode->COMPILE()) return false;
    OBJECTS().put(0, "byCode", std::move(codeObject));
    CREATE_OBJECT_LISTS();
    return true;
}

// Rounds of the actions against their code twin: each side's figure is its best round.
constexpr int kRounds = 5;

}  // namespace

int main(int argc, char** argv)
{
    const int instances = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;

    // The parent's step event: a question with a block and an else, a repeat of a
    // function call and a code action; ten children inherit it.
    auto parent = std::make_unique<CObject>();
    CEvent* step = parent->CREATEEVENT(3, 0);
    step->E_ACTIONS.push_back(callAction("abs", "x - 5", true));
    step->E_ACTIONS.push_back(structure(ACTION_BEGIN));
    step->E_ACTIONS.push_back(callAction("abs", "y"));
    step->E_ACTIONS.push_back(structure(ACTION_END));
    step->E_ACTIONS.push_back(structure(ACTION_ELSE));
    step->E_ACTIONS.push_back(callAction("floor", "x"));
    step->E_ACTIONS.push_back(structure(ACTION_REPEAT, "2"));
    step->E_ACTIONS.push_back(callAction("abs", "x + y"));
    step->ADDCODEACTION("x += 1");
    if (!step->COMPILE()) return 1;
    const std::int32_t actions = step->E_NUMBER();
    OBJECTS().put(0, "parent", std::move(parent));
    for (int i = 1; i <= 10; ++i) {
        auto child = std::make_unique<CObject>();
        child->O_PARENT = 0;
        OBJECTS().put(i, "child", std::move(child));
    }

    std::vector<std::unique_ptr<CInstance>> owned;
    TListWorld world;
    for (int i = 0; i < instances; ++i) {
        owned.push_back(std::make_unique<CInstance>(100001 + i, 1 + i % 10));
        world.add(owned.back().get());
    }
    RUN_WORLD = &world;

    auto t0 = Clock::now();
    CREATE_OBJECT_LISTS();
    const double lists = seconds(t0);

    t0 = Clock::now();
    for (int s = 0; s < steps; ++s) PERFORM_EVENT_ALL(3, 0);
    const double run = seconds(t0);
    const double events = double(instances) * steps;
    std::printf("object lists rebuilt in %.3f ms (11 objects)\n", lists * 1e3);
    std::printf("%d instances x %d steps: %.1f ns per step event (%d actions), %.1f ns per action\n", instances,
                steps, run / events * 1e9, actions, run / events / actions * 1e9);

    // Collision pairs among many objects, each with collisions against a few parents.
    OBJECT_INIT();
    const int many = 300;
    for (int i = 0; i < many; ++i) {
        auto o = std::make_unique<CObject>();
        o->O_PARENT = i >= 10 ? i % 10 : -1;
        if (i < 10) o->CREATEEVENT(4, (i + 1) % 10)->ADDCODEACTION("x = 1");
        OBJECTS().put(i, "o", std::move(o));
    }
    t0 = Clock::now();
    CREATE_OBJECT_LISTS();
    std::printf("object lists rebuilt in %.3f ms (%d objects, %d collision pairs)\n", seconds(t0) * 1e3, many,
                OBJ_COL_NUMB);

    // A step event a user makes of actions, and the same in one code action. The
    // processors of this machine change speed from minute to minute, so the two sides
    // take turns, round after round, on one processor, and each side's best counts.
    for (auto& i : owned) i->I_OBJECTINDEX = 0;
    bench::stayOnOneProcessor();
    double actionNs = 1e300, codeNs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        if (!useActionsObject()) return 1;
        actionNs = std::min(actionNs, stepNs(instances, steps));
        if (!useCodeObject()) return 1;
        codeNs = std::min(codeNs, stepNs(instances, steps));
    }
    std::printf("step event of 5 action built-ins: %.1f ns, its code twin: %.1f ns\n", actionNs, codeNs);
    std::printf("actions_vs_code_ratio=%.3f\n", actionNs / codeNs);
    RUN_WORLD = nullptr;
    return 0;
}
