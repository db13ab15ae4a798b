// Script_Info.cpp: the script information lists.
#include "Forms/Script/Script_Info.h"

#include <algorithm>
#include <array>

#include "Code/Code_Check.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "Extension/Extension_Main.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_File.h"

namespace vorge {

namespace {

// The nine kinds in the order the lists go through them; item kind = place + 1.
struct RInfoKind {
    const char* word;      // starts a name check's line
    const char* suffix;    // follows the name in the list of all names
    const char* equalTo;   // ends a line about a clash with a name of this kind
    // The resource tree's code, a numbering apart from the item kinds; SCRIPTINFO_TREEKIND
    // translates between them.
    std::int32_t treeKind;
    // The upper bound of the indices, not a count of resources: places below it can be empty, so
    // the loops ask exists for each one.
    std::int32_t (*number)();
    bool (*exists)(std::int32_t);
    std::string (*name)(std::int32_t);
    std::int32_t (*find)(std::string_view);
};

const std::array<RInfoKind, 9> kKinds{{
    {"Sprite", ": sprite", "equal to a sprite name.", KIND_SPRITE, SPRITE_NUMBER, SPRITE_EXISTS, SPRITE_NAME,
     SPRITE_FIND},
    {"Sound", ": sound", "equal to a sound name.", KIND_SOUND, SOUND_NUMBER, SOUND_EXISTS, SOUND_NAME, SOUND_FIND},
    {"Background", ": background", "equal to a background name.", KIND_BACKGROUND, BACKGROUND_NUMBER,
     BACKGROUND_EXISTS, BACKGROUND_NAME, BACKGROUND_FIND},
    {"Path", ": path", "equal to a path name.", KIND_PATH, PATH_NUMBER, PATH_EXISTS, PATH_NAME, PATH_FIND},
    {"Script", ": script", "equal to a script name.", KIND_SCRIPT, SCRIPT_NUMBER, SCRIPT_EXISTS, SCRIPT_NAME,
     SCRIPT_FIND},
    {"Font", ": font", "equal to a font name.", KIND_FONT, FONT_NUMBER, FONT_EXISTS, FONT_NAME, FONT_FIND},
    {"Time line", ": time line", "equal to a time line name.", KIND_TIMELINE, TIMELINE_NUMBER, TIMELINE_EXISTS,
     TIMELINE_NAME, TIMELINE_FIND},
    {"Object", ": object", "equal to an object name.", KIND_OBJECT, OBJECT_NUMBER, OBJECT_EXISTS, OBJECT_NAME,
     OBJECT_FIND},
    {"Room", ": room", "equal to a room name.", KIND_ROOM, ROOM_NUMBER, ROOM_EXISTS, ROOM_NAME, ROOM_FIND},
}};

// The script language's keywords as the name check knows them.
constexpr std::array<std::string_view, 32> kKeywords{
    "begin", "end",  "if",   "then",   "else", "while",  "do",    "for",   "break",   "continue", "with",
    "until", "repeat", "exit", "and",  "or",   "xor",    "not",   "return", "mod",   "div",      "self",
    "other", "all",  "noone", "global", "local", "switch", "case", "default", "var",  "globalvar",
};

// The window texts of one list kind. The caption of a search is only a beginning, to which
// SCRIPTINFO_CAPTION adds the quoted search text.
struct RListText {
    std::int32_t type;
    const char* caption;
    const char* status;
};

constexpr const char* kOpenResource = "Click on a line to open the resource";
constexpr const char* kOpenScript = "Click on a line to open the script";

// Rows must stay in the order of the INFO_ numbers, because listText takes the row at type - 1:
// type 4 reads row 3, the search. The last four have an empty status since their items name
// nothing to open.
constexpr std::array<RListText, INFO_KINDCOUNT> kListTexts{{
    {INFO_NAMESSORTED, "All Resource Names", kOpenResource},
    {INFO_NAMESERRORS, "Checking Resource Names", kOpenResource},
    {INFO_SCRIPTSERRORS, "Checking All Scripts", kOpenScript},
    {INFO_SCRIPTSFIND, "Searching Scripts for ", kOpenScript},
    {INFO_ALLVARIABLES, "All Built-In Variables", ""},
    {INFO_ALLFUNCTIONS, "All Built-In Functions", ""},
    {INFO_ALLCONSTANTS, "All Constants", ""},
    {INFO_EXTENSIONFUNCTIONS, "Functions and Constants from Extension Packages", ""},
}};

// Null for a type outside 1 to INFO_KINDCOUNT, which the callers turn into an empty text.
const RListText* listText(std::int32_t type)
{
    return type >= 1 && type <= INFO_KINDCOUNT ? &kListTexts[std::size_t(type - 1)] : nullptr;
}

// Plain ASCII tests, independent of the locale. A letter with an accent is several bytes in UTF-8,
// none of which passes, so such names are invalid.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A resource of the kind carries the name; the objects' FIND also answers -1 and -2 for
// self and other, which name no object.
bool kindHasName(const RInfoKind& kind, std::string_view name)
{
    return kind.find(name) >= 0;
}

}  // namespace

// Type 4 with the search hp gives: Searching Scripts for "hp". Other types ignore the search text.
std::string SCRIPTINFO_CAPTION(std::int32_t infoType, std::string_view search)
{
    const RListText* t = listText(infoType);
    if (!t) return {};
    std::string caption = t->caption;
    if (infoType == INFO_SCRIPTSFIND) caption.append("\"").append(search).append("\"");
    return caption;
}

std::string SCRIPTINFO_STATUS(std::int32_t infoType)
{
    const RListText* t = listText(infoType);
    return t ? t->status : "";
}

// Item kind 5 reads place 4 of kKinds and gives KIND_SCRIPT. INFO_NOTHING fails the range test and
// stays -1.
std::int32_t SCRIPTINFO_TREEKIND(std::int32_t itemKind)
{
    return itemKind >= 1 && itemKind <= std::int32_t(kKinds.size()) ? kKinds[std::size_t(itemKind - 1)].treeKind : -1;
}

bool SCRIPTINFO_VALIDNAME(std::string_view name)
{
    // The empty test must come first: front() and begin() + 1 need at least one character. A
    // single letter passes, as nothing is left for the second test.
    if (name.empty() || !isLetter(name.front())) return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

// The limit applies while collecting, before a list is sorted. A cut list therefore holds the
// first 16000 items found, not the first 16000 in sorted order.
void CScriptInfo::ADDITEM(std::string text, std::int32_t kind, std::int32_t index, std::int32_t line)
{
    if (INFOCOUNT() >= INFO_MAXITEMS) return;
    ITEMS.push_back({std::move(text), kind, index, line});
}

void CScriptInfo::SORTITEMS()
{
    // The order an exchange sort gives (stable, by bytes), in n log n: the lists of all
    // functions and constants run to thousands of lines.
    std::stable_sort(ITEMS.begin(), ITEMS.end(),
                     [](const RInfoItem& a, const RInfoItem& b) { return a.text < b.text; });
}

void CScriptInfo::COMPUTEINFO()
{
    // Emptied first, so that a second run does not double the lines; an unknown type leaves the
    // list empty.
    CLEARITEMS();
    switch (INFOTYPE) {
    case INFO_NAMESSORTED: COMPUTENAMESSORTED(); break;
    case INFO_NAMESERRORS: COMPUTENAMESERRORS(); break;
    case INFO_SCRIPTSERRORS: COMPUTESCRIPTSERRORS(); break;
    case INFO_SCRIPTSFIND: COMPUTESCRIPTSFIND(); break;
    case INFO_ALLVARIABLES: COMPUTEALLVARIABLES(); break;
    case INFO_ALLFUNCTIONS: COMPUTEALLFUNCTIONS(); break;
    case INFO_ALLCONSTANTS: COMPUTEALLCONSTANTS(); break;
    case INFO_EXTENSIONFUNCTIONS: COMPUTEEXTENSIONFUNCTIONS(); break;
    default: break;
    }
}

// The pointer leads into ITEMS, so it is good only until the list is changed or computed again.
const RInfoItem* CScriptInfo::item(std::int32_t lineIndex) const
{
    return lineIndex >= 0 && lineIndex < INFOCOUNT() ? &ITEMS[std::size_t(lineIndex)] : nullptr;
}

std::string CScriptInfo::TEXT() const
{
    std::string text;
    for (const RInfoItem& i : ITEMS) {
        std::string line = i.text;
        // Each break character becomes its own blank, so a CR LF pair leaves two.
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        text.append(line).append("\n");
    }
    return text;
}

common::RFileWrite CScriptInfo::SAVE(const std::string& path) const
{
    return common::FILE_REPLACE(path, TEXT());
}

// Since the suffix is part of the sorted text, equal names of different kinds stand together, as
// in "a: object" before "a: sprite". It also puts "a1: sprite" before "a: sprite", because a digit
// sorts before the colon.
void CScriptInfo::COMPUTENAMESSORTED()
{
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const RInfoKind& kind = kKinds[k];
        for (std::int32_t i = 0; i < kind.number(); ++i)
            if (kind.exists(i)) ADDITEM(kind.name(i) + kind.suffix, std::int32_t(k) + 1, i, -1);
    }
    SORTITEMS();
}

// Adds one line for each rule the name breaks, so one resource can get several, and none when the
// name passes. KIND must be 1 to 9, as it picks the place in kKinds unchecked.
void CScriptInfo::CHECKNAME(std::int32_t kind, std::int32_t index, const std::string& name)
{
    const RInfoKind& own = kKinds[std::size_t(kind - 1)];
    const std::string prefix = std::string(own.word) + " name \"" + name + "\" is ";
    const auto add = [&](const char* what) { ADDITEM(prefix + what, kind, index, -1); };
    if (!SCRIPTINFO_VALIDNAME(name)) add("invalid.");
    // find gives a single index. With the same name at 3 and 7 and an answer of 3, the line is
    // added when 7 is checked, so the pair is reported once.
    if (own.find(name) != index) add("used twice.");
    // The own kind is left out, as the test above covers it. A clash between kinds is reported
    // from both sides: a sprite and a sound that share a name get a line each.
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (std::int32_t(k) + 1 != kind && kindHasName(kKinds[k], name)) add(kKinds[k].equalTo);
    if (VARIABLE_LOCAL_EXISTS(name)) add("equal to a local variable name.");
    if (VARIABLE_GLOBAL_EXISTS(name)) add("equal to a global variable name.");
    if (CODE_FUNCTION_FIND_SIMPLE(name)) add("equal to a function name.");
    if (CODE_CONSTANT_FIND_SIMPLE(name)) add("equal to a constant name.");
    // The comparison is exact, so "if" is reported here but "If" is not.
    if (std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end()) add("equal to a keyword.");
}

// Left unsorted, so the lines about one resource stay together, in the order of kinds and then of
// indices.
void CScriptInfo::COMPUTENAMESERRORS()
{
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const RInfoKind& kind = kKinds[k];
        for (std::int32_t i = 0; i < kind.number(); ++i)
            if (kind.exists(i)) CHECKNAME(std::int32_t(k) + 1, i, kind.name(i));
    }
    if (ITEMS.empty()) ADDITEM("<No name conflicts were found>", INFO_NOTHING, -1, -1);
}

void CScriptInfo::COMPUTESCRIPTSERRORS()
{
    bool failed = false;
    for (std::int32_t i = 0; i < SCRIPT_NUMBER(); ++i) {
        const CScript* script = SCRIPT_DATA(i);
        // A failed check leaves its place and description in the CODE_ERROR_ globals, so they are
        // read here, before the next script is checked. Each faulty script thus gives one line.
        if (!script || CODE_SYNTAX_CHECK_PROGRAM(script->S_TEXT)) continue;
        failed = true;
        ADDITEM("In script " + SCRIPT_NAME(i) + " line " + std::to_string(CODE_ERROR_LINE) + " pos " +
                    std::to_string(CODE_ERROR_POSITION) + ": " + CODE_ERROR_DESCRIPTION,
                INFO_SCRIPT, i, CODE_ERROR_LINE);
    }
    if (!failed) ADDITEM("<No errors were found>", INFO_NOTHING, -1, -1);
}

void CScriptInfo::COMPUTESCRIPTSFIND()
{
    // An empty text is found at every position and would fill the list up to its limit, so the
    // list stays empty instead.
    if (SEARCHSTR.empty()) return;
    // Both loops also stop at the limit, since ADDITEM would drop further hits anyway.
    for (std::int32_t i = 0; i < SCRIPT_NUMBER() && INFOCOUNT() < INFO_MAXITEMS; ++i) {
        const CScript* script = SCRIPT_DATA(i);
        if (!script) continue;
        const std::string& text = script->S_TEXT;
        CLineCounter lines(text);
        // Each search starts one character after the previous hit, so overlapping hits count.
        for (std::size_t at = text.find(SEARCHSTR); at != std::string::npos && INFOCOUNT() < INFO_MAXITEMS;
             at = text.find(SEARCHSTR, at + 1)) {
            // Offsets from find start at 0 while the counter is asked from 1, so a hit on the
            // first character asks for place 1. Searching "aa" in "aaa" asks for places 1 and 2.
            const CLineCounter::RPlace place = lines.at(std::int64_t(at) + 1);
            ADDITEM("In script " + SCRIPT_NAME(i) + " at line " + std::to_string(place.line) + " at position " +
                        std::to_string(place.column),
                    INFO_SCRIPT, i, place.line);
        }
    }
}

// Both prefixes are nine characters long, so the names line up in a fixed-width font. The sort
// includes the prefix and so puts the globals first, though the locals are collected first.
void CScriptInfo::COMPUTEALLVARIABLES()
{
    for (std::int32_t i = 0; i < VARIABLE_LOCAL_NUMBER(); ++i)
        ADDITEM("local:   " + VARIABLE_LOCAL_NAME(i), INFO_NOTHING, -1, -1);
    for (std::int32_t i = 0; i < VARIABLE_GLOBAL_NUMBER(); ++i)
        ADDITEM("global:  " + VARIABLE_GLOBAL_NAME(i), INFO_NOTHING, -1, -1);
    SORTITEMS();
}

void CScriptInfo::COMPUTEALLFUNCTIONS()
{
    for (std::int32_t i = 0; i < CODE_FUNCTION_NUMBER(); ++i) ADDITEM(CODE_FUNCTION_NAME(i), INFO_NOTHING, -1, -1);
    SORTITEMS();
}

void CScriptInfo::COMPUTEALLCONSTANTS()
{
    for (std::int32_t i = 0; i < CODE_CONSTANT_NUMBER(); ++i) ADDITEM(CODE_CONSTANT_NAME(i), INFO_NOTHING, -1, -1);
    // The game's own constants join the built-in ones by name alone. A name present in both is
    // listed twice, as nothing removes doubles.
    for (const auto& constant : OPTION_SETTINGS.constants) ADDITEM(constant.first, INFO_NOTHING, -1, -1);
    SORTITEMS();
}

void CScriptInfo::COMPUTEEXTENSIONFUNCTIONS()
{
    std::vector<std::string> names;
    EXTENSION_FUNCTION_NAMES(names);
    EXTENSION_CONSTANT_NAMES(names);
    // The names are moved out, as the vector is not read again; the sort then mixes functions and
    // constants into one list.
    for (std::string& name : names) ADDITEM(std::move(name), INFO_NOTHING, -1, -1);
    SORTITEMS();
}

}  // namespace vorge
