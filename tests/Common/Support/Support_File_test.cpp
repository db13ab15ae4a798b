// Tests of the run's temporary folder, bundle resources, old folder removal and external
// programs.
#include "Support/Support_File.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "support/ChildRun.h"
#include "support/OtherUser.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

using namespace common;
using testing_support::CScopedDialogs;
using testing_support::CScopedEnv;
using testing_support::CScratchFolder;
using testing_support::RDialogCall;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so line ends come back untouched. A file that cannot be
// opened gives an empty string, which the comparisons with expected text then show.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes can be read back by the next line or by another process.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A shell script the test runs as an external program.
void writeScript(const std::string& path, const std::string& body)
{
    // The first line names the interpreter, which lets the script be started directly like a
    // program.
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    // Sets the mode to 0700; without the execute bit the start would fail.
    fs::permissions(path, fs::perms::owner_all);
}

// Moves both the access and the modification time back. Call it after a folder has been filled,
// since adding an entry sets the folder's modification time to now again.
void makeOld(const std::string& path, int days)
{
    // A day counts 86400 seconds, so 9 days go back 777600 seconds.
    const timespec when = {::time(nullptr) - days * 86400L, 0};
    const timespec times[2] = {when, when};
    // With AT_SYMLINK_NOFOLLOW a link would get the old time itself, and not the file it points
    // to.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The names without their folder, sorted because directory_iterator gives them in no fixed order
// and the tests compare whole lists.
std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a scratch folder as the temporary root and the scripted dialogs.
class TempFiles : public ::testing::Test {
protected:
    // Must stay above temp, whose initializer asks it for its path; members are built in the order
    // of declaration and destroyed in reverse.
    CScratchFolder scratch;
    CScopedEnv temp{"TMPDIR", scratch.path()};
    CScopedDialogs dialogs;

    // Runs even when an ASSERT ended the test early, and before the members above are destroyed.
    // FILE_END therefore also runs a second time after tests that call it themselves, and in tests
    // that never called FILE_START.
    void TearDown() override { FILE_END(); }
};

TEST_F(TempFiles, TheRunsFolderLivesFromStartToEnd)
{
    FILE_START();
    EXPECT_EQ(TEMPMAIN(), scratch.path());
    // regex_match must cover the whole text, so nothing may follow the one to five digits.
    EXPECT_TRUE(std::regex_match(TEMPDIR(), std::regex(scratch.path() + "/vl_ttt_[0-9]{1,5}")));
    EXPECT_EQ(FILE_TEMPDIR(), TEMPDIR());
    struct stat st {};
    ASSERT_EQ(::stat(TEMPDIR().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // private to the user

    // A copy is needed because TEMPDIR() is empty once FILE_END has run.
    const std::string folder = TEMPDIR();
    // Nested folders with files in them show that the removal goes all the way down.
    fs::create_directories(folder + "/music/deep");
    writeFile(folder + "/music/deep/a.mid", "x");
    writeFile(folder + "/a1.txt", "x");
    FILE_END();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(TEMPDIR(), "");
    EXPECT_EQ(TEMPMAIN(), "");
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST_F(TempFiles, RootsAreTriedInTurn)
{
    // A file where a folder is needed makes "plain/sub" impossible to create, which sends the last
    // row to /tmp.
    writeFile(scratch / "plain", "not a folder");
    struct Row {
        std::optional<std::string> temp;
        std::string root;
    };
    // No value and an empty value are separate cases with the same result. The third row names
    // several levels that do not exist yet, and they are made on the way.
    const Row rows[] = {
        {std::nullopt, "/tmp"},
        {"", "/tmp"},
        {scratch / "made/on/demand", scratch / "made/on/demand"},
        {scratch / "plain/sub", "/tmp"},  // cannot be made: falls back
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.root);
        // Hides the fixture's setting for one pass. It has to come before FILE_START, which picks
        // the root from it.
        CScopedEnv env("TMPDIR", row.temp);
        FILE_START();
        EXPECT_EQ(TEMPMAIN(), row.root);
        EXPECT_TRUE(std::regex_match(TEMPDIR(), std::regex(row.root + "/vl_ttt_[0-9]{1,5}")));
        EXPECT_TRUE(fs::is_directory(TEMPDIR()));
        // Kept for the check after FILE_END, when TEMPDIR() no longer tells the name.
        const std::string folder = TEMPDIR();
        FILE_END();
        EXPECT_FALSE(fs::exists(folder));
    }
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST_F(TempFiles, TempFileNamesAreFreshAndNotCreated)
{
    FILE_START();
    // The last entry asks for a name without an extension.
    for (const char* ext : {".txt", ".wav", ""}) {
        const std::string name = FILE_TEMPFILE(ext);
        // The backslash makes the dot of ".txt" match only a dot. The empty extension gets none,
        // as a lone backslash at the end is no valid expression.
        EXPECT_TRUE(std::regex_match(name, std::regex(TEMPDIR() + "/a[0-9]{1,5}" + std::string(ext == std::string() ? "" : "\\") + ext)))
            << name;
        // Only a name is handed out; making the file is left to the caller.
        EXPECT_FALSE(fs::exists(name));
    }
}

// Names from game data: only one plain component is ever joined to its folder.
TEST(FileInFolder, OnlyPlainNamesJoinTheirFolder)
{
    struct Row {
        std::string name;
        bool kept;
    };
    // A backslash counts as a separator here too, and two dots in a row are refused even inside a
    // name, while one dot at either end is kept. The name with a zero byte is built with its
    // length, 3, because a plain literal would end at "a".
    const Row rows[] = {
        {"a.wav", true},
        {"Help.rtf", true},
        {".hidden", true},
        {"name.", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {"a..b", false},
        {"../x", false},
        {"..\\x", false},
        {"/etc/passwd", false},
        {"sub/file", false},
        {"sub\\file", false},
        {"a0/../../x", false},
        {std::string("a\0b", 3), false},
        {"trailing/", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A refused name gives an empty path and not the folder itself, so "a.wav" gives
        // "/tmp/run/a.wav" and ".." gives "".
        EXPECT_EQ(FILE_INFOLDER("/tmp/run", row.name), row.kept ? "/tmp/run/" + row.name : "");
    }
    // A separator already at the end of the folder is not doubled.
    EXPECT_EQ(FILE_INFOLDER("/tmp/run/", "a"), "/tmp/run/a");
    // Without a folder nothing is joined, so nothing lands in the current or root folder.
    EXPECT_EQ(FILE_INFOLDER("", "a"), "");
}

TEST_F(TempFiles, TempFilesKeepOnlyShortPlainExtensions)
{
    FILE_START();
    struct Row {
        std::string ext;
        bool kept;
    };
    // The two long rows mark the limit: a dot with 15 characters after it is kept, with 16 it is
    // refused. After the dot only ASCII letters and digits pass, so the two UTF-8 bytes of the
    // last row do not.
    const Row rows[] = {
        {".wav", true},
        {".MP3", true},
        {".abcdefghijklm12", true},
        {".abcdefghijklm123", false},
        {"", false},
        {".", false},
        {"wav", false},
        {"..", false},
        {".a.b", false},
        {".a b", false},
        {".a-b", false},
        {"/../../evil", false},
        {".wav/../../../evil", false},
        {".\\evil", false},
        {std::string(".a\0b", 4), false},
        {".\xC3\xA9", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ext);
        // A refused extension is dropped whole, not cut down to its good part.
        EXPECT_EQ(FILE_TEMPEXTENSION(row.ext), row.kept ? row.ext : "");
        // Refusing the extension does not refuse the name: the caller still gets a fresh one, just
        // without an ending.
        const fs::path name = FILE_TEMPFILE(row.ext);
        EXPECT_EQ(name.parent_path(), fs::path(TEMPDIR()));
        EXPECT_EQ(name.extension().string(), row.kept ? row.ext : "");
        // Equal to its normal form means that no "." or ".." part is left in the path.
        EXPECT_EQ(name.lexically_normal(), name);
    }
}

TEST_F(TempFiles, MissingBundleResourceIsReportedAndStillReturned)
{
    // The link /proc/self/exe leads to the running test program, and resources are looked up
    // relative to its folder.
    const std::string exeFolder = fs::read_symlink("/proc/self/exe").parent_path().string();
    const std::string path = FILE_GETEMBEDDEDRESOURCE("velmora_missing.bmp");
    EXPECT_EQ(path, exeFolder + "/../Resources/velmora_missing.bmp");
    // An ASSERT, since the next lines index the first call.
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].text, "File \"" + path + "\" does NOT Exist!");
    EXPECT_EQ(dialogs->calls[0].kind, TDialogKind::Confirmation);
    EXPECT_EQ(dialogs->calls[0].buttons, DB_OK);

    // A file that is there brings no box.
    fs::create_directories(exeFolder + "/../Resources");
    // The process id keeps test programs running side by side from using, or removing, each
    // other's file.
    const std::string present = exeFolder + "/../Resources/velmora_present_" + std::to_string(::getpid()) + ".bmp";
    writeFile(present, "x");
    EXPECT_EQ(FILE_GETEMBEDDEDRESOURCE(fs::path(present).filename().string()), present);
    fs::remove(present);
    // Still the one call from before, so the second lookup added no box.
    EXPECT_EQ(dialogs->calls.size(), 1u);
}

// The whole text of the question, compared word for word; count is the number of old folders only.
std::string removalQuestion(int count)
{
    return "Velmora detected " + std::to_string(count) +
           " old temp folders left over from earlier runs of Velmora or games created with it. "
           "Do you want me to remove these? (you can switch off this test in the preferences)";
}

TEST_F(TempFiles, OldFoldersAreRemovedOnlyAfterTheQuestion)
{
    // One run of the clean-up: how many folders of each age lie in the root, what the user answers
    // and whether the old ones go.
    struct Row {
        const char* what;
        int old, today;
        std::optional<TDialogButton> answer;  // none: no question expected
        bool removed;
    };
    // The question comes from 16 old folders on. In the third row 3 folders of today lie beside
    // the 16 old ones, and the question must still say 16, not 19.
    const Row rows[] = {
        {"15 old: no question", 15, 0, std::nullopt, false},
        {"16 old, No", 16, 0, TDialogButton::No, false},
        {"16 old, Yes", 16, 3, TDialogButton::Yes, true},
        {"20 of today: never offered", 0, 20, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new root for each row, so that folders left by one row are not counted in the next.
        CScratchFolder root;
        CScopedEnv env("TMPDIR", root.path());
        const std::string outside = root / "outside.txt";
        writeFile(outside, "keep");
        std::vector<std::string> old;
        // Gives vl_ttt_90000, vl_ttt_90001 and so on, up to vl_ttt_900015 for 16 folders.
        for (int i = 0; i < row.old; ++i) {
            const std::string folder = root / ("vl_ttt_9000" + std::to_string(i));
            fs::create_directories(folder + "/sub");
            writeFile(folder + "/sub/f", "x");
            // Removing the folder must take away this link and leave the file behind it, which is
            // read again below.
            fs::create_symlink(outside, folder + "/link");
            // Last of the steps on this folder, because making "sub" and the link has just renewed
            // its time.
            makeOld(folder, 9);
            old.push_back(folder);
        }
        for (int i = 0; i < row.today; ++i) fs::create_directories(root / ("vl_ttt_8000" + std::to_string(i)));
        // Old entries that are not folders of ours are never counted.
        fs::create_directories(root / "other_old");
        makeOld(root / "other_old", 30);
        // The right prefix, but a file; the folder above is the opposite case, a folder without
        // the prefix.
        writeFile(root / "vl_ttt_file", "x");
        makeOld(root / "vl_ttt_file", 30);

        FILE_START();
        // The run's own folder has the same prefix and lies in the same root, yet it must outlive
        // the clean-up.
        const std::string own = TEMPDIR();
        dialogs->calls.clear();
        // The answer has to be queued before the call, which asks for it while it runs.
        if (row.answer) dialogs->answers.push_back(*row.answer);
        FILE_REMOVETEMPDIRS();

        if (row.answer) {
            ASSERT_EQ(dialogs->calls.size(), 1u);
            EXPECT_EQ(dialogs->calls[0].text, removalQuestion(row.old));
            EXPECT_EQ(dialogs->calls[0].kind, TDialogKind::Confirmation);
            EXPECT_EQ(dialogs->calls[0].buttons, DB_YES | DB_NO);
        } else {
            EXPECT_TRUE(dialogs->calls.empty());
        }
        // All or nothing: after No each old folder is still there, after Yes none is.
        for (const std::string& folder : old) EXPECT_EQ(fs::exists(folder), !row.removed) << folder;
        EXPECT_TRUE(fs::is_directory(own));
        EXPECT_EQ(readFile(outside), "keep");
        EXPECT_TRUE(fs::exists(root / "other_old"));
        EXPECT_TRUE(fs::exists(root / "vl_ttt_file"));
        for (int i = 0; i < row.today; ++i) EXPECT_TRUE(fs::exists(root / ("vl_ttt_8000" + std::to_string(i))));
        // Ends the run before root and env go out of scope, so the next pass starts with its own
        // root.
        FILE_END();
    }
}

TEST_F(TempFiles, DestroyDirDeletesFilesOnlyInsideTheMainFolderAndNeverFollowsLinks)
{
    const std::string outsideFolder = scratch / "outside";
    fs::create_directories(outsideFolder);
    writeFile(outsideFolder + "/precious", "x");

    struct Row {
        const char* what;
        std::string main;
        bool filesDeleted;
    };
    // In the first row the main folder is the victim itself, which counts as inside. In the second
    // it is some other folder, and files must then stay.
    const Row rows[] = {
        {"inside", scratch / "victim", true},
        {"outside", scratch / "elsewhere", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string victim = scratch / "victim";
        // A folder that holds only an empty folder: the inner one has to go first for the outer
        // one to become empty.
        fs::create_directories(victim + "/empty/emptier");
        fs::create_directories(victim + "/full");
        writeFile(victim + "/full/f", "x");
        writeFile(victim + "/top", "x");
        // If the link were followed, "precious" would be deleted along with the victim.
        fs::create_directory_symlink(outsideFolder, victim + "/linked");

        DESTROYDIR(row.main, victim);
        // Empty folders go in both rows, wherever the main folder is.
        EXPECT_FALSE(fs::exists(victim + "/empty"));
        EXPECT_EQ(fs::exists(victim), !row.filesDeleted);
        if (!row.filesDeleted) {
            // With its file kept, "full" is not empty and stays; the link and the top file stay as
            // well.
            EXPECT_EQ(entries(victim), (std::vector<std::string>{"full", "linked", "top"}));
            EXPECT_EQ(entries(victim + "/full"), std::vector<std::string>{"f"});
        }
        EXPECT_EQ(entries(outsideFolder), std::vector<std::string>{"precious"});
        // Clears what the second row leaves. After the first row there is nothing to remove, which
        // remove_all accepts.
        fs::remove_all(victim);
    }
    // A link given as the folder itself is left alone, and so is what it points to.
    fs::create_directory_symlink(outsideFolder, scratch / "alias");
    DESTROYDIR(scratch / "alias", scratch / "alias");
    EXPECT_TRUE(fs::is_symlink(scratch / "alias"));
    EXPECT_EQ(entries(outsideFolder), std::vector<std::string>{"precious"});
    DESTROYDIR(scratch.path(), scratch / "missing");  // nothing there: nothing happens
}

TEST(ShellExecuteCommand, OpenMapsFilesAndBundles)
{
    using V = std::vector<std::string>;
    // The bundle's last part without ".app" names its program, and a slash at the end is ignored.
    // Anything else given to "open" goes to xdg-open. The match is exact, so "Open" is a program
    // like any other.
    const struct {
        const char* program;
        const char* argument;
        V command;
    } cases[] = {
        {"open", "/games/My Game.app", {"/games/My Game.app/Contents/MacOS/My Game"}},
        {"open", "/games/Game.app/", {"/games/Game.app/Contents/MacOS/Game"}},
        {"open", "Game.app", {"Game.app/Contents/MacOS/Game"}},
        {"open", "https://example.org/a b", {"xdg-open", "https://example.org/a b"}},
        {"open", "/help/Velmora.chm", {"xdg-open", "/help/Velmora.chm"}},
        {"/usr/bin/editor", "/tmp/a1.txt", {"/usr/bin/editor", "/tmp/a1.txt"}},
        {"Open", "x.app", {"Open", "x.app"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(shellExecuteCommand(c.program, c.argument), c.command);
    }
}

TEST_F(TempFiles, AFileNameReachesTheProgramAsOneArgument)
{
    // Full of characters a shell would act on. Had one read this name, it would have been split,
    // or "pwned" would have appeared in the folder.
    const std::string name = "it's \"a\" b $(touch pwned) `touch pwned2`; x & y.txt";
    // Waits for the program, so the file is there when the folder is listed.
    ASSERT_TRUE(FILE_SHELLEXECUTE("touch", name, scratch.path(), true));
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{name});
}

// The program gets our environment with the entries given set in it, in place of ours of
// the same name; without any it gets ours as it is.
TEST_F(TempFiles, TheProgramGetsOurEnvironmentWithTheGivenEntriesSet)
{
    const CScopedEnv kept{"VELMORA_TEST_KEPT", "ours"};
    const CScopedEnv replaced{"VELMORA_TEST_SET", "old"};
    // Writes the three variables with bars between them; one that is not set leaves its field
    // empty.
    writeScript(scratch / "tell", "printf '%s|%s|%s' \"$VELMORA_TEST_KEPT\" \"$VELMORA_TEST_SET\" \"$VELMORA_TEST_NEW\" > \"$1\"");
    // An entry is split at its first equals sign, so the value of VELMORA_TEST_NEW is the single
    // character "=".
    ASSERT_TRUE(FILE_SHELLEXECUTE(scratch / "tell", scratch / "given", "", true, nullptr,
                                  {"VELMORA_TEST_SET=new value", "VELMORA_TEST_NEW=="}));
    EXPECT_EQ(readFile(scratch / "given"), "ours|new value|=");
    ASSERT_TRUE(FILE_SHELLEXECUTE(scratch / "tell", scratch / "plain", "", true));
    // The entries of the first call are gone: the old value is back and the third field is empty.
    EXPECT_EQ(readFile(scratch / "plain"), "ours|old|");
}

// A start that fails gives false with the system's reason in errno; a process the system
// does not make (none allowed: a limit that does not hold for root, whom the child leaves
// for nobody) is one of them.
TEST_F(TempFiles, StartFailuresReturnFalseWithTheirCause)
{
    // The start is kept as a function so that it runs inside the loop, after errno has been
    // cleared.
    struct Row {
        const char* what;
        std::function<bool()> start;
        int error;
    };
    // The second row does not wait for the program, and a failed start must be reported even so.
    // In the third the program exists and only its working folder does not.
    const Row rows[] = {
        {"no such program", [&] { return FILE_SHELLEXECUTE(scratch / "no-such-program", "x", "", true); }, ENOENT},
        {"no such program on the path", [] { return FILE_SHELLEXECUTE("velmora-no-such-program", "x", "", false); },
         ENOENT},
        {"no such working folder", [&] { return FILE_SHELLEXECUTE("touch", "x", scratch / "no-such-folder", true); },
         ENOENT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        errno = 0;
        EXPECT_FALSE(row.start());
        EXPECT_EQ(errno, row.error);
    }
    // Neither touch ran, or there would be a file "x".
    EXPECT_TRUE(entries(scratch.path()).empty());

    // Done in a child because the limit applies to the whole process, and an unprivileged one
    // cannot raise a hard limit again; the tests that follow would be hit too.
    const testing_support::RChildRun run = testing_support::RUNINCHILD(
        [] {
            // The two exit codes differ, to tell which step of the preparation failed.
            if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
            const rlimit none{0, 0};
            if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(98);
        },
        [](std::string& told) {
            errno = 0;
            // The reason is turned to text in the child, since its errno does not reach the
            // parent.
            told = FILE_SHELLEXECUTE("/bin/true", "", "", true) ? "started" : std::strerror(errno);
            return 0;
        });
    EXPECT_EQ(run.status, 0);
    // EAGAIN is what the system gives when the user may have no more processes.
    EXPECT_EQ(run.told, std::strerror(EAGAIN));
}

TEST_F(TempFiles, WithoutWaitingItReturnsWhileTheProgramRuns)
{
    // The program blocks on a pipe until the test writes to it, so only a call that
    // returns at once lets the test go on.
    const std::string fifo = scratch / "fifo";
    // Opening a pipe of this kind for reading waits until someone opens it for writing, which
    // holds the script at its first command.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writeScript(scratch / "blocker", "read line < \"$1\"; touch \"$1.done\"");
    ASSERT_TRUE(FILE_SHELLEXECUTE(scratch / "blocker", fifo, "", false));
    EXPECT_FALSE(fs::exists(fifo + ".done"));
    // This open waits in turn for the script's end, then the line sent lets its read return.
    std::ofstream(fifo) << "go\n";
    // Looks every 10 ms, at most 500 times, so a program that never finishes costs about 5 seconds
    // and not the whole run.
    for (int i = 0; i < 500 && !fs::exists(fifo + ".done"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(fifo + ".done"));
}

TEST_F(TempFiles, OpenRunsTheBundlesExecutable)
{
    const std::string bundle = scratch / "Test Game.app";
    fs::create_directories(bundle + "/Contents/MacOS");
    // Named like the bundle without ".app", blank included, as there is no description to name
    // another program.
    writeScript(bundle + "/Contents/MacOS/Test Game", "touch '" + scratch / "ran" + "'");
    ASSERT_TRUE(FILE_SHELLEXECUTE("open", bundle, "", true));
    EXPECT_TRUE(fs::exists(scratch / "ran"));
}

TEST_F(TempFiles, OpenRunsTheProgramTheBundleNamesAndNothingOutsideIt)
{
    // A copy of a bundle under a new name keeps the program its description names.
    const std::string bundle = scratch / "Space.app";
    fs::create_directories(bundle + "/Contents/MacOS");
    // Writes the description anew on each call. The line break and tab between key and value are
    // there to be skipped.
    const auto describe = [&](const std::string& program) {
        std::ofstream(bundle + "/Contents/Info.plist")
            << "<plist><dict><key>CFBundleExecutable</key>\n\t<string>" << program << "</string></dict></plist>";
    };
    describe("Quon70");
    // The program itself is never made: the command is built from the description alone.
    EXPECT_EQ(shellExecuteCommand("open", bundle), std::vector<std::string>{bundle + "/Contents/MacOS/Quon70"});
    // A path leading out of the bundle, an absolute one and an empty name are all passed over for
    // the bundle's own name, "Space".
    for (const char* outside : {"../../../evil", "/bin/sh", ""}) {
        SCOPED_TRACE(outside);
        describe(outside);
        EXPECT_EQ(shellExecuteCommand("open", bundle), std::vector<std::string>{bundle + "/Contents/MacOS/Space"});
    }
}

TEST_F(TempFiles, EditExternal)
{
    // The editor scripts keep what they were given in "seen" before changing the file.
    writeScript(scratch / "two-lines", "cp \"$1\" '" + scratch / "seen" + "'; printf 'A\\nB' > \"$1\"");
    // Mixes the line ends: CR LF, an empty line, a lone CR and a last line without any.
    writeScript(scratch / "crlf", "printf 'A\\r\\nB\\r\\n\\r\\nC\\rD' > \"$1\"");
    writeScript(scratch / "empties", ": > \"$1\"");
    writeScript(scratch / "remover", "rm \"$1\"");
    writeScript(scratch / "where", "pwd > \"$1\"");
    struct Row {
        const char* what;
        std::string editor;
        std::string result;
        const char* message;  // the box expected, if any
    };
    // Where no editor could run, the text comes back as it was, with its plain LF. After an edit
    // each line ends in CR LF, the last one too, so "A\nB" becomes "A\r\nB\r\n". An emptied file
    // is a valid result, while a removed one brings the box and the original text.
    const Row rows[] = {
        {"no editor", "", "original\n", nullptr},
        {"missing editor", scratch / "absent", "original\n", nullptr},
        {"a folder is no editor", scratch.path(), "original\n", nullptr},
        {"lines end in CR LF", scratch / "two-lines", "A\r\nB\r\n", nullptr},
        {"any line end", scratch / "crlf", "A\r\nB\r\n\r\nC\r\nD\r\n", nullptr},
        {"emptied", scratch / "empties", "", nullptr},
        {"file gone", scratch / "remover", "original\n", "Failed to read back the code file."},
        {"runs in its own folder", scratch / "where", scratch.path() + "\r\n", nullptr},
    };
    FILE_START();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs->calls.clear();
        // Removing a file that is not there is no error, so this also suits rows whose editor
        // never writes it.
        fs::remove(scratch / "seen");
        EXPECT_EQ(FILE_EDITEXTERNAL("original\n", row.editor), row.result);
        ASSERT_EQ(dialogs->calls.size(), row.message ? 1u : 0u);
        if (row.message) {
            EXPECT_EQ(dialogs->calls[0].text, row.message);
        }
        EXPECT_TRUE(entries(TEMPDIR()).empty());  // the edit file is gone
    }
    // The text went to the editor unchanged.
    writeScript(scratch / "copier", "cp \"$1\" '" + scratch / "seen" + "'");
    // The text has no line end at its end, and none may be added on the way to the editor.
    FILE_EDITEXTERNAL("x\ny", scratch / "copier");
    EXPECT_EQ(readFile(scratch / "seen"), "x\ny");
}

}  // namespace

namespace {

// Gives an empty string for a file that cannot be opened.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted, as the order of a directory listing is not fixed.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileWriteAtomic, ReplacesOrMakesTheWholeFile)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    ASSERT_TRUE(FILE_WRITEATOMIC(target, "first"));
    EXPECT_EQ(readAll(target), "first");
    // The length is given because of the zero byte inside: 3 letters, the zero and 8 more letters
    // make 12.
    const std::string bytes("new\0contents", 12);
    ASSERT_TRUE(FILE_WRITEATOMIC(target, bytes));
    EXPECT_EQ(readAll(target), bytes);
    // Empty contents are valid and leave an empty file, not a removed one.
    ASSERT_TRUE(FILE_WRITEATOMIC(target, ""));
    EXPECT_EQ(readAll(target), "");
    // A leftover temporary file would show up here as a second name.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
}

TEST(FileWriteAtomic, AFailureLeavesTheOldFileAndNoTemporaryFile)
{
    CScratchFolder folder;
    const std::string target = folder / "game.vlk";
    const std::string old = "old contents, byte for byte";
    ASSERT_TRUE(FILE_WRITEATOMIC(target, old));

    // The step takes the place of the system's write, so a full disk can be played without one.
    struct Row {
        const char* what;
        TFileWriteStep step;
    };
    // Half of the bytes go out, then the disk is full; or nothing goes out at all.
    int calls = 0;
    // If all 4096 bytes are offered at once, the first call writes 2048 and reports that, and the
    // second fails. The other row returns 0, which must end the attempt as a failure, since
    // repeating it would never finish.
    const Row rows[] = {
        {"fails half-way",
         [&](int fd, const void* bytes, std::size_t n) -> long {
             if (calls++ > 0) return -1;
             return static_cast<long>(::write(fd, bytes, n / 2));
         }},
        {"writes nothing", [](int, const void*, std::size_t) -> long { return 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        calls = 0;
        EXPECT_FALSE(FILE_WRITEATOMIC(target, std::string(4096, 'x'), row.step));
        // The half that went out must not have touched the target.
        EXPECT_EQ(readAll(target), old);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
    }
    // Into a folder that does not exist nothing is written and nothing is made.
    EXPECT_FALSE(FILE_WRITEATOMIC(folder / "missing/game.vlk", "x"));
    EXPECT_FALSE(FILE_WRITEATOMIC("", "x"));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"game.vlk"});
}
