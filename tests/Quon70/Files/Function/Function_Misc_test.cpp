// Events, code given as text, variables by name, the clipboard and dates, called from
// script code.
#include "Function/Function_Misc.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>

#include "../Event/Event_TestTools.h"
#include "Extension/Support_DLL.h"
#include "Global/Run_Global.h"
#include "Names/Names_Builtin.h"
#include "Support/Support_Clipboard.h"
#include "Support/Support_Date.h"
#include "support/Clipboard.h"
#include "support/Kept.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

using common::EV_OTHER;
using common::EV_STEP;
using test::notes;

// Runs short pieces of script code and checks three things: the returned value as text, the notes
// left by event code, and what was logged. An expression goes through value() and comes back as
// "ok:" plus the result, while a failing script comes back as "error:" plus the message. The log
// member collects reports for the whole test, so checks on a single report clear it first.
// DateFunctions builds on this fixture with a clock that stands still, and ExternalFunctions
// builds on it by shutting down the loaded libraries after the test.
class MiscFunctions : public test::EventTest {
protected:
    // The option is global and VariablesByName leaves it switched on. Resetting it here keeps the
    // change from reaching later tests, even when an assertion ends a test early.
    void TearDown() override
    {
        OPTION_VARIABLEERRORS = false;
        test::EventTest::TearDown();
    }
    // Puts "return " in front, so the argument has to be one expression. Code with several
    // statements goes to run() directly and writes its own return. Text results come back in
    // single quotes, as in "ok:'b'", while numbers are bare, as in "ok:5".
    std::string value(const std::string& expression) { return run("return " + expression); }
    std::string reported() const { return log.lastReported(); }
    // Binary mode matters: the line-ending cases need their CR, LF and NUL bytes on disk exactly
    // as given, and text mode may translate them on some platforms.
    void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    testing_support::LogCapture log;
};

// The expected text leaves out the "ok:" prefix, which the loops add. A text result still needs
// its single quotes here.
struct Case {
    const char* expression;
    const char* expected;
};

TEST_F(MiscFunctions, EventsOfObjectsAndTheParent)
{
    // Objects are numbered in the order they are made: A is 0, B is 1 with parent 0, and C is 2
    // with no parent. The numbers are used below as I_OBJECTINDEX and as the object given to
    // event_perform_object, so the order must stay.
    object("A", -1, {{EV_OTHER, 13, "code:test_note('u')"}, {EV_STEP, 0, "code:test_note('a')"}});
    object("B", 0, {{EV_STEP, 0, "code:test_note('b');event_inherited();test_note('c')"}});
    object("C", -1, {{EV_STEP, 0, "code:event_inherited();test_note('n')"}});
    self->I_OBJECTINDEX = 1;
    notes().clear();
    // User event 3 is sub-event 13 of EV_OTHER, so this line and the next reach the same code. B
    // has no such event, so A's runs through the parent link, giving "u" twice. The third call
    // names object 0 directly and adds A's step note "a".
    run("event_user(3)");
    run("event_perform(7, 13)");
    run("event_perform_object(0, 3, 0)");
    EXPECT_EQ(notes(), "uua");
    notes().clear();
    // B's step notes "b", event_inherited runs A's step, which notes "a", and control then returns
    // to B for "c". The order "bac" shows that the parent's code runs at the point of the call,
    // not before or after the child's code.
    run("event_perform(3, 0)");
    EXPECT_EQ(notes(), "bac");
    // Without a parent nothing more runs.
    self->I_OBJECTINDEX = 2;
    notes().clear();
    PERFORM_EVENT(self, other, EV_STEP, 0);
    EXPECT_EQ(notes(), "n");
    EXPECT_EQ(value("event_inherited()"), "ok:0");
}

// Every run gets fresh argument slots, filled from the values after the code string. In the nested
// case the outer argument0 is itself code: run with 4 it gives 40, and then the outer argument1,
// still 1, makes 41. Without restoring the slots after the inner run, that last addition would
// read the wrong value.
TEST_F(MiscFunctions, ExecuteStringRunsWithItsOwnArgumentsAndPutsTheSlotsBack)
{
    // These slots stand for a caller that is itself in the middle of a script. They are checked
    // again after several runs that overwrite slots 0, 2 and 3.
    ARGUMENT[0] = RValue::string("kept");
    ARGUMENT[2] = RValue::real(9);
    ARGUMENT_HIGH = 3;
    EXPECT_EQ(value("execute_string('return argument0 + argument1', 2, 3)"), "ok:5");
    // Only argument0 is passed, yet slot 2 held 9 in the caller. The result 0 shows that slots
    // without a passed value read as 0 and don't show the caller's value.
    EXPECT_EQ(value("execute_string('return argument2', 1)"), "ok:0");
    EXPECT_EQ(value("execute_string('return argument[1]', 'a', 'b')"), "ok:'b'");
    EXPECT_EQ(value("execute_string()"), "ok:0");
    // The code string and fifteen values make 16 arguments, the most a script call takes, so
    // argument14 is the last slot that can be filled this way. The call also puts 3 into slot 3,
    // which is why that slot is checked for 0 below.
    EXPECT_EQ(value("execute_string('return argument14', 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14)"), "ok:14");
    EXPECT_EQ(value("execute_string('argument0 = 5; return argument0', 1)"), "ok:5");
    EXPECT_EQ(ARGUMENT[0].STR.view(), "kept");
    EXPECT_EQ(ARGUMENT[2].VAL, 9);
    EXPECT_EQ(ARGUMENT[3].VAL, 0);
    EXPECT_EQ(ARGUMENT_HIGH, 3);
    // Nested: each level sees its own and gets the caller's back.
    EXPECT_EQ(value("execute_string('return execute_string(argument0, 4) + argument1', 'return argument0 * 10', 1)"),
              "ok:41");
    EXPECT_TRUE(log.entries().empty());
}

// Neither a compile error nor a run-time error in the given code stops the caller. Both are logged
// and execute_string yields 0, whereas the same kind of error in the caller's own code ends the
// run with "error:".
TEST_F(MiscFunctions, ExecuteStringLogsCompileErrorsAndGoesOn)
{
    ARGUMENT[0] = RValue::string("kept");
    EXPECT_EQ(value("execute_string('x = ', 1)"), "ok:0");
    // An assertion that ends the test is needed here, because back() on an empty list is undefined
    // behaviour.
    ASSERT_FALSE(log.entries().empty());
    const std::string logged = log.entries().back().message;
    const std::string head = "COMPILATION ERROR in string to be executed\r";
    ASSERT_EQ(logged.substr(0, head.size()), head);
    // The logged message is the heading, up to and including its carriage return, followed
    // directly by CODE_ERROR_STRING. A change to either part of that layout shows up here.
    EXPECT_EQ(logged.substr(head.size()), CODE_ERROR_STRING);
    EXPECT_NE(CODE_ERROR_STRING.find("Error in code at line 1"), std::string::npos);
    // The compile error came after a value had been passed, so this covers the failing path too:
    // the caller's slot 0 is intact although the code did not run.
    EXPECT_EQ(ARGUMENT[0].STR.view(), "kept");
    // The caller's own errors are still recorded afterwards.
    EXPECT_EQ(run("execute_string('x = '); return no_such_variable_here"), "error:Unknown variable no_such_variable_here");
    // A run-time error inside is reported; the caller goes on.
    log.clear();
    EXPECT_EQ(run("execute_string('return no_such_variable_either'); return 7"), "ok:7");
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(reported().find("no_such_variable_either"), std::string::npos);
}

TEST_F(MiscFunctions, ExecuteFileReadsLinesOfAnyBytes)
{
    testing_support::CScratchFolder folder;
    // The size is stored separately because a byte string may contain NUL, where a plain C string
    // would end. "return 1\0 + 2" is 13 bytes and must give 3, so the NUL acts as a gap in the
    // text and not as its end. A lone CR ends a line as well; otherwise the comment in "//
    // note\rreturn 3" would swallow the return.
    struct FileCase {
        const char* bytes;
        std::size_t size;
        const char* expected;
        bool compiles;
    };
    const FileCase cases[] = {
        {"return argument0 * 2", 20, "ok:42", true},
        {"a = 1\nreturn a + argument0\n", 27, "ok:22", true},
        {"a = 1\r\nreturn a + argument0\r\n", 29, "ok:22", true},
        {"a = 1\rreturn a + argument0", 26, "ok:22", true},
        {"// note\rreturn 3", 16, "ok:3", true},
        {"", 0, "ok:0", true},
        {"\n\n\r\r", 4, "ok:0", true},
        {"return 1\0 + 2", 13, "ok:3", true},
        {"\xff\xfe\x01\x02\x80", 5, "ok:0", false},
        {"x = = 1", 7, "ok:0", false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string path = folder / "code.txt";
        write(path, std::string(c.bytes, c.size));
        log.clear();
        // The 21 arrives as argument0, so the first case gives 21 * 2 = 42 and the cases with a =
        // 1 give 1 + 21 = 22. Files that are empty or hold only line ends compile and give 0.
        EXPECT_EQ(value("execute_file('" + path + "', 21)"), c.expected);
        if (c.compiles) {
            EXPECT_TRUE(log.entries().empty());
        } else {
            ASSERT_FALSE(log.entries().empty());
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests for a prefix without searching the rest of the message.
            EXPECT_EQ(log.entries().back().message.rfind("COMPILATION ERROR in file to be executed\r", 0), 0u);
        }
    }
    // An absent file, an empty name and a number in place of a name are handled alike: one report
    // and the result 0. The folder path further down gets the same answer.
    const char* missing[] = {"execute_file('/no/such/file.txt')", "execute_file('')", "execute_file(3)"};
    for (const char* m : missing) {
        SCOPED_TRACE(m);
        log.clear();
        EXPECT_EQ(value(m), "ok:0");
        EXPECT_EQ(reported(), "Trying to execute non-existing file.");
    }
    log.clear();
    EXPECT_EQ(value("execute_file('" + folder.path() + "')"), "ok:0");
    EXPECT_EQ(reported(), "Trying to execute non-existing file.");
    // Names are cut to 255 characters.
    const std::string longName = folder / std::string(300, 'n');
    log.clear();
    EXPECT_EQ(value("execute_file('" + longName + "')"), "ok:0");
    EXPECT_EQ(reported(), "Trying to execute non-existing file.");
    EXPECT_EQ(value("execute_file()"), "ok:0");
}

TEST_F(MiscFunctions, VariablesByName)
{
    // The rows run from top to bottom on shared variables, so their order is part of the test.
    // 'misc_test_g' must not exist in the first row and must exist after the set in the third.
    // Reads through the functions are paired with plain script access such as
    // global.misc_test_ga[3], which shows that both reach the same storage.
    const Case cases[] = {
        {"variable_global_exists('misc_test_g')", "0"},
        {"variable_global_get('misc_test_g')", "0"},
        {"variable_global_set('misc_test_g', 5)", "0"},
        {"variable_global_exists('misc_test_g')", "1"},
        {"variable_global_get('misc_test_g')", "5"},
        {"global.misc_test_g", "5"},
        {"variable_global_array_set('misc_test_ga', 3, 'c')", "0"},
        {"variable_global_array_get('misc_test_ga', 3)", "'c'"},
        {"global.misc_test_ga[3]", "'c'"},
        {"variable_global_array2_set('misc_test_g2', 2, 7, 'd')", "0"},
        {"variable_global_array2_get('misc_test_g2', 2, 7)", "'d'"},
        {"global.misc_test_g2[2, 7]", "'d'"},
        {"variable_global_array_get('misc_test_ga', 0)", "0"},
        {"variable_global_array_get('misc_test_ga', -1)", "0"},
        {"variable_global_array2_get('misc_test_g2', -1, 5)", "0"},
        {"variable_local_exists('misc_test_l')", "0"},
        {"variable_local_set('misc_test_l', 'v')", "0"},
        {"variable_local_exists('misc_test_l')", "1"},
        {"variable_local_get('misc_test_l')", "'v'"},
        {"misc_test_l", "'v'"},
        {"variable_local_array_set('misc_test_la', 4, 8)", "0"},
        {"misc_test_la[4]", "8"},
        {"variable_local_array2_set('misc_test_l2', 1, 2, 9)", "0"},
        {"variable_local_array2_get('misc_test_l2', 1, 2)", "9"},
        {"misc_test_l2[1, 2]", "9"},
        {"variable_local_exists('x')", "1"},
        {"variable_local_get('x')", "12.5"},
        {"variable_local_set('x', 20)", "0"},
        {"x", "20"},
        // A built-in's name in the global forms uses the store under its number.
        {"variable_global_set('y', 77)", "0"},
        {"variable_global_get('y')", "77"},
        {"y", "3"},
    };
    // Both are set before the loop because the last rows read them. The local forms reach the
    // built-in x itself: 12.5 is read, 20 is written, and plain x then gives 20. The global form
    // with 'y' stores 77 elsewhere, so the instance's y stays 3.
    self->I_X = 12.5;
    self->I_Y = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    // Reading an unset global or a negative index gave 0 without a message. Only indexes that are
    // too large are reported, as the next loop shows.
    EXPECT_TRUE(log.entries().empty());
    // The limit applies to either index of a two-dimensional array and to reading as well as
    // writing. The value 32000 itself is refused, while 31999, read after the loop, is accepted
    // and gives 0.
    const char* tooLarge[] = {
        "variable_global_array_get('misc_test_ga', 32000)", "variable_global_array_set('misc_test_ga', 32000, 1)",
        "variable_global_array2_get('misc_test_g2', 32000, 0)", "variable_global_array2_set('misc_test_g2', 0, 32000, 1)",
        "variable_local_array_get('misc_test_la', 40000)", "variable_local_array2_set('misc_test_l2', 1, 32000, 1)",
    };
    for (const char* c : tooLarge) {
        SCOPED_TRACE(c);
        log.clear();
        EXPECT_EQ(value(c), "ok:0");
        EXPECT_EQ(reported(), "Array index >= 32000");
    }
    EXPECT_EQ(value("variable_global_array2_get('misc_test_g2', 0, 31999)"), "ok:0");
    // With unset variables read as 0, every name exists.
    OPTION_VARIABLEERRORS = true;
    EXPECT_EQ(value("variable_global_exists('misc_test_never')"), "ok:1");
    EXPECT_EQ(value("variable_local_exists('misc_test_never')"), "ok:1");
}

TEST_F(MiscFunctions, NothingToGiveAndNoneOfTheUnitsNamesWaits)
{
    EXPECT_EQ(value("window_handle()"), "ok:0");
    EXPECT_EQ(value("show_debug_message('x')"), "ok:0");
    EXPECT_EQ(value("set_program_priority(2)"), "ok:0");
    // Walks the table of registered functions and picks out the names that MISC_FUNCTIONS also
    // knows. For those, the registered routine must be the very one from this unit. The final
    // count is fixed, so adding or removing a name in the unit means changing that number too.
    std::int32_t handled = 0;
    for (std::int32_t id = 0; id < THE_NUMB(); ++id) {
        if (BUILTIN_ROUTINE(MISC_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME)) {
            ++handled;
            EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(MISC_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
        }
    }
    // Every name of the unit.
    EXPECT_EQ(handled, 94);
}

TEST_F(MiscFunctions, ClipboardText)
{
    // Using a clipboard held in memory, which starts without text, makes the results independent
    // of what the desktop's clipboard contains.
    testing_support::ClipboardScope clipboard(std::make_unique<CMemoryClipboard>());
    EXPECT_EQ(value("clipboard_has_text()"), "ok:0");
    EXPECT_EQ(value("clipboard_get_text()"), "ok:''");
    // chr(200) is the single byte C8 and must come back unchanged, so the text passes through as
    // bytes without being converted to another encoding.
    EXPECT_EQ(value("clipboard_set_text('hi' + chr(200))"), "ok:0");
    EXPECT_EQ(value("clipboard_has_text()"), "ok:1");
    EXPECT_EQ(value("clipboard_get_text()"), "ok:'hi\xc8'");
    // A value that is not text replaces the stored text with an empty one. The number isn't turned
    // into "5", and the earlier text does not remain.
    EXPECT_EQ(value("clipboard_set_text(5)"), "ok:0");
    EXPECT_EQ(value("clipboard_get_text()"), "ok:''");
}

// A clock standing at one moment in a zone of fixed offset.
class CFixedClock final : public IDateClock {
public:
    CFixedClock(std::int64_t ms, std::int64_t offset) : ms(ms), offset(offset) {}
    std::int64_t unixMilliseconds() override { return ms; }
    // The moment asked about is ignored, so the zone has no summer time. The offset is in seconds
    // and positive to the east: 7200 makes local time two hours later than UTC.
    std::int64_t localOffsetSeconds(std::int64_t) override { return offset; }

private:
    std::int64_t ms, offset;
};

// DATE_SET_CLOCK hands back the clock it replaces. SetUp keeps that one and TearDown installs it
// again, so a test may set other clocks in between and drop what those calls return.
class DateFunctions : public MiscFunctions {
protected:
    void SetUp() override
    {
        MiscFunctions::SetUp();
        // 5 July 2009, 12:34:56.789 UTC.
        kept = DATE_SET_CLOCK(std::make_unique<CFixedClock>(1246797296789, 0));
    }
    void TearDown() override
    {
        DATE_SET_CLOCK(std::move(kept));
        MiscFunctions::TearDown();
    }
    std::unique_ptr<IDateClock> kept;
};

// A date is a count of days from 30 December 1899, with the time of day as the fraction. Below
// zero the fraction still counts forward from midnight: -1.25 is day -1 at a quarter of the day,
// so 29 December at 6 o'clock. For the same reason date_date_of cuts toward zero and gives -1, not
// -2.
TEST_F(DateFunctions, CreatingAndReading)
{
    // Impossible dates and times give 0 instead of rolling over, with one exception: 24:00:00
    // counts as the start of the next day, while 24:00:01 is refused. Weekdays run from 1 for
    // Sunday to 7 for Saturday. Weeks start on Monday and belong to the year that holds most of
    // their days, so Friday 1 January 2010 is still in week 53.
    const Case cases[] = {
        {"date_create_date(1899, 12, 30)", "0"},
        {"date_create_date(1900, 1, 1)", "2"},
        {"date_create_datetime(1899, 12, 31, 18, 0, 0)", "1.75"},
        {"date_create_datetime(1899, 12, 29, 6, 0, 0)", "-1.25"},
        {"date_create_date(2007, 2, 29)", "0"},
        {"date_valid_date(2008, 2, 29)", "1"},
        {"date_valid_date(1900, 2, 29)", "0"},
        {"date_valid_date(2000, 2, 29)", "1"},
        {"date_valid_date(0, 1, 1)", "0"},
        {"date_valid_date(9999, 12, 31)", "1"},
        {"date_valid_date(10000, 1, 1)", "0"},
        {"date_create_date(2000, -1, 1)", "0"},
        {"date_create_datetime(2007, 13, 1, 0, 0, 0)", "0"},
        {"date_create_datetime(2007, 1, 1, 24, 0, 1)", "0"},
        {"date_create_datetime(2007, 1, 1, 24, 0, 0) == date_create_date(2007, 1, 2)", "1"},
        {"date_create_time(12, 0, 0)", "0.5"},
        {"date_create_time(24, 0, 0)", "1"},
        {"date_create_time(23, 60, 0)", "0"},
        {"date_valid_time(24, 0, 0)", "1"},
        {"date_valid_time(24, 0, 1)", "0"},
        {"date_valid_datetime(2008, 2, 29, 23, 59, 59)", "1"},
        {"date_valid_datetime(2008, 2, 30, 0, 0, 0)", "0"},
        {"date_get_year(39999.75)", "2009"},
        {"date_get_month(39999.75)", "7"},
        {"date_get_day(39999.75)", "5"},
        {"date_get_hour(39999.75)", "18"},
        {"date_get_minute(date_create_datetime(2009, 7, 5, 12, 34, 56))", "34"},
        {"date_get_second(date_create_datetime(2009, 7, 5, 12, 34, 56))", "56"},
        {"date_get_hour(-1.25)", "6"},
        {"date_get_day(-1.25)", "29"},
        {"date_get_weekday(date_create_date(2000, 1, 1))", "7"},
        {"date_get_weekday(1)", "1"},
        {"date_get_weekday(0)", "7"},
        {"date_get_weekday(-1)", "6"},
        {"date_get_weekday(-7)", "7"},
        {"date_get_weekday(-6.5)", "1"},
        {"date_get_week(date_create_date(2010, 1, 1))", "53"},
        {"date_get_week(date_create_date(2010, 1, 4))", "1"},
        {"date_get_week(date_create_date(2008, 12, 29))", "1"},
        {"date_get_week(date_create_date(2009, 12, 31))", "53"},
        {"date_get_week(date_create_date(2005, 1, 2))", "53"},
        {"date_get_week(date_create_date(2006, 1, 1))", "52"},
        {"date_get_week(date_create_date(2007, 12, 31))", "1"},
        {"date_get_day_of_year(date_create_date(2008, 12, 31))", "366"},
        {"date_get_day_of_year(date_create_date(2009, 1, 1))", "1"},
        {"date_get_day_of_year(-1.25)", "363"},
        {"date_get_hour_of_year(date_create_datetime(2009, 1, 2, 3, 0, 0))", "27"},
        {"date_get_minute_of_year(date_create_datetime(2009, 1, 2, 3, 4, 0))", "1624"},
        {"date_get_second_of_year(date_create_datetime(2009, 1, 2, 3, 4, 5))", "97445"},
        {"date_days_in_month(date_create_date(2008, 2, 10))", "29"},
        {"date_days_in_month(date_create_date(2100, 2, 10))", "28"},
        {"date_days_in_year(date_create_date(2000, 6, 1))", "366"},
        {"date_days_in_year(date_create_date(1900, 6, 1))", "365"},
        {"date_leap_year(date_create_date(2400, 1, 1))", "1"},
        {"date_leap_year(date_create_date(2009, 1, 1))", "0"},
        {"date_date_of(1.5)", "1"},
        {"date_time_of(1.5)", "0.5"},
        {"date_date_of(-1.25)", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    // The refused dates and times above give their 0 silently, so a script has to use the
    // date_valid functions to tell a refusal from day 0.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DateFunctions, OutOfRangeValuesReadAsDayZero)
{
    // The fourth value overflows a double, and the last two lie just outside the calendar, which
    // runs from day -693593 to day 2958465. These all read like a real 0: midnight on 30 December
    // 1899, a Saturday.
    const char* values[] = {"0", "power(10, 300)", "-power(10, 300)", "sqr(power(10, 200))", "3000000", "-700000"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        // The brackets serve as the call's argument list, so appending this text to a function
        // name gives the complete call, such as date_get_year(0).
        const std::string d = std::string("(") + v + ")";
        EXPECT_EQ(value("date_get_year" + d), "ok:1899");
        EXPECT_EQ(value("date_get_month" + d), "ok:12");
        EXPECT_EQ(value("date_get_day" + d), "ok:30");
        EXPECT_EQ(value("date_get_hour" + d), "ok:0");
        EXPECT_EQ(value("date_datetime_string" + d), "ok:'30-12-99'");
        EXPECT_EQ(value("date_get_weekday" + d), "ok:7");
    }
    // The first and last days of the range still decode as themselves, so the fallback to day 0
    // begins only beyond them.
    EXPECT_EQ(value("date_get_year(date_create_date(9999, 12, 31))"), "ok:9999");
    EXPECT_EQ(value("date_get_year(date_create_date(1, 1, 1))"), "ok:1");
}

TEST_F(DateFunctions, IncrementsSpansAndComparisons)
{
    // Adding months or years keeps the day number if it exists and otherwise takes the last day of
    // the month: 31 January plus one month is 28 or 29 February. A result after year 9999 gives 0.
    // Spans have no sign, so the order of the two dates doesn't matter, and they use average
    // lengths of 365.25 days a year and 30.4375 a month.
    const Case cases[] = {
        {"date_inc_year(date_create_date(2008, 2, 29), 1) == date_create_date(2009, 2, 28)", "1"},
        {"date_inc_year(date_create_date(2008, 2, 29), 4) == date_create_date(2012, 2, 29)", "1"},
        {"date_inc_month(date_create_date(2009, 1, 31), 1) == date_create_date(2009, 2, 28)", "1"},
        {"date_inc_month(date_create_date(2008, 1, 31), 1) == date_create_date(2008, 2, 29)", "1"},
        {"date_inc_month(date_create_date(2008, 1, 31), -2) == date_create_date(2007, 11, 30)", "1"},
        {"date_inc_month(date_create_datetime(2009, 1, 31, 12, 0, 0), 13) == date_create_datetime(2010, 2, 28, 12, 0, 0)",
         "1"},
        {"date_inc_year(date_create_date(9999, 1, 1), 1)", "0"},
        {"date_inc_week(10, 2)", "24"},
        {"date_inc_day(10.5, -3)", "7.5"},
        {"date_inc_hour(1, 12)", "1.5"},
        {"date_inc_minute(1, 720)", "1.5"},
        {"date_inc_second(1, 43200)", "1.5"},
        // Across day 0 the time of day is kept.
        {"date_inc_day(0.5, -1)", "-1.5"},
        {"date_inc_day(1.25, -2)", "-1.25"},
        {"date_inc_hour(-1.25, 24)", "0.25"},
        {"date_inc_day(-2.75, 1)", "-1.75"},
        {"date_day_span(date_create_datetime(2009, 1, 1, 0, 0, 0), date_create_datetime(2009, 1, 2, 12, 0, 0))", "1.5"},
        {"date_year_span(0, 365.25)", "1"},
        {"date_month_span(0, 30.4375)", "1"},
        {"date_week_span(14, 0)", "2"},
        {"date_hour_span(1.5, 1)", "12"},
        {"date_minute_span(1, 1.5)", "720"},
        {"date_second_span(1, 1.5)", "43200"},
        {"date_day_span(0.5, -1.5)", "1"},
        {"date_day_span(-1.25, 1.25)", "2"},
        {"date_day_span(-1.25, -2.75)", "0.5"},
        {"date_compare_datetime(10, 10 + 0.5 / 86400000)", "0"},
        {"date_compare_datetime(10, 10 + 2 / 86400000)", "-1"},
        {"date_compare_datetime(11, 10)", "1"},
        {"date_compare_datetime(-1.25, -1.75)", "-1"},
        {"date_compare_date(10.2, 10.9)", "0"},
        {"date_compare_date(9.9, 10.1)", "-1"},
        {"date_compare_date(11, 10)", "1"},
        {"date_compare_time(3.25, 10.25)", "0"},
        {"date_compare_time(3.25, 10.5)", "-1"},
        {"date_compare_time(-1.25, 0.25)", "0"},
        {"date_compare_time(3.75, 10.5)", "1"},
    };
    // In the comparison rows, -1 means the first date is earlier and 1 that it is later. Moments
    // half a millisecond apart count as equal, while 2 milliseconds make a difference. The time
    // comparison looks at the fraction alone, so 3.25 and 10.25 are equal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
}

TEST_F(DateFunctions, TextForms)
{
    // Day and month have no leading zero, the year is cut to two digits, and the time has two
    // digits in each part. The combined form leaves the time out at exactly midnight, but one
    // second later it is shown.
    const Case cases[] = {
        {"date_date_string(date_create_date(2007, 3, 25))", "'25-3-07'"},
        {"date_datetime_string(date_create_datetime(2009, 7, 5, 12, 0, 0))", "'5-7-09 12:00:00'"},
        {"date_datetime_string(date_create_date(2009, 7, 5))", "'5-7-09'"},
        {"date_time_string(date_create_time(9, 5, 0))", "'09:05:00'"},
        {"date_datetime_string(date_create_datetime(2000, 12, 31, 0, 0, 1))", "'31-12-00 00:00:01'"},
        {"date_date_string(date_create_date(1, 1, 1))", "'1-1-01'"},
        {"date_time_string(date_create_datetime(2009, 7, 5, 23, 59, 59))", "'23:59:59'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
}

TEST_F(DateFunctions, TheClockAndItsZone)
{
    // The clock stands at 56.789 seconds, so showing 56 means the milliseconds are dropped, not
    // rounded up to 57.
    EXPECT_EQ(value("date_datetime_string(date_current_datetime())"), "ok:'5-7-09 12:34:56'");
    EXPECT_EQ(value("date_current_date() == date_create_date(2009, 7, 5)"), "ok:1");
    EXPECT_EQ(value("date_time_string(date_current_time())"), "ok:'12:34:56'");
    EXPECT_EQ(value("date_current_time() < 1"), "ok:1");
    // Only the day counts here: 23:00 on the same date is today although it lies ahead of the
    // clock, while 23:00 the evening before is not, although it is less than a day away.
    EXPECT_EQ(value("date_is_today(date_create_datetime(2009, 7, 5, 23, 0, 0))"), "ok:1");
    EXPECT_EQ(value("date_is_today(date_create_date(2009, 7, 6))"), "ok:0");
    EXPECT_EQ(value("date_is_today(date_create_datetime(2009, 7, 4, 23, 0, 0))"), "ok:0");
    // Two hours east of UTC it is later in the day; near midnight, already tomorrow.
    DATE_SET_CLOCK(std::make_unique<CFixedClock>(1246797296789, 7200));
    EXPECT_EQ(value("date_time_string(date_current_time())"), "ok:'14:34:56'");
    // This moment is 22:00 UTC on 5 July. Two hours added make it exactly midnight on 6 July,
    // which is why the text has no time part.
    DATE_SET_CLOCK(std::make_unique<CFixedClock>(1246831200000, 7200));
    EXPECT_EQ(value("date_datetime_string(date_current_datetime())"), "ok:'6-7-09'");
    // The system clock reads the zone of TZ.
    DATE_SET_CLOCK(nullptr);
    {
        testing_support::CScopedEnv zone("TZ", std::string("UTC"));
        // The C library keeps the zone it has already read, so a change to TZ takes effect
        // reliably only after tzset.
        tzset();
        EXPECT_EQ(DATE_CLOCK().localOffsetSeconds(1246797296), 0);
    }
    {
        // In the TZ notation the sign is the reverse of the offset: "XYZ-2" is a zone two hours
        // east of UTC, hence +7200 below.
        testing_support::CScopedEnv zone("TZ", std::string("XYZ-2"));
        tzset();
        EXPECT_EQ(DATE_CLOCK().localOffsetSeconds(1246797296), 7200);
    }
    // Runs after the scoped TZ values have gone, so that the C library doesn't keep the test zone
    // for whatever runs next.
    tzset();
}

TEST(DateSerials, AgreeWithTheCalendar)
{
    EXPECT_EQ(DATE_DAY_SERIAL(1899, 12, 30), 0);
    // 25569 is the serial of the Unix epoch, the number that links the clock's milliseconds since
    // 1970 to day serials.
    EXPECT_EQ(DATE_DAY_SERIAL(1970, 1, 1), 25569);
    EXPECT_EQ(DATE_DAY_SERIAL(2000, 1, 1), 36526);
    EXPECT_EQ(DATE_DAY_SERIAL(1, 1, 1), -693593);
    EXPECT_EQ(DATE_DAY_SERIAL(9999, 12, 31), 2958465);
    // Every day from year 1 to 9999 reads back as itself with the right weekday.
    std::int64_t serial = DATE_DAY_SERIAL(1, 1, 1);
    std::int32_t weekday = DATE_WEEKDAY(serial);
    // Takes the last day of each month in every 37th year. That day is the one most sensitive to
    // month lengths, and since 37 is odd the sampled years include both leap years and ordinary
    // ones.
    for (std::int32_t y = 1; y <= 9999; y += 37) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            const std::int32_t d = DATE_DAYS_IN_MONTH(y, m);
            const std::int64_t s = DATE_DAY_SERIAL(y, m, d);
            const RDateParts p = DATE_DECODE(static_cast<double>(s));
            ASSERT_EQ(p.year, y);
            ASSERT_EQ(p.month, m);
            ASSERT_EQ(p.day, d);
        }
    }
    // Checks the weekday on 3000 days in a row from the first day of year 1. The step weekday % 7
    // + 1 goes from 7 back to 1. The serials here are far below zero, where a plain remainder
    // would come out negative.
    for (std::int64_t s = serial; s < serial + 3000; ++s) {
        ASSERT_EQ(DATE_WEEKDAY(s), weekday);
        weekday = weekday % 7 + 1;
    }
    // A time of day that rounds up to midnight is the next day.
    const RDateParts p = DATE_DECODE(1.9999999999);
    // The value is about 9 microseconds short of day 2. Rounding the time must carry into the date
    // and give 1 January 1900 at hour 0, not hour 24 on 31 December.
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.hour, 0);
}

// External functions of the library built with the tests, defined and called by scripts.
class ExternalFunctions : public MiscFunctions {
protected:
    // The tests expect their first definition to get id 0, so the definitions of one test must be
    // gone before the next one starts.
    void TearDown() override
    {
        DLL_END();
        MiscFunctions::TearDown();
    }
    // The library's path as a script string.
    const std::string lib = std::string("'") + VELMORA_EXTERNAL_LIBRARY + "'";
    testing_support::Kept<bool> secure{SECURE_MODE};
};

TEST_F(ExternalFunctions, DefineAndCallEveryForm)
{
    // The general form takes the calling convention, the result type, the argument count and then
    // one type per argument. The numbered forms, such as external_define2, have neither convention
    // nor count.
    EXPECT_EQ(value("external_define(" + lib + ", 'ext_add', dll_cdecl, ty_real, 2, ty_real, ty_real)"), "ok:0");
    EXPECT_EQ(value("external_call(0, 1.5, 2)"), "ok:3.5");
    EXPECT_EQ(value("external_call2(0, 1.5, 2)"), "ok:3.5");
    // The same function again keeps its id.
    EXPECT_EQ(value("external_define2(" + lib + ", 'ext_add', ty_real, ty_real, ty_real)"), "ok:0");
    EXPECT_EQ(value("external_define1(" + lib + ", 'ext_greet', ty_string, ty_string)"), "ok:1");
    EXPECT_EQ(value("external_call1(1, 'there')"), "ok:'hi there'");
    // In the numbered forms the argument types come first and the result type last. Here 0, 0, 0,
    // 1, 0 makes the fourth argument text, matching 'ab' in the call, and the result a number.
    EXPECT_EQ(value("external_define4(" + lib + ", 'ext_pick', 0, 0, 0, 1, 0)"), "ok:2");
    EXPECT_EQ(value("external_call4(2, 1, 2, 3, 'ab')"), "ok:2123");
    // With five arguments only the result type is given. Above four arguments text isn't allowed,
    // so the arguments can only be numbers and need no types.
    EXPECT_EQ(value("external_define5(" + lib + ", 'ext_weighted5', ty_real)"), "ok:3");
    EXPECT_EQ(value("external_call5(3, 1, 1, 1, 1, 1)"), "ok:15");
    EXPECT_EQ(value("external_define(" + lib + ", 'ext_null', dll_stdcall, ty_string, 0)"), "ok:4");
    EXPECT_EQ(value("external_call(4)"), "ok:''");
    // Wrong counts, unknown ids and a released library give the real 0 without a message.
    for (const char* call : {"external_call(0, 1)", "external_call(0, 1, 2, 3)", "external_call(9)",
                             "external_call0(-1)", "external_call()"})
        EXPECT_EQ(value(call), "ok:0") << call;
    EXPECT_EQ(value("external_free(" + lib + ")"), "ok:0");
    EXPECT_EQ(value("external_call(0, 1.5, 2)"), "ok:0");
    // Covers the whole test, since the log isn't cleared on the way: calls with a wrong count, an
    // unknown id or a released library return 0 without a report.
    EXPECT_EQ(reported(), "");
}

TEST_F(ExternalFunctions, ANameInOtherLettersIsTheSameFunction)
{
    EXPECT_EQ(value("external_define2(" + lib + ", 'ext_add', ty_real, ty_real, ty_real)"), "ok:0");
    EXPECT_EQ(value("external_define(" + lib + ", 'EXT_ADD', dll_cdecl, ty_real, 2, ty_real, ty_real)"), "ok:0");
    EXPECT_EQ(value("external_call(0, 1.5, 2)"), "ok:3.5");
    // Released, the library opens again and the function is found under its first name.
    EXPECT_EQ(value("external_free(" + lib + ")"), "ok:0");
    EXPECT_EQ(value("external_define2(" + lib + ", 'Ext_Add', ty_real, ty_real, ty_real)"), "ok:0");
    EXPECT_EQ(value("external_call2(0, 1.5, 2)"), "ok:3.5");
    // Three definitions in different letter case, one of them after the release, still make a
    // single entry, so a script that kept id 0 can go on using it.
    EXPECT_EQ(DLL_FUNCTION_NUMBER(), 1);
    EXPECT_EQ(reported(), "");
}

TEST_F(ExternalFunctions, RefusalsAreReported)
{
    // Hides the outer Case on purpose of storage: these texts are joined with the library path at
    // run time, so the row has to own them as strings. The result here includes the "ok:" prefix.
    struct Case {
        std::string code, result, message;
    };
    // Two results tell the refusals apart. A badly formed definition, with a count that doesn't
    // match the types or text among more than four arguments, gives 0. A library or function that
    // can't be found gives -1.
    const Case cases[] = {
        {"external_define(" + lib + ", 'ext_add', 0, 0)", "ok:0", "Wrong number of arguments to external_define()"},
        {"external_define(" + lib + ", 'ext_add', 0, 0, 2, 0)", "ok:0",
         "Wrong number of arguments to external_define()"},
        {"external_define(" + lib + ", 'ext_weighted5', 0, 0, 5, 0, 0, 0, 0, ty_string)", "ok:0",
         "DLL functions with more than 4 arguments cannot have string arguments"},
        {"external_define(" + lib + ", 'no_such', 0, 0, 0)", "ok:-1", "Error defining an external function."},
        {"external_define0('no_such_library.so', 'f', 0)", "ok:-1", "Error defining an external function."},
        {"external_define8(" + lib + ", 'missing_fn', 0)", "ok:-1", "Error defining an external function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        EXPECT_EQ(value(c.code), c.result);
        EXPECT_NE(reported().find(c.message), std::string::npos) << reported();
    }

    // 17 arguments cannot be written in a script (it takes 16): the handler is called directly.
    std::vector<RValue> args(22);
    args[0] = RValue::string(VELMORA_EXTERNAL_LIBRARY);
    args[1] = RValue::string("ext_add");
    // The count agrees with the list, since 5 leading values and 17 types make 22. The check for a
    // wrong number of arguments therefore passes, and the limit of 16 is what refuses the call.
    args[4] = RValue::real(17);
    log.clear();
    const RValue r = BUILTIN_ROUTINE(MISC_FUNCTIONS(), "external_define")(self, other, 22, args.data());
    EXPECT_EQ(r.VAL, 0);
    EXPECT_NE(reported().find("DLL functions can have at most 16 arguments"), std::string::npos);
}

TEST_F(ExternalFunctions, SecureModeRefusesEveryOne)
{
    // Defined while the mode is still off, so id 0 is valid and the refusals below come from the
    // mode and not from an unknown function.
    EXPECT_EQ(value("external_define2(" + lib + ", 'ext_add', 0, 0, 0)"), "ok:0");
    SECURE_MODE = true;
    // The plain literals are wrapped in std::string because the elements of a braced list in a
    // range-based for must all have the same type.
    for (const std::string& code : {"external_define2(" + lib + ", 'ext_add', 0, 0, 0)",
                                   std::string("external_call2(0, 1, 2)"), std::string("external_call(0, 1, 2)"),
                                   "external_free(" + lib + ")",
                                   "external_define(" + lib + ", 'ext_add', 0, 0, 2, 0, 0)"}) {
        SCOPED_TRACE(code);
        log.clear();
        EXPECT_EQ(value(code), "ok:0");
        EXPECT_NE(reported().find("In secure mode you cannot use DLLs"), std::string::npos);
    }
    // With the mode off again, id 0 still works and 1 + 2 gives 3, so the refused external_free
    // had no effect.
    SECURE_MODE = false;
    // The library was not released.
    EXPECT_EQ(value("external_call2(0, 1, 2)"), "ok:3");
}

}  // namespace
}  // namespace quon
