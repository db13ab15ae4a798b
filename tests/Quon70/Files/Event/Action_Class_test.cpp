// Reading and compiling actions, performing them, and the libraries' start code.
#include <gtest/gtest.h>

#include "Code/Face/Code_Error.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Quon70/Files/Event/Event_TestTools.h"
#include "Support/Support_Random.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon::test {
namespace {

// Loads and compiles one action; false when either fails.
bool loadAction(const RActionRecord& r, CAction& a)
{
    // COMPILE runs only on an action that loaded whole. A false result doesn't say which of the
    // two failed, so a test that cares about that makes the two calls itself.
    common::CStream s(actionRecord(r));
    return a.LOADFROMSTREAM(s) && a.COMPILE();
}

// What an action may have changed: the three instances' motion and alarm 1, the score,
// the relative flag and the generator's next output.
std::string stateOf(const std::vector<CInstance*>& instances)
{
    std::ostringstream text;
    for (const CInstance* inst : instances)
        text << inst->I_HSPEED << "," << inst->I_SPEED << "," << inst->I_DIRECTION << "," << inst->GET_TIMER(1)
             << ";";
    // RANDOM_NEXT draws a number, so taking the state also moves the generator on; the caller
    // seeds it again before each pass. The drawn number differs if one path used more random
    // numbers than the other, even where the motion came out the same.
    text << SCORE << ";" << ARGUMENT_RELATIVE << ";" << RANDOM_NEXT();
    return text.str();
}

// Every function action runs twice from the same start: as compiled, with its handler and
// argument values prepared, and with the preparation undone, the plain path through a
// frame of the script engine. Notes and state must agree.
TEST_F(EventTest, PreparedCallsMatchThePlainPath)
{
    using TArgs = std::vector<std::pair<std::int32_t, const char*>>;
    struct Case {
        const char* function;
        TArgs args;
        bool relative, question, isNot;
        std::int32_t who;  // -1 self, -2 other, 1 the instances of object 1
    };
    // x is 30 in self, 120 in other and 60 in the third instance, so the values compared with 100
    // lie on both sides of it.
    const TArgs compare = {{ARG_EXPRESSION, "x"}, {ARG_EXPRESSION, "100"}, {ARG_EXPRESSION, "1"}};
    const Case cases[] = {
        {"test_args", {{ARG_STRING, "a"}, {ARG_EXPRESSION, "2"}, {ARG_BOTH, "'b'"}, {ARG_BOTH, "c"}}, false, false,
         false, -1},
        {"test_args", {{ARG_EXPRESSION, "x + 1"}, {ARG_STRING, "s"}, {ARG_EXPRESSION, "argument_relative"}}, true,
         false, false, -2},
        {"test_args", {}, false, false, false, 1},
        {"action_set_hspeed", {{ARG_EXPRESSION, "3"}}, false, false, false, -1},
        {"action_set_hspeed", {{ARG_EXPRESSION, "3"}}, true, false, false, 1},
        {"action_set_alarm", {{ARG_EXPRESSION, "4"}, {ARG_EXPRESSION, "1"}}, true, false, false, -2},
        {"action_set_score", {{ARG_EXPRESSION, "x"}}, true, false, false, -1},
        {"action_move", {{ARG_STRING, "101000101"}, {ARG_EXPRESSION, "2"}}, true, false, false, 1},
        {"action_move", {{ARG_STRING, "10100010"}, {ARG_EXPRESSION, "2"}}, false, false, false, -1},
        {"action_if_variable", compare, false, true, false, -1},
        {"action_if_variable", compare, false, true, true, -2},
        {"action_if_variable", compare, false, true, false, 1},
        {"action_if_variable", {{ARG_STRING, "a"}, {ARG_EXPRESSION, "1"}, {ARG_EXPRESSION, "0"}}, false, true,
         true, -1},
    };
    CInstance* third = add(100003, 1);
    // Indexes are given out from 0, so these two become objects 0 and 1, and a case with who 1
    // names an object that exists.
    object("obj0", -1);
    object("obj1", -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.who) + (c.relative ? " relative" : "") +
                     (c.isNot ? " not" : ""));
        std::string outcome[2];
        // Pass 0 performs the action as compiled, pass 1 with its preparation undone. The action
        // is loaded anew in each pass, so nothing that the first run left in it can reach the
        // second.
        for (int plain = 0; plain < 2; ++plain) {
            // Whatever stateOf reads or an argument depends on is put back here. A value left over
            // from pass 0 would make the outcomes differ although both paths are right: a relative
            // hspeed of 3 gives 4 from a start of 1, but 7 from a start of 4.
            self->I_X = 30, other->I_X = 120, third->I_X = 60;
            for (CInstance* inst : {self, other, third}) {
                inst->SET_HSPEED(1);
                inst->SET_VSPEED(0);
                inst->SET_TIMER(1, 2);
            }
            SCORE = 7;
            ARGUMENT_RELATIVE = false;
            // With the same seed, an action that picks at random picks the same in both passes.
            RANDOM_SET_SEED(42);
            RActionRecord r;
            r.exeType = EXECUTE_FUNCTION;
            r.function = c.function;
            // The relative flag counts only in an action that offers it, so it is offered in every
            // case and c.relative alone decides.
            r.useRelative = true;
            r.relative = c.relative;
            r.question = c.question;
            r.isNot = c.isNot;
            r.useApplyTo = true;
            r.who = c.who;
            r.argCount = static_cast<std::int32_t>(c.args.size());
            for (std::size_t k = 0; k < c.args.size(); ++k) {
                r.argKinds[k] = c.args[k].first;
                r.args[k] = c.args[k].second;
            }
            // A question governs the note after it.
            auto e = std::make_unique<CEvent>();
            common::CStream s(eventRecord({actionRecord(r), actionRecord(shorthandAction("yes"))}));
            ASSERT_TRUE(e->LOADFROMSTREAM(s));
            ASSERT_TRUE(e->COMPILE());
            CAction& a = *e->E_ACTIONS[0];
            // Without a prepared handler both passes would take the plain path and agree without
            // comparing anything, so this has to stop the test. The handler is taken away only
            // after COMPILE, which has to succeed first.
            ASSERT_NE(a.builtin, nullptr);
            if (plain) a.builtin = nullptr;
            const std::string ran = runEvent(*e);
            outcome[plain] = ran + "|" + stateOf({self, other, third});
        }
        EXPECT_EQ(outcome[0], outcome[1]);
    }
}

// A call of an action from inside its own call (its event performed again) gets slots of
// its own, and the outer call's arguments are intact when it returns.
TEST_F(EventTest, AnActionCalledFromInsideItselfKeepsItsArguments)
{
    // The registered function stays known after this test ends and captures nothing, so it reaches
    // the action and the depth through statics. The lookup by name keeps a repeated run in the
    // same process from adding it twice.
    static CAction* again = nullptr;
    static int depth = 0;
    if (FUNCTION_FIND_BUILTIN("test_again") < 0) {
        FUNCTION_ADD("test_again", [](CInstance* self, CInstance* other, std::int32_t, RValue* args) {
            notes() += noteText(args[0]) + "(";
            // Calls one and two perform the action again and the third doesn't, which ends the
            // recursion. Raising x first gives each inner call another first argument: 0, then 1,
            // then 2.
            if (++depth < 3) {
                self->I_X += 1;
                PERFORM_ACTION_NORMAL(self, other, *again);
            }
            // The arguments are read again after the inner call has returned. Slots shared between
            // the calls would show the inner call's values here.
            notes() += noteText(args[0]) + noteText(args[1]) + ")";
            return RValue();
        }, 2);
    }
    RActionRecord r;
    r.exeType = EXECUTE_FUNCTION;
    r.function = "test_again";
    r.argCount = 2;
    r.args[0] = "x";
    r.argKinds[1] = ARG_STRING;
    r.args[1] = "s";
    CAction a;
    ASSERT_TRUE(loadAction(r, a));
    // The first argument, x, has to be evaluated at each call; with constants alone, every depth
    // would get the same values and the test would prove nothing.
    ASSERT_FALSE(a.constantArguments);
    self->I_X = 0;
    again = &a;
    depth = 0;
    PERFORM_ACTION_NORMAL(self, other, a);
    // Read from the inside out: the third call notes 2 and closes with 2s, then the second closes
    // with its own 1s and the first with 0s.
    EXPECT_EQ(notes(), "0(1(2(2s)1s)0s)");
    // After the outermost call the action is free again and its slots are back to the number 0.
    // The second argument was a string, so isString would show one still being held.
    EXPECT_FALSE(a.calling);
    for (const RValue& v : a.callValues) {
        EXPECT_FALSE(v.isString());
        EXPECT_EQ(v.VAL, 0);
    }
    // The action is a local of this test, so the static pointer must not outlive it.
    again = nullptr;
}

TEST_F(EventTest, ArgumentsCompileToConstantsOrExpressions)
{
    struct Case {
        std::int32_t kind;
        const char* text;
        std::int32_t kindAfter;
        // A letter for the type, s for a string and r for a number, followed by the value itself.
        const char* value;  // as test_args notes it, when run
    };
    other->I_X = 4;
    const Case cases[] = {
        {ARG_BOTH, "'hello'", ARG_CONSTANT, "shello"},
        {ARG_BOTH, "\"hi\"", ARG_CONSTANT, "shi"},
        {ARG_BOTH, "hello", ARG_CONSTANT, "shello"},
        {ARG_BOTH, "", ARG_CONSTANT, "s"},
        {ARG_STRING, "1+2", ARG_CONSTANT, "s1+2"},
        {ARG_STRING_OTHER, "x", ARG_CONSTANT, "sx"},
        {ARG_EXPRESSION, "1+2", ARG_CONSTANT, "r3"},
        {ARG_EXPRESSION, "obj_a", ARG_CONSTANT, "r0"},
        {3, "other.x * 2", ARG_EXPRESSION, "r8"},
    };
    // The object has to exist before the loop compiles the actions, because its name becomes the
    // constant 0, its index, at that point.
    object("obj_a", -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RActionRecord r;
        r.exeType = EXECUTE_FUNCTION;
        r.function = "test_args";
        r.argCount = 1;
        r.argKinds[0] = c.kind;
        r.args[0] = c.text;
        CAction a;
        ASSERT_TRUE(loadAction(r, a));
        EXPECT_EQ(a.ACT_ARGTYPE[0], c.kindAfter);
        // Only an argument that stays an expression keeps compiled code: other.x * 2 must wait for
        // the call, when other.x is 4 and gives 8, while 1+2 is already 3. The source text is
        // dropped in both cases.
        EXPECT_EQ(a.ACT_ARGCODE[0] != nullptr, c.kindAfter == ARG_EXPRESSION);
        EXPECT_EQ(a.ACT_ARGSTRING[0], "");
        notes().clear();
        PERFORM_ACTION_NORMAL(self, other, a);
        EXPECT_EQ(notes(), std::string("1:") + c.value + ",");
    }
}

TEST_F(EventTest, CallsPassAtMostSevenArguments)
{
    RActionRecord r;
    r.exeType = EXECUTE_FUNCTION;
    r.function = "test_args";
    r.argCount = 8;
    r.args = {"1", "2", "3", "4", "5", "6", "7", "8"};
    CAction a;
    ASSERT_TRUE(loadAction(r, a));
    PERFORM_ACTION_NORMAL(self, other, a);
    // The number before the colon is the count the function received. The eighth argument is
    // dropped without the load, the compilation or the call failing.
    EXPECT_EQ(notes(), "7:r1,r2,r3,r4,r5,r6,r7,");
}

TEST_F(EventTest, ScriptsAndMissingFunctionsAsActions)
{
    script("scr_add", "test_note(argument0 + argument1); return argument_relative");
    ASSERT_TRUE(prepare());
    testing_support::LogCapture log;
    RActionRecord r;
    r.exeType = EXECUTE_FUNCTION;
    r.function = "scr_add";
    r.argCount = 2;
    r.args[0] = "2";
    r.args[1] = "3";
    r.useRelative = true;
    r.relative = true;
    CAction a;
    ASSERT_TRUE(loadAction(r, a));
    // Scripts share the number range of functions, starting at FIRST_SCRIPT_ID, so the first
    // script gets exactly that id.
    EXPECT_EQ(a.ACT_FUNCTIONID, FIRST_SCRIPT_ID);
    PERFORM_ACTION_NORMAL(self, other, a);
    EXPECT_EQ(notes(), "5");
    EXPECT_TRUE(ARGUMENT_RELATIVE);
    // The relative flag is set only when the action offers it.
    r.useRelative = false;
    ASSERT_TRUE(loadAction(r, a));
    // The record still says relative. The script returns argument_relative, so the answer no shows
    // that the script itself saw the flag off.
    EXPECT_TRUE(PERFORM_ACTION_QUESTION(self, other, a) == false);
    EXPECT_FALSE(ARGUMENT_RELATIVE);

    r.function = "no_such_function";
    // An unknown name doesn't make the action fail to load or compile. It gets the id -1,
    // performing it does nothing and as a question it answers no; the log entry comes from
    // loading.
    ASSERT_TRUE(loadAction(r, a));
    EXPECT_EQ(a.ACT_FUNCTIONID, -1);
    notes().clear();
    PERFORM_ACTION_NORMAL(self, other, a);
    EXPECT_FALSE(PERFORM_ACTION_QUESTION(self, other, a));
    EXPECT_EQ(notes(), "");
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().back().message, "Failed to locate action function no_such_function");
    EXPECT_EQ(log.entries().back().location, "CAction.LoadFromStream");
    // Only function actions look their name up.
    log.clear();
    r.exeType = EXECUTE_NOTHING;
    ASSERT_TRUE(loadAction(r, a));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EventTest, VariableAndCodeActions)
{
    struct Case {
        bool relative;
        const char* value;
        // The text expected of hp afterwards, in spite of the field's name.
        const char* x;
    };
    // hp starts at 1 each time: relative 5 gives 6, plain 5 gives 5, and relative -hp adds -1 to 1
    // and gives 0.
    const Case cases[] = {{true, "5", "6"}, {false, "5", "5"}, {true, "-hp", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        run("hp = 1");
        RActionRecord r;
        r.kind = ACTION_VARIABLE;
        r.exeType = EXECUTE_CODE;
        r.relative = c.relative;
        r.argCount = 2;
        r.args[0] = "hp";
        r.args[1] = c.value;
        CAction a;
        ASSERT_TRUE(loadAction(r, a));
        // By now the variable action has become an ordinary one without arguments: the name and
        // the value are part of its code, so nothing is left to evaluate at the call.
        EXPECT_EQ(a.ACT_KIND, ACTION_NORMAL);
        EXPECT_EQ(a.ACT_ARGUMENTCOUNT, 0);
        PERFORM_ACTION_NORMAL(self, other, a);
        EXPECT_EQ(var(self, "hp"), c.x);
    }
}

TEST_F(EventTest, CodeActionsSeeTheirArgumentsAndPutTheSlotsBack)
{
    // These stand for the arguments of a script already running, which the action must not
    // disturb.
    ARGUMENT[0] = RValue::real(10);
    ARGUMENT[1] = RValue::real(11);
    ARGUMENT_TOUCH(1);
    ARGUMENT_RELATIVE = true;
    RActionRecord r;
    r.exeType = EXECUTE_CODE;
    r.code = "test_note(argument0, argument1, argument_relative); argument0 = 99; return argument1 > 6";
    r.argCount = 2;
    r.args[0] = "5";
    r.args[1] = "argument0 + 2";
    r.question = true;
    CAction a;
    ASSERT_TRUE(loadAction(r, a));
    // The arguments go straight into the slots, so the second sees the first.
    EXPECT_TRUE(PERFORM_ACTION_QUESTION(self, other, a));
    // The notes are 5, 7 and 0: the second argument is 5 + 2, where the outer 10 would have given
    // 12, and the relative flag is off inside although it was on outside. The answer is yes
    // because 7 > 6.
    EXPECT_EQ(notes(), "570");
    // Neither the action's own arguments nor the 99 its code assigned may remain in the slots.
    EXPECT_EQ(ARGUMENT[0].VAL, 10);
    EXPECT_EQ(ARGUMENT[1].VAL, 11);
    EXPECT_TRUE(ARGUMENT_RELATIVE);
    a.ACT_ISNOT = true;
    EXPECT_FALSE(PERFORM_ACTION_QUESTION(self, other, a));
    // Without code nothing runs and a question answers no (yes with not).
    a.ACT_EXETYPE = EXECUTE_NOTHING;
    EXPECT_TRUE(PERFORM_ACTION_QUESTION(self, other, a));
    a.ACT_ISNOT = false;
    EXPECT_FALSE(PERFORM_ACTION_QUESTION(self, other, a));
}

TEST_F(EventTest, CompilationErrorsAreLoggedWithTheirPlace)
{
    struct Case {
        const char* code;
        std::int32_t argKind;
        const char* arg;
        const char* last;  // the last log entry: location, message, up to the action's place
    };
    OBJECTS().put(0, "obj_here", std::make_unique<CObject>());
    // No event is being prepared here, so the place the log names is set by hand. The action index
    // counts from 0 and the text from 1: index 1 reads as action number 2.
    ERROR_CONTEXT() = {.CURRENT_EVENT_TYPE = common::EV_STEP, .CURRENT_EVENT_NUMBER = 0, .CURRENT_OBJECT = 0,
                       .CURRENT_ACTION_INDEX = 1};
    const Case cases[] = {
        {"x = ;", 0, "1", "CAction.Compile: COMPILATION ERROR in code action.\r\n"},
        {"x = 1", 0, "1 +", "CAction.Compile: COMPILATION ERROR in argument : 1\r\n"},
        {"x = 1", ARG_BOTH, "'a' +", "CAction.Compile: COMPILATION ERROR in argument : 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        testing_support::LogCapture log;
        RActionRecord r;
        r.exeType = EXECUTE_CODE;
        r.code = c.code;
        r.argCount = 2;
        r.args[0] = "0";
        r.argKinds[1] = c.argKind;
        r.args[1] = c.arg;
        CAction a;
        // loadAction would hide which half failed; here loading must succeed and only compiling
        // may fail.
        common::CStream s(actionRecord(r));
        ASSERT_TRUE(a.LOADFROMSTREAM(s));
        EXPECT_FALSE(a.COMPILE());
        ASSERT_FALSE(log.entries().empty());
        // The compiler's own text comes first.
        EXPECT_EQ(log.entries().front().location, "Code_Report_Error");
        EXPECT_EQ(log.entries().back().location + ": " + log.entries().back().message,
                  std::string(c.last) + "action number 2\r\nof  Step Event\r\nfor object obj_here");
    }
}

TEST_F(EventTest, PreparationStopsAtTheFailingActionAndNamesIt)
{
    object("obj_ok", -1, {{common::EV_STEP, 0, "a"}}, false);
    // The third action of alarm 4 is the broken one, index 2 in the context and number 3 in the
    // log. The later object is broken too, but preparation stops before it, so the context still
    // names object 1.
    object("obj_bad", -1, {{common::EV_CREATE, 0, "a"}, {common::EV_ALARM, 4, "a b code:x=;"}}, false);
    object("obj_later", -1, {{common::EV_STEP, 0, "code:x=;"}}, false);
    testing_support::LogCapture log;
    EXPECT_FALSE(OBJECT_PREPARE());
    const RErrorContext& c = ERROR_CONTEXT();
    EXPECT_EQ(c.CURRENT_OBJECT, 1);
    EXPECT_EQ(c.CURRENT_EVENT_TYPE, common::EV_ALARM);
    EXPECT_EQ(c.CURRENT_EVENT_NUMBER, 4);
    EXPECT_EQ(c.CURRENT_ACTION_INDEX, 2);
    // The log names the action as a run error would: the user has to find it among many.
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), "CAction.Compile: COMPILATION ERROR in code action.\r\naction number 3\r\n"
                                   "of Alarm Event for alarm 4\r\nfor object obj_bad");
    // Both broken places have to go before preparation can succeed, including the one in the later
    // object that the first attempt never reached.
    OBJECT_DATA(1)->CREATEEVENT(common::EV_ALARM, 4)->CLEAR();
    OBJECT_DATA(2)->CLEAR();
    EXPECT_TRUE(OBJECT_PREPARE());
}

TEST_F(EventTest, ATimeLinesActionThatDoesNotCompileIsNamedByItsMoment)
{
    auto t = std::make_unique<CTimeLine>();
    t->ADDMOMENT(3);
    t->ADDMOMENT(12);
    // GETEVENT takes the moment's position, not its time step: position 1 is the moment at step
    // 12, the number the log gives.
    t->GETEVENT(1)->ADDCODEACTION("x = 1;");
    t->GETEVENT(1)->ADDCODEACTION("x = 1;\ny = ;");
    TIMELINES().put(0, "tl_quiet", std::make_unique<CTimeLine>());
    TIMELINES().put(1, "tl_wave", std::move(t));
    testing_support::LogCapture log;
    EXPECT_FALSE(TIMELINE_PREPARE());
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), "CAction.Compile: COMPILATION ERROR in code action.\r\naction number 2\r\n"
                                   "at time step 12\r\nof time line tl_wave");
    // Positions count from 1 within the line: in y = ; the semicolon is the fifth character.
    EXPECT_EQ(CODE_ERROR_STRING, "Error in code at line 2:\r   y = ;\r\rat position 5: Unexpected symbol in expression.");
}

TEST_F(EventTest, LibraryStartCode)
{
    struct Case {
        std::vector<std::string> codes;
        std::int32_t version;
        bool loads;
        const char* ran;
    };
    // In the first case the empty code and the one that doesn't compile are passed over and the
    // last still runs, noting 0 for id and for object_index. The second case shows that a load
    // replaces the earlier codes, since nothing of a00 comes again. Version 501 is refused.
    const Case cases[] = {
        {{"test_note('a')", "", "x = ;", "test_note(id, object_index)"}, 500, true, "a00"},
        {{}, 500, true, ""},
        {{"test_note('a')"}, 501, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.size());
        Writer w;
        w.i(c.version).i(static_cast<std::int32_t>(c.codes.size()));
        for (const std::string& code : c.codes) w.str(code);
        common::CStream s(w.bytes());
        EXPECT_EQ(LIBRARY_LOAD_INITCODE(s), c.loads);
        notes().clear();
        EXPECT_TRUE(LIBRARY_EXECUTE_INITCODE());
        EXPECT_EQ(notes(), c.ran);
    }
    // The stream promises three codes and ends after one, so the load fails and the stream is
    // marked as failed.
    common::CStream cut(Writer().i(500).i(3).str("a").bytes());
    EXPECT_FALSE(LIBRARY_LOAD_INITCODE(cut));
    EXPECT_TRUE(cut.failed());
}

}  // namespace
}  // namespace quon::test
