// Code_Help.cpp: the help lines, loaded once and filtered by the word being typed.
#include "Code/Code_Help.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Extension/Extension_Main.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

// Answers prefix queries from one shared list of help lines. The first query finds the list
// without a value and has the file read; its text goes through the loader, which splits, trims,
// filters and sorts it. Later queries reuse that list, copy the matching lines out and sort them
// together with the extension lines.
std::optional<std::vector<std::string>> HELP_FUNCTION_NAMES;

namespace {

// Bytes above 127 sort after the letters.
unsigned char lowered(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowered(x) < lowered(y); });
}

// Blanks and control characters, and nothing above them.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

void CODE_HELP_LOAD(std::string_view text)
{
    // Replaces any earlier list, so loading again never adds to it, and references to the old
    // lines become invalid.
    std::vector<std::string>& names = HELP_FUNCTION_NAMES.emplace();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // A "\r\n" pair is one break: in "a\r\nb" END is 1, AT becomes 2, then 3 past the "\n".
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.front() == '/') continue;
        names.emplace_back(line);
    }
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
}

void CODE_HELP_INIT()
{
    std::ifstream in(EDITORSYSTEM().programFolder() + "fnames", std::ios::binary);
    if (!in) {
        // An empty list still counts as loaded, so the query can dereference it and a missing file
        // is not tried again each time.
        HELP_FUNCTION_NAMES.emplace();
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CODE_HELP_LOAD(text);
}

bool CODE_HELP_FUNCTIONS(std::string_view prefix, std::vector<std::string>& list)
{
    list.clear();
    if (!HELP_FUNCTION_NAMES) CODE_HELP_INIT();
    // An empty prefix matches every line; one longer than the line matches none.
    for (const std::string& line : *HELP_FUNCTION_NAMES)
        if (std::string_view(line).substr(0, prefix.size()) == prefix) list.push_back(line);
    EXTENSION_HELPLINES(prefix, list);
    std::stable_sort(list.begin(), list.end(), lessIgnoringCase);
    return !list.empty();
}

std::string CODE_HELP_NAME(std::string_view line)
{
    // "abs(x)" gives "abs"; a line starting with any other character gives an empty string.
    std::size_t n = 0;
    while (n < line.size() && ISNAMECHAR(static_cast<unsigned char>(line[n]))) ++n;
    return std::string(line.substr(0, n));
}

}  // namespace vorge
