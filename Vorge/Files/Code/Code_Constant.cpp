// Code_Constant.cpp: the checker's built-in constants over the shared name table (names
// only: the editor never needs their values).
#include "Code/Code_Constant.h"

#include <algorithm>
#include <unordered_set>

#include "Extension/Extension_Main.h"
#include "Names/Names_Builtin.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

// Tells whether a name stands for a constant, and lists the built-in names by index. Both searches
// use the built-in table and the extension packages; one adds the game's resources, the other its
// user constants. This count bounds the index, which runs from 0.
constexpr auto kCount = static_cast<std::int32_t>(std::size(common::BUILTIN_CONSTANTS));

bool isBuiltin(std::string_view name)
{
    // Filled on the first call and kept, so later lookups hash the name instead of scanning the
    // table. The set holds views, not copies, of the table's names.
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> all;
        all.reserve(std::size(common::BUILTIN_CONSTANTS));
        for (const auto& c : common::BUILTIN_CONSTANTS) all.insert(c.name);
        return all;
    }();
    return names.contains(name);
}

bool isUserConstant(std::string_view name)
{
    // Read anew on each call, so a constant added or renamed in the settings counts at once. The
    // match is exact, case included.
    const auto& constants = OPTION_SETTINGS.constants;
    return std::any_of(constants.begin(), constants.end(), [name](const auto& c) { return c.first == name; });
}

}  // namespace

std::int32_t CODE_CONSTANT_NUMBER() { return kCount; }

std::string CODE_CONSTANT_NAME(std::int32_t i)
{
    if (i < 0 || i >= kCount) return {};
    return std::string(common::BUILTIN_CONSTANTS[i].name);
}

bool CODE_CONSTANT_FIND(std::string_view name)
{
    // Objects say -1 and -2 for self and other: only a real slot counts.
    return OBJECT_FIND(name) >= 0 || SPRITE_FIND(name) >= 0 || SOUND_FIND(name) >= 0 ||
           BACKGROUND_FIND(name) >= 0 || PATH_FIND(name) >= 0 || FONT_FIND(name) >= 0 ||
           TIMELINE_FIND(name) >= 0 || SCRIPT_FIND(name) >= 0 || ROOM_FIND(name) >= 0 || isBuiltin(name) ||
           EXTENSION_CONSTANT_EXISTS(name);
}

bool CODE_CONSTANT_FIND_SIMPLE(std::string_view name)
{
    return isBuiltin(name) || isUserConstant(name) || EXTENSION_CONSTANT_EXISTS(name);
}

}  // namespace vorge
