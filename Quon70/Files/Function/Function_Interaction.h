// Function_Interaction.h: the built-ins that talk to the player: the message box and
// dialogs, popup menus, the high-score table, and the keyboard and mouse state.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> INTERACTION_FUNCTIONS();

// The integer an entered text stands for: optional blanks, sign and base prefix ("$",
// "x", "0x" hexadecimal, "&" octal, "%" binary), then digits and nothing else. False
// for any other text and for a value outside the signed 32-bit range.
bool INTERACTION_TEXTTOINT(std::string_view text, std::int32_t& value);

// A menu's item text split at each "|"; a trailing bar adds no item.
std::vector<std::string> INTERACTION_MENUITEMS(std::string_view text);

// A filter of alternating description and pattern parts ("Images|*.png;*.bmp") in the
// dialogs' form ("Images (*.png *.bmp)").
std::string INTERACTION_FILTER(std::string_view filter);

}  // namespace quon
