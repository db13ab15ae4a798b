// DataFile_Main.cpp: included files, their records and sections.
#include "DataFile/DataFile_Main.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace vorge {

bool DATAFILE_CHANGED = false;

namespace {

constexpr std::int32_t kVersion = 620;
constexpr std::int32_t kOldVersion = 440;
// Version, two empty strings, four flags and integers, export action, folder, three flags.
constexpr std::int64_t kMinRecordBytes = 48;

std::vector<std::unique_ptr<CDataFile>> items;

// The file's bytes, or none when it cannot be read.
bool readFile(const std::string& path, common::CStream& out)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    return out.loadFromFile(path);
}

bool validIndex(std::int32_t index) { return index >= 0 && index < DATAFILE_NUMBER(); }

// The records of a section, read into a list of their own.
bool readSection(common::CStream& str, std::vector<std::unique_ptr<CDataFile>>& out)
{
    if (str.READINTEGER() != kVersion) return false;
    const std::int32_t count = str.readCount(kMinRecordBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        auto file = std::make_unique<CDataFile>();
        if (!file->LOADFROMSTREAM(str)) return false;
        out.push_back(std::move(file));
    }
    return !str.failed();
}

}  // namespace

void CDataFile::CLEAR()
{
    S_FILENAME.clear();
    S_ORIGNAME.clear();
    S_EXISTS = false;
    S_SIZE = 0;
    S_STORE = false;
    S_DATA.clear();
    S_EXPORTACTION = DATAFILE_EXPORT_GAME;
    S_EXPORTDIR.clear();
    S_OVERWRITE = false;
    S_FREEDATA = true;
    S_REMOVEEND = true;
}

void CDataFile::ASSIGN(const CDataFile& other)
{
    CLEAR();
    S_FILENAME = other.S_FILENAME;
    S_ORIGNAME = other.S_ORIGNAME;
    S_EXISTS = other.S_EXISTS;
    S_SIZE = other.S_SIZE;
    S_STORE = other.S_STORE;
    if (other.S_EXISTS && other.S_STORE) S_DATA.copyFrom(other.S_DATA);
    S_EXPORTACTION = other.S_EXPORTACTION;
    S_EXPORTDIR = other.S_EXPORTDIR;
    S_OVERWRITE = other.S_OVERWRITE;
    S_FREEDATA = other.S_FREEDATA;
    S_REMOVEEND = other.S_REMOVEEND;
}

bool CDataFile::CHANGEFILE(const std::string& path, bool store)
{
    common::CStream bytes;
    if (!readFile(path, bytes)) return false;
    S_ORIGNAME = path;
    S_EXISTS = true;
    S_STORE = store;
    S_SIZE = static_cast<std::int32_t>(std::min<std::int64_t>(bytes.size(), INT32_MAX));
    S_DATA.clear();
    if (store) S_DATA.copyFrom(bytes);
    return true;
}

bool CDataFile::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    str.WRITEINTEGER(kVersion);
    str.WRITESTRING(S_FILENAME);
    str.WRITESTRING(S_ORIGNAME);
    str.WRITEBOOLEAN(S_EXISTS);
    str.WRITEINTEGER(S_SIZE);
    // A game carries the bytes of every file it has, so it always reads as stored.
    str.WRITEBOOLEAN(forGame || S_STORE);
    if (S_EXISTS && S_STORE) {
        common::CStream data;
        data.copyFrom(S_DATA);
        str.WRITESTREAMC(data);
    } else if (S_EXISTS && forGame) {
        // A source file that has gone gives an empty block.
        common::CStream data;
        readFile(S_ORIGNAME, data);
        str.WRITESTREAMC(data);
    }
    str.WRITEINTEGER(S_EXPORTACTION);
    str.WRITESTRING(S_EXPORTDIR);
    str.WRITEBOOLEAN(S_OVERWRITE);
    str.WRITEBOOLEAN(S_FREEDATA);
    str.WRITEBOOLEAN(S_REMOVEEND);
    return true;
}

bool CDataFile::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    if (str.READINTEGER() != kVersion) return false;
    S_FILENAME = str.READSTRING();
    S_ORIGNAME = str.READSTRING();
    S_EXISTS = str.READBOOLEAN();
    S_SIZE = str.READINTEGER();
    S_STORE = str.READBOOLEAN();
    if (S_EXISTS && S_STORE) S_DATA.copyFrom(*str.READSTREAMC());
    S_EXPORTACTION = str.READINTEGER();
    S_EXPORTDIR = str.READSTRING();
    S_OVERWRITE = str.READBOOLEAN();
    S_FREEDATA = str.READBOOLEAN();
    S_REMOVEEND = str.READBOOLEAN();
    if (!str.failed()) return true;
    CLEAR();
    return false;
}

void DATAFILE_INIT()
{
    items.clear();
    DATAFILE_CHANGED = false;
}

bool DATAFILE_LOAD(common::CStream& str)
{
    DATAFILE_INIT();
    std::vector<std::unique_ptr<CDataFile>> read;
    const bool ok = readSection(str, read);
    // What was read before a damaged record stays, as for the resource lists.
    items = std::move(read);
    DATAFILE_CHANGED = false;
    return ok;
}

bool DATAFILE_MERGE(common::CStream& str)
{
    std::vector<std::unique_ptr<CDataFile>> read;
    if (!readSection(str, read)) return false;
    if (!read.empty()) DATAFILE_CHANGED = true;
    for (auto& file : read) items.push_back(std::move(file));
    return true;
}

bool DATAFILE_SAVE(common::CStream& str, bool forGame)
{
    str.WRITEINTEGER(kVersion);
    str.WRITEINTEGER(DATAFILE_NUMBER());
    for (const auto& file : items)
        if (!file->SAVETOSTREAM(str, forGame)) return false;
    return true;
}

std::int32_t DATAFILE_ADD()
{
    items.push_back(std::make_unique<CDataFile>());
    DATAFILE_CHANGED = true;
    return DATAFILE_NUMBER() - 1;
}

std::int32_t DATAFILE_DUPLICATE(std::int32_t index)
{
    const std::int32_t copy = DATAFILE_ADD();
    if (validIndex(index)) items[std::size_t(copy)]->ASSIGN(*items[std::size_t(index)]);
    return copy;
}

bool DATAFILE_DELETE(std::int32_t index)
{
    if (!validIndex(index)) return false;
    items.erase(items.begin() + index);
    DATAFILE_CHANGED = true;
    return true;
}

std::int32_t DATAFILE_NUMBER() { return static_cast<std::int32_t>(items.size()); }
bool DATAFILE_EXISTS(std::int32_t index) { return validIndex(index); }
std::string DATAFILE_NAME(std::int32_t index)
{
    return validIndex(index) ? items[std::size_t(index)]->S_FILENAME : "<undefined>";
}
CDataFile* DATAFILE_DATA(std::int32_t index) { return validIndex(index) ? items[std::size_t(index)].get() : nullptr; }

std::int32_t DATAFILE_ADDOLD(const std::string& path)
{
    const std::int32_t index = DATAFILE_ADD();
    CDataFile& file = *items[std::size_t(index)];
    file.CHANGEFILE(path, false);
    file.S_FILENAME = std::filesystem::path(path).filename().string();
    return index;
}

bool DATAFILE_SKIP(common::CStream& str)
{
    if (str.READINTEGER() != kOldVersion) return false;
    // A hole takes its exists flag only.
    const std::int32_t count = str.readCount(4);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!str.READBOOLEAN()) continue;
        str.READSTRING();
        if (str.READINTEGER() != kOldVersion) return false;
        str.READSTRING();
        if (str.READBOOLEAN()) {
            // The bytes are dropped, so they are passed over, not inflated.
            const std::int32_t size = str.readCount(1);
            str.setPosition(str.position() + size);
        }
        str.READINTEGER();
        str.READBOOLEAN();
        str.READBOOLEAN();
        str.READBOOLEAN();
    }
    return !str.failed();
}

}  // namespace vorge
