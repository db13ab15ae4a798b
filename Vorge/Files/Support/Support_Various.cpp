// Support_Various.cpp: the values, button and popup dialogs over the editor's dialogs,
// the font text and the web addresses.
#include "Support/Support_Various.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "Support/Support_Bitmap24.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"

namespace vorge {

namespace {

// Runs the values dialog with the first COUNT labels and values.
bool queryValues(std::string_view caption, std::vector<std::string> labels, std::vector<std::int32_t*> values)
{
    // The dialog edits this copy, so a false answer leaves the callers' variables untouched.
    std::vector<std::int32_t> shown;
    for (const std::int32_t* v : values) shown.push_back(*v);
    if (!EDITORDIALOGS().values(caption, labels, shown)) return false;
    // Stops at the shorter list: should the dialog hand back fewer numbers than it was given, the
    // remaining variables keep their values.
    for (std::size_t i = 0; i < values.size() && i < shown.size(); ++i) *values[i] = shown[i];
    return true;
}

// An empty item is quoted as well, because appendItem tells by a non-empty text that a comma is
// due. Were an empty font name written as nothing, the size after it would get no comma and would
// be read back as the name.
bool needsQuotes(std::string_view item)
{
    return item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
               // Without the cast, bytes above 127 are negative where char is signed and would
               // pass for blanks, so a name with accented letters would be quoted for nothing.
               return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
           });
}

void appendItem(std::string& out, std::string_view item)
{
    if (!out.empty()) out += ',';
    if (!needsQuotes(item)) {
        out += item;
        return;
    }
    out += '"';
    for (char c : item) {
        // An inner quote is written twice so that commaTextItems can tell it from the closing one:
        // a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Accepts a text only when the whole of it is a number that fits 32 bits. An empty text, "12px", "
// 12" and "+5" all give false and leave OUT alone, which is how STRINGTOFONT keeps its defaults.
bool readNumber(const std::string& text, std::int32_t& out)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Any number but 0 counts as true; a text that is no number leaves the flag as it was.
void readFlag(const std::string& text, bool& out)
{
    std::int32_t value = 0;
    if (readNumber(text, value)) out = value != 0;
}

}  // namespace

bool QUERY1VALUE(std::string_view caption, std::string_view label1, std::int32_t& value1)
{
    return queryValues(caption, {std::string(label1)}, {&value1});
}

bool QUERY2VALUES(std::string_view caption, std::string_view label1, std::int32_t& value1, std::string_view label2,
                  std::int32_t& value2)
{
    return queryValues(caption, {std::string(label1), std::string(label2)}, {&value1, &value2});
}

bool QUERY3VALUES(std::string_view caption, std::string_view label1, std::int32_t& value1, std::string_view label2,
                  std::int32_t& value2, std::string_view label3, std::int32_t& value3)
{
    return queryValues(caption, {std::string(label1), std::string(label2), std::string(label3)},
                       {&value1, &value2, &value3});
}

std::int32_t SHOWBUTTONDIALOG(std::string_view caption, std::string_view message, std::int32_t buttons,
                              std::string_view name1, std::string_view name2, std::string_view name3)
{
    if (buttons < 1 || buttons > 3) return 0;
    const std::vector<std::string> names = {std::string(name1), std::string(name2), std::string(name3)};
    // The check above keeps BUTTONS within 1 to 3, so this range cannot run past the three names.
    const std::vector<std::string> shown(names.begin(), names.begin() + buttons);
    // The dialog counts its buttons from 0 and gives -1 when none was pressed.
    return EDITORDIALOGS().buttons(caption, message, shown, -1) + 1;
}

std::int32_t SUPPORT_POPUPMENU(std::string_view items)
{
    std::vector<RMenuItem> menu;
    std::int32_t next = 0;
    std::size_t start = 0;
    while (start < items.size()) {
        // The last piece has no bar after it: find then gives npos, which min cuts to the text's
        // length, and START moves past the end and stops the loop.
        const std::size_t bar = std::min(items.find('|', start), items.size());
        const std::string piece(items.substr(start, bar - start));
        RMenuItem item;
        item.caption = piece;
        // "Cut|-|Paste" numbers Cut 0 and Paste 1. An empty piece between two bars is no separator
        // and does use up a number.
        if (piece != "-") item.tag = next++;
        menu.push_back(std::move(item));
        start = bar + 1;
    }
    return EDITORDIALOGS().popupMenu(menu);
}

std::int32_t SUPPORT_POPUPMENU2(std::int32_t n, const std::vector<std::string>& items)
{
    std::string text;
    // N is raised to 1 before the cast, as a negative number would turn into a huge unsigned
    // count. The list's own size is the other limit, so an empty list gives an empty text.
    const std::size_t count = std::min(items.size(), static_cast<std::size_t>(std::max(n, 1)));
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += '|';
        // The texts are not escaped: one that holds "|" splits into several entries and shifts the
        // numbers of those after it, and one that is just "-" becomes a separator.
        text += items[i];
    }
    return SUPPORT_POPUPMENU(text);
}

// The order of the items is the format: STRINGTOFONT picks them by position, so both must change
// together. The default font gives Arial,12,0,0,0,0,0.
std::string FONTTOSTRING(const RTextFont& font)
{
    std::string out;
    appendItem(out, font.name);
    for (std::int32_t v : {font.size, font.color}) appendItem(out, std::to_string(v));
    for (bool flag : {font.bold, font.italic, font.strikeOut, font.underline}) appendItem(out, flag ? "1" : "0");
    return out;
}

std::vector<std::string> commaTextItems(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    // The end itself still counts as a start, so a last comma is followed by one more, empty item:
    // "a," gives "a" and "", and an empty text gives a single empty item.
    while (i <= text.size()) {
        std::string item;
        // Quotes have a meaning only as an item's first character; in a"b they are plain text. A
        // quoted item that is never closed runs to the end of the text, commas included.
        if (i < text.size() && text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] != '"') {
                    item += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    item += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            // Anything between the closing quote and the next comma belongs to no item.
            while (i < text.size() && text[i] != ',') ++i;
        } else {
            while (i < text.size() && text[i] != ',') item += text[i++];
        }
        items.push_back(std::move(item));
        ++i;  // past the comma, or past the end
    }
    return items;
}

RTextFont STRINGTOFONT(std::string_view text)
{
    RTextFont font;
    const std::vector<std::string> items = commaTextItems(text);
    // A missing item reads as empty, which the readers below refuse, so a short text such as
    // Courier,10 sets the name and size and leaves the rest at the defaults.
    const auto at = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
    if (!at(0).empty()) font.name = at(0);
    readNumber(at(1), font.size);
    readNumber(at(2), font.color);
    readFlag(at(3), font.bold);
    readFlag(at(4), font.italic);
    readFlag(at(5), font.strikeOut);
    readFlag(at(6), font.underline);
    return font;
}

std::string DIALOG_STARTFOLDER(const std::string& preferred)
{
    std::error_code error;
    // The form with an error code does not throw when the folder cannot be examined; such a folder
    // counts as not there.
    return !preferred.empty() && std::filesystem::is_directory(preferred, error) ? preferred : std::string();
}

std::string DIALOG_FOLDEROF(const std::string& file)
{
    // A bare file name without a folder gives an empty text.
    return std::filesystem::path(file).parent_path().string();
}

std::string DIALOG_OPENPICTURE(std::string& folder)
{
    std::string path = common::DIALOGS().openFile({"", DIALOG_STARTFOLDER(folder), "", BITMAP24_PICTUREFILTER});
    // Only a choice moves the folder; after a cancel the caller's preference stays.
    if (!path.empty()) folder = DIALOG_FOLDEROF(path);
    return path;
}

std::string absolutePath(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(file, error);
    // The path is tidied as text only: from /home/a, ../b/x becomes /home/b/x, without following
    // links or needing the file to exist. PREFERENCES_ADDRECENTFILE compares such paths as texts,
    // so one spelling for each file keeps double entries out of its list.
    return error ? file : whole.lexically_normal().string();
}

std::string messageWithFile(std::string_view message, std::string_view file)
{
    std::string text(message);
    text += '\n';
    text += file;
    return text;
}

std::string WEBPAGE_ADDRESS(TWebPage page)
{
    // Addresses of the reserved ".example" domain until the project has pages of its own.
    constexpr const char* site = "https://velmora.example/";
    switch (page) {
    case TWebPage::Website: return site;
    case TWebPage::Publish: return std::string(site) + "publish";
    case TWebPage::OnlineHelp: return std::string(site) + "help";
    case TWebPage::Book: return std::string(site) + "book";
    case TWebPage::Forums: return std::string(site) + "forums";
    case TWebPage::MorePackages: return std::string(site) + "extensions";
    }
    // Reached only by a value outside the enumeration, since each named page returns above.
    return site;
}

void WEBPAGE_OPEN(TWebPage page)
{
    common::FILE_SHELLEXECUTE("open", WEBPAGE_ADDRESS(page), "", false);
}

}  // namespace vorge
