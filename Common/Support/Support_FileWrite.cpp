// Support_FileWrite.cpp: replacing a user's file whole or not at all.
#include "Support/Support_FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace common {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link is followed, so that the file it names is replaced and the link stays.
std::string followLink(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

bool FILE_PROCESSENDED(long pid)
{
    if (pid <= 0 || pid > INT_MAX) return true;
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string RFileWrite::cause() const
{
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

std::string FILE_WRITEFAILURE(std::string_view what, const RFileWrite& result)
{
    std::string line(what);
    if (!result) line += ": " + result.cause();
    return line;
}

namespace {

// The process number in NAME when it is a temporary file's, "<file>.tmp<number>", else -1;
// FILE, when given, must be the file's name.
long temporaryOf(std::string_view name, std::string_view file = {})
{
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0 || (!file.empty() && name.substr(0, mark) != file)) return -1;
    const std::string_view digits = name.substr(mark + kTemporaryMark.size());
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

// Removes from FOLDER the temporary files of TARGET (a name in it, or "") that this process
// or an ended one left, and with EVERYONE those of any file there whose process has ended.
// Another file's temporary file of this process is a write still going on; one of a
// process still running is that process's; and only a file of this user's is taken for
// one it left.
void removeStale(const std::string& folder, const std::string& target, bool everyone)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (const long pid = temporaryOf(name, target); !target.empty() && pid >= 0) {
            if (pid == ::getpid() || FILE_PROCESSENDED(pid)) stale.emplace_back(name);
            continue;
        }
        if (!everyone) continue;
        const long pid = temporaryOf(name);
        if (pid < 0 || pid == ::getpid() || !FILE_PROCESSENDED(pid)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

}  // namespace

void FILE_REMOVESTALEWRITES(const std::string& target)
{
    removeStale(folderOf(target), nameOf(target), false);
}

void FILE_REMOVESTALEWRITESIN(const std::string& folder)
{
    removeStale(folder.empty() ? "." : folder, {}, true);
}

CFileReplace::CFileReplace(std::string path, RWriteOptions options)
    : target(followLink(path)), step(std::move(options.step))
{
    if (target.empty() || target.back() == '/') {
        error = ENOENT;
        return;
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = EISDIR;
            return;
        }
        // A file its owner made read-only is not replaced behind their back, as writing
        // into it would not be either.
        // The bits count even for a user the system lets write anything.
        if (options.readOnly == TReadOnly::Refuse) {
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
                error = errno;
                return;
            }
            if ((old.st_mode & 0222) == 0) {
                error = EACCES;
                return;
            }
        }
        hasMode = true;
        mode = old.st_mode & 07777;
    }
    // What killed writes left in the folder goes with the first write there, not only with
    // the next write of the same file, which may never come.
    removeStale(folderOf(target), nameOf(target), true);
    temporary = target + std::string(kTemporaryMark) + std::to_string(::getpid());
    // Until the commit only the owner may read it; a new file gets its bits less the
    // process's mask.
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, hasMode ? 0600 : options.newFileMode);
    if (fd < 0) {
        error = errno;
        temporary.clear();
        return;
    }
    if (hasMode && options.startFromOld) copyOld();
}

void CFileReplace::copyOld()
{
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail(errno);
        return;
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n <= 0 || !write(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
    }
    ::close(in);
}

CFileReplace::~CFileReplace()
{
    if (fd >= 0) ::close(fd);
    removeTemporary();
}

void CFileReplace::fail(int number)
{
    if (error == 0) error = number != 0 ? number : EIO;
}

void CFileReplace::removeTemporary()
{
    if (!temporary.empty()) ::unlink(temporary.c_str());
    temporary.clear();
}

bool CFileReplace::write(std::string_view bytes)
{
    if (completed) fail(EBADF);
    return put(bytes);
}

bool CFileReplace::writeAt(std::int64_t offset, std::string_view bytes)
{
    if (completed || offset < 0) fail(EBADF);
    if (error == 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) fail(errno);
    put(bytes);
    if (error == 0 && ::lseek(fd, 0, SEEK_END) < 0) fail(errno);
    return error == 0;
}

bool CFileReplace::put(std::string_view bytes)
{
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        errno = 0;
        const long n = step ? step(fd, bytes.data() + done, bytes.size() - done)
                            : static_cast<long>(::write(fd, bytes.data() + done, bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error is a full disk by another name.
        if (n <= 0) fail(n == 0 ? ENOSPC : errno);
        else done += static_cast<std::size_t>(n);
    }
    return error == 0;
}

RFileWrite CFileReplace::complete()
{
    if (completed) return RFileWrite{error};
    completed = true;
    if (error == 0 && hasMode && ::fchmod(fd, mode) != 0) fail(errno);
    // The data must be on the disk before the name points to it, or a crash could leave an
    // empty file where the old one was.
    if (error == 0 && ::fsync(fd) != 0) fail(errno);
    if (fd >= 0 && ::close(fd) != 0) fail(errno);
    fd = -1;
    if (error != 0) removeTemporary();
    return RFileWrite{error};
}

RFileWrite CFileReplace::commit()
{
    complete();
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
    if (error != 0) {
        removeTemporary();
        return RFileWrite{error};
    }
    temporary.clear();
    // Makes the rename itself last across a crash.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return RFileWrite{};
}

RFileWrite FILE_REPLACE(const std::string& path, std::string_view bytes, const RWriteOptions& options)
{
    CFileReplace out(path, options);
    out.write(bytes);
    return out.commit();
}

RFileWrite FILE_COPYREPLACE(const std::string& from, const std::string& to, const RWriteOptions& options)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return RFileWrite{errno};
    struct stat st {};
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int number = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return RFileWrite{number};
    }
    // Copying a file onto itself would read what the commit replaces; it is already there.
    struct stat target {};
    if (::stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
        ::close(in);
        return RFileWrite{EINVAL};
    }
    CFileReplace out(to, options);
    std::vector<char> buffer(1 << 16);
    int readError = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0 || !out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
    }
    ::close(in);
    if (readError != 0) return RFileWrite{readError};
    return out.commit();
}

RFileWrite FILE_APPENDWHOLE(const std::string& path, std::string_view bytes, const TFileWriteStep& step)
{
    bool made = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        made = fd >= 0;
        // Another writer made it meanwhile: add to theirs.
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) return RFileWrite{errno};
    // Another process appending meanwhile would have its record cut by the truncation below.
    ::flock(fd, LOCK_EX);
    // Only a plain file can be taken back; a link to a device or a pipe takes what it takes.
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = plain ? st.st_size : 0;
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        errno = 0;
        const long n = step ? step(fd, bytes.data() + done, bytes.size() - done)
                            : static_cast<long>(::write(fd, bytes.data() + done, bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error is a full disk by another name.
        if (n <= 0) error = n == 0 || errno == 0 ? ENOSPC : errno;
        else done += static_cast<std::size_t>(n);
    }
    // Shrinking takes no space, so a full disk cannot stop it.
    if (error != 0 && plain && ::ftruncate(fd, before) == 0 && made && before == 0) ::unlink(path.c_str());
    ::close(fd);
    return RFileWrite{error};
}

}  // namespace common
