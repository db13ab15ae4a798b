// Event names as error messages and the editor show them.
#include <gtest/gtest.h>

#include "Event/Event_Name.h"

namespace {

// Turns event types and numbers into display names through GET_EVENT_NAME and its short form, and
// compares them with tables of expected texts. The type picks the wording and the number the
// detail, such as an alarm, key or button. For a collision the number is an object index, which
// both functions resolve through a lookup passed in by the caller; this one knows only index 3.
// KEYTOSTR is also checked by itself, over all key codes from 0 to 255.
std::string objectName(std::int32_t index) { return index == 3 ? "obj_wall" : "<undefined>"; }

TEST(EventName, NamesOfEvents)
{
    struct Case {
        std::int32_t type, number;
        const char* name;
    };
    // An unknown number in a known type changes only the detail, as in "Other Event: <unknown>",
    // while an unknown type replaces the whole name. Several cases sit on both sides of a range's
    // end: for type 7, number 25 is User Defined 15 (25 - 10) and 26 is unknown.
    const Case cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 0, " Step Event"},
        {3, 1, "Begin Step Event"},
        {3, 2, "End Step Event"},
        {3, 5, "<unknown> Step Event"},
        {4, 3, "Collision Event with object obj_wall"},
        {4, 9, "Collision Event with object <undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {5, 48, "Keyboard Event for 0-key Key"},
        {5, 0, "Keyboard Event for <no key> Key"},
        {5, 1, "Keyboard Event for <any key> Key"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {5, -1, "Keyboard Event for <unknown> Key"},
        {9, 97, "Key Press Event for Keypad 1 Key"},
        {9, 106, "Key Press Event for Keypad * Key"},
        {9, 108, "Key Press Event for <unknown> Key"},
        {10, 114, "Key Release Event for F3 Key"},
        {10, 123, "Key Release Event for F12 Key"},
        {10, 124, "Key Release Event for <unknown> Key"},
        {6, 0, "Mouse Event for Left Button"},
        {6, 11, "Mouse Event for Mouse Leave"},
        {6, 12, "Mouse Event for <unknown>"},
        {6, 21, "Mouse Event for Joystick 1 Button 1"},
        {6, 43, "Mouse Event for Joystick 2 Button 8"},
        {6, 44, "Mouse Event for <unknown>"},
        {6, 58, "Mouse Event for Glob Middle Released"},
        {6, 61, "Mouse Event for Mouse Wheel Down"},
        {7, 0, "Other Event: Outside Room"},
        {7, 9, "Other Event: No More Health"},
        {7, 10, "Other Event: User Defined 0"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 26, "Other Event: <unknown>"},
        {7, 30, "Other Event: Close Button"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 50, "Other Event: Boundary View 0"},
        {7, 58, "Other Event: <unknown>"},
        {7, -1, "Other Event: <unknown>"},
        {8, 0, "Draw Event"},
        {11, 0, "<Unknown Event>"},
        {-1, 0, "<Unknown Event>"},
        {100000, 4, "<Unknown Event>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::GET_EVENT_NAME(c.type, c.number, objectName), c.name);
    }
    // A null lookup is allowed and names no object, even for index 3, which objectName would
    // resolve.
    EXPECT_EQ(common::GET_EVENT_NAME(4, 3, nullptr), "Collision Event with object <undefined>");
}

TEST(EventName, EveryKeyCodeHasAName)
{
    // Named keys and the unknown rest cover 0..255 without gaps or repeats of meaning.
    int named = 0;
    // Names in angle brackets such as "<Left>" count as named; only the exact text "<unknown>"
    // does not.
    for (std::int32_t key = 0; key < 256; ++key)
        if (common::KEYTOSTR(key) != "<unknown>") ++named;
    // The sum is 83, which leaves 173 of the 256 codes unknown. Naming another key means raising
    // it.
    EXPECT_EQ(named, 20 + 10 + 26 + 10 + 5 + 12);
}

}  // namespace

namespace {

TEST(EventName, ShortNamesOfTheEditorsEventList)
{
    struct Case {
        std::int32_t type, number;
        const char* name;
    };
    // The short form drops the word Event. A collision shrinks to the object's name, and key
    // events of types 9 and 10 gain "press" or "release" where type 5 shows the bare key. Step
    // number 0 keeps its leading blank, as in the long form.
    const Case cases[] = {
        {0, 0, "Create"},          {1, 0, "Destroy"},          {2, 5, "Alarm 5"},
        {3, 0, " Step"},           {3, 1, "Begin Step"},       {3, 2, "End Step"},
        {3, 7, "<unknown> Step"},  {4, 3, "obj_wall"},         {4, 8, "<undefined>"},
        {5, 37, "<Left>"},         {5, 65, "A-key"},           {6, 58, "Glob Middle Released"},
        {7, 30, "Close Button"},   {8, 0, "Draw"},             {9, 107, "press Keypad +"},
        {10, 32, "release <Space>"}, {12, 0, "<Unknown Event>"}, {-1, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::GET_EVENT_NAME_SHORT(c.type, c.number, objectName), c.name);
    }
    EXPECT_EQ(common::GET_EVENT_NAME_SHORT(4, 3, nullptr), "<undefined>");
}

}  // namespace
