// Main_Version.cpp: the game's version lines from its bundle's information list.
#include "Main/Main_Version.h"

namespace quon {
namespace {

// The string a key of the list's dictionary holds, its entities read; "" without the key.
std::string valueOf(std::string_view plist, std::string_view key)
{
    const std::string keyTag = "<key>" + std::string(key) + "</key>";
    const std::size_t at = plist.find(keyTag);
    if (at == std::string_view::npos) return {};
    const std::size_t open = plist.find("<string>", at + keyTag.size());
    const std::size_t close = plist.find("</string>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) return {};
    // Only blanks may stand between a key and its value.
    if (plist.substr(at + keyTag.size(), open - at - keyTag.size()).find_first_not_of(" \t\r\n") !=
        std::string_view::npos)
        return {};
    const std::string_view raw = plist.substr(open + 8, close - open - 8);
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        static constexpr std::pair<std::string_view, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool known = false;
        for (const auto& [entity, c] : entities)
            if (raw.substr(i, entity.size()) == entity) {
                text += c;
                i += entity.size() - 1;
                known = true;
                break;
            }
        if (!known) text += '&';
    }
    return text;
}

}  // namespace

std::string VERSION_GAMETEXT(std::string_view plist, std::string_view name)
{
    const std::string version = valueOf(plist, "CFBundleVersion");
    if (version.empty()) return {};
    std::string product = valueOf(plist, "VelmoraProduct");
    if (product.empty()) product = name;
    std::string text = product + " " + version + "\n";
    if (const std::string copyright = valueOf(plist, "NSHumanReadableCopyright"); !copyright.empty())
        text += copyright + "\n";
    return text;
}

}  // namespace quon
