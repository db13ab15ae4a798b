// Tests of replacing a user's file whole or not at all: faults of the system met in a child
// process (a file size limit standing for a full disk, a folder the writer may not write),
// permission bits, links, and the temporary files of killed writes.
#include "Support/Support_FileWrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/ChildRun.h"
#include "support/OtherUser.h"
#include "support/ScratchFolder.h"

using namespace common;
using testing_support::CScratchFolder;

namespace {

constexpr uid_t kNobody = testing_support::kOtherUser;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writePlain(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs WRITE in a child process after SETUP and gives back the error number it met (0: the
// file was replaced). Limits and a changed user stay in the child.
int inChild(const std::function<void()>& setup, const std::function<RFileWrite()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        setup();
        ::_exit(write().error & 0xff);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void fullDiskAfter(rlim_t bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// A user who may not write the folder: an ordinary user loses the write bits, and a test
// run as root becomes nobody, for whom the bits count.
void mayNotWrite(const std::string& folder)
{
    ::chmod(folder.c_str(), 0555);
    if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
}

}  // namespace

TEST(FileReplace, AFaultKeepsTheOldFileWholeAndLeavesNoTemporaryFile)
{
    const std::string big(200000, 'n');
    // The file written as it is made: in pieces, a length at its start written last.
    const auto inPieces = [&big](const std::string& target, RWriteOptions options) {
        CFileReplace out(target, std::move(options));
        for (std::size_t at = 0; at < big.size(); at += 10000) out.write(std::string_view(big).substr(at, 10000));
        out.writeAt(0, "size");
        return out.commit();
    };
    // Every write goes through but the one over the earlier bytes, the last.
    const auto failsLast = [] {
        RWriteOptions options;
        options.step = [calls = 0](int fd, const void* bytes, std::size_t n) mutable -> long {
            if (++calls > 20) {
                errno = EIO;
                return -1;
            }
            return static_cast<long>(::write(fd, bytes, n));
        };
        return options;
    };
    struct Row {
        const char* what;
        bool earlier;
        std::function<void(const std::string& folder)> setup;
        int error;
        std::function<RFileWrite(const std::string& target)> write = {};
    };
    const Row rows[] = {
        {"disk full over an earlier file", true, [](const std::string&) { fullDiskAfter(45056); }, EFBIG},
        {"disk full without an earlier file", false, [](const std::string&) { fullDiskAfter(45056); }, EFBIG},
        {"disk full before the first byte", true, [](const std::string&) { fullDiskAfter(0); }, EFBIG},
        {"folder that may not be written", true, mayNotWrite, EACCES},
        {"disk full part-way through a file written in pieces", true, [](const std::string&) { fullDiskAfter(45056); },
         EFBIG, [&](const std::string& target) { return inPieces(target, {}); }},
        {"a failed write over earlier bytes", true, [](const std::string&) {}, EIO,
         [&](const std::string& target) { return inPieces(target, failsLast()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CScratchFolder folder;
        ::chmod(folder.path().c_str(), 0777);
        const std::string target = folder / "g.sav";
        const std::string old(41600, 'o');
        if (row.earlier) writePlain(target, old);
        const int error = inChild([&] { row.setup(folder.path()); },
                                  [&] { return row.write ? row.write(target) : FILE_REPLACE(target, big); });
        ::chmod(folder.path().c_str(), 0777);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(namesIn(folder.path()), row.earlier ? std::vector<std::string>{"g.sav"} : std::vector<std::string>{});
        if (row.earlier) {
            EXPECT_EQ(readAll(target), old);
        }
    }
}

// A length known only at the end is written over the bytes that stood for it; later
// writes go on at the end.
TEST(FileReplace, WritesOverEarlierBytesAndGoesOnAtTheEnd)
{
    CScratchFolder folder;
    const std::string target = folder / "g.v70";
    CFileReplace out(target);
    EXPECT_TRUE(out.write("head....body"));
    EXPECT_TRUE(out.writeAt(4, "1234"));
    EXPECT_TRUE(out.write("tail"));
    EXPECT_TRUE(out.writeAt(0, "H"));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readAll(target), "Head1234bodytail");
}

TEST(FileReplace, TheCauseIsTheSystemsOwnWords)
{
    struct Row {
        int error;
        const char* line;
    };
    const Row rows[] = {
        {ENOSPC, "Failed to save game to file g.sav: No space left on device"},
        {EACCES, "Failed to save game to file g.sav: Permission denied"},
        {EROFS, "Failed to save game to file g.sav: Read-only file system"},
        {0, "Failed to save game to file g.sav"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FILE_WRITEFAILURE("Failed to save game to file g.sav", RFileWrite{row.error}), row.line);
}

TEST(FileReplace, AWriteThatTakesNothingIsAFullDisk)
{
    CScratchFolder folder;
    const std::string target = folder / "a.txt";
    writePlain(target, "old");
    RWriteOptions options;
    options.step = [](int, const void*, std::size_t) -> long { return 0; };
    EXPECT_EQ(FILE_REPLACE(target, "new", options).cause(), "No space left on device");
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileReplace, KeepsThePermissionBitsOfTheFileItReplaces)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    for (unsigned mode : {0600u, 0640u, 0664u, 0700u}) {
        SCOPED_TRACE(mode);
        writePlain(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(FILE_REPLACE(target, "new"));
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(readAll(target), "new");
    }
    // A new file gets the bits asked for, less the process's mask.
    const mode_t mask = ::umask(022);
    RWriteOptions privately;
    privately.newFileMode = 0600;
    EXPECT_TRUE(FILE_REPLACE(folder / "new.ini", "x", privately));
    EXPECT_TRUE(FILE_REPLACE(folder / "new.txt", "x"));
    ::umask(mask);
    EXPECT_EQ(modeOf(folder / "new.ini"), 0600u);
    EXPECT_EQ(modeOf(folder / "new.txt"), 0644u);
}

TEST(FileReplace, AReadOnlyFileIsReplacedOnlyWhenAskedTo)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    writePlain(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(FILE_REPLACE(target, "new").error, EACCES);
    EXPECT_EQ(readAll(target), "old");
    RWriteOptions replace;
    replace.readOnly = TReadOnly::Replace;
    EXPECT_TRUE(FILE_REPLACE(target, "new", replace));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
}

TEST(FileReplace, WritesThroughALink)
{
    CScratchFolder folder;
    writePlain(folder / "real.txt", "old");
    std::filesystem::create_symlink("real.txt", folder / "link.txt");
    ASSERT_TRUE(FILE_REPLACE(folder / "link.txt", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_EQ(readAll(folder / "real.txt"), "new");
}

TEST(FileReplace, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    writePlain(target, "old");
    const pid_t child = ::fork();
    if (child == 0) {
        CFileReplace out(target);
        out.write(std::string(100000, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string left = target + ".tmp" + std::to_string(child);
    ASSERT_EQ(namesIn(folder.path()), (std::vector<std::string>{"game.vlk", "game.vlk.tmp" + std::to_string(child)}));
    EXPECT_EQ(readAll(target), "old");
    // The temporary file of a writer still running is its own and stays.
    const std::string running = target + ".tmp" + std::to_string(::getppid());
    writePlain(running, "busy");
    ASSERT_TRUE(FILE_REPLACE(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(running));
}

namespace {

// A process that has ended, for its number.
}  // namespace

// What killed writes of other files left goes with the first write into the folder, or the
// folder's sweep: the temporary files of ended processes, this user's; those of a process
// still running, this one's own (a write still going on) and anything else stay.
TEST(FileReplace, AWriteIntoAFolderRemovesWhatKilledWritesOfOtherFilesLeft)
{
    const std::string ended = std::to_string(testing_support::ENDEDPROCESS());
    struct Row {
        std::string name;
        bool folder;
        bool stays;
    };
    const Row rows[] = {
        {"notes.txt.tmp" + ended, false, false},
        {"save.dat.tmp" + ended, false, false},
        {"game.vlk.tmp" + std::to_string(::getppid()), false, true},
        {"other.ini.tmp" + std::to_string(::getpid()), false, true},
        {"plain.tmp", false, true},
        {"notes.txt.tmp" + ended + "x", false, true},
        {"folder.tmp" + ended, true, true},
    };
    const std::function<void(const std::string&)> sweeps[] = {
        [](const std::string& folder) { ASSERT_TRUE(FILE_REPLACE(folder + "/fresh.txt", "new")); },
        [](const std::string& folder) { FILE_REMOVESTALEWRITESIN(folder); },
    };
    for (const auto& sweep : sweeps) {
        CScratchFolder folder;
        for (const Row& row : rows) {
            if (row.folder) std::filesystem::create_directory(folder / row.name);
            else writePlain(folder / row.name, "left");
        }
        // Another user's file is not taken for one of ours.
        const std::string foreign = "theirs.tmp" + ended;
        const bool hasForeign = ::geteuid() == 0;
        if (hasForeign) {
            writePlain(folder / foreign, "theirs");
            ASSERT_EQ(::chown((folder / foreign).c_str(), kNobody, kNobody), 0);
        }
        sweep(folder.path());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(std::filesystem::exists(folder / row.name), row.stays);
        }
        if (hasForeign) {
            EXPECT_TRUE(std::filesystem::exists(folder / foreign));
        }
    }
}

TEST(FileReplace, AWriterGivenUpRemovesItsTemporaryFile)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    writePlain(target, "old");
    {
        CFileReplace out(target);
        EXPECT_TRUE(out.write("half"));
    }
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
}

// Completed, the new bytes are safe beside the old file, which stays until the commit.
TEST(FileReplace, ACompletedWriteLeavesTheTargetUntilTheCommit)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    writePlain(target, "old");
    CFileReplace out(target);
    ASSERT_TRUE(out.write("new"));
    ASSERT_TRUE(out.complete());
    EXPECT_EQ(readAll(target), "old");
    EXPECT_FALSE(out.write("more"));
    EXPECT_EQ(out.commit().error, EBADF);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
    CFileReplace again(target);
    ASSERT_TRUE(again.write("new"));
    ASSERT_TRUE(again.complete());
    ASSERT_TRUE(again.commit());
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
}

// A writer that changes part of a file starts from a copy of it, which it may seek in and
// read back; the file itself changes only at the commit. Without an old file it starts empty.
TEST(FileReplace, AWriterStartedFromTheOldFileChangesItInPlaceOfItsCopy)
{
    CScratchFolder folder;
    const std::string target = folder / "save.dat";
    writePlain(target, "abcdef");
    CFileReplace out(target, RWriteOptions{.startFromOld = true});
    const int fd = out.descriptor();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "XY", 2, 2), 2);
    char back[6] = {};
    ASSERT_EQ(::pread(fd, back, 6, 0), 6);
    EXPECT_EQ(std::string(back, 6), "abXYef");
    EXPECT_EQ(readAll(out.temporaryPath()), "abXYef");
    EXPECT_EQ(readAll(target), "abcdef");
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(out.descriptor(), -1);
    EXPECT_EQ(readAll(target), "abXYef");

    const std::string fresh = folder / "new.dat";
    CFileReplace first(fresh, RWriteOptions{.startFromOld = true});
    ASSERT_TRUE(first.write("n"));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(readAll(fresh), "n");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"new.dat", "save.dat"}));
}

TEST(FileReplace, ACopyNamesTheFileItCouldNotRead)
{
    CScratchFolder folder;
    writePlain(folder / "from.bin", std::string(300000, 'c'));
    writePlain(folder / "to.bin", "old");
    ASSERT_TRUE(FILE_COPYREPLACE(folder / "from.bin", folder / "to.bin"));
    EXPECT_EQ(readAll(folder / "to.bin"), std::string(300000, 'c'));
    EXPECT_EQ(FILE_COPYREPLACE(folder / "missing.bin", folder / "to.bin").cause(), "No such file or directory");
    // Onto itself the file stays as it is.
    EXPECT_FALSE(FILE_COPYREPLACE(folder / "to.bin", folder / "to.bin"));
    EXPECT_EQ(readAll(folder / "to.bin"), std::string(300000, 'c'));
    const int error = inChild([] { fullDiskAfter(4096); },
                              [&] { return FILE_COPYREPLACE(folder / "from.bin", folder / "to.bin"); });
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"from.bin", "to.bin"}));
}

// A copy onto a disk that fills part-way says so in the system's words, never as a copy
// merely cut short; the file it was to replace stays whole and no temporary file is left.
TEST(FileReplace, ACopyOntoAFullDiskSaysNoSpaceLeft)
{
    CScratchFolder folder;
    writePlain(folder / "from.bin", std::string(300000, 'c'));
    writePlain(folder / "to.bin", "old");
    std::size_t taken = 0;
    RWriteOptions options;
    options.step = [&taken](int fd, const void* bytes, std::size_t n) -> long {
        if (taken >= 100000) {
            errno = ENOSPC;
            return -1;
        }
        const long written = static_cast<long>(::write(fd, bytes, std::min<std::size_t>(n, 100000 - taken)));
        if (written > 0) taken += static_cast<std::size_t>(written);
        return written;
    };
    EXPECT_EQ(FILE_COPYREPLACE(folder / "from.bin", folder / "to.bin", options).cause(), "No space left on device");
    EXPECT_EQ(readAll(folder / "to.bin"), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"from.bin", "to.bin"}));
}

// A record added to a file that grows by records is there whole or not at all: a write cut
// short takes the file back to its length before, and a file the record would have made is
// not left behind, empty or cut.
TEST(FileAppend, ARecordCutShortLeavesTheFileAsItWas)
{
    const std::string record = "2026-12-17 21:51:20 ERROR in\n" + std::string(20000, 'r') + "\n\n";
    // Takes half of the first write, then finds the disk full.
    const TFileWriteStep halfThenFull = [calls = 0](int fd, const void* bytes, std::size_t n) mutable -> long {
        if (++calls > 1) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, bytes, n / 2));
    };
    const TFileWriteStep takesNothing = [](int, const void*, std::size_t) -> long { return 0; };
    // Short writes that together take the whole record.
    const TFileWriteStep inSmallPieces = [](int fd, const void* bytes, std::size_t n) -> long {
        return static_cast<long>(::write(fd, bytes, std::min<std::size_t>(n, 777)));
    };
    const std::string earlier = "2026-12-17 21:51:19 ERROR in\nfirst\n\n";
    struct Row {
        const char* what;
        const char* before;  // nullptr: no file before
        rlim_t limit;        // 0: no file size limit
        TFileWriteStep step;
        int error;
    };
    const Row rows[] = {
        {"disk full part-way, no file before", nullptr, 0, halfThenFull, ENOSPC},
        {"disk full part-way over earlier records", earlier.c_str(), 0, halfThenFull, ENOSPC},
        {"disk full part-way over an empty file", "", 0, halfThenFull, ENOSPC},
        {"a write that takes nothing, no file before", nullptr, 0, takesNothing, ENOSPC},
        {"a write that takes nothing over earlier records", earlier.c_str(), 0, takesNothing, ENOSPC},
        {"file size limit part-way, no file before", nullptr, 8192, {}, EFBIG},
        {"file size limit part-way over earlier records", earlier.c_str(), 8192, {}, EFBIG},
        {"file size limit reached before, over earlier records", earlier.c_str(), earlier.size(), {}, EFBIG},
        {"short writes that take it all", earlier.c_str(), 0, inSmallPieces, 0},
        {"room for it", earlier.c_str(), 0, {}, 0},
        {"room for it, no file before", nullptr, 0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CScratchFolder folder;
        const std::string target = folder / "game_errors.log";
        if (row.before) writePlain(target, row.before);
        const int error = inChild([&] { if (row.limit > 0) fullDiskAfter(row.limit); },
                                  [&] { return FILE_APPENDWHOLE(target, record, row.step); });
        EXPECT_EQ(error, row.error);
        const std::string before = row.before ? row.before : "";
        if (error == 0) {
            EXPECT_EQ(readAll(target), before + record);
        } else if (row.before) {
            EXPECT_EQ(readAll(target), before);
        } else {
            EXPECT_TRUE(namesIn(folder.path()).empty());
        }
    }
}

