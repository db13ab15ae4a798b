// Event_Form.cpp: the event selector's menus and choices.
#include "Forms/Event/Event_Form.h"

#include <string>

#include "Event/Event_Name.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

// The tag is what a choice hands back, and EVENTMENUITEMCLICK stores it as THEKIND. Separators and
// submenu headings carry -1 instead, which is no valid kind.
RMenuItem item(std::string caption, std::int32_t tag) { return RMenuItem{std::move(caption), -1, tag, true, {}}; }
RMenuItem separator() { return RMenuItem{"-", -1, -1, false, {}}; }
RMenuItem submenu(std::string caption, std::vector<RMenuItem> children)
{
    return RMenuItem{std::move(caption), -1, -1, false, std::move(children)};
}

// CAPTION followed by BASE + 0 .. COUNT - 1 (or by numbers from FIRSTNAME), numbered from FIRST.
void numbered(std::vector<RMenuItem>& out, const std::string& caption, std::int32_t first, std::int32_t count,
              std::int32_t firstName = 0)
{
    // The number shown and the tag count up separately. With FIRST 21, COUNT 8 and FIRSTNAME 1 the
    // items run from "Button 1" with tag 21 to "Button 8" with tag 28.
    for (std::int32_t i = 0; i < count; ++i) out.push_back(item(caption + std::to_string(firstName + i), first + i));
}

// The directions take FIRST to FIRST + 3 and the buttons FIRST + 5 to FIRST + 12; FIRST + 4 is
// left out. For 16 that gives 16 to 19 and 21 to 28, for 31 it gives 31 to 34 and 36 to 43, so the
// two joysticks in the mouse menu don't overlap.
std::vector<RMenuItem> joystickMenu(std::int32_t first)
{
    std::vector<RMenuItem> out = {item("Left", first), item("Right", first + 1), item("Up", first + 2),
                                  item("Down", first + 3), separator()};
    numbered(out, "Button ", first + 5, 8, 1);
    return out;
}

// Tags must be unique across the whole menu, submenus included, because the tag alone comes back
// from a choice. The joysticks fill 16 to 43, between the plain buttons up to 11 and the global
// ones from 50.
std::vector<RMenuItem> mouseMenu()
{
    std::vector<RMenuItem> global = {item("Global left button", 50),    item("Global right button", 51),
                                     item("Global middle button", 52),  separator(),
                                     item("Global left pressed", 53),   item("Global right pressed", 54),
                                     item("Global middle pressed", 55), separator(),
                                     item("Global left released", 56),  item("Global right released", 57),
                                     item("Global middle released", 58)};
    return {item("Left button", 0),
            item("Right button", 1),
            item("Middle button", 2),
            separator(),
            item("No button", 3),
            separator(),
            item("Left pressed", 4),
            item("Right pressed", 5),
            item("Middle pressed", 6),
            separator(),
            item("Left released", 7),
            item("Right released", 8),
            item("Middle released", 9),
            separator(),
            item("Mouse enter", 10),
            item("Mouse leave", 11),
            separator(),
            item("Mouse wheel up", 60),
            item("Mouse wheel down", 61),
            separator(),
            submenu("Global mouse", std::move(global)),
            separator(),
            submenu("Joystick 1", joystickMenu(16)),
            submenu("Joystick 2", joystickMenu(31))};
}

// The tags mean something only together with the event type: 50 is "Boundary view 0" here but
// "Global left button" in the mouse menu. The numbered groups are 10 to 25 for the user events, 40
// to 47 for outside view and 50 to 57 for boundary view.
std::vector<RMenuItem> otherMenu()
{
    std::vector<RMenuItem> views;
    numbered(views, "Outside view ", 40, 8);
    views.push_back(separator());
    numbered(views, "Boundary view ", 50, 8);
    std::vector<RMenuItem> user;
    numbered(user, "User ", 10, 16);
    return {item("Outside room", 0),  item("Intersect boundary", 1),
            submenu("Views", std::move(views)),
            separator(),
            item("Game start", 2),    item("Game end", 3),
            separator(),
            item("Room start", 4),    item("Room end", 5),
            separator(),
            item("No more lives", 6), item("No more health", 9),
            separator(),
            item("Animation end", 7),
            separator(),
            item("End of path", 8),
            separator(),
            item("Close button", 30),
            separator(),
            submenu("User defined", std::move(user))};
}

// The tags are key codes, apart from 0 and 1 for no key and any key. The order of the items is for
// reading only and can change without changing an event's kind; the tags can't.
std::vector<RMenuItem> keyboardMenu()
{
    std::vector<RMenuItem> keypad;
    numbered(keypad, "Keypad ", 96, 10);
    // These codes don't follow the order of the captions, so each is paired by hand instead of
    // going through numbered().
    for (const auto& [caption, key] : {std::pair{"Keypad /", 111}, std::pair{"Keypad *", 106},
                                       std::pair{"Keypad -", 109}, std::pair{"Keypad +", 107},
                                       std::pair{"Keypad .", 110}})
        keypad.push_back(item(caption, key));
    std::vector<RMenuItem> digits, letters;
    // The character's own code is the tag: '0' to '9' give 48 to 57, and 'A' to 'Z' below give 65
    // to 90.
    for (char c = '0'; c <= '9'; ++c) digits.push_back(item(std::string(1, c), c));
    for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(item(std::string(1, c), c));
    std::vector<RMenuItem> functions;
    numbered(functions, "F", 112, 12, 1);
    std::vector<RMenuItem> others = {item("<Backspace>", 8),  item("<Escape>", 27),   item("<Home>", 36),
                                     item("<End>", 35),       item("<Page up>", 33),  item("<Page down>", 34),
                                     item("<Delete>", 46),    item("<Insert>", 45)};
    return {item("<Left>", 37),
            item("<Right>", 39),
            item("<Up>", 38),
            item("<Down>", 40),
            separator(),
            item("<Ctrl>", 17),
            item("<Alt>", 18),
            item("<Shift>", 16),
            item("<Space>", 32),
            item("<Enter>", 13),
            separator(),
            submenu("Keypad", std::move(keypad)),
            submenu("Digits", std::move(digits)),
            submenu("Letters", std::move(letters)),
            submenu("Function keys", std::move(functions)),
            submenu("Others", std::move(others)),
            separator(),
            item("<No key>", 0),
            item("<Any key>", 1)};
}

}  // namespace

// An empty result means the type has no fixed menu, which EVENTBTNCLICK takes as no choice.
// Collision falls under this too, since its choices are the game's objects.
std::vector<RMenuItem> EVENTFORM_MENU(std::int32_t type)
{
    switch (type) {
    case common::EV_ALARM: {
        std::vector<RMenuItem> out;
        numbered(out, "Alarm ", 0, 12);
        return out;
    }
    case common::EV_STEP: return {item("Step", 0), item("Begin Step", 1), item("End Step", 2)};
    // The three keyboard types share one menu and the same tags; only THETYPE tells them apart.
    case common::EV_KEYBOARD:
    case common::EV_KEYPRESS:
    case common::EV_KEYRELEASE: return keyboardMenu();
    case common::EV_MOUSE: return mouseMenu();
    case common::EV_OTHER: return otherMenu();
    default: return {};
    }
}

// THETYPE and THEKIND are overwritten before anything is chosen, so after false they don't hold
// the earlier choice. Use them only when this returns true.
bool CEventChoice::EVENTBTNCLICK(std::int32_t type)
{
    THETYPE = type;
    THEKIND = 0;
    switch (type) {
    // These types have no further choice, so the kind stays 0 and the click alone completes the
    // event.
    case common::EV_CREATE:
    case common::EV_DESTROY:
    case common::EV_DRAW: return true;
    case common::EV_COLLISION: {
        // The tree's object menu hands the chosen object's index to the handler.
        bool chosen = false;
        // CHOSEN stays false when no object is picked. The handler writes to this local by
        // reference, so it has to run before the call returns.
        RESOURCETREE_SHOWPOPUPMENUSPECIAL(KIND_OBJECT, "", [&](std::int32_t tag) { chosen = EVENTMENUITEMCLICK(tag); });
        return chosen;
    }
    default: {
        const std::vector<RMenuItem> menu = EVENTFORM_MENU(type);
        if (menu.empty()) return false;
        const std::int32_t tag = EDITORDIALOGS().popupMenu(menu);
        // The test for no choice comes first, so a dismissed menu leaves THEKIND at 0 instead of
        // storing the marker.
        return tag != MENU_NOCHOICE && EVENTMENUITEMCLICK(tag);
    }
    }
}

// Both the object menu and the fixed menus end here. Zero is a valid kind, as for "Step" or "Alarm
// 0", so only a negative tag counts as nothing chosen, though it is stored all the same.
bool CEventChoice::EVENTMENUITEMCLICK(std::int32_t tag)
{
    THEKIND = tag;
    return tag >= 0;
}

}  // namespace vorge
