// LibraryWriter.h: writes action library files from descriptions, and reads the text table
// the standard libraries are kept in; the build and the tests share it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace libwriter {

struct RLibArgument {
    std::string name;
    std::int32_t kind = 0;
    std::string def = "0";
    std::string menu;
};

struct RLibAction {
    std::int32_t version = 520;
    std::string name;
    std::int32_t id = 0;
    // A BMP file; empty: a 24 x 24 picture drawn from the id.
    std::vector<std::uint8_t> image;
    bool hidden = false;
    bool advanced = false;
    std::string shortDesc, listText, hintText;
    std::int32_t kind = 0;
    std::int32_t interface = 0;
    bool question = false;
    bool applyTo = true;
    bool relative = false;
    // -1: the number of argument records.
    std::int32_t argumentCount = -1;
    std::vector<RLibArgument> args;
    std::int32_t exeType = 0;
    std::string function, code;
};

struct RLibrary {
    std::string file;  // the name of its ".lib" file, without the extension
    std::int32_t version = 520;
    std::string caption;
    std::int32_t id = 1;
    std::string author;
    std::int32_t libVersion = 100;
    double lastChanged = 0;
    std::string information, initCode;
    bool advanced = false;
    std::vector<RLibAction> actions;
};

// A 24 x 24 picture of the action: a border and a fill whose colours follow the seed,
// on a transparent bottom-left corner.
std::vector<std::uint8_t> ACTION_PICTURE(std::int32_t seed);
std::vector<std::uint8_t> ACTION_RECORD(const RLibAction& action);
std::vector<std::uint8_t> LIBRARY_RECORD(const RLibrary& library);

// Lines of the table, fields split by "|", blanks around them trimmed:
//   library|file|id|caption|advanced 0/1
//   init|code             (the init code of the last library)
//   separator|id|caption  (a labelled separator of the palette)
//   action|id|kind|interface|question|applies-to|relative|exetype|function or code|name|list
//     text|hint text      (without the hint text the list text is the hint too)
//   arg|name|kind|default|menu   (an argument of the last action; the menu runs to the end)
// "#" starts a comment line. False with the line's number in error on a malformed line.
bool LIBRARY_TABLE(std::string_view text, std::vector<RLibrary>& out, std::string& error);

}  // namespace libwriter
