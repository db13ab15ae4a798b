// Code_Function.cpp: the checker's built-in functions over the table the build made.
#include "Code/Code_Function.h"

#include <unordered_map>

#include "Extension/Extension_Main.h"
#include "Names/Names_Editor.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

constexpr auto kCount = static_cast<std::int32_t>(std::size(common::EDITOR_FUNCTIONS));

// Every name of a text is looked up, so the table is indexed once, on first use; the first
// entry of a name wins, as a scan from the start would give.
std::int32_t builtinIndex(std::string_view name)
{
    static const std::unordered_map<std::string_view, std::int32_t> index = [] {
        std::unordered_map<std::string_view, std::int32_t> byName;
        byName.reserve(std::size(common::EDITOR_FUNCTIONS));
        for (std::int32_t i = 0; i < kCount; ++i) byName.emplace(common::EDITOR_FUNCTIONS[i].name, i);
        return byName;
    }();
    const auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

std::int32_t CODE_FUNCTION_NUMBER() { return kCount; }

std::string CODE_FUNCTION_NAME(std::int32_t i)
{
    if (i < 0 || i >= kCount) return "non-existing function";
    return std::string(common::EDITOR_FUNCTIONS[i].name);
}

bool CODE_FUNCTION_FIND(std::string_view name, std::int32_t& ind)
{
    if (const std::int32_t builtin = builtinIndex(name); builtin >= 0) {
        ind = builtin;
        return true;
    }
    if (const std::int32_t script = SCRIPT_FIND(name); script >= 0) {
        ind = FIRST_SCRIPT_ID + script;
        return true;
    }
    if (const std::int32_t extension = EXTENSION_FUNCTION_GETID(name); extension >= 0) {
        ind = FIRST_EXTENSION_ID + extension;
        return true;
    }
    return false;
}

bool CODE_FUNCTION_FIND_SIMPLE(std::string_view name)
{
    return builtinIndex(name) >= 0 || EXTENSION_FUNCTION_GETID(name) >= 0;
}

std::int32_t CODE_FUNCTION_GETARGUMENTS(std::int32_t ind)
{
    if (ind >= FIRST_EXTENSION_ID) return EXTENSION_FUNCTION_GETARGUMENTS(ind - FIRST_EXTENSION_ID);
    if (ind >= FIRST_SCRIPT_ID) return -1;
    if (ind >= 0 && ind < kCount) return common::EDITOR_FUNCTIONS[ind].argumentCount;
    return -100;
}

}  // namespace vorge
