// Extension_Class.cpp: reading extension package records and writing out their files.
#include "Extension/Extension_Class.h"

#include <filesystem>

#include "Support/Support_File.h"
#include "Support/Support_Random.h"

namespace quon {
namespace {

// Smallest encoded records, for bounding the counts read before them.
constexpr std::int64_t kConstantMinBytes = 12;
constexpr std::int64_t kFunctionMinBytes = 28 + 4 * (EXT_ARG_MAX + 1) + 4;
constexpr std::int64_t kFileMinBytes = 28;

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

bool CExtensionConstant::LOADFROMEXESTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_NAME = stream.READSTRING();
    S_VALUE = stream.READSTRING();
    return !stream.failed();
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

bool CExtensionFunction::LOADFROMEXESTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_NAME = stream.READSTRING();
    S_EXTNAME = stream.READSTRING();
    S_KIND = stream.READINTEGER();
    S_ID = stream.READINTEGER();
    // The id sizes and indexes the call tables.
    if (S_ID < 0 || S_ID > EXT_MAX_ID) return false;
    S_ARGCOUNT = stream.READINTEGER();
    for (std::int32_t& t : S_ARGTYPE) t = stream.READINTEGER();
    S_RETURNTYPE = stream.READINTEGER();
    if (S_RETURNTYPE < EXT_ARG_STRING || S_RETURNTYPE > EXT_ARG_REAL) S_RETURNTYPE = EXT_ARG_REAL;
    return !stream.failed();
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

bool CExtensionFile::LOADFROMEXESTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_FILENAME = stream.READSTRING();
    S_KIND = stream.READINTEGER();
    S_INIT = stream.READSTRING();
    S_FINAL = stream.READSTRING();
    // A nested record with another version leaves the stream mid-record, so it fails the file.
    const std::int32_t functions = stream.readCount(kFunctionMinBytes);
    for (std::int32_t i = 0; i < functions; ++i) {
        S_FUNCTIONS.push_back(std::make_unique<CExtensionFunction>());
        if (!S_FUNCTIONS.back()->LOADFROMEXESTREAM(stream)) return false;
    }
    const std::int32_t constants = stream.readCount(kConstantMinBytes);
    for (std::int32_t i = 0; i < constants; ++i) {
        S_CONSTANTS.push_back(std::make_unique<CExtensionConstant>());
        if (!S_CONSTANTS.back()->LOADFROMEXESTREAM(stream)) return false;
    }
    return !stream.failed();
}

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
            line.clear();
        } else if (b != '\n') {
            line.push_back(static_cast<char>(b));
        }
    }

    std::size_t i = 0;
    while (i < lines.size() && !startsWithDefine(lines[i])) ++i;
    while (i < lines.size()) {
        const std::string name = trim(lines[i].substr(7));
        std::string text;
        bool first = true;
        for (++i; i < lines.size() && !startsWithDefine(lines[i]); ++i) {
            if (!first) text += "\r\n";
            text += lines[i];
            first = false;
        }
        for (auto& f : S_FUNCTIONS)
            if (f->S_EXTNAME == name) f->S_SCRIPT = text;
    }
}

void CExtensionPackage::CLEAR()
{
    S_NAME.clear();
    S_FOLDER = "temp" + std::to_string(RANDOM_BELOW(999));
    S_INCLUDES.clear();
}

std::string CExtensionPackage::FOLDER() const { return common::FILE_INFOLDER(common::FILE_TEMPDIR(), S_FOLDER); }

bool CExtensionPackage::LOADFROMEXESTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_NAME = stream.READSTRING();
    S_FOLDER = stream.READSTRING();
    const std::int32_t files = stream.readCount(kFileMinBytes);
    for (std::int32_t i = 0; i < files; ++i) {
        S_INCLUDES.push_back(std::make_unique<CExtensionFile>());
        if (!S_INCLUDES.back()->LOADFROMEXESTREAM(stream)) return false;
    }
    if (stream.failed()) return false;

    for (auto& file : S_INCLUDES) {
        for (auto& f : file->S_FUNCTIONS) {
            f->S_NAME = trim(f->S_NAME);
            f->S_EXTNAME = trim(f->S_EXTNAME);
            if (f->S_EXTNAME.empty()) f->S_EXTNAME = f->S_NAME;
            if (f->S_ARGCOUNT > 4) f->S_ARGTYPE.fill(EXT_ARG_REAL);
        }
    }

    // Files are written below the run's temporary folder only: names with folder parts are refused.
    const std::string folder = FOLDER();
    if (folder.empty()) return false;
    for (auto& file : S_INCLUDES)
        if ((file->S_KIND == EXT_KIND_DLL || file->S_KIND == EXT_KIND_OTHER) &&
            common::FILE_INFOLDER(folder, file->S_FILENAME).empty())
            return false;

    std::unique_ptr<common::CStream> block = stream.READSTREAM();
    block->setPosition(0);
    const std::int32_t seed = block->READINTEGER();
    if (block->failed()) {
        stream.fail();
        return false;
    }
    block->DECRYPT(seed, block->position() + 1, 0);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // The data block is part of the record: damage in it, or a file that cannot be
    // written, fails the game's stream as a short record would.
    for (auto& file : S_INCLUDES) {
        if (file->S_KIND == EXT_KIND_LIB) continue;
        std::unique_ptr<common::CStream> bytes = block->READSTREAMC();
        if (stream.failed() || block->failed()) {
            stream.fail();
            return false;
        }
        if (file->S_KIND == EXT_KIND_DLL || file->S_KIND == EXT_KIND_OTHER) {
            if (!bytes->saveToFile(common::FILE_INFOLDER(folder, file->S_FILENAME))) {
                stream.fail();
                return false;
            }
        } else if (file->S_KIND == EXT_KIND_VLL) {
            file->CREATESCRIPTS(*bytes);
        }
    }
    return !stream.failed();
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
