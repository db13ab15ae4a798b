// Support_Manual.cpp: where the manual's pages are, and finding a built-in name.
#include "Support/Support_Manual.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Support/Support_EditorDialog.h"

namespace vorge {

// Joined with no separator, so programFolder() has to end in a slash itself.
std::string MANUAL_FOLDER() { return EDITORSYSTEM().programFolder() + "help/"; }

std::string MANUAL_PATH(TManualPage page)
{
    switch (page) {
    case TManualPage::Contents: return MANUAL_FOLDER() + "index.html";
    case TManualPage::Website: return MANUAL_FOLDER() + "about.html";
    }
    // Reached only by a value outside the enumerators, which gets the contents page.
    return MANUAL_FOLDER() + "index.html";
}

std::string MANUAL_CHECK(TManualPage page)
{
    const std::string path = MANUAL_PATH(page);
    // With an error code the test doesn't throw; a path that can't be examined counts as missing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return {};
    return "Cannot open the help file " + path + ": it is not there.";
}

const RManualName* MANUAL_NAME(std::string_view name)
{
    for (const RManualName& entry : MANUAL_NAMES())
        if (entry.name == name) return &entry;
    return nullptr;
}

namespace {

// tolower is undefined for negative values, which a plain char above 127 may be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWith(std::string_view name, std::string_view text)
{
    // The size test comes first because equal reads text.size() characters of name.
    return name.size() >= text.size() &&
           std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) { return lower(a) == lower(b); });
}

bool holds(std::string_view name, std::string_view text)
{
    return std::search(name.begin(), name.end(), text.begin(), text.end(),
                       [](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

}  // namespace

std::int32_t MANUAL_NAME_FIND(std::string_view text)
{
    // An empty text would otherwise match the first name as its prefix.
    if (text.empty()) return -1;
    const std::span<const RManualName> names = MANUAL_NAMES();
    // Each test runs over the whole table before the next, so a later prefix beats an earlier
    // inner match: among "draw_line", "line_to", "line" gives 1. The help window uses the result
    // as a row number, so its rows must keep the table's order.
    for (const auto& test : {startsWith, holds})
        for (std::size_t i = 0; i < names.size(); ++i)
            if (test(names[i].name, text)) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace vorge
