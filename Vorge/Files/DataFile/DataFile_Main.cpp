// DataFile_Main.cpp: included files, their records and sections.
#include "DataFile/DataFile_Main.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "Support/Support_Change.h"
#include "Support/Support_Section.h"

namespace vorge {

// Keeps the included files as one ordered list of owned objects, which callers address by index.
// Bytes come in through CHANGEFILE or a loaded section, and go out through record, which both
// project and game saves use. Adding, deleting and merging set the changed flag and tell the rest
// of the program, while loading and clearing reset the flag. Code that edits an entry through the
// pointer from DATAFILE_DATA does not pass through that notice.
bool DATAFILE_CHANGED = false;

namespace {

constexpr std::int32_t kOldVersion = 440;

// The list of included files changed: the game has changes to save.
void changed()
{
    DATAFILE_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

// The list owns its entries through pointers, so an entry keeps its address when others are added
// or removed; its index may still shift.
std::vector<std::unique_ptr<CDataFile>> items;

// The file's bytes, or none when it cannot be read.
bool readFile(const std::string& path, common::CStream& out)
{
    std::error_code ec;
    // The error code overload keeps a bad path from throwing; folders and other non-regular files
    // are refused here.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    return out.loadFromFile(path);
}

bool validIndex(std::int32_t index) { return index >= 0 && index < DATAFILE_NUMBER(); }

// The records of a section, read into a list of their own.
bool readSection(common::CStream& str, std::vector<std::unique_ptr<CDataFile>>& out)
{
    return common::readCountedList(
        str, common::DATAFILE_SECTION_VERSION, common::DATAFILE_RECORD_MINBYTES, [](std::int32_t) {},
        [&](std::int32_t) {
            // An entry joins the list only after its whole record was read, so the list never
            // holds a half-read file.
            auto file = std::make_unique<CDataFile>();
            if (!file->LOADFROMSTREAM(str)) return false;
            out.push_back(std::move(file));
            return true;
        });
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
    // Bytes mean something only when the file exists and is stored; otherwise the copy keeps the
    // empty data that CLEAR left.
    if (other.S_EXISTS && other.S_STORE) S_DATA.copyFrom(other.S_DATA);
    S_EXPORTACTION = other.S_EXPORTACTION;
    S_EXPORTDIR = other.S_EXPORTDIR;
    S_OVERWRITE = other.S_OVERWRITE;
    S_FREEDATA = other.S_FREEDATA;
    S_REMOVEEND = other.S_REMOVEEND;
}

bool CDataFile::CHANGEFILE(const std::string& path, bool store)
{
    // Read into a local stream first, so that a failure returns before any field has changed.
    common::CStream bytes;
    if (!readFile(path, bytes)) return false;
    S_ORIGNAME = path;
    S_EXISTS = true;
    S_STORE = store;
    // The size field has 32 bits, so a longer file is recorded as INT32_MAX instead of wrapping to
    // a negative number.
    S_SIZE = static_cast<std::int32_t>(std::min<std::int64_t>(bytes.size(), INT32_MAX));
    // Drops the bytes of the previous file even when the new ones are not to be stored.
    S_DATA.clear();
    if (store) S_DATA.copyFrom(bytes);
    return true;
}

common::RDataFileRecord CDataFile::record(bool forGame) const
{
    common::RDataFileRecord r{.fileName = S_FILENAME,
                              .origName = S_ORIGNAME,
                              .exists = S_EXISTS,
                              .size = S_SIZE,
                              // A game carries the bytes of every file it has, so it always
                              // reads as stored.
                              .store = forGame || S_STORE,
                              .data = {},
                              .heldFile = {},
                              .exportAction = S_EXPORTACTION,
                              .exportDir = S_EXPORTDIR,
                              .overwrite = S_OVERWRITE,
                              .freeData = S_FREEDATA,
                              .removeEnd = S_REMOVEEND};
    // Stored bytes win over the source file, even for a game. For an unstored file a project save
    // leaves the data empty, and only a game save goes back to S_ORIGNAME on disk.
    if (S_EXISTS && S_STORE) {
        r.data = S_DATA.bytes();
    } else if (S_EXISTS && forGame) {
        // A source file that has gone gives an empty block.
        common::CStream data;
        if (readFile(S_ORIGNAME, data)) r.data = data.bytes();
    }
    return r;
}

bool CDataFile::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    common::writeGameRecord(str, record(forGame));
    return true;
}

bool CDataFile::LOADFROMSTREAM(common::CStream& str)
{
    // Clearing comes before reading, so a record that fails leaves a blank entry and not the old
    // contents.
    CLEAR();
    common::RDataFileRecord r;
    if (!common::readGameRecord(str, r)) return false;
    S_FILENAME = std::move(r.fileName);
    S_ORIGNAME = std::move(r.origName);
    S_EXISTS = r.exists;
    S_SIZE = r.size;
    S_STORE = r.store;
    if (S_EXISTS && S_STORE) S_DATA = common::CStream(std::move(r.data));
    S_EXPORTACTION = r.exportAction;
    S_EXPORTDIR = std::move(r.exportDir);
    S_OVERWRITE = r.overwrite;
    S_FREEDATA = r.freeData;
    S_REMOVEEND = r.removeEnd;
    return true;
}

void DATAFILE_INIT()
{
    items.clear();
    DATAFILE_CHANGED = false;
}

bool DATAFILE_LOAD(common::CStream& str)
{
    // The old list is gone before the first byte is read, so a failed load does not bring it back.
    DATAFILE_INIT();
    std::vector<std::unique_ptr<CDataFile>> read;
    const bool ok = readSection(str, read);
    // What was read before a damaged record stays, as for the resource lists.
    items = std::move(read);
    // The list now matches what was loaded, so there is nothing to save yet.
    DATAFILE_CHANGED = false;
    return ok;
}

bool DATAFILE_MERGE(common::CStream& str)
{
    std::vector<std::unique_ptr<CDataFile>> read;
    if (!readSection(str, read)) return false;
    // Moving empties the pointers but not the vector, so the test below still sees how many files
    // were read.
    for (auto& file : read) items.push_back(std::move(file));
    if (!read.empty()) changed();
    return true;
}

bool DATAFILE_SAVE(common::CStream& str, bool forGame)
{
    return common::writeCountedList(str, common::DATAFILE_SECTION_VERSION, DATAFILE_NUMBER(), [&](std::int32_t i) {
        return items[std::size_t(i)]->SAVETOSTREAM(str, forGame);
    });
}

std::int32_t DATAFILE_ADD()
{
    items.push_back(std::make_unique<CDataFile>());
    changed();
    return DATAFILE_NUMBER() - 1;
}

std::int32_t DATAFILE_DUPLICATE(std::int32_t index)
{
    // The new entry goes to the end, so INDEX still means the same file afterwards. An index out
    // of range gives a blank entry, not an error.
    const std::int32_t copy = DATAFILE_ADD();
    if (validIndex(index)) items[std::size_t(copy)]->ASSIGN(*items[std::size_t(index)]);
    return copy;
}

bool DATAFILE_DELETE(std::int32_t index)
{
    if (!validIndex(index)) return false;
    // Destroys the entry and moves later ones down: after deleting 1 of 0 to 3, the former 2 and 3
    // are 1 and 2. Pointers to the deleted entry become invalid.
    items.erase(items.begin() + index);
    changed();
    return true;
}

std::int32_t DATAFILE_NUMBER() { return static_cast<std::int32_t>(items.size()); }
// Asks whether the list has such an entry, not whether the entry has a file; that is S_EXISTS.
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
    // Set whether or not the file could be read, since CHANGEFILE leaves this name alone:
    // "data/map.txt" gives "map.txt".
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
        // Each present entry carries a version of its own, apart from the one at the head of the
        // section.
        if (str.READINTEGER() != kOldVersion) return false;
        str.READSTRING();
        if (str.READBOOLEAN()) {
            // The bytes are dropped, so they are passed over, not inflated.
            const std::int32_t size = str.readCount(1);
            // With the position at 100 after a size of 40, reading goes on at 140.
            str.setPosition(str.position() + size);
        }
        // The remaining fields are read only to bring the stream to the next entry; leaving one
        // out would shift all that follows.
        str.READINTEGER();
        str.READBOOLEAN();
        str.READBOOLEAN();
        str.READBOOLEAN();
    }
    return !str.failed();
}

}  // namespace vorge
