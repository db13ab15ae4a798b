// Extension_Class.cpp: reading and writing extension package records.
#include "Extension/Extension_Class.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "Extension/Extension_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"

namespace vorge {
namespace {

// Smallest encoded records, for bounding the counts read before them.
constexpr std::int64_t kConstantMinBytes = 16;
// The 32 covers eight single fields of four bytes: version, S_NAME, S_EXTNAME, kind, help line,
// hidden flag, argument count and return type, with empty strings. The rest allows for the
// argument types.
constexpr std::int64_t kFunctionMinBytes = 32 + 4 * (EXT_ARG_MAX + 1);
// Eight fields of four bytes: version, two names, kind, S_INIT, S_FINAL and the two counts, with
// empty strings and empty lists.
constexpr std::int64_t kFileMinBytes = 32;
constexpr std::int64_t kNameMinBytes = 4;

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Day, month and a four-digit year take ten characters and the closing null, so 16 is enough.
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

// The part after the last folder separator of either kind.
std::string bareName(const std::string& name)
{
    // Both separators count on every platform: "docs/a\b.chm" gives "b.chm". A name that ends in a
    // separator gives an empty string.
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Sets the length and keeps the list free of null pointers, which the loops over these lists rely
// on. Going from two entries to five keeps the first two and makes three new ones; going down
// destroys the tail, and a negative length counts as 0.
template <class T> void resize(std::vector<std::unique_ptr<T>>& list, std::int32_t n)
{
    const std::size_t size = n < 0 ? 0 : std::size_t(n);
    list.resize(size);
    for (auto& item : list)
        if (!item) item = std::make_unique<T>();
}

template <class T> T* at(const std::vector<std::unique_ptr<T>>& list, std::int32_t i)
{
    // The sign is tested before the cast to an unsigned type; any index outside the list gives
    // null.
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)].get() : nullptr;
}

// The first entry that is visible (or any, with includeHidden) and matches.
template <class T, class Match>
T* firstVisible(const std::vector<std::unique_ptr<T>>& list, bool includeHidden, Match match)
{
    // List order decides between duplicates: the earliest match is returned. The pointer still
    // belongs to the list and lasts only as long as that entry.
    for (const auto& item : list)
        if ((includeHidden || !item->S_HIDDEN) && match(*item)) return item.get();
    return nullptr;
}

// Appends what text gives for each visible entry (or every one, with includeHidden).
template <class T, class Text>
void appendVisible(const std::vector<std::unique_ptr<T>>& list, bool includeHidden, std::vector<std::string>& out,
                   Text text)
{
    for (const auto& item : list) {
        if (!includeHidden && item->S_HIDDEN) continue;
        // A callback can leave an entry out by returning nothing; one that returns a plain string
        // always adds a line, even an empty one.
        const std::optional<std::string> line = text(*item);
        if (line) out.push_back(*line);
    }
}

// Makes a deep copy, so the two lists share no objects. They must be different lists, because TO
// is emptied before FROM is read; the ASSIGN methods that call this return early on
// self-assignment.
template <class T> void copyList(std::vector<std::unique_ptr<T>>& to, const std::vector<std::unique_ptr<T>>& from)
{
    to.clear();
    for (const auto& item : from) {
        to.push_back(std::make_unique<T>());
        to.back()->ASSIGN(*item);
    }
}

}  // namespace

// Accepts a name that is a single path component. Refusing a leading dot rules out "." and ".." as
// well as names such as ".x", and an empty name fails too.
bool EXTENSION_PLAINNAME(std::string_view name)
{
    // The length is given because the third character is a null; without it the view would end
    // after the two separators.
    constexpr std::string_view separators("/\\\0", 3);
    return !name.empty() && name.front() != '.' && name.find_first_of(separators) == std::string_view::npos;
}

// ---- constants

void CExtensionConstant::CLEAR()
{
    S_NAME.clear();
    S_VALUE.clear();
    S_HIDDEN = false;
}

// Returns false after the version alone when that differs, with the stream just past it and the
// fields blank. The fields must be read in the order SAVETOSTREAM writes them.
bool CExtensionConstant::LOADFROMSTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_NAME = stream.READSTRING();
    S_VALUE = stream.READSTRING();
    S_HIDDEN = stream.READBOOLEAN();
    return !stream.failed();
}

bool CExtensionConstant::SAVETOSTREAM(common::CStream& stream) const
{
    stream.WRITEINTEGER(EXTENSION_RECORD_VERSION);
    stream.WRITESTRING(S_NAME);
    stream.WRITESTRING(S_VALUE);
    stream.WRITEBOOLEAN(S_HIDDEN);
    // Write errors are not looked at here; the result is true in every case.
    return true;
}

// ---- functions

void CExtensionFunction::CLEAR()
{
    S_NAME.clear();
    S_EXTNAME.clear();
    S_KIND = 0;
    // No id yet: ids are not part of this record, and CExtensionFile gives them out while loading.
    S_ID = -1;
    S_HELPLINE.clear();
    S_HIDDEN = false;
    S_ARGCOUNT = -1;
    S_ARGTYPE.fill(EXT_ARG_REAL);
    S_RETURNTYPE = EXT_ARG_REAL;
}

bool CExtensionFunction::LOADFROMSTREAM(common::CStream& stream)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_NAME = stream.READSTRING();
    S_EXTNAME = stream.READSTRING();
    S_KIND = stream.READINTEGER();
    S_HELPLINE = stream.READSTRING();
    S_HIDDEN = stream.READBOOLEAN();
    S_ARGCOUNT = stream.READINTEGER();
    for (std::int32_t& t : S_ARGTYPE) t = stream.READINTEGER();
    S_RETURNTYPE = stream.READINTEGER();
    // A return type outside the range from EXT_ARG_STRING to EXT_ARG_REAL is replaced, and the
    // record still loads.
    if (S_RETURNTYPE < EXT_ARG_STRING || S_RETURNTYPE > EXT_ARG_REAL) S_RETURNTYPE = EXT_ARG_REAL;
    return !stream.failed();
}

// S_ID is left out on purpose of the format: loading numbers the functions afresh, so an id must
// not be expected to survive a save and a load.
bool CExtensionFunction::SAVETOSTREAM(common::CStream& stream) const
{
    stream.WRITEINTEGER(EXTENSION_RECORD_VERSION);
    stream.WRITESTRING(S_NAME);
    stream.WRITESTRING(S_EXTNAME);
    stream.WRITEINTEGER(S_KIND);
    stream.WRITESTRING(S_HELPLINE);
    stream.WRITEBOOLEAN(S_HIDDEN);
    stream.WRITEINTEGER(S_ARGCOUNT);
    for (std::int32_t t : S_ARGTYPE) stream.WRITEINTEGER(t);
    stream.WRITEINTEGER(S_RETURNTYPE);
    return true;
}

std::int32_t CExtensionFunction::GETARGTYPE(int i) const
{
    // An argument index out of range reads as EXT_ARG_REAL, the type CLEAR gives each argument;
    // SETARGTYPE ignores such an index.
    return i >= 0 && i < EXT_ARG_MAX ? S_ARGTYPE[std::size_t(i)] : EXT_ARG_REAL;
}

void CExtensionFunction::SETARGTYPE(int i, std::int32_t type)
{
    if (i >= 0 && i < EXT_ARG_MAX) S_ARGTYPE[std::size_t(i)] = type;
}

// ---- files

void CExtensionFile::CLEAR()
{
    S_FILENAME.clear();
    S_ORIGNAME.clear();
    S_KIND = 0;
    S_INIT.clear();
    S_FINAL.clear();
    S_FUNCTIONS.clear();
    S_CONSTANTS.clear();
}

void CExtensionFile::ASSIGN(const CExtensionFile& other)
{
    // Without this, copyList would clear the very lists it is about to copy.
    if (&other == this) return;
    S_FILENAME = other.S_FILENAME;
    S_ORIGNAME = other.S_ORIGNAME;
    S_KIND = other.S_KIND;
    S_INIT = other.S_INIT;
    S_FINAL = other.S_FINAL;
    copyList(S_FUNCTIONS, other.S_FUNCTIONS);
    copyList(S_CONSTANTS, other.S_CONSTANTS);
}

// Reads the file's fields, then its functions, then its constants. NEXTID is shared by the caller
// across files and packages, so ids go on counting from one file to the next. A failure part way
// does not give back ids already handed out.
bool CExtensionFile::LOADFROMSTREAM(common::CStream& stream, std::int32_t& nextId)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    S_FILENAME = stream.READSTRING();
    S_ORIGNAME = stream.READSTRING();
    S_KIND = stream.READINTEGER();
    S_INIT = stream.READSTRING();
    S_FINAL = stream.READSTRING();
    // A nested record of another version leaves the stream inside it; what follows would be
    // read from the wrong place, so it fails the whole record.
    SETCFUNCTIONS(stream.readCount(kFunctionMinBytes));
    for (auto& f : S_FUNCTIONS) {
        if (!f->LOADFROMSTREAM(stream)) return false;
        // Must follow the function's own load, which resets the id to -1. With NEXTID at 10, three
        // functions get 10, 11 and 12, and 13 is left for the next file.
        f->S_ID = nextId++;
    }
    // This count lies behind the last function record, so it can be read only once all functions
    // have been.
    SETCCONSTANTS(stream.readCount(kConstantMinBytes));
    for (auto& c : S_CONSTANTS)
        if (!c->LOADFROMSTREAM(stream)) return false;
    return !stream.failed();
}

bool CExtensionFile::SAVETOSTREAM(common::CStream& stream) const
{
    stream.WRITEINTEGER(EXTENSION_RECORD_VERSION);
    stream.WRITESTRING(S_FILENAME);
    stream.WRITESTRING(S_ORIGNAME);
    stream.WRITEINTEGER(S_KIND);
    stream.WRITESTRING(S_INIT);
    stream.WRITESTRING(S_FINAL);
    // Each count stands directly before its entries, since loading sizes the list from it before
    // reading them.
    stream.WRITEINTEGER(S_CFUNCTIONS());
    for (const auto& f : S_FUNCTIONS) f->SAVETOSTREAM(stream);
    stream.WRITEINTEGER(S_CCONSTANTS());
    for (const auto& c : S_CONSTANTS) c->SAVETOSTREAM(stream);
    return true;
}

CExtensionFunction* CExtensionFile::GETFUNCTION(std::int32_t i) const { return at(S_FUNCTIONS, i); }

void CExtensionFile::SETFUNCTION(std::int32_t i, const CExtensionFunction& f)
{
    // Copies into the entry already in the list, so pointers to that entry stay valid. An index
    // out of range is ignored; the list grows only through SETCFUNCTIONS.
    if (CExtensionFunction* mine = GETFUNCTION(i)) mine->ASSIGN(f);
}

void CExtensionFile::SETCFUNCTIONS(std::int32_t n) { resize(S_FUNCTIONS, n); }

CExtensionConstant* CExtensionFile::GETCONSTANT(std::int32_t i) const { return at(S_CONSTANTS, i); }

void CExtensionFile::SETCONSTANT(std::int32_t i, const CExtensionConstant& c)
{
    if (CExtensionConstant* mine = GETCONSTANT(i)) mine->ASSIGN(c);
}

void CExtensionFile::SETCCONSTANTS(std::int32_t n) { resize(S_CONSTANTS, n); }

// Names are compared with case. A hidden function is passed over unless INCLUDEHIDDEN is set, so a
// later visible one of the same name can be found instead.
CExtensionFunction* CExtensionFile::FUNCTIONFINDNAME(std::string_view name, bool includeHidden) const
{
    return firstVisible(S_FUNCTIONS, includeHidden, [&](const CExtensionFunction& f) { return f.S_NAME == name; });
}

CExtensionFunction* CExtensionFile::FUNCTIONFINDID(std::int32_t id, bool includeHidden) const
{
    return firstVisible(S_FUNCTIONS, includeHidden, [&](const CExtensionFunction& f) { return f.S_ID == id; });
}

CExtensionConstant* CExtensionFile::CONSTANTFINDNAME(std::string_view name, bool includeHidden) const
{
    return firstVisible(S_CONSTANTS, includeHidden, [&](const CExtensionConstant& c) { return c.S_NAME == name; });
}

void CExtensionFile::FUNCTIONNAMES(bool includeHidden, std::vector<std::string>& list) const
{
    // Adds to what LIST already holds, which lets the package gather the names of all its files in
    // one list.
    appendVisible(S_FUNCTIONS, includeHidden, list, [](const CExtensionFunction& f) { return f.S_NAME; });
}

void CExtensionFile::CONSTANTNAMES(bool includeHidden, std::vector<std::string>& list) const
{
    appendVisible(S_CONSTANTS, includeHidden, list, [](const CExtensionConstant& c) { return c.S_NAME; });
}

// Collects the lines for names that start with PREFIX: first the functions, each with its help
// line, then the constants, which have none and appear as "#" and their name. An empty prefix
// matches every name.
void CExtensionFile::HELPLINES(std::string_view prefix, bool includeHidden, std::vector<std::string>& list) const
{
    const auto begins = [&](const std::string& name) {
        // A name shorter than the prefix is compared whole and so fails: "dr" does not begin with
        // "draw_".
        return std::string_view(name).substr(0, prefix.size()) == prefix;
    };
    appendVisible(S_FUNCTIONS, includeHidden, list, [&](const CExtensionFunction& f) {
        return begins(f.S_NAME) ? std::optional<std::string>(f.S_HELPLINE) : std::nullopt;
    });
    appendVisible(S_CONSTANTS, includeHidden, list, [&](const CExtensionConstant& c) {
        return begins(c.S_NAME) ? std::optional<std::string>("#" + c.S_NAME) : std::nullopt;
    });
}

// ---- packages

void CExtensionPackage::CLEAR()
{
    S_NAME.clear();
    // Gives a new package a folder name that is not empty, such as "temp57" for a random 57;
    // loading replaces it with the stored one.
    S_FOLDER = "temp" + std::to_string(EDITORSYSTEM().random(999));
    S_VERSION = "1.0";
    S_AUTHOR.clear();
    S_DATE = today();
    S_LICENSE = "Free to use, also for commercial games.";
    S_DESCRIPTION.clear();
    S_HELPFILE.clear();
    S_HIDDEN = false;
    S_USES.clear();
    S_INCLUDES.clear();
}

void CExtensionPackage::ASSIGN(const CExtensionPackage& other)
{
    // As for a file, copying the includes onto themselves would destroy them first.
    if (&other == this) return;
    S_NAME = other.S_NAME;
    S_FOLDER = other.S_FOLDER;
    S_VERSION = other.S_VERSION;
    S_AUTHOR = other.S_AUTHOR;
    S_DATE = other.S_DATE;
    S_LICENSE = other.S_LICENSE;
    S_DESCRIPTION = other.S_DESCRIPTION;
    S_HELPFILE = other.S_HELPFILE;
    S_HIDDEN = other.S_HIDDEN;
    S_USES = other.S_USES;
    copyList(S_INCLUDES, other.S_INCLUDES);
}

// Reads the package's own fields, the names it uses and its files, and checks names only after all
// of it was read. On false the object may hold part of the record, so the caller must not go on
// using it as a loaded package.
bool CExtensionPackage::LOADFROMSTREAM(common::CStream& stream, std::int32_t& nextId)
{
    CLEAR();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    // A field whose value is not kept; it must still be read so that the name after it lines up.
    // Saving writes false in its place.
    stream.READBOOLEAN();
    S_NAME = stream.READSTRING();
    S_FOLDER = stream.READSTRING();
    S_VERSION = stream.READSTRING();
    S_AUTHOR = stream.READSTRING();
    S_DATE = stream.READSTRING();
    S_LICENSE = stream.READSTRING();
    S_DESCRIPTION = stream.READSTRING();
    // Only the last component is kept, so a help file stored with a folder path still passes the
    // name check below.
    S_HELPFILE = bareName(stream.READSTRING());
    S_HIDDEN = stream.READBOOLEAN();
    SETCUSES(stream.readCount(kNameMinBytes));
    for (std::string& name : S_USES) name = stream.READSTRING();
    SETCINCLUDES(stream.readCount(kFileMinBytes));
    for (auto& file : S_INCLUDES)
        if (!file->LOADFROMSTREAM(stream, nextId)) return false;
    // Tested before the names, since strings from a stream that has failed are not worth checking.
    if (stream.failed()) return false;

    // These names become files of the extensions folder and of the runner's folder: each
    // must stay inside its folder.
    if (!EXTENSION_PLAINNAME(S_NAME) || !EXTENSION_PLAINNAME(S_FOLDER)) return false;
    // The help file is optional, unlike the package name, the folder and each file name, which may
    // not be empty.
    if (!S_HELPFILE.empty() && !EXTENSION_PLAINNAME(S_HELPFILE)) return false;
    for (const auto& file : S_INCLUDES)
        if (!EXTENSION_PLAINNAME(file->S_FILENAME)) return false;
    return true;
}

bool CExtensionPackage::SAVETOSTREAM(common::CStream& stream) const
{
    stream.WRITEINTEGER(EXTENSION_RECORD_VERSION);
    stream.WRITEBOOLEAN(false);
    stream.WRITESTRING(S_NAME);
    stream.WRITESTRING(S_FOLDER);
    stream.WRITESTRING(S_VERSION);
    stream.WRITESTRING(S_AUTHOR);
    stream.WRITESTRING(S_DATE);
    stream.WRITESTRING(S_LICENSE);
    stream.WRITESTRING(S_DESCRIPTION);
    stream.WRITESTRING(S_HELPFILE);
    stream.WRITEBOOLEAN(S_HIDDEN);
    stream.WRITEINTEGER(S_CUSES());
    for (const std::string& name : S_USES) stream.WRITESTRING(name);
    stream.WRITEINTEGER(S_CINCLUDES());
    for (const auto& file : S_INCLUDES) file->SAVETOSTREAM(stream);
    return true;
}

// Hidden files and functions are included too; only their hidden flag is dropped, along with help
// lines and S_ORIGNAME. The data block is left empty here, and SAVETOEXESTREAM fills it.
common::RExtensionRecord CExtensionPackage::gameRecord() const
{
    // The game record carries the functions' ids, and nothing that only the editor shows.
    common::RExtensionRecord r{.name = S_NAME, .folder = S_FOLDER, .files = {}, .data = {}};
    for (const auto& file : S_INCLUDES) {
        // The reference is good for this pass only: the next emplace_back may move the records.
        common::RExtensionFileRecord& f = r.files.emplace_back();
        f.fileName = file->S_FILENAME;
        f.kind = file->S_KIND;
        f.init = file->S_INIT;
        f.final = file->S_FINAL;
        for (const auto& function : file->S_FUNCTIONS)
            f.functions.push_back({.name = function->S_NAME,
                                   .extName = function->S_EXTNAME,
                                   .kind = function->S_KIND,
                                   .id = function->S_ID,
                                   .argCount = function->S_ARGCOUNT,
                                   .argTypes = function->S_ARGTYPE,
                                   .returnType = function->S_RETURNTYPE});
        for (const auto& constant : file->S_CONSTANTS) f.constants.push_back({constant->S_NAME, constant->S_VALUE});
    }
    return r;
}

// Writes the package into a game with the bytes of its data file, named after the package with
// ".dat" added. Both failures show a message and return before anything is written, so the stream
// is left as it was.
bool CExtensionPackage::SAVETOEXESTREAM(common::CStream& stream) const
{
    const std::string dataName = S_NAME + ".dat";
    std::error_code ec;
    // The parts are joined without a separator, so EXTENSION_FOLDER must end with one.
    const std::string path = EXTENSION_FOLDER() + dataName;
    if (!std::filesystem::is_regular_file(path, ec)) {
        common::SHOWMESSAGE("Failed to locate extension data file: " + dataName, common::TDialogKind::Error);
        return false;
    }
    common::CStream data;
    if (!data.loadFromFile(path)) {
        common::SHOWMESSAGE("Failed to save extension data file: " + dataName, common::TDialogKind::Error);
        return false;
    }
    common::RExtensionRecord record = gameRecord();
    record.data = data.bytes();
    common::writeGameRecord(stream, record);
    return true;
}

bool CExtensionPackage::LOADFROMFILE(const std::string& fileName, std::int32_t& nextId)
{
    common::CStream stream;
    // A truncated description is a damaged one; the registry reports it by name.
    return stream.loadFromFile(fileName) && LOADFROMSTREAM(stream, nextId);
}

bool CExtensionPackage::SAVETOFILE(const std::string& fileName) const
{
    common::CStream stream;
    // The whole record is built in memory first, so the file is written in one step; the result is
    // that of the file write.
    SAVETOSTREAM(stream);
    return common::FILE_WRITEATOMIC(fileName, stream.chars());
}

CExtensionFile* CExtensionPackage::GETINCLUDES(std::int32_t i) const { return at(S_INCLUDES, i); }

void CExtensionPackage::SETINCLUDES(std::int32_t i, const CExtensionFile& f)
{
    if (CExtensionFile* mine = GETINCLUDES(i)) mine->ASSIGN(f);
}

void CExtensionPackage::SETCINCLUDES(std::int32_t n) { resize(S_INCLUDES, n); }

std::string CExtensionPackage::GETUSES(std::int32_t i) const
{
    // Out of range gives an empty string, which looks the same as an entry still blank after
    // SETCUSES.
    return i >= 0 && i < S_CUSES() ? S_USES[std::size_t(i)] : std::string();
}

void CExtensionPackage::SETUSES(std::int32_t i, std::string_view name)
{
    if (i >= 0 && i < S_CUSES()) S_USES[std::size_t(i)] = std::string(name);
}

void CExtensionPackage::SETCUSES(std::int32_t n) { S_USES.resize(n < 0 ? 0 : std::size_t(n)); }

// Searches the files in order and stops at the first match, so when two files define the same name
// the earlier file wins.
CExtensionFunction* CExtensionPackage::FUNCTIONFINDNAME(std::string_view name, bool includeHidden) const
{
    for (const auto& file : S_INCLUDES)
        if (CExtensionFunction* f = file->FUNCTIONFINDNAME(name, includeHidden)) return f;
    return nullptr;
}

// One counter numbers the functions of all files during a load, so an id names a single function
// within the loaded package.
CExtensionFunction* CExtensionPackage::FUNCTIONFINDID(std::int32_t id, bool includeHidden) const
{
    for (const auto& file : S_INCLUDES)
        if (CExtensionFunction* f = file->FUNCTIONFINDID(id, includeHidden)) return f;
    return nullptr;
}

CExtensionConstant* CExtensionPackage::CONSTANTFINDNAME(std::string_view name, bool includeHidden) const
{
    for (const auto& file : S_INCLUDES)
        if (CExtensionConstant* c = file->CONSTANTFINDNAME(name, includeHidden)) return c;
    return nullptr;
}

void CExtensionPackage::FUNCTIONNAMES(bool includeHidden, std::vector<std::string>& list) const
{
    for (const auto& file : S_INCLUDES) file->FUNCTIONNAMES(includeHidden, list);
}

void CExtensionPackage::CONSTANTNAMES(bool includeHidden, std::vector<std::string>& list) const
{
    for (const auto& file : S_INCLUDES) file->CONSTANTNAMES(includeHidden, list);
}

void CExtensionPackage::HELPLINES(std::string_view prefix, bool includeHidden, std::vector<std::string>& list) const
{
    // Lines are grouped by file: the functions and constants of the first file come before the
    // functions of the second.
    for (const auto& file : S_INCLUDES) file->HELPLINES(prefix, includeHidden, list);
}

// Adds the S_FILENAME of each file of kind EXT_KIND_LIB, in list order, after what LIST already
// holds.
void CExtensionPackage::LIBFILES(std::vector<std::string>& list) const
{
    for (const auto& file : S_INCLUDES)
        if (file->S_KIND == EXT_KIND_LIB) list.push_back(file->S_FILENAME);
}

}  // namespace vorge
