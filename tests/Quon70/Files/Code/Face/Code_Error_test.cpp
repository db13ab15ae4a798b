// Error texts: line, column and source line of compile errors, the expression form,
// the first-error rule, and the action prefix of errors shown during events.
#include "Code/Face/Code_Error.h"

#include <gtest/gtest.h>

#include "Quon70/Files/Code/Code_TestTools.h"
#include "Event/Event_Name.h"
#include "Object/Object_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "support/LogCapture.h"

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
    testing_support::LogCapture log;
    ERROR_SHOW_ACTION("x", false);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Error_Show: " + ERROR_ACTION_TEXT("x", false));
    c = saved;
    OBJECT_INIT();
    TIMELINE_INIT();
}

}  // namespace
}  // namespace quon
