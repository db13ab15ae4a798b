// Action_Main.cpp: expanding an action's templates and the indents of an action list.
#include "Forms/Action/Action_Main.h"

#include <algorithm>
#include <charconv>

#include "Event/Event_Class.h"
#include "Library/Library_Main.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

// Menus hold items 0 to 64 in list texts.
constexpr std::size_t kMenuItems = 65;

// Replaces every FROM in TEXT by TO in one pass, so a TO that holds FROM is left as it is.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty FROM would be found at every position without START moving on, and the loop would
    // not end.
    if (from.empty()) return;
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // FROM is not empty here, so START is still 0 exactly when nothing was found, and TEXT stays
    // untouched.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// Removes every CODE and tells whether there was one.
bool takeFlag(std::string& text, std::string_view code)
{
    // The search comes first because replaceAll does not report whether it replaced something.
    if (text.find(code) == std::string::npos) return false;
    replaceAll(text, code, "");
    return true;
}

// The kinds here must stay in step with kResourceArguments: ACTION_ARGUMENTTEXT takes a kind found
// in that table and gets the name here, where a missing kind gives an empty name.
std::string nameOfArgument(std::int32_t kind, std::int32_t n)
{
    switch (kind) {
    case 5: return SPRITE_NAME(n);
    case 6: return SOUND_NAME(n);
    case 7: return BACKGROUND_NAME(n);
    case 8: return PATH_NAME(n);
    case 9: return SCRIPT_NAME(n);
    case 10: return OBJECT_NAME(n);
    case 11: return ROOM_NAME(n);
    case 12: return FONT_NAME(n);
    case 14: return TIMELINE_NAME(n);
    default: return {};
    }
}

}  // namespace

std::int32_t ACTION_TOINT(std::string_view value, std::int32_t fallback)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    // from_chars accepts neither blanks nor a leading plus, so both are taken off first: " +12 "
    // gives 12.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    std::int32_t v = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, v);
    // The whole text must be a number that fits 32 bits. "12a" stops before the end, "3000000000"
    // overflows and a blank text has no digits, so each gives the fallback.
    if (value.empty() || ec != std::errc() || ptr != end) return fallback;
    return v;
}

std::vector<std::string> ACTION_MENUITEMS(std::string_view menu, std::size_t limit)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // START reaches the end of the text after a final bar, which ends the loop: "Yes|No|" gives
    // two items. An empty item in the middle is kept, as "a||b" gives three, so later items keep
    // their index.
    while (start < menu.size() && items.size() < limit) {
        const std::size_t bar = menu.find('|', start);
        if (bar == std::string_view::npos) {
            items.emplace_back(menu.substr(start));
            break;
        }
        items.emplace_back(menu.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

namespace {

// A resource argument's kind, the resource tree's kind of what it names, and what it reads
// as when it names none.
struct RResourceArgument {
    std::int32_t kind;
    std::int32_t treeKind;
    const char* none;
};
constexpr RResourceArgument kResourceArguments[] = {
    {5, KIND_SPRITE, "No sprite"},   {6, KIND_SOUND, "No sound"},   {7, KIND_BACKGROUND, "No background"},
    {8, KIND_PATH, "No path"},       {9, KIND_SCRIPT, "No script"}, {10, KIND_OBJECT, "No object"},
    {11, KIND_ROOM, "No room"},      {12, KIND_FONT, "No font"},    {14, KIND_TIMELINE, "No time line"},
};

// Null for a kind that names no resource; ACTION_NORESOURCE and ACTION_TREEKIND turn that into
// their own "none" value.
const RResourceArgument* resourceArgument(std::int32_t kind)
{
    for (const RResourceArgument& r : kResourceArguments)
        if (r.kind == kind) return &r;
    return nullptr;
}

}  // namespace

const char* ACTION_NORESOURCE(std::int32_t kind)
{
    const RResourceArgument* r = resourceArgument(kind);
    return r ? r->none : nullptr;
}

std::int32_t ACTION_TREEKIND(std::int32_t kind)
{
    const RResourceArgument* r = resourceArgument(kind);
    return r ? r->treeKind : -1;
}

std::string ACTION_ARGUMENTTEXT(const CAction& action, const CActionDefinition& definition, int i)
{
    const std::string& value = action.ACT_ARGSTRING[std::size_t(i)];
    const std::int32_t kind = definition.GETARGUMENTKIND(i);
    // Texts that are not numbers count as 0 and so read as "false", as negative numbers do.
    if (kind == 3) return ACTION_TOINT(value, 0) > 0 ? "true" : "false";
    if (kind == 4) {
        // An index outside the menu shows nothing rather than some other item.
        const std::vector<std::string> items = ACTION_MENUITEMS(definition.GETARGUMENTMENU(i), kMenuItems);
        // A text that is not a number counts as 0 and shows the first item.
        const std::int32_t n = ACTION_TOINT(value, 0);
        return n >= 0 && std::size_t(n) < items.size() ? items[std::size_t(n)] : std::string();
    }
    // A resource argument below 0 reads as its dialog row shows it.
    if (const char* none = ACTION_NORESOURCE(kind)) {
        // The fallback is 0, not -1, so a text that is not a number names resource 0 rather than
        // none.
        const std::int32_t n = ACTION_TOINT(value, 0);
        return n < 0 ? none : nameOfArgument(kind, n);
    }
    return value;
}

std::string ACTION_FINISHDESCRIPTION(const CAction& action, std::string_view TEMPLATE, bool& bold, bool& italic)
{
    std::string text(TEMPLATE);
    // The style codes are taken out first so that they do not show in the text.
    bold = takeFlag(text, "@FB");
    italic = takeFlag(text, "@FI");
    // This runs before any value is put in, so a "#" inside an argument's value or an object's
    // name stays as it is.
    replaceAll(text, "#", "\r");
    replaceAll(text, "@r", action.ACT_RELATIVE ? "relative " : "");
    // ACT_WHO is -1 for the action's own object, which adds no words, -2 for the other object, and
    // otherwise the index of an object.
    std::string who;
    if (action.ACT_WHO == -2)
        who = "for other object: ";
    else if (action.ACT_WHO != -1)
        who = "for all " + OBJECT_NAME(action.ACT_WHO) + ": ";
    replaceAll(text, "@w", who);
    replaceAll(text, "@N", action.ACT_ISNOT ? "not " : "");
    const CActionDefinition* definition = action.GETDEFINITION();
    // Without a definition the kinds of the arguments are unknown, so their codes stay in the
    // text. ACTION_HINTTEXT and ACTION_LISTTEXT return ACTION_UNKNOWN before it comes to that.
    if (definition == nullptr) return text;
    // Each argument goes into the text the earlier ones made, so a value may name a later one.
    for (int i = 0; i < ACTION_ARGUMENTS; ++i) {
        const std::string code = "@" + std::to_string(i);
        // The argument's text is built just when its code occurs, which spares the menu and
        // resource lookups for the others.
        if (text.find(code) != std::string::npos) replaceAll(text, code, ACTION_ARGUMENTTEXT(action, *definition, i));
    }
    // Done last, so tabs that came in with a value are widened too.
    replaceAll(text, "\t", "    ");
    return text;
}

std::string ACTION_DESCRIPTION(const CAction& action)
{
    const CActionDefinition* definition = action.GETDEFINITION();
    return definition ? definition->S_SHORTDESC : ACTION_UNKNOWN;
}

std::string ACTION_HINTTEXT(const CAction& action)
{
    const CActionDefinition* definition = action.GETDEFINITION();
    if (!definition) return ACTION_UNKNOWN;
    bool bold = false, italic = false;
    return ACTION_FINISHDESCRIPTION(action, definition->S_HINTTEXT, bold, italic);
}

std::string ACTION_LISTTEXT(const CAction& action, bool& bold, bool& italic)
{
    // The flags are cleared before the definition is looked up, so "Unknown Action" is drawn plain
    // whatever the caller passed in.
    bold = italic = false;
    const CActionDefinition* definition = action.GETDEFINITION();
    if (!definition) return ACTION_UNKNOWN;
    return ACTION_FINISHDESCRIPTION(action, definition->S_LISTTEXT, bold, italic);
}

std::string ACTION_LISTTEXT(const CAction& action)
{
    bool bold = false, italic = false;
    return ACTION_LISTTEXT(action, bold, italic);
}

int ACTION_INDENT(const CEvent& event, std::int32_t i)
{
    int indent = 0;
    for (std::int32_t k = 0; k <= i && k < event.E_NUMBER(); ++k) {
        const std::int32_t kind = event.GETACTION(k)->ACT_KIND;
        if (kind == ACT_BEGIN) indent += ACTION_INDENTSTEP;
        // An end counts just for the lines after it. For begin, action, end, action the indents
        // are 16, 16, 16 and 0.
        if (kind == ACT_END && k < i) indent -= ACTION_INDENTSTEP;
    }
    // More ends than begins would draw left of the list.
    return std::clamp(indent, 0, ACTION_MAXINDENT);
}

}  // namespace vorge
