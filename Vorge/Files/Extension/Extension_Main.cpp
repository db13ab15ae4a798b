// Extension_Main.cpp: the registry of installed packages, the used set and the installer.
#include "Extension/Extension_Main.h"

#include "Support/Support_Section.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Limits.h"

namespace vorge {

// Keeps the installed extension packages in memory, marks which of them the game uses, and changes
// the extensions folder when a package is installed or removed. ITEMS and USED run in parallel
// over NUMBER slots, so an index stands for the same package in both until the table is rebuilt or
// cleared. Script lookups work on the used packages, and marks are carried across a rebuild by
// name, since indices can shift. Installing reads the whole install file into memory, removes an
// older package of the same name, writes the new files, reads the folder again and restores the
// marks.
std::vector<std::unique_ptr<CExtensionPackage>> ITEMS;
std::int32_t NUMBER = 0;
std::vector<bool> USED;
// Reset by EXTENSION_CLEAR, EXTENSION_INIT and a successful EXTENSION_LOAD; a merge or a failed
// load leaves it as it was.
bool EXTENSION_CHANGED = false;
std::vector<std::string> USEDNAME;
std::int32_t USEDCOUNT = 0;

namespace {

void show(const std::string& text) { common::SHOWMESSAGE(text, common::TDialogKind::Error); }

char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool endsWithFolded(const std::string& name, std::string_view extension)
{
    // The sizes are unsigned, so without this test a name shorter than the extension would make
    // the subtraction below wrap round. For "A.VED" and ".ved" the comparison starts at 5 - 4 = 1.
    if (name.size() < extension.size()) return false;
    const std::size_t from = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (folded(name[from + i]) != folded(extension[i])) return false;
    return true;
}

// A slot whose description failed to load still counts as valid, because it holds a cleared
// package and not a null pointer.
bool valid(std::int32_t index) { return index >= 0 && index < NUMBER && ITEMS[std::size_t(index)] != nullptr; }

const CExtensionPackage* package(std::int32_t index)
{
    return valid(index) ? ITEMS[std::size_t(index)].get() : nullptr;
}

std::string field(std::int32_t index, std::string CExtensionPackage::*member)
{
    const CExtensionPackage* p = package(index);
    return p ? p->*member : std::string();
}

// The used packages in index order.
std::vector<const CExtensionPackage*> usedPackages()
{
    // The pointers are borrowed from ITEMS and dangle after the next EXTENSION_READ or
    // EXTENSION_CLEAR. Index order matters to the lookups: when two used packages define the same
    // name, the one with the lower index answers.
    std::vector<const CExtensionPackage*> out;
    for (std::int32_t i = 0; i < NUMBER; ++i)
        if (USED[std::size_t(i)] && ITEMS[std::size_t(i)]) out.push_back(ITEMS[std::size_t(i)].get());
    return out;
}

// Only adds marks to USED, which lets EXTENSION_MERGE keep the present ones while EXTENSION_LOAD
// clears them first. A package that is not installed is reported but does not make the read fail;
// damaged data does, and the names already read stay marked.
bool readUsedNames(common::CStream& stream)
{
    if (stream.READINTEGER() != EXTENSION_SECTION_VERSION) return false;
    const std::int32_t count = stream.readCount(4);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = stream.READSTRING();
        if (stream.failed()) return false;
        const std::int32_t index = EXTENSION_FIND(name);
        if (index < 0)
            show("Cannot find extension package: " + name);
        else
            USED[std::size_t(index)] = true;
    }
    return !stream.failed();
}

// What an install file holds once it is read and checked: nothing of it is written yet.
struct RInstallFile {
    CExtensionPackage package;
    // Stays null when the package names no help file, which is what writePackage tests.
    std::unique_ptr<common::CStream> help;
    std::vector<std::unique_ptr<common::CStream>> blocks;  // one per file, in file order
};

// The installer goes on only with Ok; Failed is returned after a message has been shown.
enum class TRead { Ok, Silent, Failed };

TRead readInstallFile(const std::string& fileName, RInstallFile& out)
{
    common::CStream stream;
    if (!stream.loadFromFile(fileName)) return TRead::Silent;
    if (stream.size() < 4 || stream.READINTEGER() != EXTENSION_INSTALL_MAGIC) {
        show("Not a valid extension package.");
        return TRead::Failed;
    }
    if (stream.remaining() < 4 || stream.READINTEGER() != EXTENSION_INSTALL_VERSION) {
        show("Extension package is not for this version of Velmora.");
        return TRead::Failed;
    }
    // The seed must be read before DECRYPT, which needs it to make the rest of the stream
    // readable.
    const std::int32_t seed = stream.READINTEGER();
    stream.DECRYPT(seed, stream.position() + 1, 0);
    // All the blocks of one package together inflate no further than one load may.
    stream.setInflateBudget(common::INFLATE_LOAD_MAX_BYTES);
    // These ids are throwaway: EXTENSION_READ numbers the functions afresh once the package is in
    // the folder.
    std::int32_t ids = 0;
    bool ok = out.package.LOADFROMSTREAM(stream, ids);
    // The order of the reads is the layout of the file: description, then the help block if a help
    // file is named, then one block for each included file. Skipping or swapping one would give
    // the later files the wrong bytes.
    if (ok && !out.package.S_HELPFILE.empty()) out.help = stream.READSTREAMC();
    for (std::int32_t i = 0; ok && i < out.package.S_CINCLUDES(); ++i) out.blocks.push_back(stream.READSTREAMC());
    if (!ok || stream.failed()) {
        show("An error occurred reading the extension package.");
        return TRead::Failed;
    }
    return TRead::Ok;
}

// The files of an installed package in the extensions folder, by plain name only.
std::vector<std::string> filesOf(const CExtensionPackage& p)
{
    std::vector<std::string> names;
    p.LIBFILES(names);
    if (!p.S_HELPFILE.empty()) names.push_back(p.S_HELPFILE);
    names.push_back(p.S_NAME + ".dat");
    names.push_back(p.S_NAME + ".ved");
    // The names come from the description and are joined to the folder for deleting, so one with a
    // separator could reach outside it. The test also covers an empty package name: it gives
    // ".dat" and ".ved", which fall out for their leading dot.
    const auto outside = [](const std::string& n) { return !EXTENSION_PLAINNAME(n); };
    names.erase(std::remove_if(names.begin(), names.end(), outside), names.end());
    return names;
}

void deleteFiles(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::error_code ec;
        const std::string path = EXTENSION_FOLDER() + name;
        // Only files go; one that cannot be deleted is passed over.
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    }
}

// Writes the package's files; the names written so far go to written and the files they
// replaced to replaced, so that a failure can take them back.
bool writePackage(RInstallFile& in, std::vector<std::string>& written, std::map<std::string, common::CStream>& replaced)
{
    CExtensionPackage& p = in.package;
    const std::string folder = EXTENSION_FOLDER();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A failed write leaves the old file as it was, so it is not among those to take back;
    // a file written over is kept to be put back.
    const auto put = [&](const std::string& name, std::string_view bytes) {
        common::CStream before;
        // The map may already hold this name from keepFiles, or from an earlier write of the same
        // install. emplace then keeps the first copy, which is the one from before the install.
        if (std::filesystem::is_regular_file(folder + name, ec) && before.loadFromFile(folder + name))
            replaced.emplace(name, std::move(before));
        if (!common::FILE_WRITEATOMIC(folder + name, bytes)) return false;
        written.push_back(name);
        return true;
    };

    if (in.help) {
        const std::size_t dot = p.S_HELPFILE.find_last_of('.');
        // The help file takes the package's name and keeps its own extension: "guide.chm" in
        // package "Foo" becomes "Foo.chm", and a name without a dot becomes just "Foo". S_HELPFILE
        // is changed before the description is saved below, so the description names the file
        // really written.
        p.S_HELPFILE = p.S_NAME + (dot == std::string::npos ? std::string() : p.S_HELPFILE.substr(dot));
        if (!put(p.S_HELPFILE, in.help->chars())) return false;
    }
    for (std::int32_t k = 0; k < p.S_CINCLUDES(); ++k) {
        CExtensionFile& file = *p.S_INCLUDES[std::size_t(k)];
        // Only action libraries become files of their own; the other blocks go into the data file.
        // The number in the name is the position among all included files, so a library at
        // position 2 of "Foo" is "Foo2.lib" even if it is the only one.
        if (file.S_KIND != EXT_KIND_LIB) continue;
        file.S_FILENAME = p.S_NAME + std::to_string(k) + ".lib";
        if (!put(file.S_FILENAME, in.blocks[std::size_t(k)]->chars())) return false;
    }
    const common::CStream data = extensionDataFile(p, EDITORSYSTEM().random(1000000), in.blocks);
    if (!put(p.S_NAME + ".dat", data.chars())) return false;
    // The description comes last: it holds the file names set above, and EXTENSION_READ finds a
    // package by its ".ved" file, so a new package is not listed before its other files exist.
    common::CStream description;
    p.SAVETOSTREAM(description);
    return put(p.S_NAME + ".ved", description.chars());
}

// The bytes of a package's files, to put back should the package replacing it fail.
std::map<std::string, common::CStream> keepFiles(const CExtensionPackage& p)
{
    std::map<std::string, common::CStream> kept;
    for (const std::string& name : filesOf(p)) {
        common::CStream bytes;
        // A file that cannot be read is left out, and so is not put back after a failed install.
        if (bytes.loadFromFile(EXTENSION_FOLDER() + name)) kept[name] = std::move(bytes);
    }
    return kept;
}

}  // namespace

common::CStream extensionDataFile(const CExtensionPackage& p, std::int32_t seed,
                                  const std::vector<std::unique_ptr<common::CStream>>& blocks)
{
    return common::CStream(common::extensionDataBlock(p.gameRecord().files, seed, blocks));
}

std::string EXTENSION_FOLDER() { return EDITORSYSTEM().programFolder() + "extensions/"; }

bool EXTENSION_NAMEBEFORE(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Comparing as unsigned char puts bytes from 128 up after ASCII whether or not plain char
        // is signed, so the order does not depend on the platform.
        return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
    });
}

std::vector<std::string> EXTENSION_LISTFILES(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code for the type query: with ec, one entry that cannot be examined
        // would end the whole scan.
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(kind) && endsWithFolded(name, extension)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), EXTENSION_NAMEBEFORE);
    return names;
}

void EXTENSION_CLEAR()
{
    ITEMS.clear();
    USED.clear();
    NUMBER = 0;
    EXTENSION_CHANGED = false;
    USEDNAME.clear();
    USEDCOUNT = 0;
}

void EXTENSION_READ()
{
    ITEMS.clear();
    USED.clear();
    NUMBER = 0;
    // One counter runs through all packages, so ids are unique across them: if the first package
    // has 3 functions they get 0 to 2, and the next package starts at 3. Ids can therefore change
    // whenever a package is added or removed.
    std::int32_t nextId = 0;
    const std::string folder = EXTENSION_FOLDER();
    std::error_code ec;
    // Without the folder the table simply stays empty; no message is shown.
    if (!std::filesystem::is_directory(folder, ec)) return;
    const std::vector<std::string> names = EXTENSION_LISTFILES(folder, ".ved");
    NUMBER = static_cast<std::int32_t>(names.size());
    USED.assign(names.size(), false);
    for (const std::string& name : names) {
        ITEMS.push_back(std::make_unique<CExtensionPackage>());
        if (!ITEMS.back()->LOADFROMFILE(folder + name, nextId)) {
            show("Error loading extension package: " + name);
            // The slot keeps a cleared package, so the indices of the others stay.
            ITEMS.back() = std::make_unique<CExtensionPackage>();
        }
    }
}

void EXTENSION_INIT()
{
    std::fill(USED.begin(), USED.end(), false);
    EXTENSION_CHANGED = false;
}

bool EXTENSION_LOAD(common::CStream& stream)
{
    std::fill(USED.begin(), USED.end(), false);
    if (!readUsedNames(stream)) return false;
    EXTENSION_CHANGED = false;
    return true;
}

bool EXTENSION_MERGE(common::CStream& stream) { return readUsedNames(stream); }

bool EXTENSION_SAVE(common::CStream& stream, bool forGame)
{
    if (!forGame) {
        const std::vector<const CExtensionPackage*> used = usedPackages();
        stream.WRITEINTEGER(EXTENSION_SECTION_VERSION);
        stream.WRITEINTEGER(static_cast<std::int32_t>(used.size()));
        for (const CExtensionPackage* p : used) stream.WRITESTRING(p->S_NAME);
        return true;
    }
    // The game needs every package its packages use; the project keeps only the chosen ones.
    std::vector<bool> set = USED;
    // Repeats until a pass adds nothing, because a package may need one with a lower index that
    // this pass has already gone by. If package 2 uses 0 and 0 uses 1, the first pass adds 0, the
    // second adds 1 and the third ends the loop. Packages that use each other do no harm, since
    // each is added only once. The work is done on a copy, so USED keeps the user's choice.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::int32_t i = 0; i < NUMBER; ++i) {
            if (!set[std::size_t(i)]) continue;
            for (const std::string& name : ITEMS[std::size_t(i)]->S_USES) {
                const std::int32_t found = EXTENSION_FIND(name);
                if (found < 0) {
                    show("Cannot find used extension package: " + name);
                } else if (!set[std::size_t(found)]) {
                    set[std::size_t(found)] = true;
                    grew = true;
                }
            }
        }
    }
    // Collected before writing because the count goes ahead of the records. Index order is kept,
    // whatever order the packages were added in.
    std::vector<const CExtensionPackage*> packages;
    for (std::int32_t i = 0; i < NUMBER; ++i)
        if (set[std::size_t(i)]) packages.push_back(ITEMS[std::size_t(i)].get());
    return common::writeCountedList(stream, common::EXTENSION_SECTION_VERSION,
                                    static_cast<std::int32_t>(packages.size()),
                                    [&](std::int32_t k) { return packages[std::size_t(k)]->SAVETOEXESTREAM(stream); });
}

void EXTENSION_ADD(std::int32_t index)
{
    if (valid(index)) USED[std::size_t(index)] = true;
}

void EXTENSION_DELETE(std::int32_t index)
{
    if (valid(index)) USED[std::size_t(index)] = false;
}

bool EXTENSION_USED(std::int32_t index) { return valid(index) && USED[std::size_t(index)]; }

// An index without a package counts as hidden.
bool EXTENSION_HIDDEN(std::int32_t index) { return !valid(index) || ITEMS[std::size_t(index)]->S_HIDDEN; }

std::int32_t EXTENSION_NUMBER() { return NUMBER; }

bool EXTENSION_EXISTS(std::int32_t index) { return valid(index); }

std::string EXTENSION_NAME(std::int32_t index) { return field(index, &CExtensionPackage::S_NAME); }
std::string EXTENSION_HELPFILE(std::int32_t index) { return field(index, &CExtensionPackage::S_HELPFILE); }
std::string EXTENSION_DESCRIPTION(std::int32_t index) { return field(index, &CExtensionPackage::S_DESCRIPTION); }
std::string EXTENSION_AUTHOR(std::int32_t index) { return field(index, &CExtensionPackage::S_AUTHOR); }
std::string EXTENSION_VERSION(std::int32_t index) { return field(index, &CExtensionPackage::S_VERSION); }
std::string EXTENSION_DATE(std::int32_t index) { return field(index, &CExtensionPackage::S_DATE); }
std::string EXTENSION_LICENSE(std::int32_t index) { return field(index, &CExtensionPackage::S_LICENSE); }

// The match is exact, including case, and the first of several equal names wins.
std::int32_t EXTENSION_FIND(std::string_view name)
{
    for (std::int32_t i = 0; i < NUMBER; ++i)
        if (ITEMS[std::size_t(i)] && ITEMS[std::size_t(i)]->S_NAME == name) return i;
    return -1;
}

bool EXTENSION_FUNCTION_EXISTS(std::string_view name)
{
    for (const CExtensionPackage* p : usedPackages())
        if (p->FUNCTIONFINDNAME(name, false)) return true;
    return false;
}

bool EXTENSION_CONSTANT_EXISTS(std::string_view name)
{
    for (const CExtensionPackage* p : usedPackages())
        if (p->CONSTANTFINDNAME(name, false)) return true;
    return false;
}

std::int32_t EXTENSION_FUNCTION_GETID(std::string_view name)
{
    for (const CExtensionPackage* p : usedPackages())
        if (const CExtensionFunction* f = p->FUNCTIONFINDNAME(name, false)) return f->S_ID;
    return -1;
}

std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id)
{
    for (const CExtensionPackage* p : usedPackages())
        if (const CExtensionFunction* f = p->FUNCTIONFINDID(id, false)) return f->S_ARGCOUNT;
    // A value apart from -1, which S_ARGCOUNT itself can hold, so callers can tell an unknown id
    // from a function with that count.
    return -100;
}

void EXTENSION_FUNCTION_NAMES(std::vector<std::string>& list)
{
    for (const CExtensionPackage* p : usedPackages()) p->FUNCTIONNAMES(false, list);
}

void EXTENSION_CONSTANT_NAMES(std::vector<std::string>& list)
{
    for (const CExtensionPackage* p : usedPackages()) p->CONSTANTNAMES(false, list);
}

void EXTENSION_HELPLINES(std::string_view prefix, std::vector<std::string>& list)
{
    for (const CExtensionPackage* p : usedPackages()) p->HELPLINES(prefix, false, list);
}

// Covers all installed packages, used or not, unlike the name lists above.
std::int32_t EXTENSION_HELPFILES(std::vector<std::int32_t>& ids)
{
    ids.clear();
    for (std::int32_t i = 0; i < NUMBER; ++i)
        if (valid(i) && !ITEMS[std::size_t(i)]->S_HELPFILE.empty()) ids.push_back(i);
    return static_cast<std::int32_t>(ids.size());
}

void EXTENSION_LIBFILES(std::vector<std::string>& list)
{
    for (const CExtensionPackage* p : usedPackages()) p->LIBFILES(list);
}

// Stores names because EXTENSION_READ sorts the folder anew: after installing "A", a package "B"
// moves from index 0 to 1.
void SAVEUSED()
{
    USEDNAME.clear();
    // Names past the store's room are dropped; a game never uses that many packages.
    for (const CExtensionPackage* p : usedPackages())
        if (static_cast<std::int32_t>(USEDNAME.size()) < EXTENSION_USEDMAX) USEDNAME.push_back(p->S_NAME);
    USEDCOUNT = static_cast<std::int32_t>(USEDNAME.size());
}

void RESTOREUSED()
{
    std::fill(USED.begin(), USED.end(), false);
    for (std::int32_t i = 0; i < USEDCOUNT; ++i) {
        // A name no longer installed, such as that of a package just removed, is passed over
        // without a message.
        const std::int32_t index = EXTENSION_FIND(USEDNAME[std::size_t(i)]);
        if (index >= 0) USED[std::size_t(index)] = true;
    }
}

void EXTENSION_INSTALL_PACKAGE(const std::string& fileName)
{
    // Changes only the stored names, so the early returns below leave the used marks untouched.
    SAVEUSED();
    RInstallFile in;
    // Everything is read and checked before anything is written or uninstalled, so a
    // damaged file never costs the package it would replace.
    if (readInstallFile(fileName, in) != TRead::Ok) return;

    std::map<std::string, common::CStream> kept;
    const std::int32_t old = EXTENSION_FIND(in.package.S_NAME);
    if (old >= 0) {
        if (!common::SHOWQUESTION("Extension package " + in.package.S_NAME +
                                  " does already exist. Do you want to overwrite it?"))
            return;
        // The bytes must be taken before the uninstall, which deletes the files and rebuilds
        // ITEMS, so that old no longer stands for this package. USEDNAME still holds the package's
        // name afterwards, and the last RESTOREUSED marks the new version as used if the old one
        // was.
        kept = keepFiles(*ITEMS[std::size_t(old)]);
        EXTENSION_UNINSTALL_PACKAGE(old);
    }

    std::vector<std::string> written;
    if (!writePackage(in, written, kept)) {
        show("An error occurred installing the extension package.");
        // A half-installed package is worse than none: take back what was written and put
        // the replaced files back as they were.
        deleteFiles(written);
        // Runs after the deletion, since a restored file may share its name with a written one and
        // would otherwise be deleted again.
        for (const auto& [name, bytes] : kept) common::FILE_WRITEATOMIC(EXTENSION_FOLDER() + name, bytes.chars());
    }
    EXTENSION_READ();
    RESTOREUSED();
}

void EXTENSION_UNINSTALL_PACKAGE(std::int32_t index)
{
    if (!valid(index)) return;
    SAVEUSED();
    // The file names come from the package's slot, so this has to happen before EXTENSION_READ
    // replaces it.
    deleteFiles(filesOf(*ITEMS[std::size_t(index)]));
    EXTENSION_READ();
    RESTOREUSED();
}

}  // namespace vorge
