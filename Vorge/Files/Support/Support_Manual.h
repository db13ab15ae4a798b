// Support_Manual.h: the editor's manual, HTML pages in the "help" folder beside the program:
// which page each help command opens, whether it can be opened, and the index of the
// built-in names with each name's entry in the reference.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorge {

enum class TManualPage { Contents, Website };

// The manual's folder, ending in a slash.
std::string MANUAL_FOLDER();
// The file of a page in that folder.
std::string MANUAL_PATH(TManualPage page);
// "" when the page's file is there to show, else the message that says it is not.
std::string MANUAL_CHECK(TManualPage page);

enum class TManualNameKind { Function, Constant, Variable };

// A built-in name of the script language as the help window's index shows it: its group
// of the reference and its entry there, a page of the manual's folder with its place.
struct RManualName {
    std::string_view name;
    TManualNameKind kind;
    std::string_view group;
    std::string_view entry;
};

// Every built-in name in alphabetical order, made by the build from the name table and the
// descriptions beside it.
std::span<const RManualName> MANUAL_NAMES();
// The name spelt exactly so, or none.
const RManualName* MANUAL_NAME(std::string_view name);
// Where typing TEXT into the index's Find field goes: the first name that starts with it,
// letter case aside, else the first that holds it; -1 for an empty text or no such name.
std::int32_t MANUAL_NAME_FIND(std::string_view text);

}  // namespace vorge
