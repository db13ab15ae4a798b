// Support_FileWrite.h: the one way both programs write a file for the user. The new bytes go
// to a temporary file beside the target, which is flushed and renamed over it; until then
// the old file stays as it was, and a write that fails or is killed leaves it whole. A file
// that grows by records takes each record whole at its end, or not at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace common {

// One write of up to n bytes to an open file: the count written, or -1 on an error with
// errno set, as ::write does. Tests pass one that fails part-way.
using TFileWriteStep = std::function<long(int fd, const void* bytes, std::size_t n)>;

// What a write of a user's file came to: no error when the file was replaced, else the
// system's error number of the step that failed.
struct RFileWrite {
    int error = 0;
    explicit operator bool() const { return error == 0; }
    // The system's words for the error: "No space left on device", "Permission denied".
    std::string cause() const;
};

// "<what>: <cause>", the line a failed write is reported with.
std::string FILE_WRITEFAILURE(std::string_view what, const RFileWrite& result);

// How a file that exists but may not be written is met.
enum class TReadOnly { Refuse, Replace };

struct RWriteOptions {
    TReadOnly readOnly = TReadOnly::Refuse;
    // The permission bits of a file that did not exist, less the process's mask; a file
    // that existed keeps its own.
    unsigned newFileMode = 0666;
    // Without a step, ::write does the writing.
    TFileWriteStep step;
    // The temporary file starts as a copy of the old file, for a writer that changes part of
    // it or adds to its end; it starts empty when there is no old file.
    bool startFromOld = false;
};

// Writes one file in pieces. The temporary file is "<target>.tmp" followed by the process
// number; a write killed part-way leaves it, and the next write into the same folder
// removes it (as FILE_REMOVESTALEWRITESIN does), whatever file that write is of. Nothing
// the target's folder holds changes until commit() succeeds; a writer dropped without a
// commit removes its temporary file.
class CFileReplace {
public:
    // A target that is a link is written through the link. A target that exists and may
    // not be written fails with "Permission denied" unless READONLY says to replace it.
    explicit CFileReplace(std::string target, RWriteOptions options = {});
    ~CFileReplace();
    CFileReplace(const CFileReplace&) = delete;
    CFileReplace& operator=(const CFileReplace&) = delete;

    // False once any write has failed; later writes do nothing.
    bool write(std::string_view bytes);
    // Writes BYTES over those written before at OFFSET (a length known only once what it
    // counts is written); the next write() goes on at the end. As write() on a failure.
    bool writeAt(std::int64_t offset, std::string_view bytes);
    // Gives the file the old file's permission bits (a new one keeps its own), flushes it to
    // the disk and closes it: the new bytes are safe, the target still untouched. Any
    // failure removes it. A writer that must do something between the two (keep a backup of
    // the old file) calls this before commit().
    RFileWrite complete();
    // Completes the file when that is still to do and renames it over the target. Any
    // failure removes it.
    RFileWrite commit();
    // The error so far, for a writer given up before its commit.
    RFileWrite status() const { return RFileWrite{error}; }
    // The temporary file, open for reading and writing, for a writer that seeks in it or
    // reads back what it wrote: -1 once it failed or was completed.
    int descriptor() const { return error == 0 && !completed ? fd : -1; }
    // Where the new bytes are until the commit; empty once it failed or was committed.
    const std::string& temporaryPath() const { return temporary; }

private:
    void fail(int number);
    bool put(std::string_view bytes);
    void removeTemporary();
    void copyOld();

    std::string target;
    std::string temporary;
    TFileWriteStep step;
    int fd = -1;
    int error = 0;
    bool hasMode = false;
    bool completed = false;
    unsigned mode = 0;
};

// Replaces the file at PATH by BYTES through a CFileReplace.
RFileWrite FILE_REPLACE(const std::string& path, std::string_view bytes, const RWriteOptions& options = {});

// Replaces the file at TO by a copy of the file at FROM through a CFileReplace. A FROM that
// cannot be read fails with the reason it could not.
RFileWrite FILE_COPYREPLACE(const std::string& from, const std::string& to, const RWriteOptions& options = {});

// Adds BYTES at the end of the file at PATH whole or not at all, for a file that grows by
// records (a log a user reads): one append under the file's lock; a write cut short takes
// the file back to its length before, and a file the append made is removed again.
RFileWrite FILE_APPENDWHOLE(const std::string& path, std::string_view bytes, const TFileWriteStep& step = {});

// Whether what process PID left beside a file is a leftover: the system knows no such
// process, or it is this one, whose own work is over by the time it looks.
bool FILE_PROCESSENDED(long pid);

// Removes the temporary files earlier writes of TARGET left when they were killed: those of
// processes that have ended, and this process's own.
void FILE_REMOVESTALEWRITES(const std::string& target);
// Removes the temporary files killed writes of any file in FOLDER left: those of processes
// that have ended, which this user owns. This process's own stay: they may be writes still
// going on.
void FILE_REMOVESTALEWRITESIN(const std::string& folder);

}  // namespace common
