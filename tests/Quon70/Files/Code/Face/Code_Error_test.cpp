// Error texts: line, column and source line of compile errors, the expression form,
// the first-error rule, and the action prefix of errors shown during events.
#include "Code/Face/Code_Error.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Code/Face/Code_ErrorBox.h"
#include "Quon70/Files/Code/Code_TestTools.h"
#include "Event/Event_Name.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "support/ErrorRecords.h"
#include "support/FileText.h"
#include "support/Kept.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

class Errors : public test::CodeTest {};

TEST_F(Errors, ProgramAndExpressionTexts) {
    struct Case { const char* text; bool expression; std::int32_t position; const char* result; };
    const Case cases[] = {
        {"x = ;", false, 5, "Error in code at line 1:\r   x = ;\r\rat position 5: M"},
        {"a\rbb\rccc", false, 4, "Error in code at line 2:\r   bb\r\rat position 2: M"},
        // At a line break: the end of the line it ends.
        {"a\rbb\rccc", false, 5, "Error in code at line 2:\r   bb\r\rat position 3: M"},
        {"a\rbb\rccc", false, 8, "Error in code at line 3:\r   ccc\r\rat position 3: M"},
        {"x", false, 0, "Error in code at line 1:\r   x\r\rat position 1: M"},
        {"", false, 3, "Error in code at line 1:\r   \r\rat position 0: M"},
        {"ab\r", false, 9, "Error in code at line 1:\r   ab\r\rat position 3: M"},
        // Line feeds, as the editor's code windows hand the text over, and CR LF pairs break
        // lines as a CR does: one line each.
        {"a\nb\nc", false, 5, "Error in code at line 3:\r   c\r\rat position 1: M"},
        {"hspeed = 1;\nif (x > ) { y = 1", false, 21, "Error in code at line 2:\r   if (x > ) { y = 1\r\rat position 9: M"},
        {"a\r\nbb\r\nccc", false, 8, "Error in code at line 3:\r   ccc\r\rat position 1: M"},
        {"a\r\nbb\r\nccc", false, 6, "Error in code at line 2:\r   bb\r\rat position 3: M"},  // at the CR
        {"a\r\nbb\r\nccc", false, 7, "Error in code at line 2:\r   bb\r\rat position 3: M"},  // at its LF
        {"a\n\r\nb\r\rc", false, 8, "Error in code at line 5:\r   c\r\rat position 1: M"},
        {"\n\n", false, 2, "Error in code at line 2:\r   \r\rat position 1: M"},
        {"a +", true, 4, "Error in expression:a +\r position 3: M"},
        {"", true, 1, "Error in expression:\r position 0: M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCode code(c.text, c.expression);
        EXPECT_EQ(CODE_ERROR_TEXT(code, c.position, "M"), c.result);
    }
}

TEST_F(Errors, OnlyTheFirstErrorIsRecorded) {
    testing_support::LogCapture log;
    CCode code("abc", false);
    CODE_REPORT_ERROR(code, 1, "first");
    CODE_REPORT_ERROR(code, 2, "second");
    EXPECT_TRUE(G_CODE_ERROR_OCCURED);
    EXPECT_EQ(CODE_ERROR_STRING, "Error in code at line 1:\r   abc\r\rat position 1: first");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Code_Report_Error: " + CODE_ERROR_STRING);
}

TEST_F(Errors, ActionPrefix) {
    RErrorContext saved = ERROR_CONTEXT();
    RErrorContext& c = ERROR_CONTEXT();
    OBJECTS().put(4, "obj4", std::make_unique<CObject>());
    TIMELINES().put(1, "tl1", std::make_unique<CTimeLine>());
    c.CURRENT_EVENT_TYPE = 3;
    c.CURRENT_EVENT_NUMBER = 0;
    c.CURRENT_OBJECT = 4;
    c.CURRENT_ACTION_INDEX = 2;
    EXPECT_EQ(ERROR_ACTION_TEXT("bad", true),
              "FATAL ERROR in\r\naction number 3\r\nof " + common::GET_EVENT_NAME(3, 0, OBJECT_NAME) +
                  "\r\nfor object obj4:\r\n\r\nbad");
    c.CURRENT_EVENT_TYPE = TIMELINE_EVENT_TYPE;
    c.CURRENT_EVENT_NUMBER = 25;
    c.CURRENT_OBJECT = 1;
    c.CURRENT_ACTION_INDEX = 0;
    EXPECT_EQ(ERROR_ACTION_TEXT("bad", false),
              "ERROR in\r\naction number 1\r\nat time step 25\r\nof time line tl1:\r\n\r\nbad");
    // Creation code, which no action runs, names the room, or the instance and its object.
    RGameNames names = CODE_GAME_NAMES;
    const RGameNames kept = std::exchange(CODE_GAME_NAMES, names);
    CODE_GAME_NAMES.ROOM_NAME = [](std::int32_t index) { return "rm" + std::to_string(index); };
    c.CURRENT_EVENT_TYPE = ROOM_CODE_EVENT_TYPE;
    c.CURRENT_EVENT_NUMBER = 0;
    c.CURRENT_OBJECT = 6;
    EXPECT_EQ(ERROR_ACTION_TEXT("short", true), "FATAL ERROR in\r\ncreation code\r\nof room rm6:\r\n\r\nshort");
    c.CURRENT_EVENT_TYPE = INSTANCE_CODE_EVENT_TYPE;
    c.CURRENT_EVENT_NUMBER = 100007;
    c.CURRENT_OBJECT = 4;
    EXPECT_EQ(ERROR_ACTION_TEXT("bad", false),
              "ERROR in\r\ncreation code\r\nof instance 100007\r\nof object obj4:\r\n\r\nbad");
    CODE_GAME_NAMES = kept;
    testing_support::LogCapture log;
    ERROR_SHOW_ACTION("x", false);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Error_Show: " + ERROR_ACTION_TEXT("x", false));
    c = saved;
    OBJECT_INIT();
    TIMELINE_INIT();
}

// A box that records what it was asked and gives the answers in turn.
class CRecordedBox final : public IErrorBox {
public:
    explicit CRecordedBox(std::vector<TErrorAnswer> answers) : answers(std::move(answers)) {}
    TErrorAnswer ask(std::string_view text, bool ends) override
    {
        asked.push_back({std::string(text), ends});
        const TErrorAnswer answer = next < answers.size() ? answers[next] : TErrorAnswer::Ignore;
        ++next;
        return answer;
    }
    struct RAsked {
        std::string text;
        bool ends;
    };
    std::vector<RAsked> asked;

private:
    std::vector<TErrorAnswer> answers;
    std::size_t next = 0;
};

// The game's three error settings, the box installed for one test, and the run's answers
// forgotten before and after it.
class ErrorSettings : public ::testing::Test {
protected:
    ErrorSettings() { ERROR_RUN_RESET(); }
    ~ErrorSettings() override
    {
        ERROR_SET_BOX(nullptr);
        ERROR_RUN_RESET();
    }
    CRecordedBox& install(std::vector<TErrorAnswer> answers)
    {
        auto box = std::make_unique<CRecordedBox>(std::move(answers));
        CRecordedBox& kept = *box;
        ERROR_SET_BOX(std::move(box));
        return kept;
    }
    testing_support::CInFolder here;
    testing_support::Kept<bool> display{OPTION_DISPLAYERRORS}, write{OPTION_WRITEERRORS}, abort{OPTION_ABORTERRORS};
};

// Three errors in a row under each setting and answer: what the box was asked and whether
// it offered the end alone, what game_errors.log holds (each record after the time it came)
// and whether the game ends. Every error is logged whatever the settings.
TEST_F(ErrorSettings, EachSettingShowsWritesAndEndsAsItSays)
{
    using A = TErrorAnswer;
    struct Case {
        const char* name;
        bool display, write, abort, fatalSecond;
        std::vector<A> answers;
        std::size_t boxes;
        const char* file;  // nullptr: no file
        bool ends;
    };
    const Case cases[] = {
        {"none", false, false, false, false, {}, 0, nullptr, false},
        {"display, ignore", true, false, false, false, {A::Ignore, A::Ignore, A::Ignore}, 3, nullptr, false},
        {"display, ignore all", true, false, false, false, {A::IgnoreAll}, 1, nullptr, false},
        {"display, end", true, false, false, false, {A::EndGame}, 1, nullptr, true},
        {"write", false, true, false, false, {}, 0, "e1\na\n\ne2\n\ne3\n\n", false},
        {"abort", false, false, true, false, {}, 0, nullptr, true},
        {"display and abort", true, false, true, false, {A::Ignore}, 1, nullptr, true},
        {"write and abort", false, true, true, false, {}, 0, "e1\na\n\ne2\n\ne3\n\n", true},
        // A fatal error shows its box even where errors are not displayed, and after Ignore all.
        {"none, fatal", false, false, false, true, {}, 1, nullptr, true},
        {"display, ignore all, fatal", true, false, false, true, {A::IgnoreAll}, 2, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ERROR_FILENAME);
        ERROR_RUN_RESET();
        OPTION_DISPLAYERRORS = c.display;
        OPTION_WRITEERRORS = c.write;
        OPTION_ABORTERRORS = c.abort;
        CRecordedBox& box = install(c.answers);
        testing_support::LogCapture log;
        const std::time_t before = std::time(nullptr);
        ERROR_SHOW("e1\ra", false);
        ERROR_SHOW("e2", c.fatalSecond);
        ERROR_SHOW("e3", false);
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(log.errors(), (std::vector<std::string>{"Error_Show: e1\ra", "Error_Show: e2", "Error_Show: e3"}));
        EXPECT_EQ(box.asked.size(), c.boxes);
        if (!box.asked.empty()) {
            EXPECT_EQ(box.asked[0].text, c.display ? "e1\ra" : "e2");
            // A game that aborts on errors ends whatever the answer: its box offers the end alone.
            EXPECT_EQ(box.asked[0].ends, c.abort || !c.display);
            EXPECT_EQ(box.asked.back().ends, c.fatalSecond || c.abort);
        }
        if (c.file) {
            const testing_support::RErrorRecords written =
                testing_support::readErrorRecords(testing_support::readFileText(ERROR_FILENAME));
            EXPECT_EQ(written.text, c.file);
            EXPECT_EQ(written.times.size(), 3u);
            for (std::time_t when : written.times) {
                EXPECT_GE(when, before);
                EXPECT_LE(when, after);
            }
        } else
            EXPECT_FALSE(std::filesystem::exists(ERROR_FILENAME));
        EXPECT_EQ(ERROR_GAME_ENDING, c.ends);
    }
}

// The file keeps what earlier runs wrote: each error is added at its end.
TEST_F(ErrorSettings, TheFileIsAppendedTo)
{
    OPTION_DISPLAYERRORS = false;
    OPTION_WRITEERRORS = true;
    OPTION_ABORTERRORS = false;
    std::ofstream(ERROR_FILENAME, std::ios::binary) << "earlier\n\n";
    ERROR_SHOW("ERROR in\r\naction number 1\r\n:\r\n\r\nbad", false);
    const testing_support::RErrorRecords written =
        testing_support::readErrorRecords(testing_support::readFileText(ERROR_FILENAME));
    EXPECT_EQ(written.text, "earlier\n\nERROR in\naction number 1\n:\n\nbad\n\n");
    EXPECT_EQ(written.times.size(), 1u);
}

// A record starts with the local date and time the error came, then its lines.
TEST(ErrorFile, ARecordStartsWithTheLocalDateAndTime)
{
    struct Case {
        const char* zone;
        const char* record;
    };
    const Case cases[] = {
        {"UTC0", "2026-12-17 21:51:20 ERROR in\naction number 1\n\nbad\n\n"},
        {"CET-1", "2026-12-17 22:51:20 ERROR in\naction number 1\n\nbad\n\n"},
        // West of Greenwich the clock is behind.
        {"EST5", "2026-12-17 16:51:20 ERROR in\naction number 1\n\nbad\n\n"},
    };
    // 2026-12-17 21:51:20 UTC.
    constexpr std::time_t when = 1797544280;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        testing_support::CScopedEnv zone{"TZ", std::optional<std::string>(c.zone)};
        ::tzset();
        EXPECT_EQ(ERROR_FILERECORD("ERROR in\r\naction number 1\r\rbad", when), c.record);
    }
    ::tzset();
}

// While a debug run listens, every error goes to it and no box shows; the settings still
// write and end as they say.
TEST_F(ErrorSettings, AListenerTakesTheErrorsInPlaceOfTheBox)
{
    OPTION_DISPLAYERRORS = true;
    OPTION_WRITEERRORS = false;
    OPTION_ABORTERRORS = false;
    CRecordedBox& box = install({});
    std::vector<std::pair<std::string, bool>> heard;
    ERROR_SET_LISTENER([&](std::string_view text, bool fatal) { heard.emplace_back(std::string(text), fatal); });
    ERROR_SHOW("one", false);
    EXPECT_FALSE(ERROR_GAME_ENDING);
    ERROR_SHOW("two", true);
    ERROR_SET_LISTENER(nullptr);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"one", false}, {"two", true}}));
    EXPECT_TRUE(ERROR_GAME_ENDING);
}

// Without a box of the program's, the box answers by itself: with the answer a test names,
// logging what it would show, else with Ignore; a fatal error's answer is the end.
TEST_F(ErrorSettings, TheUnattendedBoxLogsAndTakesTheNamedAnswer)
{
    constexpr const char* all = "Ignore, Ignore all, End the game";
    struct Case {
        const char* named;  // nullptr: unset
        bool ends;
        TErrorAnswer answer;
        const char* said;  // nullptr: nothing logged, as no test answers
        const char* buttons = all;
    };
    const Case cases[] = {
        {nullptr, false, TErrorAnswer::Ignore, nullptr},
        {"Ignore all", false, TErrorAnswer::IgnoreAll, "Ignore all"},
        {"End the game", false, TErrorAnswer::EndGame, "End the game"},
        {"nonsense", false, TErrorAnswer::Ignore, "Ignore"},
        {"Ignore", true, TErrorAnswer::EndGame, "End the game", "End the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "unset");
        testing_support::CScopedEnv answer{ERRORBOX_ANSWER_VARIABLE, c.named ? std::optional<std::string>(c.named)
                                                                            : std::nullopt};
        testing_support::LogCapture log;
        CUnattendedErrorBox box;
        EXPECT_EQ(box.ask("ERROR in\r\nx:\r\rbad", c.ends), c.answer);
        if (!c.said) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Error box: ERROR in\nx:\n\nbad\nButtons: " +
                                                         std::string(c.buttons) + "\nAnswered: " + c.said +
                                                         " @ Error_Box"}));
    }
}

// The box's buttons: all three for an error the game may go on after, the end alone for one
// that ends it.
TEST(ErrorBox, ButtonsByKind)
{
    ASSERT_EQ(ERRORBOX_BUTTONCOUNT(false), 3u);
    EXPECT_STREQ(ERRORBOX_BUTTON(false, 0).text, "Ignore");
    EXPECT_STREQ(ERRORBOX_BUTTON(false, 1).text, "Ignore all");
    EXPECT_STREQ(ERRORBOX_BUTTON(false, 2).text, "End the game");
    ASSERT_EQ(ERRORBOX_BUTTONCOUNT(true), 1u);
    EXPECT_STREQ(ERRORBOX_BUTTON(true, 0).text, "End the game");
    EXPECT_EQ(ERRORBOX_BUTTON(true, 0).answer, TErrorAnswer::EndGame);
}

}  // namespace
}  // namespace quon
