/*
 * Drives the keyboard, mouse and wheel state with raw event codes and reads it back through the
 * queries. A key code is translated first, then sent through the key map, and changes state only
 * if the result lies inside the key table. Down flags follow the hold, while pressed, released and
 * wheel flags last until the next IO_START_STEP.
 */
#include "IO/IO_Main.h"

#include <gtest/gtest.h>

namespace quon {
namespace {

// The state sits behind free functions and outlives a test, so it is reset on both sides: no test
// starts with keys another one left down.
class InputState : public ::testing::Test {
protected:
    void SetUp() override { IO_INIT(); }
    void TearDown() override { IO_INIT(); }
};

TEST(KeyTable, TranslatesSdlCodes)
{
    struct Case { std::int32_t sdl, vk; };
    // Letters move from 97..122 to 65..90, while codes without a translation, such as 266 or 304,
    // come back unchanged. 321 still does so, whereas 322 and -1 both give -1.
    const Case cases[] = {
        {97, 65},   {122, 90},  {48, 48},   {32, 32},   {27, 27},   {127, 46},  {256, 96},
        {265, 105}, {267, 111}, {268, 106}, {269, 109}, {273, 38},  {274, 40},  {275, 39},
        {276, 37},  {277, 45},  {278, 36},  {279, 35},  {280, 33},  {281, 34},  {282, 112},
        {283, 113}, {296, 126}, {300, 144}, {302, 145}, {266, 266}, {270, 270}, {304, 304},
        {321, 321}, {322, -1},  {-1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(SDLK_TO_VK(c.sdl), c.vk);
    }
}

TEST_F(InputState, LetterSetsItsVirtualKeyOnly)
{
    KEYDOWNEVENT(97, 0);
    EXPECT_TRUE(IO_KEY_DOWN(65));
    EXPECT_TRUE(IO_KEY_PRESSED(65));
    EXPECT_FALSE(IO_KEY_DOWN(97));
    EXPECT_EQ(IO_KEY_LAST_GET(), 65);
    EXPECT_EQ(IO_KEY_CURRENT_GET(), 65);
}

TEST_F(InputState, KeysBeyondTheTableGiveNoState)
{
    // 270 translates to itself, above 255, the highest key that has state. Nothing is reset
    // between the codes, so the 0 also shows that no earlier one left a trace.
    for (std::int32_t sdl : {270, 303, 304, 306, 400, -5}) {
        SCOPED_TRACE(sdl);
        KEYDOWNEVENT(sdl, 0);
        EXPECT_EQ(IO_KEY_LAST_GET(), 0);
    }
}

TEST_F(InputState, RepeatPressesOnce)
{
    KEYDOWNEVENT(32, 0);
    IO_START_STEP();
    // A second down event without a release is a repeat: the key stays down, but the pressed flag
    // that the step cleared is not raised again.
    KEYDOWNEVENT(32, 0);
    EXPECT_TRUE(IO_KEY_DOWN(32));
    EXPECT_FALSE(IO_KEY_PRESSED(32));
}

TEST_F(InputState, PressAndReleaseBetweenStepsKeepsBothFlags)
{
    KEYDOWNEVENT(273, 0);
    KEYUPEVENT(273);
    EXPECT_FALSE(IO_KEY_DOWN(38));
    EXPECT_TRUE(IO_KEY_PRESSED(38));
    EXPECT_TRUE(IO_KEY_RELEASED(38));
    EXPECT_EQ(IO_KEY_CURRENT_GET(), 0);
    EXPECT_EQ(IO_KEY_LAST_GET(), 38);
    IO_START_STEP();
    EXPECT_FALSE(IO_KEY_PRESSED(38));
    EXPECT_FALSE(IO_KEY_RELEASED(38));
}

TEST_F(InputState, ReleaseOfAnotherKeyKeepsTheCurrentKey)
{
    KEYDOWNEVENT(97, 0);
    KEYDOWNEVENT(98, 0);
    KEYUPEVENT(97);
    EXPECT_EQ(IO_KEY_CURRENT_GET(), 66);
}

TEST_F(InputState, CommandQActsAsEscapeWithoutPress)
{
    // Both bits of 0x0C00 turn key 113 into 27. With 0x0400 alone, further down, the same key is
    // an ordinary 81.
    KEYDOWNEVENT(113, 0x0C00);
    EXPECT_TRUE(IO_KEY_DOWN(27));
    EXPECT_FALSE(IO_KEY_PRESSED(27));
    EXPECT_EQ(IO_KEY_LAST_GET(), 27);
    EXPECT_FALSE(IO_KEY_DOWN(81));
    KEYDOWNEVENT(113, 0x0400);
    EXPECT_TRUE(IO_KEY_DOWN(81));
}

TEST_F(InputState, KeyMapRedirectsAndClears)
{
    IO_KEYMAP_SET(65, 66);
    EXPECT_EQ(IO_KEYMAP_GET(65), 66);
    // The map applies after translation: 97 becomes 65, and 65 is redirected to 66.
    KEYDOWNEVENT(97, 0);
    EXPECT_TRUE(IO_KEY_DOWN(66));
    EXPECT_FALSE(IO_KEY_DOWN(65));
    IO_KEYMAP_SET(66, 1000);  // mapped outside the keys: no state at all
    KEYDOWNEVENT(98, 0);
    // Still 66 from the event before, because 98 became 66 and then 1000, which was dropped.
    EXPECT_EQ(IO_KEY_LAST_GET(), 66);
    IO_KEYMAP_SET(300, 1);
    EXPECT_EQ(IO_KEYMAP_GET(300), 0);
    IO_KEYMAP_CLEAR();
    EXPECT_EQ(IO_KEYMAP_GET(65), 65);
}

TEST_F(InputState, MouseButtonsAreNumberedLeftRightMiddle)
{
    struct Case { std::int32_t sdl, button; };
    // Event numbers 2 and 3 swap places, and an unknown number such as 7 counts as button 1.
    const Case cases[] = {{1, 1}, {3, 2}, {2, 3}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        IO_CLEAR();
        MOUSEBUTTONDOWN(c.sdl);
        EXPECT_TRUE(IO_BUTTON_DOWN(c.button));
        EXPECT_TRUE(IO_BUTTON_PRESSED(c.button));
        EXPECT_EQ(IO_BUTTON_LAST_GET(), c.button);
        EXPECT_EQ(IO_BUTTON_CURRENT_GET(), c.button);
        MOUSEBUTTONUP(c.sdl);
        EXPECT_FALSE(IO_BUTTON_DOWN(c.button));
        EXPECT_TRUE(IO_BUTTON_RELEASED(c.button));
        EXPECT_EQ(IO_BUTTON_CURRENT_GET(), 0);
    }
}

TEST_F(InputState, WheelLastsOneStep)
{
    MOUSEWHEELEVENT(4);
    EXPECT_TRUE(IO_WHEEL_UP());
    EXPECT_FALSE(IO_WHEEL_DOWN());
    MOUSEWHEELEVENT(5);
    EXPECT_TRUE(IO_WHEEL_DOWN());
    IO_START_STEP();
    EXPECT_FALSE(IO_WHEEL_UP());
    EXPECT_FALSE(IO_WHEEL_DOWN());
}

TEST_F(InputState, SettersKeepTheirRanges)
{
    IO_BUTTON_LAST_SET(2);
    IO_BUTTON_LAST_SET(4);
    EXPECT_EQ(IO_BUTTON_LAST_GET(), 2);
    IO_BUTTON_LAST_SET(0);
    EXPECT_EQ(IO_BUTTON_LAST_GET(), 0);
    // Unlike the last button, which accepts 0 as "none", the current button refuses 0 and keeps
    // its 3.
    IO_BUTTON_CURRENT_SET(3);
    IO_BUTTON_CURRENT_SET(0);
    EXPECT_EQ(IO_BUTTON_CURRENT_GET(), 3);
    IO_KEY_LAST_SET(255);
    IO_KEY_LAST_SET(256);
    EXPECT_EQ(IO_KEY_LAST_GET(), 255);
    IO_KEY_CURRENT_SET(-1);
    EXPECT_EQ(IO_KEY_CURRENT_GET(), 0);
    EXPECT_FALSE(IO_KEY_DOWN(-1));
    EXPECT_FALSE(IO_KEY_DOWN(256));
    EXPECT_FALSE(IO_BUTTON_DOWN(0));
    EXPECT_FALSE(IO_BUTTON_DOWN(4));
    // No assertion follows: numbers out of range only have to return normally.
    IO_KEY_CLEAR(999);
    IO_BUTTON_CLEAR(9);
}

TEST_F(InputState, ClearEmptiesEverything)
{
    KEYDOWNEVENT(97, 0);
    MOUSEBUTTONDOWN(1);
    MOUSEWHEELEVENT(4);
    IO_CHAR_LAST_SET('x');
    IO_STRING_SET("typed");
    IO_CLEAR();
    EXPECT_FALSE(IO_KEY_DOWN(65));
    EXPECT_FALSE(IO_KEY_PRESSED(65));
    EXPECT_EQ(IO_KEY_LAST_GET(), 0);
    EXPECT_EQ(IO_CHAR_LAST_GET(), 0);
    EXPECT_EQ(IO_STRING_GET(), "");
    EXPECT_FALSE(IO_BUTTON_DOWN(1));
    EXPECT_EQ(IO_BUTTON_LAST_GET(), 0);
    EXPECT_FALSE(IO_WHEEL_UP());
}

TEST_F(InputState, SingleClears)
{
    KEYDOWNEVENT(97, 0);
    KEYDOWNEVENT(98, 0);
    IO_KEY_CLEAR(65);
    EXPECT_FALSE(IO_KEY_DOWN(65));
    EXPECT_FALSE(IO_KEY_PRESSED(65));
    EXPECT_TRUE(IO_KEY_DOWN(66));
    MOUSEBUTTONDOWN(1);
    MOUSEBUTTONDOWN(3);
    IO_BUTTON_CLEAR(1);
    EXPECT_FALSE(IO_BUTTON_DOWN(1));
    EXPECT_TRUE(IO_BUTTON_DOWN(2));
}

}  // namespace
}  // namespace quon
