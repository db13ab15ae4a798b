// Vorge_BuildRecord.cpp: the record of the folders builds are made in, "<state>/builds",
// changed under the lock of "<state>/builds.lock".
#include "Main/Vorge_BuildRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>

#include "SDL/SDL_Logger.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_Stream.h"

namespace vorge {

namespace {

// The record holds a few lines; a file past this is no record of ours.
constexpr std::size_t kMaxRecord = 1 << 20;

// The lock of the record for the life of the scope; held() is false when it could not be
// taken.
class CRecordLock {
public:
    explicit CRecordLock(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (fd >= 0 && ::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(fd);
                fd = -1;
            }
    }
    ~CRecordLock()
    {
        if (fd >= 0) ::close(fd);
    }
    CRecordLock(const CRecordLock&) = delete;
    CRecordLock& operator=(const CRecordLock&) = delete;
    bool held() const { return fd >= 0; }

private:
    int fd;
};

// The record as it is now, read under its lock; none when it is missing or damaged, which
// the next change replaces.
std::vector<RBuildEntry> readRecord(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    common::CStream stream;
    std::vector<RBuildEntry> entries;
    if (!error && size <= kMaxRecord && stream.loadFromFile(path)) BUILDRECORD_PARSE(stream.chars(), entries);
    return entries;
}

// Reads the record, changes it with EDIT and writes it back, all under its lock.
template <class Edit> bool changeRecord(Edit edit)
{
    const std::string path = BUILDRECORD_PATH();
    if (path.empty() || !common::STATE_MAKEFOLDER(common::STATE_FOLDER())) return false;
    const CRecordLock lock(path + ".lock");
    if (!lock.held()) return false;
    std::vector<RBuildEntry> entries = readRecord(path);
    edit(entries);
    common::RWriteOptions privately;
    privately.newFileMode = 0600;
    return static_cast<bool>(common::FILE_REPLACE(path, BUILDRECORD_FORMAT(entries), privately));
}

}  // namespace

std::string BUILDRECORD_FORMAT(const std::vector<RBuildEntry>& entries)
{
    std::string text;
    for (const RBuildEntry& entry : entries) {
        text += std::to_string(entry.pid) + " ";
        for (const char c : entry.folder) {
            if (c == '\\') text += "\\\\";
            else if (c == '\n') text += "\\n";
            else text += c;
        }
        text += '\n';
    }
    return text;
}

bool BUILDRECORD_PARSE(std::string_view text, std::vector<RBuildEntry>& entries)
{
    entries.clear();
    // Any line cut short, or of another kind, is damage.
    const auto damaged = [&] {
        entries.clear();
        return false;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return damaged();
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        RBuildEntry entry;
        const char* const last = line.data() + line.size();
        const auto [after, error] = std::from_chars(line.data(), last, entry.pid);
        if (error != std::errc() || entry.pid <= 0 || after == last || *after != ' ') return damaged();
        for (const char* c = after + 1; c != last; ++c) {
            if (*c != '\\') {
                entry.folder += *c;
                continue;
            }
            if (++c == last || (*c != '\\' && *c != 'n')) return damaged();
            entry.folder += *c == 'n' ? '\n' : '\\';
        }
        if (!entry.folder.starts_with('/')) return damaged();
        entries.push_back(std::move(entry));
    }
    return true;
}

std::string BUILDRECORD_PATH()
{
    const std::string state = common::STATE_FOLDER();
    return state.empty() ? std::string() : state + "/builds";
}

std::vector<RBuildEntry> BUILDRECORD_ENTRIES()
{
    const std::string path = BUILDRECORD_PATH();
    if (path.empty()) return {};
    const CRecordLock lock(path + ".lock");
    return lock.held() ? readRecord(path) : std::vector<RBuildEntry>();
}

bool BUILDRECORD_ADD(const RBuildEntry& entry)
{
    return changeRecord([&](std::vector<RBuildEntry>& entries) {
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    });
}

bool BUILDRECORD_REMOVE(const std::vector<RBuildEntry>& gone)
{
    return changeRecord([&](std::vector<RBuildEntry>& entries) {
        std::erase_if(entries, [&](const RBuildEntry& e) { return std::find(gone.begin(), gone.end(), e) != gone.end(); });
    });
}

}  // namespace vorge
