// Event_Form.h: the rules of the event selector: its buttons, the menus of event numbers
// for the types that need one, and what a button or a menu choice chooses.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Support/Support_EditorDialog.h"

namespace vorge {

// A type button of the selector, by its row and column in the two columns.
struct REventButton {
    const char* caption;
    std::int32_t type;
    int row, column;
};

inline constexpr std::array<REventButton, 11> EVENTFORM_BUTTONS = {{
    {"Create", 0, 0, 0},
    {"Destroy", 1, 1, 0},
    {"Alarm", 2, 2, 0},
    {"Step", 3, 3, 0},
    {"Collision", 4, 4, 0},
    {"Keyboard", 5, 5, 0},
    {"Mouse", 6, 0, 1},
    {"Other", 7, 1, 1},
    {"Draw", 8, 2, 1},
    {"Key Press", 9, 3, 1},
    {"Key Release", 10, 4, 1},
}};

// The menu of numbers a type chooses from: each item's tag is its number, "-" is a
// separator and submenus choose nothing themselves. Empty for the types that need no
// number, and for collisions, which choose from the resource tree's objects.
std::vector<RMenuItem> EVENTFORM_MENU(std::int32_t type);

// What the selector has chosen; both keep their last values between uses.
class CEventChoice {
public:
    // A press on the button of TYPE: true when that chose an event. Types with numbers ask
    // through a popup menu; a dismissed menu chooses nothing.
    bool EVENTBTNCLICK(std::int32_t type);
    // A menu item of TAG chosen: true for 0 or more.
    bool EVENTMENUITEMCLICK(std::int32_t tag);

    std::int32_t THETYPE = -1;
    std::int32_t THEKIND = -1;
};

}  // namespace vorge
