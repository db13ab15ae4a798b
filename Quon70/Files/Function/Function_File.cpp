// Function_File.cpp: files, folders, included files, programs, the settings store and
// settings files for scripts, each limited by secure mode.
#include "Function/Function_File.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "DataNew/DataNew_Main.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Support/Support_File.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_IniFile.h"
#include "Support/Support_Settings.h"

namespace quon {

namespace {

namespace fs = std::filesystem;

#define FILE_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                  [[maybe_unused]] RValue* a

constexpr const char* kPreferencesKey = "\\Software\\Velmora\\Version 7\\Preferences";
constexpr const char* kGameKeyPrefix = "\\Software\\Velmora\\";

// The last thing done on a binary file: a stream must be repositioned between a read and
// a write.
enum class TLastUse { None, Read, Write };

// A file a script writes is not touched until the script closes it: its stream writes a
// temporary file beside it, which then replaces it whole, or not at all when a write failed.
struct RReplacing {
    std::unique_ptr<common::CFileReplace> file;
    // The name the script gave, as an absolute path, to find the file again for reading.
    std::string name;
    // The first failed write's error: a stream keeps only that one failed.
    int error = 0;
};

struct RBinFile {
    std::FILE* f = nullptr;
    TLastUse last = TLastUse::None;
    RReplacing replacing;
    // The file's absolute name, which its errors give.
    std::string name;
};

enum TTextState { TEXT_CLOSED = 0, TEXT_READING = 1, TEXT_WRITING = 2 };

struct RTextFile {
    std::FILE* f = nullptr;
    TTextState state = TEXT_CLOSED;
    RReplacing replacing;
    // The file's absolute name, which its errors give.
    std::string name;
};

// Names of one directory search, in byte order so that runs repeat.
struct RSearch {
    std::vector<std::string> names;
    std::size_t next = 0;
};

std::array<RBinFile, FILE_SLOTS> BINFILES;
std::array<RTextFile, FILE_SLOTS> TEXTFILES;
std::optional<RSearch> FILESR;
common::TSettingsRoot CURROOT = common::TSettingsRoot::CurrentUser;
std::optional<CIniFile> INI;

RValue real(double v) { return RValue::real(v); }
RValue none() { return RValue(); }

// Reports and gives the built-in's failure result.
RValue fail(std::string_view message, RValue result = RValue())
{
    ERROR_SHOW_ACTION(message, false);
    return result;
}

// A NUL byte would end the name early, and another file would be touched.
bool usable(std::string_view name) { return !name.empty() && name.find('\0') == std::string_view::npos; }

const RReplacing* writing(const std::string& name);

// A file a script is writing for the first time is there as soon as it was opened.
bool exists(const std::string& name)
{
    struct stat st {};
    return usable(name) && (::lstat(name.c_str(), &st) == 0 || writing(name));
}

// Files being written.

std::string absoluteName(const std::string& name)
{
    std::error_code ec;
    const fs::path full = fs::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

// A stream over a new temporary file for NAME; it starts as a copy of the file when
// KEEPOLD. Null, with errno set, when it cannot be made.
std::FILE* openReplacing(const std::string& name, bool keepOld, const char* mode, RReplacing& out)
{
    common::RWriteOptions options;
    options.startFromOld = keepOld;
    auto file = std::make_unique<common::CFileReplace>(name, options);
    const int own = file->descriptor();
    const int fd = own < 0 ? -1 : ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        errno = own < 0 ? file->status().error : errno;
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    if (std::string_view(mode).starts_with('a')) std::fseek(f, 0, SEEK_END);
    out = {std::move(file), absoluteName(name), 0};
    return f;
}

// Remembers the first failed write's error.
void noteFailure(RReplacing& r)
{
    if (r.error == 0) r.error = errno != 0 ? errno : EIO;
}

// Closes F and, when it was written, puts its file in place: the error that kept it from
// its place, or 0.
int closeStream(std::FILE* f, RReplacing& r)
{
    std::unique_ptr<common::CFileReplace> file = std::move(r.file);
    errno = 0;
    // A file opened for reading only has nothing to put in place.
    if (!file) return std::fclose(f) == 0 ? 0 : errno != 0 ? errno : EIO;
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    if (!flushed) noteFailure(r);
    errno = 0;
    if (std::fclose(f) != 0) noteFailure(r);
    // Dropping the writer without its commit removes the temporary file.
    if (r.error != 0) return r.error;
    return file->commit().error;
}

// A failure's message followed by the system's words for its cause.
std::string withCause(std::string_view message, int error)
{
    return std::string(message) + " " + common::RFileWrite{error != 0 ? error : EIO}.cause();
}

// A failure on the file NAME: the message, the file, and the system's words for ERROR when
// the system gave one ("Error closing file. /games/g.sav: No space left on device").
std::string onFile(std::string_view message, const std::string& name, int error = 0)
{
    std::string text = std::string(message) + " " + name;
    if (error != 0) text += ": " + common::RFileWrite{error}.cause();
    return text;
}

// Reports a failure on the file NAME and gives the built-in's failure result.
RValue failOn(std::string_view message, const std::string& name, int error = 0, RValue result = RValue())
{
    return fail(onFile(message, name, error), std::move(result));
}

// The report of a failed close of the file NAME, with its cause.
void closeFailed(const std::string& name, int error)
{
    ERROR_SHOW_ACTION(onFile("Error closing file.", name, error != 0 ? error : EIO), false);
}


// Binary files.

RBinFile* binOpen(const RValue& handle)
{
    const std::int32_t slot = ARG_INT(handle.VAL);
    if (slot < 1 || slot >= FILE_SLOTS || !BINFILES[slot].f) return nullptr;
    return &BINFILES[slot];
}

// A stream switching between reading and writing must be positioned first.
bool binUse(RBinFile& b, TLastUse use)
{
    const bool ok = b.last == TLastUse::None || b.last == use || std::fseek(b.f, 0, SEEK_CUR) == 0;
    b.last = use;
    return ok;
}

RValue F_FILEBINOPEN(FILE_ARGS)
{
    std::int32_t slot = 1;
    while (slot < FILE_SLOTS && BINFILES[slot].f) ++slot;
    if (slot == FILE_SLOTS) return fail("Cannot open another file (maximum exceeded).", real(-1));
    const std::string name = a[0].STR.str();
    const std::int32_t mode = ARG_INT(a[1].VAL);
    if (mode != 0 && SECURE_MODE_REFUSES(name)) return fail("In secure mode you cannot write file " + name, real(-1));
    if (!usable(name)) return fail("Error opening binary file.", real(-1));
    std::FILE* f = nullptr;
    RReplacing replacing;
    if (mode == 0) {
        // Reading by a path in secure mode never makes a file there.
        const int flags = O_RDONLY | (SECURE_MODE_REFUSES(name) ? 0 : O_CREAT);
        const RReplacing* open = writing(name);
        const int fd = ::open(open ? open->file->temporaryPath().c_str() : name.c_str(), flags | O_CLOEXEC, 0666);
        f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
        if (!f && fd >= 0) ::close(fd);
    } else {
        // Writing starts at the start of the old contents, which stay until overwritten.
        f = openReplacing(name, true, mode == 1 ? "wb" : "r+b", replacing);
    }
    if (!f) {
        const int cause = errno;
        return failOn("Error opening binary file.", absoluteName(name), cause, real(-1));
    }
    BINFILES[slot] = {f, TLastUse::None, std::move(replacing), absoluteName(name)};
    return real(slot);
}

RValue F_FILEBINREWRITE(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("Trying to rewrite unopened file.");
    if (std::fflush(b->f) != 0 || ::ftruncate(::fileno(b->f), 0) != 0 || std::fseek(b->f, 0, SEEK_SET) != 0)
        return failOn("Error rewriting file.", b->name, errno);
    b->last = TLastUse::None;
    return none();
}

RValue F_FILEBINCLOSE(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("Trying to close unopened file.");
    std::FILE* f = b->f;
    RReplacing replacing = std::move(b->replacing);
    const std::string name = std::move(b->name);
    *b = {};
    if (const int error = closeStream(f, replacing); error != 0) closeFailed(name, error);
    return none();
}

RValue F_FILEBINPOSITION(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("File is not opened.");
    const off_t position = ::ftello(b->f);
    if (position < 0) return failOn("Error retrieving file size.", b->name, errno);
    return real(static_cast<double>(position));
}

RValue F_FILEBINSIZE(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("File is not opened.");
    struct stat st {};
    if (std::fflush(b->f) != 0 || ::fstat(::fileno(b->f), &st) != 0)
        return failOn("Error retrieving file size.", b->name, errno);
    return real(static_cast<double>(st.st_size));
}

RValue F_FILEBINSEEK(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("File is not opened.");
    // Past the end is allowed: a later write extends the file.
    const std::int64_t position = ARG_INT64(a[1].VAL);
    if (position < 0 || ::fseeko(b->f, static_cast<off_t>(position), SEEK_SET) != 0)
        return failOn("Error seeking.", b->name);
    b->last = TLastUse::None;
    return none();
}

RValue F_FILEBINREADBYTE(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("File is not opened.");
    const int c = binUse(*b, TLastUse::Read) ? ::getc_unlocked(b->f) : EOF;
    if (c == EOF) {
        std::clearerr(b->f);
        return failOn("Error reading byte.", b->name);
    }
    return real(c);
}

RValue F_FILEBINWRITEBYTE(FILE_ARGS)
{
    RBinFile* b = binOpen(a[0]);
    if (!b) return fail("File is not opened.");
    const int byte = static_cast<int>(static_cast<std::uint64_t>(ARG_INT64(a[1].VAL)) & 0xff);
    errno = 0;
    if (!binUse(*b, TLastUse::Write) || ::putc_unlocked(byte, b->f) == EOF) {
        const int cause = errno;
        noteFailure(b->replacing);
        std::clearerr(b->f);
        return failOn("Error writing byte.", b->name, cause);
    }
    return none();
}

// Text files.

enum class TOpenText { Read, Write, Append };

// Opens name into text slot SLOT; no result, the caller knows the slot.
bool textOpen(std::int32_t slot, const std::string& name, TOpenText how)
{
    if (how == TOpenText::Read) {
        if (!exists(name)) return false;
    } else if (SECURE_MODE_REFUSES(name)) {
        ERROR_SHOW_ACTION((how == TOpenText::Write ? "In secure mode you cannot write file "
                                                   : "In secure mode you cannot append to file ") + name,
                          false);
        return false;
    }
    std::FILE* f = nullptr;
    struct stat st {};
    RReplacing replacing;
    errno = EINVAL;
    if (usable(name) && how == TOpenText::Read) {
        const RReplacing* open = writing(name);
        f = std::fopen(open ? open->file->temporaryPath().c_str() : name.c_str(), "rbe");
        // A folder opens for reading but gives no bytes.
        if (f && (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
            std::fclose(f);
            f = nullptr;
            errno = EISDIR;
        }
    } else if (usable(name)) {
        f = openReplacing(name, how == TOpenText::Append, how == TOpenText::Write ? "wb" : "ab", replacing);
    }
    if (!f) {
        const int cause = errno;
        const char* message = how == TOpenText::Read    ? "Error opening file for reading."
                              : how == TOpenText::Write ? "Error opening file for writing."
                                                        : "Error opening file for appending.";
        // A name no file can have names none.
        ERROR_SHOW_ACTION(usable(name) ? onFile(message, absoluteName(name), cause) : std::string(message), false);
        return false;
    }
    TEXTFILES[slot] = {f, how == TOpenText::Read ? TEXT_READING : TEXT_WRITING, std::move(replacing), absoluteName(name)};
    return true;
}

RValue textOpenFree(const RValue& name, TOpenText how)
{
    std::int32_t slot = 1;
    while (slot < FILE_SLOTS && TEXTFILES[slot].state != TEXT_CLOSED) ++slot;
    if (slot == FILE_SLOTS) return fail("Cannot open another file (maximum exceeded).", real(-1));
    return real(textOpen(slot, name.STR.str(), how) ? slot : -1);
}

void textClose(RTextFile& t)
{
    std::FILE* f = t.f;
    RReplacing replacing = std::move(t.replacing);
    const std::string name = std::move(t.name);
    t = {};
    if (!f) return;
    if (const int error = closeStream(f, replacing); error != 0) closeFailed(name, error);
}

// The slot of a numbered text function, or null for a handle outside 1..32.
RTextFile* textSlot(const RValue& handle)
{
    const std::int32_t slot = ARG_INT(handle.VAL);
    return slot >= 1 && slot < FILE_SLOTS ? &TEXTFILES[slot] : nullptr;
}

RTextFile* textIn(RTextFile* t, TTextState state) { return t && t->state == state ? t : nullptr; }

// The rest of the line; the line end stays unread.
bool readString(std::FILE* f, std::string& out)
{
    int c;
    while ((c = ::getc_unlocked(f)) != EOF && c != '\r' && c != '\n') out += static_cast<char>(c);
    if (c != EOF) std::ungetc(c, f);
    return !std::ferror(f);
}

// A decimal number with '.' as point: an optional sign, digits with at most one point,
// then an optional exponent.
bool decimal(const std::string& text, double& out)
{
    std::size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t first = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        }
        if (i == first) return false;
    }
    if (i != text.size()) return false;
    // The player's language must not change the decimal point.
    static const locale_t plain = ::newlocale(LC_NUMERIC_MASK, "C", nullptr);
    out = ::strtod_l(text.c_str(), nullptr, plain);
    return true;
}

bool readReal(std::FILE* f, double& out)
{
    int c;
    while ((c = ::getc_unlocked(f)) != EOF && c <= 32) {
    }
    std::string token;
    for (; c != EOF && c > 32; c = ::getc_unlocked(f)) token += static_cast<char>(c);
    if (c != EOF) std::ungetc(c, f);
    return !std::ferror(f) && decimal(token, out);
}

bool readLine(std::FILE* f)
{
    int c;
    while ((c = ::getc_unlocked(f)) != EOF && c != '\r' && c != '\n') {
    }
    if (c == '\r') {
        c = ::getc_unlocked(f);
        if (c != '\n' && c != EOF) std::ungetc(c, f);
    }
    return !std::ferror(f);
}

bool atEnd(std::FILE* f)
{
    const int c = ::getc_unlocked(f);
    if (c == EOF) return true;
    std::ungetc(c, f);
    return false;
}

void writeBytes(RTextFile& t, std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), t.f) != text.size()) noteFailure(t.replacing);
}

// " 3.0000": a blank, then fixed point with four decimals. Most values fit the buffer, so
// a loop of writes makes no strings.
void writeReal(RTextFile& t, double x)
{
    char buffer[64] = {' '};
    const auto written = std::to_chars(buffer + 1, buffer + sizeof buffer, x, std::chars_format::fixed, 4);
    if (written.ec == std::errc())
        writeBytes(t, std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
    else
        writeBytes(t, " " + REALTOFIXED(x, 4));
}

RValue F_FILETEXTOPENREAD(FILE_ARGS) { return textOpenFree(a[0], TOpenText::Read); }
RValue F_FILETEXTOPENWRITE(FILE_ARGS) { return textOpenFree(a[0], TOpenText::Write); }
RValue F_FILETEXTOPENAPPEND(FILE_ARGS) { return textOpenFree(a[0], TOpenText::Append); }

RValue F_FILETEXTCLOSE(FILE_ARGS)
{
    RTextFile* t = textSlot(a[0]);
    if (!t) return fail("Trying to close unexisting text file.");
    textClose(*t);
    return none();
}

RValue F_FILETEXTREADSTRING(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_READING);
    if (!t) return fail("File is not opened for reading.", RESULT_STRING(""));
    std::string s;
    if (!readString(t->f, s)) return failOn("Error reading string.", t->name, 0, RESULT_STRING(""));
    return RESULT_STRING(s);
}

RValue F_FILETEXTREADREAL(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_READING);
    if (!t) return fail("File is not opened for reading.");
    double x = 0;
    if (!readReal(t->f, x)) return failOn("Error reading real.", t->name);
    return real(x);
}

RValue F_FILETEXTREADLN(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_READING);
    if (!t) return fail("File is not opened for reading.");
    if (!readLine(t->f)) return failOn("Error reading line.", t->name);
    return none();
}

RValue F_FILETEXTEOF(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_READING);
    if (!t) return fail("File is not opened for reading.");
    return RESULT_YESNO(atEnd(t->f));
}

RValue F_FILETEXTWRITESTRING(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeBytes(*t, a[1].STR.view());
    return none();
}

RValue F_FILETEXTWRITEREAL(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeReal(*t, a[1].VAL);
    return none();
}

RValue F_FILETEXTWRITELN(FILE_ARGS)
{
    RTextFile* t = textIn(textSlot(a[0]), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeBytes(*t, "\n");
    return none();
}

// The legacy file: text slot 0, no handle.

RTextFile& legacy() { return TEXTFILES[0]; }

RValue legacyOpen(const RValue& name, TOpenText how)
{
    textClose(legacy());
    textOpen(0, name.STR.str(), how);
    return none();
}

RValue F_FILEOPENREAD(FILE_ARGS) { return legacyOpen(a[0], TOpenText::Read); }
RValue F_FILEOPENWRITE(FILE_ARGS) { return legacyOpen(a[0], TOpenText::Write); }
RValue F_FILEOPENAPPEND(FILE_ARGS) { return legacyOpen(a[0], TOpenText::Append); }

RValue F_FILECLOSE(FILE_ARGS)
{
    textClose(legacy());
    return none();
}

RValue F_FILEREADSTRING(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_READING);
    if (!t) return fail("File not opened for reading.", RESULT_STRING(""));
    std::string s;
    if (!readString(t->f, s)) return failOn("Error reading string.", t->name, 0, RESULT_STRING(""));
    return RESULT_STRING(s);
}

RValue F_FILEREADREAL(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_READING);
    if (!t) return fail("File not opened for reading.");
    double x = 0;
    if (!readReal(t->f, x)) return failOn("Error reading read.", t->name);
    return real(x);
}

RValue F_FILEREADLN(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_READING);
    if (!t) return fail("File not opened for reading.");
    if (!readLine(t->f)) return failOn("Error reading line.", t->name);
    return none();
}

RValue F_FILEEOF(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_READING);
    if (!t) return fail("File is not opened for reading.");
    return RESULT_YESNO(atEnd(t->f));
}

RValue F_FILEWRITESTRING(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeBytes(*t, a[0].STR.view());
    return none();
}

RValue F_FILEWRITEREAL(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeReal(*t, a[0].VAL);
    return none();
}

RValue F_FILEWRITELN(FILE_ARGS)
{
    RTextFile* t = textIn(&legacy(), TEXT_WRITING);
    if (!t) return fail("File not opened for writing.");
    writeBytes(*t, "\n");
    return none();
}

// Files and folders.

RValue F_FILEEXISTS(FILE_ARGS) { return RESULT_YESNO(exists(a[0].STR.str())); }

RValue F_FILEDELETE(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    if (SECURE_MODE_REFUSES(name)) return fail("In Secure mode you cannot delete file " + name);
    if (usable(name)) ::unlink(name.c_str());
    return none();
}

RValue F_FILERENAME(FILE_ARGS)
{
    const std::string from = a[0].STR.str(), to = a[1].STR.str();
    if (SECURE_MODE_REFUSES(from) || SECURE_MODE_REFUSES(to))
        return fail("In Secure mode you cannot rename file " + from + " into " + to);
    if (usable(from) && usable(to)) ::rename(from.c_str(), to.c_str());
    return none();
}

RValue F_FILECOPY(FILE_ARGS)
{
    const std::string from = a[0].STR.str(), to = a[1].STR.str();
    if (SECURE_MODE_REFUSES(from) || SECURE_MODE_REFUSES(to))
        return fail("In Secure mode you cannot copy file " + from + " to " + to);
    // Copying a file onto itself fails here instead of emptying it, and a copy that fails
    // part-way leaves the file it was to replace.
    if (usable(from) && usable(to)) common::FILE_COPYREPLACE(from, to);
    return none();
}

RValue F_DIRECTORYEXISTS(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    struct stat st {};
    return RESULT_YESNO(usable(name) && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

RValue F_DIRECTORYCREATE(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    if (SECURE_MODE_REFUSES(name)) return fail("In Secure mode you cannot create directory " + name);
    std::error_code ec;
    if (usable(name)) fs::create_directories(name, ec);
    return none();
}

// Directory search.

constexpr std::int32_t kReadOnly = 1, kHidden = 2, kSystem = 4, kDirectory = 16, kArchive = 32, kLink = 64;

// The attribute bits of the entry NAME in FOLDER ("" for a name alone); false when it
// cannot be examined.
bool attributesOf(const std::string& path, std::string_view name, std::int32_t& out)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    out = kArchive;
    if (S_ISLNK(st.st_mode)) {
        out |= kLink;
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) out |= kDirectory;
    } else if (S_ISDIR(st.st_mode)) {
        out |= kDirectory;
    } else if (!S_ISREG(st.st_mode)) {
        out |= kSystem;
    }
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) out |= kReadOnly;
    if (name.size() >= 2 && name[0] == '.' && name[1] != '.') out |= kHidden;
    return true;
}

std::string_view lastName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// '*' any run of bytes, '?' one byte; a failed match goes back to the last star only, so
// the work stays within name × pattern.
bool matches(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

RValue F_FILEFINDFIRST(FILE_ARGS)
{
    FILESR.reset();
    const std::string mask = a[0].STR.str();
    const std::int32_t allowed = ARG_INT(a[1].VAL) | kReadOnly | kArchive;
    const std::size_t slash = mask.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : mask.substr(0, slash + 1);
    const std::string_view pattern = std::string_view(mask).substr(slash == std::string::npos ? 0 : slash + 1);
    if (mask.find('\0') != std::string::npos) return RESULT_STRING("");
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return RESULT_STRING("");
    RSearch search;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        std::int32_t attributes = 0;
        if (matches(name, pattern) && attributesOf(folder + std::string(name), name, attributes) &&
            (attributes & ~allowed) == 0)
            search.names.emplace_back(name);
    }
    ::closedir(dir);
    if (search.names.empty()) return RESULT_STRING("");
    std::sort(search.names.begin(), search.names.end());
    search.next = 1;
    FILESR = std::move(search);
    return RESULT_STRING(FILESR->names[0]);
}

RValue F_FILEFINDNEXT(FILE_ARGS)
{
    if (!FILESR || FILESR->next >= FILESR->names.size()) return RESULT_STRING("");
    return RESULT_STRING(FILESR->names[FILESR->next++]);
}

RValue F_FILEFINDCLOSE(FILE_ARGS)
{
    FILESR.reset();
    return none();
}

RValue F_FILEATTRIBUTES(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    std::int32_t attributes = 0;
    if (!usable(name) || !attributesOf(name, lastName(name), attributes)) return real(-1);
    return RESULT_YESNO((attributes & ARG_INT(a[1].VAL)) != 0);
}

// Pieces of file names; both "/" and "\" separate folders.

std::size_t lastSeparator(std::string_view name) { return name.find_last_of("/\\"); }

bool separator(char c) { return c == '/' || c == '\\'; }

std::string_view pathPart(std::string_view name)
{
    const std::size_t s = lastSeparator(name);
    return s == std::string_view::npos ? std::string_view() : name.substr(0, s + 1);
}

// Where the extension starts, or the name's size when it has none.
std::size_t extensionStart(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t s = lastSeparator(name);
    if (dot == std::string_view::npos || (s != std::string_view::npos && dot < s)) return name.size();
    return dot;
}

RValue F_FILENAMENAME(FILE_ARGS)
{
    const std::string_view name = a[0].STR.view();
    return RESULT_STRING(name.substr(pathPart(name).size()));
}

RValue F_FILENAMEPATH(FILE_ARGS) { return RESULT_STRING(pathPart(a[0].STR.view())); }

RValue F_FILENAMEDIR(FILE_ARGS)
{
    std::string_view path = pathPart(a[0].STR.view());
    if (path.size() > 1) path.remove_suffix(1);
    return RESULT_STRING(path);
}

RValue F_FILENAMEDRIVE(FILE_ARGS)
{
    const std::string_view name = a[0].STR.view();
    if (name.size() < 2 || !separator(name[0]) || !separator(name[1])) return RESULT_STRING("");
    // "//server/share": the end of the second name after the two separators.
    std::size_t end = name.find_first_of("/\\", 2);
    if (end != std::string_view::npos) end = name.find_first_of("/\\", end + 1);
    return RESULT_STRING(name.substr(0, end));
}

RValue F_FILENAMEEXT(FILE_ARGS)
{
    const std::string_view name = a[0].STR.view();
    return RESULT_STRING(name.substr(extensionStart(name)));
}

RValue F_FILENAMECHANGEEXT(FILE_ARGS)
{
    const std::string_view name = a[0].STR.view();
    std::string out(name.substr(0, extensionStart(name)));
    out += a[1].STR.view();
    return RESULT_STRING(out);
}

// Included files.

CDataFile* includedFile(const RValue& name)
{
    const std::int32_t index = DATAFILE_FIND(name.STR.str());
    return index < 0 ? nullptr : DATAFILE_DATA(index);
}

RValue F_EXPORTINCLUDEFILE(FILE_ARGS)
{
    CDataFile* file = includedFile(a[0]);
    if (!file) return fail("Trying to export non-existing file.");
    file->PREPARE();
    return none();
}

RValue F_EXPORTINCLUDEFILELOCATION(FILE_ARGS)
{
    CDataFile* file = includedFile(a[0]);
    if (!file) return fail("Trying to export non-existing file.");
    if (SECURE_MODE) return fail("In secure mode you cannot export a file to a location.");
    const std::string location = a[1].STR.str();
    if (usable(location)) file->EXPORTIT(location);
    return none();
}

RValue F_DISCARDINCLUDEFILE(FILE_ARGS)
{
    CDataFile* file = includedFile(a[0]);
    if (!file) return fail("Trying to discard non-existing file.");
    file->DISCARD();
    return none();
}

// Programs, the command line and the environment.

RValue execute(std::string_view program, std::string_view argument, bool wait)
{
    if (SECURE_MODE) return fail("In Secure mode you cannot execute program " + std::string(program));
    // The argument reaches the program as one argument: no shell reads it.
    if (!usable(program) || argument.find('\0') != std::string_view::npos ||
        !common::FILE_SHELLEXECUTE(program, argument, "", wait))
        return fail("Cannot execute " + std::string(program));
    return none();
}

RValue F_EXECUTEPROGRAM(FILE_ARGS) { return execute(a[0].STR.view(), a[1].STR.view(), ARG_YES(a[2].VAL)); }
RValue F_EXECUTESHELL(FILE_ARGS) { return execute(a[0].STR.view(), a[1].STR.view(), false); }

RValue F_PARAMETERCOUNT(FILE_ARGS) { return real(static_cast<double>(PROGRAM_ARGUMENTS.size())); }

RValue F_PARAMETERSTRING(FILE_ARGS)
{
    const std::int32_t i = ARG_INT(a[0].VAL);
    if (i == 0) {
        std::error_code ec;
        return RESULT_STRING(fs::read_symlink("/proc/self/exe", ec).string());
    }
    if (i < 0 || static_cast<std::size_t>(i) > PROGRAM_ARGUMENTS.size()) return RESULT_STRING("");
    return RESULT_STRING(PROGRAM_ARGUMENTS[static_cast<std::size_t>(i) - 1]);
}

RValue F_ENVIRONMENTGETVARIABLE(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    const char* value = usable(name) ? std::getenv(name.c_str()) : nullptr;
    return RESULT_STRING(value ? value : "");
}

// The settings store.

std::string gameKey() { return kGameKeyPrefix + std::to_string(GAME_ID); }

std::string storeReadString(common::TSettingsRoot root, std::string_view key, std::string_view name)
{
    common::CSettingsStore store(root);
    std::string out;
    if (store.keyExists(key) && store.openKey(key, false) && store.valueExists(name)) store.readString(name, out);
    return out;
}

double storeReadReal(common::TSettingsRoot root, std::string_view key, std::string_view name)
{
    common::CSettingsStore store(root);
    double out = 0;
    if (store.keyExists(key) && store.openKey(key, false) && store.valueExists(name)) store.readReal(name, out);
    return out;
}

template <class Write>
void storeWrite(common::TSettingsRoot root, std::string_view key, Write write)
{
    common::CSettingsStore store(root);
    if (store.openKey(key, true)) write(store);
}

bool storeExists(common::TSettingsRoot root, std::string_view key, std::string_view name, bool create)
{
    common::CSettingsStore store(root);
    if (!create && !store.keyExists(key)) return false;
    return store.openKey(key, create) && store.valueExists(name);
}

constexpr common::TSettingsRoot kUser = common::TSettingsRoot::CurrentUser;

RValue F_REGISTRYWRITESTRING(FILE_ARGS)
{
    storeWrite(kUser, gameKey(), [&](common::CSettingsStore& s) { s.writeString(a[0].STR.view(), a[1].STR.view()); });
    return none();
}

RValue F_REGISTRYWRITEREAL(FILE_ARGS)
{
    storeWrite(kUser, gameKey(), [&](common::CSettingsStore& s) { s.writeReal(a[0].STR.view(), a[1].VAL); });
    return none();
}

RValue F_REGISTRYREADSTRING(FILE_ARGS) { return RESULT_STRING(storeReadString(kUser, gameKey(), a[0].STR.view())); }
RValue F_REGISTRYREADREAL(FILE_ARGS) { return real(storeReadReal(kUser, gameKey(), a[0].STR.view())); }
RValue F_REGISTRYEXISTS(FILE_ARGS) { return RESULT_YESNO(storeExists(kUser, gameKey(), a[0].STR.view(), true)); }

RValue F_REGISTRYWRITESTRINGEXT(FILE_ARGS)
{
    const std::string key = a[0].STR.str();
    if (SECURE_MODE) return fail("In Secure mode you cannot write registry entries in " + key);
    storeWrite(CURROOT, key, [&](common::CSettingsStore& s) { s.writeString(a[1].STR.view(), a[2].STR.view()); });
    return none();
}

RValue F_REGISTRYWRITEREALEXT(FILE_ARGS)
{
    const std::string key = a[0].STR.str();
    if (SECURE_MODE) return fail("In Secure mode you cannot write registry entries in " + key);
    storeWrite(CURROOT, key, [&](common::CSettingsStore& s) { s.writeReal(a[1].STR.view(), a[2].VAL); });
    return none();
}

RValue F_REGISTRYREADSTRINGEXT(FILE_ARGS)
{
    return RESULT_STRING(storeReadString(CURROOT, a[0].STR.view(), a[1].STR.view()));
}

RValue F_REGISTRYREADREALEXT(FILE_ARGS) { return real(storeReadReal(CURROOT, a[0].STR.view(), a[1].STR.view())); }

// Testing for a value must not let a game in secure mode make keys of other programs.
RValue F_REGISTRYEXISTSEXT(FILE_ARGS)
{
    return RESULT_YESNO(storeExists(CURROOT, a[0].STR.view(), a[1].STR.view(), !SECURE_MODE));
}

RValue F_REGISTRYSETROOT(FILE_ARGS)
{
    const std::int32_t root = ARG_INT(a[0].VAL);
    CURROOT = root >= 1 && root <= 3 ? static_cast<common::TSettingsRoot>(root) : kUser;
    return none();
}

// Settings files.

RValue F_INIOPEN(FILE_ARGS)
{
    const std::string name = a[0].STR.str();
    if (name.find_first_of("\\/") != std::string::npos)
        return fail("INI files must be located in the same directory as the program");
    std::error_code ec;
    // A name that is no plain file name gives no path: reads find nothing, writes fail.
    INI.emplace(common::FILE_INFOLDER(fs::current_path(ec).string(), name));
    return none();
}

RValue F_INICLOSE(FILE_ARGS)
{
    INI.reset();
    return none();
}

constexpr const char* kIniRead = "Trying to read from undefined INI file";
constexpr const char* kIniWrite = "Trying to write to undefined INI file";
constexpr const char* kIniChange = "Trying to change undefined INI file";

// A change the settings file could not keep is said with its cause; the game goes on.
RValue iniWritten(const common::RFileWrite& written)
{
    if (!written)
        ERROR_SHOW_ACTION(common::FILE_WRITEFAILURE("Failed to write INI file " + INI->path(), written), false);
    return none();
}

RValue F_INIREADSTRING(FILE_ARGS)
{
    if (!INI) return fail(kIniRead, RESULT_STRING(""));
    std::string text;
    if (!INI->readString(a[0].STR.view(), a[1].STR.view(), text)) text = a[2].STR.str();
    return RESULT_STRING(text);
}

RValue F_INIREADREAL(FILE_ARGS)
{
    if (!INI) return fail(kIniRead);
    std::string text;
    if (!INI->readString(a[0].STR.view(), a[1].STR.view(), text)) text = FLOATTOSTR(a[2].VAL);
    return real(MYSTRTOFLOAT(text));
}

RValue F_INIWRITESTRING(FILE_ARGS)
{
    if (!INI) return fail(kIniWrite);
    return iniWritten(INI->writeString(a[0].STR.view(), a[1].STR.view(), a[2].STR.view()));
}

RValue F_INIWRITEREAL(FILE_ARGS)
{
    if (!INI) return fail(kIniWrite);
    return iniWritten(INI->writeString(a[0].STR.view(), a[1].STR.view(), FLOATTOSTR(a[2].VAL)));
}

RValue F_INIKEYEXISTS(FILE_ARGS)
{
    if (!INI) return fail(kIniRead);
    return RESULT_YESNO(INI->keyExists(a[0].STR.view(), a[1].STR.view()));
}

RValue F_INISECTIONEXISTS(FILE_ARGS)
{
    if (!INI) return fail(kIniRead);
    return RESULT_YESNO(INI->sectionExists(a[0].STR.view()));
}

RValue F_INIKEYDELETE(FILE_ARGS)
{
    if (!INI) return fail(kIniChange);
    return iniWritten(INI->deleteKey(a[0].STR.view(), a[1].STR.view()));
}

RValue F_INISECTIONDELETE(FILE_ARGS)
{
    if (!INI) return fail(kIniChange);
    return iniWritten(INI->deleteSection(a[0].STR.view()));
}

// Files still open when the game ends are closed as a script would close them, so that
// what was written reaches them; one that cannot be written is said with its cause, as a
// failed close is.
void closeAll()
{
    const auto close = [](std::FILE* f, RReplacing& r) {
        const std::string name = r.name;
        if (const int error = closeStream(f, r); error != 0 && !name.empty())
            ERROR_SHOW(withCause("Error writing file " + name + " left open at the end of the game.", error), false);
    };
    for (RBinFile& b : BINFILES)
        if (b.f) close(b.f, b.replacing);
    BINFILES = {};
    for (RTextFile& t : TEXTFILES)
        if (t.f) close(t.f, t.replacing);
    TEXTFILES = {};
}

// A file a script reads while it still writes it shows what was written so far, as the
// file itself would; null when NAME is not being written.
const RReplacing* writing(const std::string& name)
{
    const std::string full = absoluteName(name);
    const auto same = [&](std::FILE* f, RReplacing& r) {
        if (!r.file || r.name != full) return false;
        errno = 0;
        if (std::fflush(f) != 0) noteFailure(r);
        return true;
    };
    for (RBinFile& b : BINFILES)
        if (b.f && same(b.f, b.replacing)) return &b.replacing;
    for (RTextFile& t : TEXTFILES)
        if (t.f && same(t.f, t.replacing)) return &t.replacing;
    return nullptr;
}

}  // namespace

void GETSECURE()
{
    SECURE_MODE = false;
    common::CSettingsStore store;
    if (!store.keyExists(kPreferencesKey) || !store.openKey(kPreferencesKey, false)) return;
    bool value = false;
    // A value of another kind reads as false, as a missing one would.
    if (store.valueExists("Warning")) SECURE_MODE = store.readBoolean("Warning", value) && value;
    value = false;
    if (store.valueExists("VorgeRunning")) SECURE_MODE = SECURE_MODE && store.readBoolean("VorgeRunning", value) && value;
    store.closeKey();
}

void INITFILEFUNCTIONS()
{
    GETSECURE();
    closeAll();
}

void FILE_CLOSEALL() { closeAll(); }

void FILE_FUNCTIONS_END()
{
    closeAll();
    FILESR.reset();
    INI.reset();
    CURROOT = kUser;
    SECURE_MODE = false;
}

namespace {

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"file_bin_open", F_FILEBINOPEN},
    {"file_bin_rewrite", F_FILEBINREWRITE},
    {"file_bin_close", F_FILEBINCLOSE},
    {"file_bin_position", F_FILEBINPOSITION},
    {"file_bin_size", F_FILEBINSIZE},
    {"file_bin_seek", F_FILEBINSEEK},
    {"file_bin_read_byte", F_FILEBINREADBYTE},
    {"file_bin_write_byte", F_FILEBINWRITEBYTE},
    {"file_text_open_read", F_FILETEXTOPENREAD},
    {"file_text_open_write", F_FILETEXTOPENWRITE},
    {"file_text_open_append", F_FILETEXTOPENAPPEND},
    {"file_text_close", F_FILETEXTCLOSE},
    {"file_text_read_string", F_FILETEXTREADSTRING},
    {"file_text_read_real", F_FILETEXTREADREAL},
    {"file_text_readln", F_FILETEXTREADLN},
    {"file_text_eof", F_FILETEXTEOF},
    {"file_text_write_string", F_FILETEXTWRITESTRING},
    {"file_text_write_real", F_FILETEXTWRITEREAL},
    {"file_text_writeln", F_FILETEXTWRITELN},
    {"file_open_read", F_FILEOPENREAD},
    {"file_open_write", F_FILEOPENWRITE},
    {"file_open_append", F_FILEOPENAPPEND},
    {"file_close", F_FILECLOSE},
    {"file_read_string", F_FILEREADSTRING},
    {"file_read_real", F_FILEREADREAL},
    {"file_readln", F_FILEREADLN},
    {"file_eof", F_FILEEOF},
    {"file_write_string", F_FILEWRITESTRING},
    {"file_write_real", F_FILEWRITEREAL},
    {"file_writeln", F_FILEWRITELN},
    {"file_exists", F_FILEEXISTS},
    {"file_delete", F_FILEDELETE},
    {"file_rename", F_FILERENAME},
    {"file_copy", F_FILECOPY},
    {"directory_exists", F_DIRECTORYEXISTS},
    {"directory_create", F_DIRECTORYCREATE},
    {"file_find_first", F_FILEFINDFIRST},
    {"file_find_next", F_FILEFINDNEXT},
    {"file_find_close", F_FILEFINDCLOSE},
    {"file_attributes", F_FILEATTRIBUTES},
    {"filename_name", F_FILENAMENAME},
    {"filename_path", F_FILENAMEPATH},
    {"filename_dir", F_FILENAMEDIR},
    {"filename_drive", F_FILENAMEDRIVE},
    {"filename_ext", F_FILENAMEEXT},
    {"filename_change_ext", F_FILENAMECHANGEEXT},
    {"export_include_file", F_EXPORTINCLUDEFILE},
    {"export_include_file_location", F_EXPORTINCLUDEFILELOCATION},
    {"discard_include_file", F_DISCARDINCLUDEFILE},
    {"execute_program", F_EXECUTEPROGRAM},
    {"execute_shell", F_EXECUTESHELL},
    {"parameter_count", F_PARAMETERCOUNT},
    {"parameter_string", F_PARAMETERSTRING},
    {"environment_get_variable", F_ENVIRONMENTGETVARIABLE},
    {"registry_write_string", F_REGISTRYWRITESTRING},
    {"registry_write_real", F_REGISTRYWRITEREAL},
    {"registry_read_string", F_REGISTRYREADSTRING},
    {"registry_read_real", F_REGISTRYREADREAL},
    {"registry_exists", F_REGISTRYEXISTS},
    {"registry_write_string_ext", F_REGISTRYWRITESTRINGEXT},
    {"registry_write_real_ext", F_REGISTRYWRITEREALEXT},
    {"registry_read_string_ext", F_REGISTRYREADSTRINGEXT},
    {"registry_read_real_ext", F_REGISTRYREADREALEXT},
    {"registry_exists_ext", F_REGISTRYEXISTSEXT},
    {"registry_set_root", F_REGISTRYSETROOT},
    {"ini_open", F_INIOPEN},
    {"ini_close", F_INICLOSE},
    {"ini_read_string", F_INIREADSTRING},
    {"ini_read_real", F_INIREADREAL},
    {"ini_write_string", F_INIWRITESTRING},
    {"ini_write_real", F_INIWRITEREAL},
    {"ini_key_exists", F_INIKEYEXISTS},
    {"ini_section_exists", F_INISECTIONEXISTS},
    {"ini_key_delete", F_INIKEYDELETE},
    {"ini_section_delete", F_INISECTIONDELETE},
};
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

std::span<const RBuiltinHandler> FILE_FUNCTIONS() { return kFunctions; }

}  // namespace quon
