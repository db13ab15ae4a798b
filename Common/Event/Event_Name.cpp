// Event_Name.cpp: the names of event types, keys, mouse events and other events.
#include "Event/Event_Name.h"

#include <string_view>

namespace common {
namespace {

struct RNamed {
    std::int32_t number;
    std::string_view name;
};

// Digits, letters, keypad digits and function keys are missing here because KEYTOSTR builds their
// names before it searches this table.
constexpr RNamed kKeys[] = {
    {0, "<no key>"},     {1, "<any key>"},    {8, "<Backspace>"},  {9, "<Tab>"},
    {13, "<Enter>"},     {16, "<Shift>"},     {17, "<Ctrl>"},      {18, "<Alt>"},
    {27, "<Escape>"},    {32, "<Space>"},     {33, "<Page Up>"},   {34, "<Page Down>"},
    {35, "<End>"},       {36, "<Home>"},      {37, "<Left>"},      {38, "<Up>"},
    {39, "<Right>"},     {40, "<Down>"},      {45, "<Insert>"},    {46, "<Delete>"},
    {106, "Keypad *"},   {107, "Keypad +"},   {109, "Keypad -"},   {110, "Keypad ."},
    {111, "Keypad /"},
};

// The gaps at 21 .. 28 and 36 .. 43 are the joystick buttons, which MOUSETOSTR numbers itself.
// Other gaps, such as 12 .. 15, come out as "<unknown>".
constexpr RNamed kMouse[] = {
    {0, "Left Button"},          {1, "Right Button"},          {2, "Middle Button"},
    {3, "No Button"},            {4, "Left Pressed"},          {5, "Right Pressed"},
    {6, "Middle Pressed"},       {7, "Left Released"},         {8, "Right Released"},
    {9, "Middle Released"},      {10, "Mouse Enter"},          {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},     {17, "Joystick 1 Right"},     {18, "Joystick 1 Up"},
    {19, "Joystick 1 Down"},     {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},
    {33, "Joystick 2 Up"},       {34, "Joystick 2 Down"},      {50, "Glob Left Button"},
    {51, "Glob Right Button"},   {52, "Glob Middle Button"},   {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},  {55, "Glob Middle Pressed"},  {56, "Glob Left Released"},
    {57, "Glob Right Released"}, {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},
    {61, "Mouse Wheel Down"},
};

// The position is the event number, from EV_OUTSIDE (0) to EV_NO_MORE_HEALTH (9), so entries must
// not be reordered and a new one may only go at the end, where it would take over number 10 from
// EV_USER0.
constexpr std::string_view kOther[] = {
    "Outside Room", "Intersect Boundary", "Game Start",    "Game End",      "Room Start",
    "Room End",     "No More Lives",      "Animation End", "End Of Path",   "No More Health",
};

// N is deduced from the array, so a table can grow without a separate size to maintain.
template <std::size_t N>
std::string lookup(const RNamed (&table)[N], std::int32_t number)
{
    for (const RNamed& entry : table)
        if (entry.number == number) return std::string(entry.name);
    return "<unknown>";
}

// A run of numbered names: FIRST .. FIRST + COUNT - 1 become PREFIX followed by BASE + offset.
bool numbered(std::int32_t number, std::int32_t first, std::int32_t count, std::string_view prefix,
              std::int32_t base, std::string& out)
{
    // The end of the run is exclusive, and out is left alone when the number lies outside it,
    // which lets callers chain several runs with ||. Key 98 with first 96 and base 0 gives "Keypad
    // 2".
    if (number < first || number >= first + count) return false;
    out = std::string(prefix) + std::to_string(number - first + base);
    return true;
}

}  // namespace

std::string STEPTOSTR(std::int32_t number)
{
    switch (number) {
    // Callers append " Step" or " Step Event" to this, so the empty word leaves a leading blank in
    // their result.
    case EV_STEP_NORMAL: return "";
    case EV_STEP_BEGIN: return "Begin";
    case EV_STEP_END: return "End";
    default: return "<unknown>";
    }
}

std::string KEYTOSTR(std::int32_t key)
{
    // Only capital letters count as letters: 65 gives "A-key", while 97, the code of a small a,
    // falls into the keypad run below and gives "Keypad 1".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key)) + "-key";
    std::string out;
    // The runs cover 96 .. 105 for the keypad digits and 112 .. 123 for F1 .. F12; 106 and up to
    // 111 are left to the table.
    if (numbered(key, 96, 10, "Keypad ", 0, out) || numbered(key, 112, 12, "F", 1, out)) return out;
    return lookup(kKeys, key);
}

std::string MOUSETOSTR(std::int32_t number)
{
    std::string out;
    // Base 1 makes the first button number 1: 21 gives "Joystick 1 Button 1" and 43 gives
    // "Joystick 2 Button 8".
    if (numbered(number, 21, 8, "Joystick 1 Button ", 1, out) || numbered(number, 36, 8, "Joystick 2 Button ", 1, out))
        return out;
    return lookup(kMouse, number);
}

std::string OTHERTOSTR(std::int32_t number)
{
    // Both bounds are tested before the number is used as an index, so a negative number falls
    // through to "<unknown>".
    if (number >= 0 && number < std::int32_t(std::size(kOther))) return std::string(kOther[number]);
    if (number == EV_CLOSE_BUTTON) return "Close Button";
    std::string out;
    // These runs count from 0: 25 gives "User Defined 15" and 47 gives "Outside View 7". They do
    // not overlap each other or the close button at 30, so their order does not matter.
    if (numbered(number, EV_USER0, 16, "User Defined ", 0, out) ||
        numbered(number, EV_OUTSIDE_VIEW0, 8, "Outside View ", 0, out) ||
        numbered(number, EV_BOUNDARY_VIEW0, 8, "Boundary View ", 0, out))
        return out;
    return "<unknown>";
}

std::string GET_EVENT_NAME(std::int32_t type, std::int32_t number, TObjectNameFunction objectName)
{
    switch (type) {
    case EV_CREATE: return "Create Event";
    case EV_DESTROY: return "Destroy Event";
    case EV_ALARM: return "Alarm Event for alarm " + std::to_string(number);
    case EV_STEP: return STEPTOSTR(number) + " Step Event";
    case EV_COLLISION:
        // A null objectName is allowed and gives "<undefined>"; otherwise the number is passed on
        // unchecked, and the function must cope with an index that has no object.
        return "Collision Event with object " + (objectName ? objectName(number) : std::string("<undefined>"));
    case EV_KEYBOARD: return "Keyboard Event for " + KEYTOSTR(number) + " Key";
    case EV_MOUSE: return "Mouse Event for " + MOUSETOSTR(number);
    case EV_OTHER: return "Other Event: " + OTHERTOSTR(number);
    case EV_DRAW: return "Draw Event";
    case EV_KEYPRESS: return "Key Press Event for " + KEYTOSTR(number) + " Key";
    case EV_KEYRELEASE: return "Key Release Event for " + KEYTOSTR(number) + " Key";
    // EV_TIMELINE has no case of its own and ends here too.
    default: return "<Unknown Event>";
    }
}

std::string GET_EVENT_NAME_SHORT(std::int32_t type, std::int32_t number, TObjectNameFunction objectName)
{
    switch (type) {
    case EV_CREATE: return "Create";
    case EV_DESTROY: return "Destroy";
    case EV_ALARM: return "Alarm " + std::to_string(number);
    // The plain step reads " Step", with the blank of its empty word.
    case EV_STEP: return STEPTOSTR(number) + " Step";
    case EV_COLLISION: return objectName ? objectName(number) : std::string("<undefined>");
    // A held key shows its bare name, so the "press " and "release " prefixes below are what tell
    // the three key events apart.
    case EV_KEYBOARD: return KEYTOSTR(number);
    case EV_MOUSE: return MOUSETOSTR(number);
    case EV_OTHER: return OTHERTOSTR(number);
    case EV_DRAW: return "Draw";
    case EV_KEYPRESS: return "press " + KEYTOSTR(number);
    case EV_KEYRELEASE: return "release " + KEYTOSTR(number);
    default: return "<Unknown Event>";
    }
}

}  // namespace common
