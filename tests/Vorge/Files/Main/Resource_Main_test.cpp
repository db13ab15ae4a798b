// Resource_Main_test.cpp: project files: their framing, old versions, refusals, backups,
// saves that die part-way, merging a project into the open game, and damaged files.
#include "Main/Resource_Main.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <zlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataFile/DataFile_Main.h"
#include "Extension/Extension_Main.h"
#include "Help/Help_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Option/Option_Main.h"
#include "Support/Support_Aside.h"
#include "Support/Support_FileWrite.h"
#include "Script/Script_Class.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ChildRun.h"
#include "support/EditorImages.h"
#include "support/EditorTree.h"
#include "support/ChildRun.h"
#include "support/ExtensionInstallFiles.h"
#include "support/FileText.h"
#include "support/OtherUser.h"
#include "support/PaletteForms.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::int32_t intAt(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
}

void putInt(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * k));
}

class ProjectFile : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        GAMEFILENAME.clear();
        PREF_BACKUP = backup;
        PREF_MAXBACKUP = maxBackup;
        CEmptyTree::TearDown();
    }

    // A small game with a resource of several kinds, a constant and information; its
    // object acts, its time line has a moment and its room an instance.
    void makeGame(bool withActors = true)
    {
        for (RTreeNode* root : {SPRITEROOT, BACKGROUNDROOT, SCRIPTROOT, PATHROOT, ROOMROOT})
            RESOURCETREE_ADD(root, RTYPE_ITEM, root->data.RKIND);
        SCRIPT_DATA(0)->S_TEXT = "x = 1;";
        OPTION_SETTINGS.constants = {{"speed", "4"}};
        HELP_SETTINGS.text = "{\\rtf1 hello}";
        if (!withActors) return;
        RESOURCETREE_ADD(TIMELINEROOT, RTYPE_ITEM, KIND_TIMELINE);
        RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
        OBJECT_DATA(0)->O_SPRITEINDEX = 0;
        OBJECT_DATA(0)->GETEVENTDIRECT(0, 0)->ADD(0, 0)->ACT_CODESTRING = "y = 2;";
        TIMELINE_DATA(0)->GETEVENT(TIMELINE_DATA(0)->ADD(7))->ADD(0, 0);
        ROOM_DATA(0)->ADD(5, 6, 0);
    }

    // The open game as bytes: every section but the settings (they carry the time of
    // writing), the settings' constants and the identity, so equal games give equal bytes.
    Bytes fingerprint()
    {
        common::CStream s;
        s.WRITEINTEGER(GAME_ID);
        s.write(GAME_GUID.data(), 16);
        for (const auto& [name, value] : OPTION_SETTINGS.constants) {
            s.WRITESTRING(name);
            s.WRITESTRING(value);
        }
        EXPECT_TRUE(SOUND_SAVE(s, false) && SPRITE_SAVE(s, false) && BACKGROUND_SAVE(s, false) &&
                    PATH_SAVE(s, false) && SCRIPT_SAVE(s, false) && FONT_SAVE(s, false) &&
                    TIMELINE_SAVE(s, false) && OBJECT_SAVE(s, false) && ROOM_SAVE(s, false) &&
                    DATAFILE_SAVE(s, false) && EXTENSION_SAVE(s, false) && HELP_SAVE(s, false) &&
                    RESOURCETREE_SAVE(s, false));
        return s.bytes();
    }

    Bytes saved()
    {
        common::CStream s;
        EXPECT_TRUE(SAVEIT(s));
        return s.bytes();
    }

    std::string fileWith(const std::string& name, const Bytes& bytes)
    {
        const std::string path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // The same game as a version-700 file: no filler, no seed, nothing scrambled.
    static Bytes asVersion700(const Bytes& file)
    {
        const std::int32_t before = intAt(file, 8), after = intAt(file, 12);
        const std::size_t seedAt = 16 + 4 * std::size_t(before);
        common::CStream s{Bytes(file)};
        const std::int64_t start = seedAt + 4 + 4 * std::int64_t(after);
        s.DECRYPT2(intAt(file, seedAt), start + 1, 0);
        Bytes out{0x91, 0xD5, 0x12, 0x00, 0xBC, 0x02, 0x00, 0x00};
        out.insert(out.end(), s.bytes().begin() + start, s.bytes().end());
        return out;
    }

    std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const auto& call : boxes->calls) out.push_back(call.text);
        return out;
    }

    testing_support::CScratchFolder folder;
    bool backup = PREF_BACKUP;
    std::int32_t maxBackup = PREF_MAXBACKUP;
};

TEST_F(ProjectFile, StartsWithMagicVersionAndFillerCountsInTheirRanges)
{
    struct Case { int chance; std::int32_t before, after; };
    for (const Case c : {Case{0, 123, 231}, Case{2999, 3122, 3230}, Case{1000, 1123, 1231}}) {
        SCOPED_TRACE(c.chance);
        editor.system().chance = c.chance;
        const Bytes file = saved();
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0x91, 0xD5, 0x12, 0x00, 0xBD, 0x02, 0x00, 0x00}));
        EXPECT_EQ(intAt(file, 8), c.before);
        EXPECT_EQ(intAt(file, 12), c.after);
    }
}

TEST_F(ProjectFile, Version700LoadsLikeItsScrambledTwin)
{
    makeGame();
    const Bytes game = fingerprint();
    const Bytes file = saved();
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("new.vlk", file)));
    EXPECT_EQ(fingerprint(), game);
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("old.vlk", asVersion700(file))));
    EXPECT_EQ(fingerprint(), game);
    EXPECT_EQ(GAMEFILENAME, folder / "old.vlk");
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "x = 1;");
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProjectFile, VersionsOutsideTheirRangesAreRefused)
{
    makeGame();
    const Bytes file700 = asVersion700(saved());
    struct Case { std::int32_t version; bool merge; std::vector<std::string> shown; };
    const Case cases[] = {
        {499, false, {"Error Loading: Cannot load game file created before version 5.0.",
                      "Error Loading " + (folder / "v.vlk") + " : File seems to be corrupted."}},
        {702, false, {"Error Loading: File was created with a newer version of Velmora. Please get the new version "
                      "from the web site.",
                      "Error Loading " + (folder / "v.vlk") + " : File seems to be corrupted."}},
        {599, true, {"Cannot merge a game file created before version 6.0."}},
        {702, true, {"File was created with a newer version of Velmora. Please get the new version from the web "
                     "site."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.merge ? " merge" : " load"));
        RESOURCE_INIT();
        makeGame();
        const Bytes before = fingerprint();
        boxes->calls.clear();
        Bytes file = file700;
        putInt(file, 4, c.version);
        const std::string path = fileWith("v.vlk", file);
        GAMEFILENAME = path;
        EXPECT_FALSE(c.merge ? RESOURCE_MERGE(path) : RESOURCE_LOAD(path));
        EXPECT_EQ(messages(), c.shown);
        if (c.merge) {
            EXPECT_EQ(fingerprint(), before);
        } else {
            EXPECT_EQ(SPRITE_NUMBER(), 0);
            EXPECT_EQ(GAMEFILENAME, "");
        }
    }
}

TEST_F(ProjectFile, OldVersionsBelowTheMergeRangeStillLoad)
{
    // Version 599: one old value before the identity, no included files or packages.
    makeGame();
    const Bytes file700 = asVersion700(saved());
    Bytes file(file700.begin(), file700.begin() + 8);
    putInt(file, 4, 599);
    file.insert(file.end(), {0, 0, 0, 0});
    file.insert(file.end(), file700.begin() + 8, file700.end());
    // Sections 11 and 12 go: read them back from the end by saving without them.
    common::CStream packages;
    DATAFILE_SAVE(packages, false);
    EXTENSION_SAVE(packages, false);
    HELP_SAVE(packages, false);
    common::CStream help;
    HELP_SAVE(help, false);
    const std::string all(file.begin(), file.end());
    const std::string cut(packages.bytes().begin(), packages.bytes().end());
    const std::size_t at = all.rfind(cut);
    ASSERT_NE(at, std::string::npos);
    file.erase(file.begin() + at, file.begin() + at + cut.size());
    file.insert(file.begin() + at, help.bytes().begin(), help.bytes().end());
    EXPECT_TRUE(RESOURCE_LOAD(fileWith("old.vl6", file)));
    EXPECT_EQ(SPRITE_NUMBER(), 1);
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "x = 1;");
}

TEST_F(ProjectFile, WrongMagicEndsWithAnEmptyGameWithANewId)
{
    makeGame();
    editor.system().chance = 5;
    RESOURCE_INIT();
    makeGame();
    ASSERT_EQ(GAME_ID, 5);
    Bytes file = saved();
    putInt(file, 0, 1234320);
    editor.system().chance = 77;
    const std::string path = fileWith("bad.vlk", file);
    GAMEFILENAME = path;
    EXPECT_FALSE(RESOURCE_LOAD(path));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error Loading: This is not a Velmora file.",
                                                    "Error Loading " + path + " : File seems to be corrupted."}));
    EXPECT_EQ(GAME_ID, 77);
    EXPECT_EQ(SPRITE_NUMBER(), 0);
    EXPECT_EQ(GAMEFILENAME, "");
    EXPECT_EQ(editor->progress, -1);

    boxes->calls.clear();
    makeGame();
    EXPECT_FALSE(RESOURCE_MERGE(path));
    EXPECT_EQ(messages(), std::vector<std::string>{"This is not a Velmora file."});
    EXPECT_EQ(SPRITE_NUMBER(), 1);
}

// A project cut short says which file is damaged in both of its messages, and the empty
// game that follows has no name a later save could overwrite the file under.
TEST_F(ProjectFile, ACutProjectNamesItsFileInEachMessage)
{
    makeGame();
    Bytes file = asVersion700(saved());
    file.resize(file.size() / 2);
    const std::string path = fileWith("cut.vlk", file);
    GAMEFILENAME = path;
    EXPECT_FALSE(RESOURCE_LOAD(path));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error : Stream read error\n" + path,
                                                    "Error Loading " + path + " : File seems to be corrupted."}));
    EXPECT_EQ(GAMEFILENAME, "");
    EXPECT_EQ(SPRITE_NUMBER(), 0);
}

TEST_F(ProjectFile, MissingAndUnreadableFilesChangeNothing)
{
    makeGame();
    const std::string open = folder / "open.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(open));
    ASSERT_TRUE(RESOURCE_LOAD(open));
    const Bytes before = fingerprint();
    const std::string missing = folder / "none.vlk";
    const std::string unreadable = folder / "folder.vlk";
    std::filesystem::create_directory(unreadable);
    EXPECT_FALSE(RESOURCE_LOAD(missing));
    EXPECT_FALSE(RESOURCE_LOAD(unreadable));
    EXPECT_FALSE(RESOURCE_MERGE(missing));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error Loading " + missing + " : File does not exist.",
                                                    "Error Loading " + unreadable + " : Failed to load the file.",
                                                    "Error Merging: File does not exist."}));
    EXPECT_EQ(fingerprint(), before);
    // The open game keeps its name, so a later save still goes to its own file.
    EXPECT_EQ(GAMEFILENAME, open);
}

// Projects and package install files start with the same magic number and version: each
// reader refuses the other's file by what follows, with its own message, whatever the
// seeds and filler counts.
TEST_F(ProjectFile, APackageInstallFileIsNoProject)
{
    using testing_support::RPackageFile;
    const std::vector<RPackageFile> files = {{"one.lib", EXT_KIND_LIB, "LIB1"}, {"a.txt", 4, "text"}};
    for (const std::int32_t seed : {4711, 0, 1, 123, 300}) {
        SCOPED_TRACE(seed);
        const std::string path = fileWith(
            "box.vex", testing_support::installFile(testing_support::packageOf("box", files), files, {}, 1234321,
                                                    701, seed));
        RESOURCE_INIT();
        makeGame();
        const Bytes before = fingerprint();
        boxes->calls.clear();
        EXPECT_FALSE(RESOURCE_MERGE(path));
        EXPECT_EQ(fingerprint(), before);
        EXPECT_FALSE(RESOURCE_LOAD(path));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), "Error Loading " + path + " : File seems to be corrupted.");
        EXPECT_EQ(SPRITE_NUMBER(), 0);
        EXPECT_EQ(GAMEFILENAME, "");
    }
}

TEST_F(ProjectFile, AProjectIsNoPackageInstallFile)
{
    const std::string program = folder / "program";
    std::filesystem::create_directories(program + "/extensions");
    editor.system().folder = program + "/";
    makeGame();
    for (const int chance : {0, 5, 2999, 123456}) {
        SCOPED_TRACE(chance);
        editor.system().chance = chance;
        const std::string path = fileWith("game.vex", saved());
        boxes->calls.clear();
        EXTENSION_INSTALL_PACKAGE(path);
        EXPECT_EQ(messages(), std::vector<std::string>{"An error occurred reading the extension package."});
        EXPECT_TRUE(std::filesystem::is_empty(program + "/extensions"));
    }
    EXTENSION_CLEAR();
}

TEST_F(ProjectFile, FourSavesWithThreeBackupsKeepTheNewestInTheFirst)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 3;
    const std::string path = folder / "game.vlk";
    std::vector<std::string> versions;
    for (int i = 0; i < 4; ++i) {
        editor.system().chance = i;
        ASSERT_TRUE(RESOURCE_SAVE(path));
        versions.push_back(testing_support::readFileText(path));
    }
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testing_support::readFileText(folder / ("game.vb" + std::to_string(i))), versions[3 - i]);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "game.vb4"));
    EXPECT_FALSE(std::filesystem::exists(folder / "game.vb1.tmp"));
}

namespace {

// A process that has ended: what it left beside a file is a leftover.
// A project's folder told in words, "name=version" items: the names "P" (game.vlk), "1".."3"
// (its backups), "H" (the aside name of an ended save), "R" (that of a save still running)
// and "2.tmp" (game.vb2.tmp); the versions "P0" and "P1" (two projects), "B1".."B3" (three
// backups), and "P", a second name of the file game.vlk is.
class CFolderWords {
public:
    CFolderWords(std::string folder, std::map<std::string, std::string> versions)
        : folder(std::move(folder)), versions(std::move(versions))
    {
    }
    std::string path(const std::string& name) const
    {
        if (name == "P") return folder + "/game.vlk";
        if (name == "H") return folder + "/.game.vlk.backup" + std::to_string(ended);
        if (name == "R") return folder + "/.game.vlk.backup" + std::to_string(::getppid());
        return folder + "/game.vb" + name;
    }
    void write(const std::string& words) const
    {
        for (const auto& [name, version] : items(words)) {
            if (version == "P") {
                EXPECT_EQ(::link(path("P").c_str(), path(name).c_str()), 0);
                continue;
            }
            std::ofstream(path(name), std::ios::binary) << versions.at(version);
        }
    }
    // The files the words name, with their bytes, in name order.
    std::vector<std::pair<std::string, std::string>> files(const std::string& words) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [name, version] : items(words))
            out.emplace_back(std::filesystem::path(path(name)).filename(), versions.at(version));
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static std::vector<std::pair<std::string, std::string>> items(const std::string& words)
    {
        std::vector<std::pair<std::string, std::string>> out;
        std::istringstream in(words);
        for (std::string item; in >> item;) out.emplace_back(item.substr(0, item.find('=')), item.substr(item.find('=') + 1));
        return out;
    }

    std::string folder;
    std::map<std::string, std::string> versions;
    long ended = testing_support::ENDEDPROCESS();
};

}  // namespace

// A save killed at any step leaves the project, old or new, and every earlier backup under
// some name; the next open of the project puts each back under its name, as the save would
// have: the version it replaced the newest backup, the others one further, only the last of
// the count going when all were there. A version a kill left aside before the project was
// replaced (a second name of it, or a copy where the file system has no second names) only
// goes. What a save still running set aside stays, and so do no names the editor staged
// backups at before.
TEST_F(ProjectFile, AnOpenPutsBackWhatASaveKilledAtAnyStepLeftAside)
{
    PREF_BACKUP = true;
    makeGame();
    std::map<std::string, std::string> versions;
    for (int i = 0; i < 2; ++i) {
        editor.system().chance = i;
        ASSERT_TRUE(RESOURCE_SAVECOPY(folder / "version.vlk"));
        versions["P" + std::to_string(i)] = testing_support::readFileText(folder / "version.vlk");
    }
    for (int i = 1; i <= 3; ++i) versions["B" + std::to_string(i)] = "backup " + std::to_string(i);
    struct Row {
        const char* what;
        std::int32_t count;
        const char* left;
        const char* after;
    };
    const Row rows[] = {
        {"one backup, before the project was replaced", 1, "P=P0 H=P 1=B1", "P=P0 1=B1"},
        {"one backup, after", 1, "P=P1 H=P0 1=B1", "P=P1 1=P0"},
        {"three backups, before the project was replaced", 3, "P=P0 H=P 1=B1 2=B2 3=B3", "P=P0 1=B1 2=B2 3=B3"},
        {"three backups, after", 3, "P=P1 H=P0 1=B1 2=B2 3=B3", "P=P1 1=P0 2=B1 3=B2"},
        {"three backups, after the third was replaced", 3, "P=P1 H=P0 1=B1 3=B2", "P=P1 1=P0 2=B1 3=B2"},
        {"three backups, after the second was replaced", 3, "P=P1 H=P0 2=B1 3=B2", "P=P1 1=P0 2=B1 3=B2"},
        {"one of three backups, before the project was replaced", 3, "P=P0 H=P 1=B1", "P=P0 1=B1"},
        {"one of three backups, after", 3, "P=P1 H=P0 1=B1", "P=P1 1=P0 2=B1"},
        {"one of three backups, after the second was made", 3, "P=P1 H=P0 2=B1", "P=P1 1=P0 2=B1"},
        {"no backup yet, after", 3, "P=P1 H=P0", "P=P1 1=P0"},
        {"a copy set aside, before the project was replaced", 1, "P=P0 H=P0 1=B1", "P=P0 1=B1"},
        {"the count lowered since", 1, "P=P1 H=P0 1=B1 3=B2", "P=P1 1=P0 2=B1 3=B2"},
        {"a save still running", 1, "P=P1 R=P0 1=B1", "P=P1 R=P0 1=B1"},
        {"a name an earlier editor staged a backup at", 1, "P=P0 1=B1 2.tmp=B1", "P=P0 1=B1"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        const std::string at = folder / std::to_string(i);
        std::filesystem::create_directory(at);
        const CFolderWords words(at, versions);
        words.write(row.left);
        PREF_MAXBACKUP = row.count;
        boxes->calls.clear();
        EXPECT_TRUE(RESOURCE_LOAD(words.path("P")));
        EXPECT_EQ(messages(), std::vector<std::string>{});
        EXPECT_EQ(testing_support::filesIn(at), words.files(row.after));
    }
}

// A save puts back what a killed one left aside before its own backups move up, so that
// every version keeps its place; a save's own aside never outlasts it.
TEST_F(ProjectFile, ASavePutsBackWhatAKilledSaveLeftAsideFirst)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 3;
    makeGame();
    const CFolderWords words(folder.path(), {{"P1", "project 1"}, {"P0", "project 0"}, {"B1", "backup 1"}, {"B2", "backup 2"}});
    words.write("P=P1 H=P0 2=B1 3=B2");
    ASSERT_TRUE(RESOURCE_SAVE(words.path("P")));
    auto files = testing_support::filesIn(folder.path());
    ASSERT_EQ(files.size(), 4u);
    ASSERT_EQ(files.back().first, "game.vlk");
    files.pop_back();
    EXPECT_EQ(files, words.files("1=P1 2=P0 3=B1"));
}

// A project saved under one of its backups' names keeps its backups under the others; one
// that is a link to a file elsewhere keeps the bytes it had as a file of its own.
TEST_F(ProjectFile, ABackupNeverTakesTheProjectsOwnNameNorFollowsItsLink)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 1;
    makeGame();
    std::vector<std::string> versions;
    for (int i = 0; i < 3; ++i) {
        editor.system().chance = i;
        ASSERT_TRUE(RESOURCE_SAVE(folder / "game.vb1"));
        versions.push_back(testing_support::readFileText(folder / "game.vb1"));
    }
    EXPECT_EQ(testing_support::filesIn(folder.path()),
              (std::vector<std::pair<std::string, std::string>>{{"game.vb1", versions[2]}, {"game.vb2", versions[1]}}));

    const testing_support::CScratchFolder elsewhere;
    std::ofstream(elsewhere / "real.vlk") << "the project before";
    const std::string linked = folder / "linked.vlk";
    std::filesystem::create_symlink(elsewhere / "real.vlk", linked);
    ASSERT_TRUE(RESOURCE_SAVE(linked));
    EXPECT_TRUE(std::filesystem::is_symlink(linked));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "linked.vb1"));
    EXPECT_EQ(testing_support::readFileText(folder / "linked.vb1"), "the project before");
}

namespace {

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

// A save that fails, on a full disk (a file size limit, its signal ignored) or into a
// folder the user may not write, changes neither the project nor any backup and leaves no
// temporary file; the box says why. The save runs in a child, where the fault stays.
TEST_F(ProjectFile, AFailedSaveKeepsTheProjectAndEveryBackupAndSaysWhy)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 3;
    makeGame();
    // Pictures that hardly pack, so that the project is written in several pieces and the
    // full disk comes after the first.
    std::mt19937 noise(8);
    for (int i = 0; i < 3; ++i)
        SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX)
            ->ADDBITMAP(testing_support::noiseImage(640, noise).get());
    const std::string path = folder / "game.vlk";
    for (int i = 0; i < 4; ++i) {
        editor.system().chance = i;
        ASSERT_TRUE(RESOURCE_SAVE(path));
    }
    const auto before = testing_support::filesIn(folder.path());
    ASSERT_EQ(before.size(), 4u);
    const rlim_t half = static_cast<rlim_t>(before[0].second.size() / 2);
    // The child's status when the user it became cannot reach the project at all.
    constexpr int kUnreachable = 97;
    struct Row {
        const char* what;
        std::function<void()> fault;
        const char* cause;
    };
    const Row rows[] = {
        {"full disk",
         [half] {
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{half, half};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large"},
        {"folder that may not be written",
         [this, &path] {
             // The project itself may be written; only a new file beside it may not be made.
             ::chmod(path.c_str(), 0666);
             ::chmod(folder.path().c_str(), 0555);
             if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
             if (::access(path.c_str(), W_OK) != 0) ::_exit(kUnreachable);
         },
         "Permission denied"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const testing_support::RChildRun run = testing_support::RUNINCHILD(row.fault, [&](std::string& told) {
            editor.system().chance = 99;
            const bool saved = RESOURCE_SAVE(path);
            for (const std::string& text : messages()) told += text;
            return saved ? 0 : 1;
        });
        ::chmod(folder.path().c_str(), 0755);
        if (run.status == kUnreachable)
            GTEST_SKIP() << "user nobody cannot reach " << path << ": the temporary folder lies where others may not go";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.told, std::string("Error Saving: Cannot create the file (") + row.cause +
                            "). The game has not been saved!Try saving your work under a different name.");
        EXPECT_EQ(testing_support::filesIn(folder.path()), before);
    }
}

// A save whose work aside cannot run (the system refuses its thread, or it runs out of
// memory part-way), whether writing the new project or putting it in place, says so naming
// the save and the cause, and keeps the project, every backup and the game with its changes
// as they were; a later save with memory keeps the changes.
TEST_F(ProjectFile, ASaveWhoseWorkCannotRunSaysWhyAndKeepsEverything)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 3;
    makeGame();
    const std::string path = folder / "game.vlk";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(RESOURCE_SAVE(path));
    const auto before = testing_support::filesIn(folder.path());
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT), "added");
    ASSERT_TRUE(RESOURCE_CHANGED());
    const Bytes game = fingerprint();
    struct Row {
        const char* what;
        // The run of work aside that fails: 1 writes the project, 2 puts it in place.
        int failing;
        // It fails before the work starts (no thread), else once the work has run.
        bool beforeWork;
    };
    const Row rows[] = {
        {"no thread to write the project", 1, true},
        {"out of memory writing the project", 1, false},
        {"no thread to put it in place", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boxes->calls.clear();
        int runs = 0;
        const TAsideRunner runnerBefore = RUNASIDE_SET([&](const std::function<void()>& work) {
            if (++runs != row.failing) return work();
            if (row.beforeWork) throw CThreadRefused(EAGAIN);
            work();
            throw std::bad_alloc();
        });
        EXPECT_FALSE(RESOURCE_SAVE(path));
        RUNASIDE_SET(runnerBefore);
        EXPECT_EQ(messages(), std::vector<std::string>{row.beforeWork ? RUNASIDE_NOTHREAD("save the game", EAGAIN)
                                                                      : RUNASIDE_NOMEMORY("save the game")});
        EXPECT_EQ(testing_support::filesIn(folder.path()), before);
        EXPECT_TRUE(RESOURCE_CHANGED());
        EXPECT_EQ(fingerprint(), game);
    }
    ASSERT_TRUE(RESOURCE_SAVE(path));
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(path));
    EXPECT_EQ(fingerprint(), game);
}

// A project's permission bits outlast its saves; a read-only one is replaced only when the
// user says so, and stays read-only.
TEST_F(ProjectFile, ASaveKeepsTheProjectsModeAndAsksBeforeReplacingAReadOnlyOne)
{
    PREF_BACKUP = false;
    makeGame();
    const std::string path = folder / "game.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    editor.system().chance = 1;
    ASSERT_TRUE(RESOURCE_SAVE(path));
    EXPECT_EQ(modeOf(path), 0600u);

    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string kept = testing_support::readFileText(path);
    const std::string question = "The file is read-only. Replace it anyway?";
    struct Row {
        common::TDialogButton answer;
        bool saved;
    };
    for (const Row& row : {Row{common::TDialogButton::No, false}, Row{common::TDialogButton::Yes, true}}) {
        SCOPED_TRACE(row.saved);
        boxes->calls.clear();
        boxes->answers = {row.answer};
        editor.system().chance = 2;
        RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
        EXPECT_EQ(RESOURCE_SAVE(path), row.saved);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].starts_with(question)) << messages()[0];
        EXPECT_NE(messages()[0].find(path), std::string::npos) << messages()[0];
        EXPECT_EQ(testing_support::readFileText(path) == kept, !row.saved);
        EXPECT_EQ(RESOURCE_CHANGED(), !row.saved);
        EXPECT_EQ(modeOf(path), 0444u);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A project another program wrote since it was loaded or last saved is asked about once the
// new project is ready: only Overwrite replaces it. Its own saves and a project written
// back unchanged in size and time count as no change; another file is never asked about.
TEST_F(ProjectFile, ASaveAsksBeforeOverwritingAProjectChangedOnDisk)
{
    PREF_BACKUP = false;
    makeGame();
    const std::string path = folder / "game.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    ASSERT_TRUE(RESOURCE_LOAD(path));
    int asked = 0;
    TChangedOnDisk answer = TChangedOnDisk::Cancel;
    const auto ask = [&] {
        ++asked;
        return answer;
    };
    ASSERT_TRUE(RESOURCE_SAVE(path, ask));
    ASSERT_TRUE(RESOURCE_SAVE(path, ask));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(RESOURCE_CHANGEDONDISK(path));

    struct Row {
        const char* what;
        TChangedOnDisk answer;
        bool replaced;
    };
    const Row rows[] = {{"cancel", TChangedOnDisk::Cancel, false},
                        {"save as", TChangedOnDisk::SaveAs, false},
                        {"overwrite", TChangedOnDisk::Overwrite, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Another program replaces the file by a file of its own.
        const std::string other = folder / "other";
        std::ofstream(other) << "another version " << row.what;
        ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
        EXPECT_TRUE(RESOURCE_CHANGEDONDISK(path));
        EXPECT_FALSE(RESOURCE_CHANGEDONDISK(folder / "elsewhere.vlk"));
        asked = 0;
        answer = row.answer;
        RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
        EXPECT_EQ(RESOURCE_SAVE(path, ask), row.replaced);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(testing_support::readFileText(path) == "another version " + std::string(row.what), !row.replaced);
        EXPECT_EQ(RESOURCE_CHANGED(), !row.replaced);
        EXPECT_EQ(RESOURCE_CHANGEDONDISK(path), !row.replaced);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
    // A save without the question, as Save As makes, overwrites what it finds.
    std::ofstream(path, std::ios::app) << "more";
    EXPECT_TRUE(RESOURCE_SAVE(path));
    EXPECT_FALSE(RESOURCE_CHANGEDONDISK(path));
}

TEST_F(ProjectFile, TwoSavesDifferAndLoadToTheSameGame)
{
    makeGame();
    const Bytes game = fingerprint();
    editor.system().chance = 11;
    const Bytes first = saved();
    editor.system().chance = 2000;
    const Bytes second = saved();
    EXPECT_NE(first, second);
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("a.vlk", first)));
    EXPECT_EQ(fingerprint(), game);
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("b.vlk", second)));
    EXPECT_EQ(fingerprint(), game);
    EXPECT_FALSE(RESOURCE_CHANGED());
}

TEST_F(ProjectFile, SavingClearsTheChangedFlags)
{
    makeGame();
    EXPECT_TRUE(RESOURCE_CHANGED());
    ASSERT_TRUE(RESOURCE_SAVE(folder / "g.vlk"));
    EXPECT_FALSE(RESOURCE_CHANGED());
    EXPECT_EQ(editor->progress, -1);
}

TEST_F(ProjectFile, ASelfMergeDoublesTheListsAndKeepsTheIdentity)
{
    makeGame();
    const std::int32_t id = GAME_ID;
    const TGameGuid guid = GAME_GUID;
    const std::string path = folder / "self.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    HELP_SETTINGS.text = "{\\rtf1 mine}";
    ASSERT_TRUE(RESOURCE_MERGE(path));
    EXPECT_EQ(SPRITE_NUMBER(), 2);
    EXPECT_EQ(BACKGROUND_NUMBER(), 2);
    EXPECT_EQ(SCRIPT_NUMBER(), 2);
    EXPECT_EQ(PATH_NUMBER(), 2);
    EXPECT_EQ(ROOM_NUMBER(), 2);
    EXPECT_EQ(OBJECT_NUMBER(), 2);
    EXPECT_EQ(TIMELINE_NUMBER(), 2);
    EXPECT_EQ(SCRIPT_DATA(1)->S_TEXT, "x = 1;");
    EXPECT_EQ(OBJECT_DATA(1)->GETEVENTDIRECT(0, 0)->GETACTION(0)->ACT_CODESTRING, "y = 2;");
    ASSERT_EQ(ROOM_DATA(1)->R_INSTANCE.size(), 1u);
    EXPECT_EQ(ROOM_DATA(1)->R_INSTANCE[0].INDEX, 1);
    EXPECT_EQ(GAME_ID, id);
    EXPECT_EQ(GAME_GUID, guid);
    EXPECT_EQ(HELP_SETTINGS.text, "{\\rtf1 mine}");
    EXPECT_EQ(OPTION_SETTINGS.constants.size(), 1u);
    EXPECT_TRUE(RESOURCE_CHANGED());
}

TEST_F(ProjectFile, AMergeMovesTheReferencesOfTheMergedResources)
{
    makeGame(false);
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(TIMELINEROOT, RTYPE_ITEM, KIND_TIMELINE);
    CObject& child = *OBJECT_DATA(1);
    child.O_PARENT = 0;
    child.O_SPRITEINDEX = 0;
    CAction* hit = child.GETEVENTDIRECT(4, 0)->ADD(0, 0);
    hit->ACT_WHO = 1;
    CAction* run = TIMELINE_DATA(0)->GETEVENT(TIMELINE_DATA(0)->ADD(5))->ADD(0, 0);
    run->ACT_ARGUMENTCOUNT = 1;
    run->ACT_ARGTYPE[0] = 14;
    run->SETVALUE(0, "0");
    ROOM_DATA(0)->ADD(3, 4, 1);
    ROOM_DATA(0)->R_BACKGROUND[0].INDEX = 0;
    const std::string path = folder / "refs.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    ASSERT_TRUE(RESOURCE_MERGE(path));

    const CObject& merged = *OBJECT_DATA(3);
    EXPECT_EQ(merged.O_PARENT, 2);
    EXPECT_EQ(merged.O_SPRITEINDEX, 1);
    ASSERT_TRUE(merged.EVENTEXISTSDIRECT(4, 2));
    EXPECT_EQ(const_cast<CObject&>(merged).GETEVENTDIRECT(4, 2)->GETACTION(0)->ACT_WHO, 3);
    EXPECT_EQ(TIMELINE_DATA(1)->GETEVENT(0)->GETACTION(0)->GETVALUE(0), "1");
    const CRoom& room = *ROOM_DATA(1);
    EXPECT_EQ(room.R_INSTANCE[0].INDEX, 3);
    EXPECT_EQ(room.R_INSTANCE[0].ID, 100002);
    EXPECT_EQ(room.R_BACKGROUND[0].INDEX, 1);
    // The open game's own resources are left alone.
    EXPECT_EQ(OBJECT_DATA(1)->O_PARENT, 0);
    EXPECT_EQ(ROOM_DATA(0)->R_INSTANCE[0].INDEX, 1);
}

TEST_F(ProjectFile, AMergeRebuildsThePalettesOfTheOpenObjectAndTimeLineEditors)
{
    makeGame();
    const std::string path = folder / "palettes.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    OBJECTS.setFormMaker(testing_support::paletteForm);
    TIMELINES.setFormMaker(testing_support::paletteForm);
    testing_support::paletteRebuilds = 0;
    OBJECT_EDITPROPERTIES(0);
    TIMELINE_EDITPROPERTIES(0);
    ASSERT_TRUE(RESOURCE_MERGE(path));
    EXPECT_EQ(testing_support::paletteRebuilds, 2);
    OBJECTS.setFormMaker(nullptr);
    TIMELINES.setFormMaker(nullptr);
}

TEST_F(ProjectFile, AMergeThatFailsPartWayLeavesTheOpenGameAsItWas)
{
    makeGame();
    const Bytes file = asVersion700(saved());
    // Cut inside the tree, the last section: every list has appended its slots by then.
    common::CStream tree;
    RESOURCETREE_SAVE(tree, false);
    const std::string path = fileWith("cut.vlk", Bytes(file.begin(), file.end() - tree.size() + 12));
    RESOURCE_INIT();
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    ASSERT_TRUE(RESOURCE_SAVE(folder / "open.vlk"));
    const Bytes before = fingerprint();
    EXPECT_FALSE(RESOURCE_MERGE(path));
    EXPECT_EQ(SPRITE_NUMBER(), 1);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_FALSE(RESOURCE_CHANGED());
    EXPECT_EQ(editor->progress, -1);
}

// Merged instances and tiles take fresh ids; when the open game has too few left the merge
// is refused with a message and the game stays as it was, never an id past the last.
TEST_F(ProjectFile, AMergeNeedsAnIdForEveryMergedInstanceAndTile)
{
    makeGame();
    RTile tile;
    tile.INDEX = 0;
    ROOM_DATA(0)->ADDTILE(tile);
    const std::string path = folder / "ids.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    struct Case {
        std::int32_t instance, tile;
        bool merged;
    };
    const Case cases[] = {
        {INT32_MAX - 1, INT32_MAX - 1, true},
        {INT32_MAX, ROOM_FIRST_TILEID, false},
        {ROOM_FIRST_ID, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.instance) + " " + std::to_string(c.tile));
        ASSERT_TRUE(RESOURCE_LOAD(path));
        ROOM_MAXID = c.instance;
        ROOM_MAXTILEID = c.tile;
        const Bytes before = fingerprint();
        boxes->calls.clear();
        EXPECT_EQ(RESOURCE_MERGE(path), c.merged);
        if (c.merged) {
            ASSERT_EQ(ROOM_NUMBER(), 2);
            EXPECT_EQ(ROOM_DATA(1)->R_INSTANCE[0].ID, INT32_MAX);
            EXPECT_EQ(ROOM_DATA(1)->R_TILE[0].ID, INT32_MAX);
            EXPECT_TRUE(messages().empty());
        } else {
            EXPECT_EQ(fingerprint(), before);
            EXPECT_EQ(ROOM_NUMBER(), 1);
            EXPECT_EQ(messages(), std::vector<std::string>{
                                      "Cannot merge: the game has too few instance or tile ids left for the merged rooms."});
        }
    }
}

// The stored counters are the last ids handed out: below the first ones the file is damaged;
// at the very last one it is a game whose ids are used up, and loads.
TEST_F(ProjectFile, StoredIdCountersBelowTheFirstIdsAreRefused)
{
    struct Case {
        std::int32_t instance, tile;
        bool loads;
    };
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, true},
        {ROOM_FIRST_ID - 1, ROOM_FIRST_TILEID, false},
        {ROOM_FIRST_ID, ROOM_FIRST_TILEID - 1, false},
        {INT32_MIN, INT32_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.instance) + " " + std::to_string(c.tile));
        RESOURCE_INIT();
        makeGame();
        ROOM_MAXID = c.instance;
        ROOM_MAXTILEID = c.tile;
        const std::string path = folder / "counters.vlk";
        ASSERT_TRUE(RESOURCE_SAVE(path));
        EXPECT_EQ(RESOURCE_LOAD(path), c.loads);
        if (c.loads) {
            EXPECT_EQ(ROOM_MAXID, c.instance);
            EXPECT_EQ(ROOM_MAXTILEID, c.tile);
        }
    }
}

TEST_F(ProjectFile, ASaveKilledAnywhereLeavesTheTargetWhole)
{
    PREF_BACKUP = true;
    PREF_MAXBACKUP = 2;
    makeGame();
    const std::string path = folder / "kill.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(path));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        for (int i = 0; i < 200; ++i) {
            if (i == 1) (void)!write(ready[1], "g", 1);
            editor.system().chance = i;
            RESOURCE_SAVE(path);
        }
        _exit(0);
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    const Bytes game = fingerprint();
    for (const std::string name : {"kill.vlk", "kill.vb1"}) {
        SCOPED_TRACE(name);
        RESOURCE_INIT();
        EXPECT_TRUE(RESOURCE_LOAD(folder / name));
        EXPECT_EQ(fingerprint(), game);
    }
}

TEST_F(ProjectFile, DamagedFilesNeverCrashLoadOrMerge)
{
    makeGame();
    const Bytes file = saved();
    const Bytes file700 = asVersion700(file);
    std::vector<Bytes> damaged;
    for (std::size_t n = 0; n < file700.size(); n += 1 + n / 16) damaged.emplace_back(file700.begin(), file700.begin() + n);
    for (std::size_t at = 8; at + 4 <= file700.size(); at += 4) {
        Bytes big = file700;
        putInt(big, at, 0x7FFFFFF0);
        damaged.push_back(big);
        Bytes negative = file700;
        putInt(negative, at, -5);
        damaged.push_back(negative);
    }
    for (std::size_t at = 8; at < 20; at += 4) {
        Bytes counts = file;
        putInt(counts, at, 0x7FFFFFF0);
        damaged.push_back(counts);
    }
    Bytes wrongSeed = file;
    putInt(wrongSeed, 16 + 4 * std::size_t(intAt(file, 8)), intAt(file, 16 + 4 * std::size_t(intAt(file, 8))) + 1);
    damaged.push_back(wrongSeed);
    const std::string path = folder / "damaged.vlk";
    for (const Bytes& d : damaged) {
        fileWith("damaged.vlk", d);
        RESOURCE_LOAD(path);
        makeGame();
        const Bytes before = fingerprint();
        if (!RESOURCE_MERGE(path)) { EXPECT_EQ(fingerprint(), before); }
        RESOURCE_INIT();
    }
}

// A machine whose chance and clock stand still: a game saves to the same bytes each time.
class CStillMachine final : public IEditorSystem {
public:
    int screenWidth() override { return 1440; }
    int screenHeight() override { return 900; }
    int random(int n) override { return n > 0 ? n / 3 : 0; }
    std::string programFolder() override { return "/Applications/Velmora.app/Contents/MacOS/"; }
    double now() override { return 45658.25; }
};

// The size and CRC-32 of some bytes, as the goldens below hold them.
std::string digest(const Bytes& bytes)
{
    const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
    char text[40];
    std::snprintf(text, sizeof text, "%zu:%08lx", bytes.size(), static_cast<unsigned long>(crc));
    return text;
}

// A larger game than makeGame's: sprites of several sizes, frame counts and flags, with
// pictures of smooth colours and noise, backgrounds, objects with code and rooms of many
// instances.
void makeLargeGame()
{
    std::mt19937 noise(1234);
    for (int i = 0; i < 90; ++i) {
        CSprite* sprite = SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX);
        const int side = 8 + (i % 5) * 12;
        for (int f = 0; f <= i % 4; ++f) {
            TBitmap24 image = BITMAP24_CREATE(side, side + i % 3);
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < side; ++x) {
                    std::uint8_t* p = image->row(y) + 3 * x;
                    p[0] = std::uint8_t(x * 5 + i);
                    p[1] = std::uint8_t(y * 3 + f * 40);
                    p[2] = std::uint8_t((x ^ y) + (noise() & 7));
                }
            sprite->ADDBITMAP(image.get());
        }
        sprite->TRANSP = i % 2 == 0;
        sprite->I_SMOOTH = i % 3 == 0;
        sprite->XORIG = i % 7;
    }
    for (int i = 0; i < 4; ++i) {
        TBitmap24 image = BITMAP24_CREATE(100 + i, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 3 * (100 + i); ++x) image->row(y)[x] = std::uint8_t(x / 3 + y + (noise() & 3));
        BACKGROUND_DATA(RESOURCETREE_ADD(BACKGROUNDROOT, RTYPE_ITEM, KIND_BACKGROUND)->data.INDEX)
            ->ASSIGNBITMAP(image.get());
    }
    for (int i = 0; i < 30; ++i) {
        CObject& object = *OBJECT_DATA(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT)->data.INDEX);
        object.O_SPRITEINDEX = i;
        object.GETEVENTDIRECT(0, 0)->ADD(0, 0)->ACT_CODESTRING = "speed = " + std::to_string(i) + ";";
    }
    for (int i = 0; i < 5; ++i) {
        CRoom& room = *ROOM_DATA(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM)->data.INDEX);
        for (int k = 0; k < 300; ++k) room.ADD(16 * (k % 30), 16 * (k / 30), (i + k) % 30);
    }
}

// The game data body of the open game, its frame fixed.
Bytes builtGame()
{
    common::RBodyFrame frame;
    frame.seed = 31;
    frame.before = {5, 6};
    frame.after = {7};
    common::CStream game;
    EXPECT_TRUE(packGame(game, frame));
    return game.bytes();
}

// The project and game files a large game saved to before any block was kept, as saved
// from the model, as saved again after it was read back, and after one pixel of one frame
// changed. Saves that write kept blocks must give the very same bytes.
TEST_F(ProjectFile, ALargeGameSavesAndBuildsToTheSameBytesAsBefore)
{
    struct RStill {
        std::unique_ptr<IEditorSystem> before = EDITORSYSTEM_SET(std::make_unique<CStillMachine>());
        ~RStill() { EDITORSYSTEM_SET(std::move(before)); }
    } still;
    makeLargeGame();
    GAME_ID = 777;
    for (std::size_t i = 0; i < GAME_GUID.size(); ++i) GAME_GUID[i] = static_cast<std::uint8_t>(i * 17);
    const Bytes first = saved();
    EXPECT_EQ(digest(first), "912260:9c012d2c");
    EXPECT_EQ(digest(builtGame()), "1028175:f312f0a4");
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("large.vlk", first)));
    EXPECT_EQ(digest(saved()), digest(first));
    EXPECT_EQ(digest(builtGame()), "1028175:f312f0a4");
    SPRITE_DATA(17)->BITMAPS[1].row(3)[10] ^= 0x20;
    BACKGROUND_DATA(2)->BITMAP->row(5)[7] ^= 0x01;
    EXPECT_EQ(digest(saved()), "912260:5592a9c5");
    EXPECT_EQ(digest(builtGame()), "1028175:b8b99635");
}

// A project of several megabytes lets go of its file's bytes behind each picture as it
// loads: the game loads whole, and saves again to the very bytes it was read from.
TEST_F(ProjectFile, ALargeProjectLoadsWhollyWhileItLetsGoOfTheFileBehindIt)
{
    makeGame();
    std::mt19937 noise(2);
    std::vector<std::pair<std::int32_t, TBitmap24>> images;
    for (int i = 0; i < 5; ++i) {
        images.emplace_back(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX,
                            testing_support::noiseImage(700, noise));
        SPRITE_DATA(images.back().first)->ADDBITMAP(images.back().second.get());
    }
    const Bytes file = saved();
    ASSERT_GT(file.size(), 6u << 20);
    const auto game = fingerprint();
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(fileWith("large.vlk", file)));
    EXPECT_EQ(fingerprint(), game);
    for (const auto& [id, image] : images) {
        ASSERT_TRUE(SPRITE_EXISTS(id));
        EXPECT_EQ(SPRITE_DATA(id)->BITMAPS.at(0), *image);
    }
    EXPECT_TRUE(messages().empty());
}

// A save and a game build write their files as they are made, a piece at a time: the files
// are those made whole in memory, byte for byte, whatever the size of the pieces (one byte
// stands for a piece ending at every record), before and after the game was read back.
TEST_F(ProjectFile, AProjectAndAGameWrittenInPiecesAreTheFilesMadeWhole)
{
    struct RStill {
        std::unique_ptr<IEditorSystem> before = EDITORSYSTEM_SET(std::make_unique<CStillMachine>());
        ~RStill() { EDITORSYSTEM_SET(std::move(before)); }
    } still;
    makeLargeGame();
    common::RGameFrame frame;
    frame.head = {.debug = true, .options = OPTION_GAMERECORD(), .packedName = "packed", .packedBlock = {3, 0, 0, 0, 7, 8, 9}};
    frame.body.seed = 31;
    frame.body.before = {5, 6};
    frame.body.after = {7};
    frame.body.reserved = 2;
    frame.body.trailing = {9, 10, 11};
    common::CStream whole;
    common::writeGameHead(whole, frame.head);
    ASSERT_TRUE(packGame(whole, frame.body));
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack);
        if (readBack) ASSERT_TRUE(RESOURCE_LOAD(fileWith("large.vlk", saved())));
        const Bytes project = saved();
        for (const std::int64_t piece : {std::int64_t(1), std::int64_t(4096), std::int64_t(65536), FILE_PIECEBYTES}) {
            SCOPED_TRACE(piece);
            const std::string path = folder / "pieces.vlk";
            common::CFileReplace projectFile(path);
            ASSERT_TRUE(SAVEPROJECT(projectFile, piece));
            ASSERT_TRUE(projectFile.commit());
            EXPECT_EQ(testing_support::readFileText(path), std::string(project.begin(), project.end()));
            const std::string gamePath = folder / "pieces.v70";
            common::CFileReplace gameFile(gamePath);
            ASSERT_TRUE(writeGameFile(gameFile, frame, piece));
            ASSERT_TRUE(gameFile.commit());
            EXPECT_EQ(testing_support::readFileText(gamePath), std::string(whole.chars()));
        }
    }
}

}  // namespace
