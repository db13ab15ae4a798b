// Support_IniFile.cpp: settings files for games, read whole and written whole.
#include "Support/Support_IniFile.h"

#include "Support/Support_FileWrite.h"
#include "Support/Support_Stream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace quon {

namespace {

// Past this the result is an infinity or zero anyway; a longer run of exponent digits
// must not overflow the count.
constexpr int kExponentLimit = 100000;

// Folds only the ASCII letters, whatever the locale; other bytes in section and key names must
// match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// value × 10^exponent in steps that stay inside the double range, so that a huge digit
// run with a large negative exponent still gives its value and not a NaN.
double scaled(double value, int exponent)
{
    if (value == 0) return value;
    while (exponent > 0) {
        // 10^300 is still a finite double while 10^400 is not, so an exponent of -400 is applied
        // as a division by 10^300 and then by 10^100.
        const int step = std::min(exponent, 300);
        value *= std::pow(10.0, step);
        exponent -= step;
    }
    while (exponent < 0) {
        const int step = std::min(-exponent, 300);
        value /= std::pow(10.0, step);
        exponent += step;
    }
    return value;
}

}  // namespace

// Reads from left to right and keeps what it has at the first character that does not fit, so this
// never fails: "-2,5E1x" gives -25, and text with no number gives 0. Leading blanks are not
// skipped.
double MYSTRTOFLOAT(std::string_view text)
{
    double value = 0, weight = 1;
    int sign = 1, exponent = 0, exponentSign = 1;
    bool point = false, exponentMark = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            // A second point, or one inside the exponent, ends the number: "1.2.3" gives 1.2.
            if (point || exponentMark) break;
            point = true;
        } else if (c == 'E' || c == 'e') {
            if (exponentMark) break;
            exponentMark = true;
        } else if (c == '-') {
            // Each minus flips the sign of the part being read, so "--5" is 5.
            if (exponentMark) exponentSign = -exponentSign;
            else sign = -sign;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (exponentMark) {
                // The cap is applied at each digit, so the product stays well inside an int.
                exponent = std::min(exponent * 10 + digit, kExponentLimit);
            } else if (point) {
                weight /= 10;
                value += digit * weight;
            } else {
                value = value * 10 + digit;
            }
        } else {
            break;
        }
    }
    return sign * scaled(value, exponentSign * exponent);
}

std::string FLOATTOSTR(double x)
{
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    // Negative zero compares equal to 0 and also comes out without a sign.
    if (x == 0) return "0";
    // 15 significant digits, then the exponent of the rounded value decides the form.
    char buffer[64];
    // Precision 14 means one digit before the point and 14 after it. Rounding happens here, so a
    // value that rounds up to the next power of ten already carries the higher exponent.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, x, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    std::string digits;
    std::size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') digits += text[i];
    // Skips the 'e' and reads the signed exponent up to the terminator written above: "e-03" gives
    // -3.
    const int exponent = std::atoi(buffer + i + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // From 10^15 up, and below 0.0001, the exponent form is used: 1.5 * 10^20 becomes "1.5E20".
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.00125 has digits "125" and exponent -3, so two zeros go after the point.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            // The zeros stripped above are put back where they are part of the whole number: 1500
            // has digits "15" and whole 4.
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            // 12.5 has digits "125" and whole 2, so the point goes after the second digit.
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

CIniFile::CIniFile(std::string path) : file(std::move(path))
{
    // A name that is a folder opens but cannot be read: it reads as empty, as a missing file.
    common::CStream bytes;
    if (bytes.loadFromFile(file))
        parse(std::string_view(reinterpret_cast<const char*>(bytes.bytes().data()), bytes.bytes().size()));
}

void CIniFile::parse(std::string_view text)
{
    head.clear();
    sections.clear();
    // Points at the section now being filled. It is set anew at each header, so adding a section
    // does not leave it on an old element.
    RSection* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // A CR LF pair is one line break; without this step every such line would be followed by
        // an empty one.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;

        const std::string_view line = trimmed(raw);
        if (!line.empty() && line.front() == '[') {
            std::string_view name = line.substr(1);
            // Without a closing bracket find gives npos, and the rest of the line is the name.
            // Text after the bracket is dropped.
            name = name.substr(0, name.find(']'));
            name = trimmed(name);
            // A repeated header, in whatever letter case, goes on filling the first section of
            // that name, so the two are merged when the file is next written.
            current = find(name);
            if (!current) current = &sections.emplace_back(RSection{std::string(name), {}});
            continue;
        }
        // Lines before the first header go to head, which is written back but not searched by
        // readString.
        std::vector<RLine>& into = current ? current->lines : head;
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, equals));
        // An empty key marks a line kept only for writing back: blank lines, comments and lines
        // without a usable key. Their raw text is stored untrimmed, and the lookups skip them.
        if (key.empty() || line.front() == ';')
            into.push_back({std::string(), std::string(raw)});
        else
            into.push_back({std::string(key), std::string(trimmed(line.substr(equals + 1)))});
    }
}

// Gives the text that parse reads back. Line breaks become LF, and the blanks that parse trimmed
// around keys and values do not return.
std::string CIniFile::format() const
{
    std::string out;
    auto lines = [&out](const std::vector<RLine>& list) {
        for (const RLine& l : list) {
            if (!l.key.empty()) out += l.key + "=";
            out += l.value + "\n";
        }
    };
    lines(head);
    for (const RSection& s : sections) {
        out += "[" + s.name + "]\n";
        lines(s.lines);
    }
    return out;
}

const CIniFile::RSection* CIniFile::find(std::string_view section) const
{
    for (const RSection& s : sections)
        if (sameName(s.name, section)) return &s;
    return nullptr;
}

CIniFile::RSection* CIniFile::find(std::string_view section)
{
    // Dropping const is sound because this overload is called on an object that is not const.
    return const_cast<RSection*>(std::as_const(*this).find(section));
}

bool CIniFile::readString(std::string_view section, std::string_view key, std::string& out) const
{
    const RSection* s = find(section);
    if (!s) return false;
    for (const RLine& l : s->lines)
        if (!l.key.empty() && sameName(l.key, key)) {
            // The first matching key wins. When nothing matches, out keeps what the caller put
            // there, so it can hold a default.
            out = l.value;
            return true;
        }
    return false;
}

bool CIniFile::sectionExists(std::string_view section) const { return find(section) != nullptr; }

bool CIniFile::keyExists(std::string_view section, std::string_view key) const
{
    std::string ignored;
    return readString(section, key, ignored);
}

common::RFileWrite CIniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    RSection* s = find(section);
    if (!s) s = &sections.emplace_back(RSection{std::string(section), {}});
    auto l = std::find_if(s->lines.begin(), s->lines.end(),
                          [&](const RLine& x) { return !x.key.empty() && sameName(x.key, key); });
    // An existing line keeps its place and the spelling of its key. With duplicate keys the first
    // is changed, which is the one readString returns.
    if (l != s->lines.end())
        l->value = std::string(value);
    else
        s->lines.push_back({std::string(key), std::string(value)});
    // Each write stores the whole file again. The new value stays in memory even if saving fails.
    return save();
}

common::RFileWrite CIniFile::deleteKey(std::string_view section, std::string_view key)
{
    RSection* s = find(section);
    if (!s) return {};
    // Removes every line with this key, so that a later duplicate does not come to light as its
    // value.
    const std::size_t removed =
        std::erase_if(s->lines, [&](const RLine& x) { return !x.key.empty() && sameName(x.key, key); });
    // With nothing removed the file is left untouched and a default result is returned.
    return removed == 0 ? common::RFileWrite{} : save();
}

common::RFileWrite CIniFile::deleteSection(std::string_view section)
{
    // Erases the section along with the comments and blank lines stored in it.
    const std::size_t removed = std::erase_if(sections, [&](const RSection& s) { return sameName(s.name, section); });
    return removed == 0 ? common::RFileWrite{} : save();
}

// A crash or a full disk in the middle leaves the old file whole.
common::RFileWrite CIniFile::save() const
{
    // A name that is no plain file name has no file to write.
    if (file.empty()) return common::RFileWrite{EINVAL};
    return common::FILE_REPLACE(file, format());
}

}  // namespace quon
