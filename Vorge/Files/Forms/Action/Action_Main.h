// Action_Main.h: the texts an action shows in the action lists and their hints: the
// definition's templates with the action's own values put in, and the indent of each line
// of an event's list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Action/Action_Class.h"

namespace vorge {

class CActionDefinition;
class CEvent;

// What lists and hints show for an action whose library is not loaded.
inline constexpr const char* ACTION_UNKNOWN = "Unknown Action";
// What a resource argument of KIND (sprite, sound, background, path, script, object,
// room, font, time line) that names no resource reads as, in its dialog's row and menu as
// in the lists ("No sprite", "No object", ...); null for any other kind of argument.
const char* ACTION_NORESOURCE(std::int32_t kind);
// The resource tree's kind of the resources an argument of KIND names, else -1.
std::int32_t ACTION_TREEKIND(std::int32_t kind);

// A whole number as actions keep them in their texts: an optional sign and decimal digits,
// blanks around allowed; anything else gives FALLBACK.
std::int32_t ACTION_TOINT(std::string_view value, std::int32_t fallback);

// The items of a menu text, cut at each "|", at most LIMIT of them. A final "|" adds no
// empty item and an empty text has none.
std::vector<std::string> ACTION_MENUITEMS(std::string_view menu, std::size_t limit);

// What argument I of the action shows in a list text, by the argument's kind in DEFINITION.
std::string ACTION_ARGUMENTTEXT(const CAction& action, const CActionDefinition& definition, int i);

// Expands TEMPLATE for ACTION; BOLD and ITALIC tell whether "@FB" and "@FI" were in it.
std::string ACTION_FINISHDESCRIPTION(const CAction& action, std::string_view TEMPLATE, bool& bold, bool& italic);
// The definition's short description.
std::string ACTION_DESCRIPTION(const CAction& action);
std::string ACTION_HINTTEXT(const CAction& action);
std::string ACTION_LISTTEXT(const CAction& action);
// The list text with the style its template asks for.
std::string ACTION_LISTTEXT(const CAction& action, bool& bold, bool& italic);

// Pixels a block level moves a line to the right, and the deepest indent drawn.
inline constexpr int ACTION_INDENTSTEP = 16;
inline constexpr int ACTION_MAXINDENT = 112;
// The indent of line I of EVENT's action list: a begin-block line is already inside its
// block, an end-block line still is.
int ACTION_INDENT(const CEvent& event, std::int32_t i);

}  // namespace vorge
