// LibraryWriter.cpp: action library records and the text table of the standard libraries.
#include "LibraryWriter.h"

#include <cstdlib>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace libwriter {
namespace {

std::vector<std::uint8_t> bytesOf(const common::CStream& s) { return s.bytes(); }

// Carriage returns count as blanks, so a table with CRLF line ends parses the same. Text of blanks
// alone gives an empty string.
std::string trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// The fields of a line between its bars, without the blanks around them; field KEEP keeps
// them, as an argument's default text may end in one ("Score: ").
std::vector<std::string> fieldsOf(std::string_view line, std::size_t keep = std::string_view::npos)
{
    // There is one field more than there are bars, so even an empty line gives one empty field and
    // the first can be read unchecked. "a||b" gives "a", "" and "b".
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        const std::size_t length = bar == std::string_view::npos ? std::string_view::npos : bar - start;
        const std::string_view field = line.substr(start, length);
        // The number of fields stored so far is the index of this one, so comparing it with the
        // field to keep needs no counter.
        out.push_back(out.size() == keep ? std::string(field) : trimmed(field));
        if (bar == std::string_view::npos) return out;
        start = bar + 1;
    }
}

// Takes the text only if all of it is a decimal number: "12" passes, "12x" leaves the end pointer
// on the x and fails. Empty text needs its own test, as there the end pointer stands on the
// terminator too. On failure the output keeps its value.
bool number(const std::string& s, std::int32_t& out)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

std::vector<std::uint8_t> ACTION_PICTURE(std::int32_t seed)
{
    common::CBitmap b(24, 24, 24);
    // Unsigned arithmetic, so a large or negative seed wraps instead of overflowing. Seed 1 gives
    // fill 0x3F6A97 and, as its complement, edge 0xC09568.
    const std::uint32_t fill = 0x203040u + static_cast<std::uint32_t>(seed) * 0x1F3A57u;
    const std::uint32_t edge = ~fill & 0xFFFFFFu;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool border = x == 2 || y == 2 || x == 21 || y == 21;
            const bool inside = x > 2 && y > 2 && x < 21 && y < 21;
            b.setArgb(x, y, border ? edge : inside ? fill : 0xFF00FFu);
        }
    return b.saveBMP();
}

std::vector<std::uint8_t> ACTION_RECORD(const RLibAction& a)
{
    common::CStream s;
    s.WRITEINTEGER(a.version);
    s.WRITESTRING(a.name);
    s.WRITEINTEGER(a.id);
    // An action without an image gets one drawn from its id, so the same id has the same picture
    // each time.
    common::CStream image(a.image.empty() ? ACTION_PICTURE(a.id) : a.image);
    s.WRITESTREAM(image);
    s.WRITEBOOLEAN(a.hidden);
    s.WRITEBOOLEAN(a.advanced);
    if (a.version >= 520) s.WRITEBOOLEAN(false);
    s.WRITESTRING(a.shortDesc);
    s.WRITESTRING(a.listText);
    s.WRITESTRING(a.hintText);
    s.WRITEINTEGER(a.kind);
    s.WRITEINTEGER(a.interface);
    s.WRITEBOOLEAN(a.question);
    s.WRITEBOOLEAN(a.applyTo);
    s.WRITEBOOLEAN(a.relative);
    // A negative count stands for the number of arguments present. The next integer is how many
    // argument entries really follow, so the two may differ when the count is set explicitly.
    s.WRITEINTEGER(a.argumentCount >= 0 ? a.argumentCount : static_cast<std::int32_t>(a.args.size()));
    s.WRITEINTEGER(static_cast<std::int32_t>(a.args.size()));
    for (const RLibArgument& arg : a.args) {
        s.WRITESTRING(arg.name);
        s.WRITEINTEGER(arg.kind);
        s.WRITESTRING(arg.def);
        s.WRITESTRING(arg.menu);
    }
    s.WRITEINTEGER(a.exeType);
    s.WRITESTRING(a.function);
    s.WRITESTRING(a.code);
    return bytesOf(s);
}

std::vector<std::uint8_t> LIBRARY_RECORD(const RLibrary& l)
{
    common::CStream s;
    s.WRITEINTEGER(l.version);
    s.WRITESTRING(l.caption);
    s.WRITEINTEGER(l.id);
    s.WRITESTRING(l.author);
    s.WRITEINTEGER(l.libVersion);
    s.WRITEREAL(l.lastChanged);
    s.WRITESTRING(l.information);
    s.WRITESTRING(l.initCode);
    s.WRITEBOOLEAN(l.advanced);
    // The highest id is found by a scan, as actions may come in any order: ids 101, 305, 204 give
    // 305, and a library without actions gives 0.
    std::int32_t maxId = 0;
    for (const RLibAction& a : l.actions) maxId = a.id > maxId ? a.id : maxId;
    s.WRITEINTEGER(maxId);
    s.WRITEINTEGER(static_cast<std::int32_t>(l.actions.size()));
    for (const RLibAction& a : l.actions) {
        const std::vector<std::uint8_t> record = ACTION_RECORD(a);
        s.write(record.data(), static_cast<std::int64_t>(record.size()));
    }
    return bytesOf(s);
}

// Each line adds to the library or action read last, so the order of lines matters: an action
// before any library fails. On failure the error names the line, and the output still holds what
// was read before it.
bool LIBRARY_TABLE(std::string_view text, std::vector<RLibrary>& out, std::string& error)
{
    out.clear();
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and remarks are skipped, so the number in an error matches
        // the text.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fieldsOf(line);
        const auto fail = [&] {
            error = "line " + std::to_string(lineNumber) + ": " + line;
            return false;
        };
        std::int32_t n[8] = {};
        if (f[0] == "library" && f.size() == 5 && number(f[2], n[0]) && number(f[4], n[1])) {
            RLibrary l;
            l.file = f[1];
            l.id = n[0];
            l.caption = f[3];
            l.advanced = n[1] != 0;
            l.author = "Velmora";
            out.push_back(std::move(l));
        } else if (f[0] == "init" && f.size() >= 2 && !out.empty()) {
            // Taken from the whole line after its first bar, not from the fields, so that code
            // with "||" in it stays whole. A second init line replaces the first.
            out.back().initCode = line.substr(line.find('|') + 1);
        } else if (f[0] == "separator" && f.size() == 3 && number(f[1], n[0]) && !out.empty()) {
            RLibAction a;
            a.id = n[0];
            a.kind = 10;
            a.name = f[2];
            a.shortDesc = f[2];
            a.applyTo = false;
            out.back().actions.push_back(std::move(a));
        } else if (f[0] == "action" && (f.size() == 11 || f.size() == 12) && !out.empty()) {
            // Fields 1 to 7 are the numbers; field 0 is the keyword.
            for (int i = 0; i < 7; ++i)
                if (!number(f[std::size_t(i) + 1], n[i])) return fail();
            RLibAction a;
            a.id = n[0];
            a.kind = n[1];
            a.interface = n[2];
            a.question = n[3] != 0;
            a.applyTo = n[4] != 0;
            a.relative = n[5] != 0;
            // Type 2 stores field 8 as code; other types store it as a function name.
            a.exeType = n[6];
            (a.exeType == 2 ? a.code : a.function) = f[8];
            a.name = f[9];
            a.shortDesc = f[9];
            a.listText = f[10];
            // With eleven fields there is no hint, and the list text serves for both.
            a.hintText = f.size() == 12 ? f[11] : f[10];
            out.back().actions.push_back(std::move(a));
        } else if (f[0] == "arg" && f.size() >= 5 && number(f[2], n[0]) && !out.empty() &&
                   !out.back().actions.empty() && out.back().actions.back().args.size() < 8) {
            // The menu's items are themselves split by "|".
            std::string menu = f[4];
            // Joins the items again: "arg|Colour|4|0|red|green" has the menu "red|green".
            for (std::size_t i = 5; i < f.size(); ++i) menu += "|" + f[i];
            // The line is split a second time to get the default with its blanks, since the first
            // split trimmed it.
            out.back().actions.back().args.push_back(RLibArgument{f[1], n[0], fieldsOf(line, 3)[3], menu});
        } else {
            return fail();
        }
    }
    return true;
}

}  // namespace libwriter
