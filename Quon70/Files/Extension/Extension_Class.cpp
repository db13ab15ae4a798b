// Extension_Class.cpp: reading extension package records and writing out their files.
#include "Extension/Extension_Class.h"

#include "Extension/Extension_Record.h"

#include <filesystem>

#include "Support/Support_File.h"
#include "Support/Support_Random.h"

namespace quon {
namespace {

// Smallest encoded records, for bounding the counts read before them.
constexpr std::int64_t kConstantMinBytes = 12;
constexpr std::int64_t kFunctionMinBytes = 28 + 4 * (EXT_ARG_MAX + 1) + 4;
constexpr std::int64_t kFileMinBytes = 28;

// Strips leading and trailing bytes of value 32 or less, so tabs and line ends go as well as
// spaces. The cast to unsigned keeps bytes from 128 up from comparing as negative and being
// stripped. Text of blanks alone gives an empty string.
std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// A name the package writes below its folder must stay inside it.
bool startsWithDefine(const std::string& line) { return line.compare(0, 7, "#define") == 0; }

}  // namespace

void CExtensionConstant::CLEAR()
{
    S_NAME.clear();
    S_VALUE.clear();
}

void CExtensionFunction::CLEAR()
{
    S_NAME.clear();
    S_EXTNAME.clear();
    S_KIND = 0;
    S_ID = 0;
    S_ARGCOUNT = -1;
    S_ARGTYPE.fill(EXT_ARG_REAL);
    S_RETURNTYPE = EXT_ARG_REAL;
    S_SCRIPT.clear();
}

bool CExtensionFunction::fromRecord(const common::RExtensionFunctionRecord& record)
{
    // Starting cleared also empties S_SCRIPT, which the record does not supply; CREATESCRIPTS
    // fills it later. A refused id leaves the function in this cleared state.
    CLEAR();
    // The id sizes and indexes the call tables.
    if (record.id < 0 || record.id > EXT_MAX_ID) return false;
    S_NAME = record.name;
    S_EXTNAME = record.extName;
    S_KIND = record.kind;
    S_ID = record.id;
    S_ARGCOUNT = record.argCount;
    S_ARGTYPE = record.argTypes;
    S_RETURNTYPE = record.returnType;
    // Only the return type is corrected here. Argument types are stored as read and narrowed to
    // string or real when the library is bound.
    if (S_RETURNTYPE < EXT_ARG_STRING || S_RETURNTYPE > EXT_ARG_REAL) S_RETURNTYPE = EXT_ARG_REAL;
    return true;
}

void CExtensionFile::CLEAR()
{
    S_FILENAME.clear();
    S_KIND = EXT_KIND_UNDEFINED;
    S_INIT.clear();
    S_FINAL.clear();
    S_FUNCTIONS.clear();
    S_CONSTANTS.clear();
}

bool CExtensionFile::fromRecord(const common::RExtensionFileRecord& record)
{
    CLEAR();
    S_FILENAME = record.fileName;
    S_KIND = record.kind;
    S_INIT = record.init;
    S_FINAL = record.final;
    // The function joins the list before it is read, so after a refusal the list ends with a
    // cleared entry and the constants have not been read.
    for (const common::RExtensionFunctionRecord& f : record.functions)
        if (!S_FUNCTIONS.emplace_back(std::make_unique<CExtensionFunction>())->fromRecord(f)) return false;
    for (const common::RExtensionConstantRecord& c : record.constants) {
        auto& constant = *S_CONSTANTS.emplace_back(std::make_unique<CExtensionConstant>());
        constant.S_NAME = c.name;
        constant.S_VALUE = c.value;
    }
    return true;
}

// Compares the exact bytes, case included, and gives the first match. The function stays owned by
// S_FUNCTIONS, so the pointer dies with CLEAR.
CExtensionFunction* CExtensionFile::FUNCTIONFINDNAME(const std::string& name) const
{
    for (const auto& f : S_FUNCTIONS)
        if (f->S_NAME == name) return f.get();
    return nullptr;
}

CExtensionFunction* CExtensionFile::FUNCTIONFINDID(std::int32_t id) const
{
    for (const auto& f : S_FUNCTIONS)
        if (f->S_ID == id) return f.get();
    return nullptr;
}

// Splits the bytes into lines, then cuts them into sections at each "#define". For example
// "#define foo\r\na=1\r\nb=2\r\n" gives the functions with external name foo the script
// "a=1\r\nb=2". Lines before the first "#define" belong to no section and are ignored.
void CExtensionFile::CREATESCRIPTS(const common::CStream& bytes)
{
    for (auto& f : S_FUNCTIONS) f->S_SCRIPT.clear();
    if (S_KIND != EXT_KIND_VLL) return;

    // A carriage return ends a line; line feeds are dropped; an unended last line is lost.
    std::vector<std::string> lines;
    std::string line;
    for (std::uint8_t b : bytes.bytes()) {
        if (b == '\r') {
            lines.push_back(std::move(line));
            // The moved-from string has an unspecified value, so it is emptied before the next
            // line is collected.
            line.clear();
        } else if (b != '\n') {
            line.push_back(static_cast<char>(b));
        }
    }

    std::size_t i = 0;
    while (i < lines.size() && !startsWithDefine(lines[i])) ++i;
    while (i < lines.size()) {
        // startsWithDefine has matched seven characters, so substr(7) cannot go out of range, even
        // for a bare "#define".
        const std::string name = trim(lines[i].substr(7));
        std::string text;
        bool first = true;
        // Steps past the header first, so the outer loop always advances, and stops on the next
        // header for it to pick up.
        for (++i; i < lines.size() && !startsWithDefine(lines[i]); ++i) {
            // The break goes between lines, never after the last. The flag, unlike a test for
            // empty text, keeps blank lines at the start of a script.
            if (!first) text += "\r\n";
            text += lines[i];
            first = false;
        }
        // Matches the external name, so functions sharing one get the same script, and a later
        // section of that name replaces an earlier one.
        for (auto& f : S_FUNCTIONS)
            if (f->S_EXTNAME == name) f->S_SCRIPT = text;
    }
}

void CExtensionPackage::CLEAR()
{
    S_NAME.clear();
    // A provisional folder name, replaced by the record's in LOADFROMEXESTREAM. Each CLEAR draws a
    // random number, so constructing a package and then loading it draws two.
    S_FOLDER = "temp" + std::to_string(RANDOM_BELOW(999));
    S_INCLUDES.clear();
}

std::string CExtensionPackage::FOLDER() const { return common::FILE_INFOLDER(common::FILE_TEMPDIR(), S_FOLDER); }

bool CExtensionPackage::LOADFROMEXESTREAM(common::CStream& stream)
{
    CLEAR();
    common::RExtensionRecord record;
    std::unique_ptr<common::CStream> data;
    if (!common::readGameRecord(stream, record, data)) return false;
    S_NAME = record.name;
    S_FOLDER = record.folder;
    for (const common::RExtensionFileRecord& file : record.files)
        if (!S_INCLUDES.emplace_back(std::make_unique<CExtensionFile>())->fromRecord(file)) return false;

    // Names are tidied before the data block is unpacked, because CREATESCRIPTS compares trimmed
    // section names with S_EXTNAME.
    for (auto& file : S_INCLUDES) {
        for (auto& f : file->S_FUNCTIONS) {
            f->S_NAME = trim(f->S_NAME);
            f->S_EXTNAME = trim(f->S_EXTNAME);
            if (f->S_EXTNAME.empty()) f->S_EXTNAME = f->S_NAME;
            // With more than four arguments all of them are passed as reals: a count of 5
            // overrides declared strings, a count of 4 keeps them. The return type is untouched.
            if (f->S_ARGCOUNT > 4) f->S_ARGTYPE.fill(EXT_ARG_REAL);
        }
    }

    // Files are written below the run's temporary folder only: names with folder parts are refused.
    const std::string folder = FOLDER();
    if (folder.empty()) return false;
    // Each name to be written is checked before the folder is made, so one refused name leaves
    // nothing on disk. The other kinds are not written out and need no check.
    for (auto& file : S_INCLUDES)
        if ((file->S_KIND == EXT_KIND_DLL || file->S_KIND == EXT_KIND_OTHER) &&
            common::FILE_INFOLDER(folder, file->S_FILENAME).empty())
            return false;

    std::error_code ec;
    // The error code keeps this from throwing, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, ec);
    // The data block is part of the record: damage in it, or a file that cannot be
    // written, fails the game's stream as a short record would.
    const bool unpacked = common::extensionFileBytes(*data, record.files, [&](std::size_t k, common::CStream& bytes) {
        // S_INCLUDES got one entry per record file in the same order, so K indexes both.
        CExtensionFile& file = *S_INCLUDES[k];
        if (file.S_KIND == EXT_KIND_DLL || file.S_KIND == EXT_KIND_OTHER)
            return bytes.saveToFile(common::FILE_INFOLDER(folder, file.S_FILENAME));
        if (file.S_KIND == EXT_KIND_VLL) file.CREATESCRIPTS(bytes);
        return true;
    });
    // The refusals of an id, folder or file name above return false without marking the stream;
    // EXTENSION_LOAD shows its message only when the stream is unmarked.
    if (!unpacked) stream.fail();
    return unpacked;
}

CExtensionFunction* CExtensionPackage::FUNCTIONFINDNAME(const std::string& name) const
{
    for (const auto& file : S_INCLUDES)
        if (CExtensionFunction* f = file->FUNCTIONFINDNAME(name)) return f;
    return nullptr;
}

CExtensionFunction* CExtensionPackage::FUNCTIONFINDID(std::int32_t id) const
{
    for (const auto& file : S_INCLUDES)
        if (CExtensionFunction* f = file->FUNCTIONFINDID(id)) return f;
    return nullptr;
}

}  // namespace quon
