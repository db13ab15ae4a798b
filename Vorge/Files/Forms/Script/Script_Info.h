// Script_Info.h: the lists that help a user write scripts, without widgets: all resource
// names, the check of the names, the check of all scripts, the places where a text occurs
// in the scripts, and the built-in variables, functions, constants and the extension
// packages' names. Each item is a line of text and what it names, so that clicking the
// line can open that resource or script line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_FileWrite.h"

namespace vorge {

// The list kinds.
enum : std::int32_t {
    INFO_NAMESSORTED = 1,
    INFO_NAMESERRORS = 2,
    INFO_SCRIPTSERRORS = 3,
    INFO_SCRIPTSFIND = 4,
    INFO_ALLVARIABLES = 5,
    INFO_ALLFUNCTIONS = 6,
    INFO_ALLCONSTANTS = 7,
    INFO_EXTENSIONFUNCTIONS = 8,
    INFO_KINDCOUNT = 8,
};

// What an item names: 1 sprite, 2 sound, 3 background, 4 path, 5 script, 6 font, 7 time
// line, 8 object, 9 room; INFO_NOTHING for a line that names nothing.
inline constexpr std::int32_t INFO_NOTHING = -1;
inline constexpr std::int32_t INFO_SCRIPT = 5;
// Longer lists are cut here without a word.
inline constexpr std::int32_t INFO_MAXITEMS = 16000;

struct RInfoItem {
    std::string text;
    std::int32_t kind = INFO_NOTHING;
    std::int32_t index = -1;
    std::int32_t line = -1;  // for script items the line to show, from 1; -1 for none
};

// The caption and the status text of a list kind's window; a search window's caption
// names its text.
std::string SCRIPTINFO_CAPTION(std::int32_t infoType, std::string_view search = {});
std::string SCRIPTINFO_STATUS(std::int32_t infoType);
// The resource tree's kind code for what an item names; -1 for nothing.
std::int32_t SCRIPTINFO_TREEKIND(std::int32_t itemKind);
// True for a name a script can use for a resource: a letter or an underscore, then
// letters, digits and underscores.
bool SCRIPTINFO_VALIDNAME(std::string_view name);

// One list: its kind, its search text (searches only) and its items in line order.
class CScriptInfo {
public:
    std::int32_t INFOTYPE = INFO_NAMESSORTED;
    std::string SEARCHSTR;
    std::vector<RInfoItem> ITEMS;

    std::int32_t INFOCOUNT() const { return static_cast<std::int32_t>(ITEMS.size()); }
    void CLEARITEMS() { ITEMS.clear(); }
    // Appends while the list holds fewer than INFO_MAXITEMS items.
    void ADDITEM(std::string text, std::int32_t kind, std::int32_t index, std::int32_t line);
    // By the texts' bytes (upper case before lower case); equal texts keep their order.
    void SORTITEMS();
    // The list of INFOTYPE, made anew from the game as it is now.
    void COMPUTEINFO();
    // The item of a line, or none for a line outside the list.
    const RInfoItem* item(std::int32_t lineIndex) const;
    // The items' texts one a line, as shown and as saved; a line break inside a text
    // becomes a blank, so that line i stays item i.
    std::string TEXT() const;
    // Writes TEXT to the file atomically; on a failure the old file stays untouched and the
    // result says why.
    common::RFileWrite SAVE(const std::string& path) const;

    // The lists of each kind.
    void COMPUTENAMESSORTED();
    void COMPUTENAMESERRORS();
    void COMPUTESCRIPTSERRORS();
    void COMPUTESCRIPTSFIND();
    void COMPUTEALLVARIABLES();
    void COMPUTEALLFUNCTIONS();
    void COMPUTEALLCONSTANTS();
    void COMPUTEEXTENSIONFUNCTIONS();
    // The lines about one resource's name; KIND as items name it.
    void CHECKNAME(std::int32_t kind, std::int32_t index, const std::string& name);
};

}  // namespace vorge
