// Support_IniFile.h: settings files of "[section]" and "key=value" lines for games, and the
// lenient number reading and the general number text they use.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_FileWrite.h"

namespace quon {

// Reads a number leniently: '.' or ',' as decimal point, 'E' or 'e' for the exponent,
// every '-' flips a sign, and the first other character ends the number ("12abc" is 12,
// "+5" is 0, "1-2" is -12).
double MYSTRTOFLOAT(std::string_view text);
// The shortest text of at most 15 significant digits; an exponent ("1E20", "1.5E-5") only
// when the magnitude is 1e15 or more, or below 1e-4.
std::string FLOATTOSTR(double x);

// One settings file held in memory. Section and key names match without regard to case;
// a repeated section counts as one, and of a repeated key the first counts. Lines that are
// neither a section nor a key are kept as they are. Every change replaces the file whole.
class CIniFile {
public:
    CIniFile() = default;
    // Reads the file; a missing or unreadable one reads as empty and is made by the
    // first change.
    explicit CIniFile(std::string path);

    // Takes any bytes; lines end at LF, CR LF or a lone CR.
    void parse(std::string_view text);
    std::string format() const;

    bool readString(std::string_view section, std::string_view key, std::string& out) const;
    bool sectionExists(std::string_view section) const;
    bool keyExists(std::string_view section, std::string_view key) const;
    // Each change writes the file at once: what the write came to (deleting what is not
    // there writes nothing).
    common::RFileWrite writeString(std::string_view section, std::string_view key, std::string_view value);
    common::RFileWrite deleteKey(std::string_view section, std::string_view key);
    common::RFileWrite deleteSection(std::string_view section);

    const std::string& path() const { return file; }

private:
    struct RLine {
        std::string key;    // empty for a line kept as it is
        std::string value;  // or the whole line
    };
    struct RSection {
        std::string name;
        std::vector<RLine> lines;
    };

    const RSection* find(std::string_view section) const;
    RSection* find(std::string_view section);
    common::RFileWrite save() const;

    std::string file;
    // The lines before the first section belong to no section.
    std::vector<RLine> head;
    std::vector<RSection> sections;
};

}  // namespace quon
