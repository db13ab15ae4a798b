// Reading and compiling actions, performing them, and the libraries' start code.
#include <gtest/gtest.h>

#include "Quon70/Files/Event/Event_TestTools.h"

namespace quon::test {
namespace {

// Loads and compiles one action; false when either fails.
bool loadAction(const RActionRecord& r, CAction& a)
{
    common::CStream s(actionRecord(r));
    return a.LOADFROMSTREAM(s) && a.COMPILE();
}

TEST_F(EventTest, ArgumentsCompileToConstantsOrExpressions)
{
    struct Case {
        std::int32_t kind;
        const char* text;
        std::int32_t kindAfter;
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
    EXPECT_EQ(a.ACT_FUNCTIONID, FIRST_SCRIPT_ID);
    PERFORM_ACTION_NORMAL(self, other, a);
    EXPECT_EQ(notes(), "5");
    EXPECT_TRUE(ARGUMENT_RELATIVE);
    // The relative flag is set only when the action offers it.
    r.useRelative = false;
    ASSERT_TRUE(loadAction(r, a));
    EXPECT_TRUE(PERFORM_ACTION_QUESTION(self, other, a) == false);
    EXPECT_FALSE(ARGUMENT_RELATIVE);

    r.function = "no_such_function";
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
        const char* x;
    };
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
        EXPECT_EQ(a.ACT_KIND, ACTION_NORMAL);
        EXPECT_EQ(a.ACT_ARGUMENTCOUNT, 0);
        PERFORM_ACTION_NORMAL(self, other, a);
        EXPECT_EQ(var(self, "hp"), c.x);
    }
}

TEST_F(EventTest, CodeActionsSeeTheirArgumentsAndPutTheSlotsBack)
{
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
    EXPECT_EQ(notes(), "570");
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
        const char* last;  // the last log entry: location, message
    };
    const Case cases[] = {
        {"x = ;", 0, "1", "CAction.Compile: COMPILATION ERROR in code action."},
        {"x = 1", 0, "1 +", "CAction.Compile: COMPILATION ERROR in argument : 1"},
        {"x = 1", ARG_BOTH, "'a' +", "CAction.Compile: COMPILATION ERROR in argument : 1"},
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
        common::CStream s(actionRecord(r));
        ASSERT_TRUE(a.LOADFROMSTREAM(s));
        EXPECT_FALSE(a.COMPILE());
        ASSERT_FALSE(log.entries().empty());
        // The compiler's own text comes first.
        EXPECT_EQ(log.entries().front().location, "Code_Report_Error");
        EXPECT_EQ(log.entries().back().location + ": " + log.entries().back().message, c.last);
    }
}

TEST_F(EventTest, PreparationStopsAtTheFailingActionAndNamesIt)
{
    object("obj_ok", -1, {{common::EV_STEP, 0, "a"}}, false);
    object("obj_bad", -1, {{common::EV_CREATE, 0, "a"}, {common::EV_ALARM, 4, "a b code:x=;"}}, false);
    object("obj_later", -1, {{common::EV_STEP, 0, "code:x=;"}}, false);
    testing_support::LogCapture log;
    EXPECT_FALSE(OBJECT_PREPARE());
    const RErrorContext& c = ERROR_CONTEXT();
    EXPECT_EQ(c.CURRENT_OBJECT, 1);
    EXPECT_EQ(c.CURRENT_EVENT_TYPE, common::EV_ALARM);
    EXPECT_EQ(c.CURRENT_EVENT_NUMBER, 4);
    EXPECT_EQ(c.CURRENT_ACTION_INDEX, 2);
    OBJECT_DATA(1)->CREATEEVENT(common::EV_ALARM, 4)->CLEAR();
    OBJECT_DATA(2)->CLEAR();
    EXPECT_TRUE(OBJECT_PREPARE());
}

TEST_F(EventTest, LibraryStartCode)
{
    struct Case {
        std::vector<std::string> codes;
        std::int32_t version;
        bool loads;
        const char* ran;
    };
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
    common::CStream cut(Writer().i(500).i(3).str("a").bytes());
    EXPECT_FALSE(LIBRARY_LOAD_INITCODE(cut));
    EXPECT_TRUE(cut.failed());
}

}  // namespace
}  // namespace quon::test
