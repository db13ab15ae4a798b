// Vorge_Preferences_test.cpp: defaults, stored values, the window bounds, the mode
// question, the older key, the recent list, and a store that will not take them.
#include "Vorge/Vorge_Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "Support/Support_Settings.h"
#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/OtherUser.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedDialogs;
using testing_support::CScopedEditorDialogs;
using testing_support::CScopedEnv;
using testing_support::CScratchFolder;

namespace {

// A store of its own, a 1440 x 900 screen, and the globals back to their defaults after.
class Preferences : public testing::Test {
protected:
    void TearDown() override
    {
        MAINKEY = PREF_CURRENTKEY;
        PREFERENCES_DEFAULTS();
    }

    // Writes a value straight into the store under a key.
    template <class T> void store(const char* key, const char* name, T value)
    {
        common::CSettingsStore s;
        ASSERT_TRUE(s.openKey(key, true));
        if constexpr (std::is_same_v<T, bool>) s.writeBoolean(name, value);
        else if constexpr (std::is_integral_v<T>) s.writeInteger(name, value);
        else s.writeString(name, value);
    }

    int questions()
    {
        int n = 0;
        for (const auto& call : boxes->calls) n += call.text == PREF_MODEQUESTION;
        return n;
    }

    CScratchFolder folder;
    CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};
    CScopedEditorDialogs editor;
    CScopedDialogs boxes;
};

TEST_F(Preferences, AnEmptyStoreGivesTheDefaults)
{
    // A home without folders for pictures or documents: the dialogs start in the home.
    const CScopedEnv home{"HOME", folder.path()};
    const CScopedEnv configHome{"XDG_CONFIG_HOME", std::nullopt};
    boxes->answers = {common::TDialogButton::Yes};
    PREFERENCES_LOAD();
    EXPECT_EQ(MAINKEY, PREF_OLDERKEY);
    EXPECT_EQ(PREF_FONTNAME, "Monaco");
    EXPECT_EQ(PREF_FONTSIZE, 14);
    EXPECT_EQ(PREF_MAXBACKUP, 1);
    EXPECT_EQ(PREF_COLORS[2], 32768);
    EXPECT_EQ(PREF_COLORS[3], 128 + 128 * 65536);
    EXPECT_EQ(PREF_COLORS[11], 128 * 65536);
    EXPECT_EQ(PREF_COLORS[12], 128);
    EXPECT_TRUE(PREF_SHOWRECENT);
    EXPECT_FALSE(PREF_LOADLAST);
    EXPECT_FALSE(PREF_WARNING);
    EXPECT_EQ(PREF_UNDOVALUE, 32);
    EXPECT_EQ(PREF_INDENTVALUE, 4);
    EXPECT_EQ(PREF_SPRITEDIR, folder.path());
    EXPECT_EQ(PREF_GAMEDIR, folder.path());
    EXPECT_EQ(PREF_CODEEDITOR, "");
    EXPECT_EQ(PREF_FORMLEFT, (1440 - 780) / 2);
    EXPECT_EQ(PREF_FORMTOP, (900 - 560) / 2);
    EXPECT_EQ(PREF_FORMWIDTH, 780);
    EXPECT_EQ(PREF_FORMHEIGHT, 560);
    EXPECT_TRUE(PREF_ADVANCED);
    for (const std::string& entry : PREF_RECENTFILES) EXPECT_EQ(entry, "");
}

// The question is asked once: its answer is kept at exit and read at the next start.
TEST_F(Preferences, TheModeQuestionIsAskedOnce)
{
    boxes->answers = {common::TDialogButton::No};
    PREFERENCES_LOAD();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text,
              "Velmora can run in simple mode or advanced mode. If you are an inexperienced user you better use simple "
              "mode.  The mode can be changed later in the File menu.\r\rDo you want to enable Advanced mode?");
    EXPECT_EQ(boxes->calls[0].buttons, common::DB_YES | common::DB_NO);
    // Return answers as the text advises a beginner: simple mode.
    EXPECT_EQ(boxes->calls[0].defaultButton, common::TDialogButton::No);
    EXPECT_FALSE(PREF_ADVANCED);
    PREFERENCES_SAVE();
    PREF_ADVANCED = true;
    PREFERENCES_LOAD();
    EXPECT_EQ(questions(), 1);
    EXPECT_FALSE(PREF_ADVANCED);
}

TEST_F(Preferences, StoredBoundsAreKeptOnTheScreen)
{
    struct Row {
        int left, top;
        int wantLeft, wantTop;
    };
    const Row rows[] = {
        {5000, 100, 0, 100},   {1400, 100, 1240, 100}, {-5, 700, 0, 700},
        {100, 950, 100, 0},    {100, 800, 100, 700},   {1240, 700, 1240, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.left) + "," + std::to_string(row.top));
        store(PREF_CURRENTKEY, "Advanced", true);
        store(PREF_CURRENTKEY, "FormLeft", row.left);
        store(PREF_CURRENTKEY, "FormTop", row.top);
        store(PREF_CURRENTKEY, "FormWidth", 5000);
        PREFERENCES_LOAD();
        EXPECT_EQ(PREF_FORMLEFT, row.wantLeft);
        EXPECT_EQ(PREF_FORMTOP, row.wantTop);
        EXPECT_EQ(PREF_FORMWIDTH, 5000);
    }
}

TEST_F(Preferences, AMaximizedWindowKeepsTheCentredBounds)
{
    store(PREF_CURRENTKEY, "Advanced", true);
    store(PREF_CURRENTKEY, "FormMaximized", true);
    store(PREF_CURRENTKEY, "FormLeft", 7);
    store(PREF_CURRENTKEY, "FormWidth", 999);
    PREFERENCES_LOAD();
    EXPECT_TRUE(PREF_FORMMAXIMIZED);
    EXPECT_EQ(PREF_FORMLEFT, 330);
    EXPECT_EQ(PREF_FORMWIDTH, 780);
}

TEST_F(Preferences, TheOlderKeyIsReadAndSavedUnderTheCurrentOne)
{
    store(PREF_OLDERKEY, "FontName", "Courier");
    store(PREF_OLDERKEY, "MaxBackup", 4);
    store(PREF_OLDERKEY, "Advanced", false);
    PREFERENCES_LOAD();
    EXPECT_EQ(MAINKEY, PREF_OLDERKEY);
    EXPECT_EQ(PREF_FONTNAME, "Courier");
    EXPECT_EQ(PREF_MAXBACKUP, 4);
    EXPECT_EQ(questions(), 0);
    PREFERENCES_SAVE();
    EXPECT_EQ(MAINKEY, PREF_CURRENTKEY);
    common::CSettingsStore s;
    ASSERT_TRUE(s.openKey(PREF_CURRENTKEY, false));
    std::string font;
    std::int32_t backups = 0;
    bool advanced = true;
    EXPECT_TRUE(s.readString("FontName", font));
    EXPECT_TRUE(s.readInteger("MaxBackup", backups));
    EXPECT_TRUE(s.readBoolean("Advanced", advanced));
    EXPECT_EQ(font, "Courier");
    EXPECT_EQ(backups, 4);
    EXPECT_FALSE(advanced);
    // Empty recent entries and external editors are not written.
    EXPECT_FALSE(s.valueExists("Recent0"));
    EXPECT_FALSE(s.valueExists("WaveEditor"));
    EXPECT_TRUE(s.valueExists("CodeEditor"));
}

TEST_F(Preferences, AValueOfAnotherTypeReadsAsItsDefault)
{
    store(PREF_CURRENTKEY, "Advanced", std::string("yes"));
    store(PREF_CURRENTKEY, "FontSize", std::string("big"));
    store(PREF_CURRENTKEY, "FontName", 12);
    store(PREF_CURRENTKEY, "Backup", 0);
    PREFERENCES_LOAD();
    EXPECT_EQ(PREF_FONTSIZE, 14);
    EXPECT_EQ(PREF_FONTNAME, "Monaco");
    EXPECT_TRUE(PREF_BACKUP);
    // The value exists, so nobody is asked; it reads as its default.
    EXPECT_EQ(questions(), 0);
    EXPECT_TRUE(PREF_ADVANCED);
}

TEST_F(Preferences, SlashesAndBackslashesNameTheSameKey)
{
    MAINKEY = "/Software/Velmora/Version 7/Preferences";
    REG_WRITEINTEGER("Count", 3);
    EXPECT_TRUE(REG_CHECKKEY("\\Software\\Velmora\\Version 7\\Preferences"));
    EXPECT_TRUE(REG_CHECKKEY("/Software/Velmora/Version 7/Preferences"));
    MAINKEY = PREF_CURRENTKEY;
    EXPECT_EQ(REG_READINTEGER("Count", 0), 3);
}

TEST_F(Preferences, ReadsNeverMakeTheKeyAndChecksDo)
{
    MAINKEY = "\\Software\\Velmora\\Other";
    EXPECT_FALSE(REG_READBOOLEAN("x", false));
    EXPECT_EQ(REG_READSTRING("x", "d"), "d");
    EXPECT_FALSE(REG_CHECKKEY(MAINKEY));
    EXPECT_FALSE(REG_CHECK("x"));
    EXPECT_TRUE(REG_CHECKKEY(MAINKEY));
    REG_WRITESTRING("x", "v");
    REG_WRITEBOOLEAN("b", true);
    EXPECT_TRUE(REG_CHECK("x"));
    EXPECT_EQ(REG_READSTRING("x", "d"), "v");
    EXPECT_TRUE(REG_READBOOLEAN("b", false));
}

TEST_F(Preferences, TheRecentList)
{
    for (int i = 7; i >= 0; --i) PREFERENCES_ADDRECENTFILE("/g/g" + std::to_string(i));
    using L = std::array<std::string, PREF_RECENTCOUNT>;
    ASSERT_EQ(PREF_RECENTFILES, (L{"/g/g0", "/g/g1", "/g/g2", "/g/g3", "/g/g4", "/g/g5", "/g/g6", "/g/g7"}));
    PREFERENCES_ADDRECENTFILE("/g/g5");
    EXPECT_EQ(PREF_RECENTFILES, (L{"/g/g5", "/g/g0", "/g/g1", "/g/g2", "/g/g3", "/g/g4", "/g/g6", "/g/g7"}));
    PREFERENCES_ADDRECENTFILE("/g/new");
    EXPECT_EQ(PREF_RECENTFILES, (L{"/g/new", "/g/g5", "/g/g0", "/g/g1", "/g/g2", "/g/g3", "/g/g4", "/g/g6"}));
    PREFERENCES_ADDRECENTFILE("");
    EXPECT_EQ(PREF_RECENTFILES[0], "/g/new");
    PREFERENCES_DELETERECENTFILE(1);
    EXPECT_EQ(PREF_RECENTFILES, (L{"/g/new", "/g/g0", "/g/g1", "/g/g2", "/g/g3", "/g/g4", "/g/g6", ""}));
    PREFERENCES_DELETERECENTFILE(8);
    PREFERENCES_DELETERECENTFILE(-1);
    EXPECT_EQ(PREF_RECENTFILES, (L{"/g/new", "/g/g0", "/g/g1", "/g/g2", "/g/g3", "/g/g4", "/g/g6", ""}));
}

// A project opened by a relative name is kept by its whole path, which still finds it
// when the editor starts in another folder; the same file by either name is one entry.
TEST_F(Preferences, RecentFilesAreKeptByTheirWholePath)
{
    const std::filesystem::path here = std::filesystem::current_path();
    PREFERENCES_ADDRECENTFILE("build/demo/Demo.vlk");
    EXPECT_EQ(PREF_RECENTFILES[0], (here / "build/demo/Demo.vlk").string());
    PREFERENCES_ADDRECENTFILE("/games/Space.vlk");
    PREFERENCES_ADDRECENTFILE("./build/../build/demo/Demo.vlk");
    EXPECT_EQ(PREF_RECENTFILES[0], (here / "build/demo/Demo.vlk").string());
    EXPECT_EQ(PREF_RECENTFILES[1], "/games/Space.vlk");
    EXPECT_EQ(PREF_RECENTFILES[2], "");
}

// Reading the preferences asks the desktop nothing: a program the store does not hold is
// looked up the first time it is asked for, once; one the store holds, or one set since
// the start, stays. Saving stores what the lookups give, as a start that looked them all
// up would have.
TEST_F(Preferences, TheDesktopsProgramsAreLookedUpWhenFirstAskedFor)
{
    store(PREF_CURRENTKEY, "Advanced", true);
    store(PREF_CURRENTKEY, "ImageEditor", "/bin/painter");
    PREFERENCES_LOAD();
    // The desktop names its programs only now, after the start.
    editor.system().programs = {{"text/plain", "/usr/bin/writer"},
                                 {"image/gif", "/usr/bin/other-painter"},
                                 {"audio/x-wav", "/usr/bin/recorder"},
                                 {"audio/midi", "/usr/bin/composer"}};
    EXPECT_EQ(PREF_PROGRAM(PREF_CODEEDITOR), "/usr/bin/writer");
    EXPECT_EQ(PREF_PROGRAM(PREF_IMAGEEDITOR), "/bin/painter");
    PREF_MIDIEDITOR = "/bin/mine";
    EXPECT_EQ(PREF_PROGRAM(PREF_MIDIEDITOR), "/bin/mine");
    editor.system().programs["text/plain"] = "/usr/bin/later";
    EXPECT_EQ(PREF_PROGRAM(PREF_CODEEDITOR), "/usr/bin/writer");
    std::string other = "/bin/x";
    EXPECT_EQ(&PREF_PROGRAM(other), &other);

    PREFERENCES_SAVE();
    common::CSettingsStore s;
    ASSERT_TRUE(s.openKey(PREF_CURRENTKEY, false));
    const struct {
        const char* name;
        const char* value;  // null: not stored
    } cases[] = {{"CodeEditor", "/usr/bin/writer"}, {"ImageEditor", "/bin/painter"}, {"WaveEditor", "/usr/bin/recorder"},
                 {"MidiEditor", "/bin/mine"},        {"Mp3Editor", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value;
        EXPECT_EQ(s.readString(c.name, value), c.value != nullptr);
        if (c.value) { EXPECT_EQ(value, c.value); }
    }
}

TEST_F(Preferences, SavedValuesComeBack)
{
    boxes->answers = {common::TDialogButton::Yes};
    PREFERENCES_LOAD();
    PREF_RECENTFILES[0] = "/games/a.vlk";
    PREF_COLORS[15] = 12345;
    PREF_SPRITEDIR = "/pictures";
    PREF_FORMLEFT = 40;
    PREF_WAVEEDITOR = "/bin/wave";
    PREFERENCES_SAVE();
    PREFERENCES_DEFAULTS();
    PREFERENCES_LOAD();
    EXPECT_EQ(PREF_RECENTFILES[0], "/games/a.vlk");
    EXPECT_EQ(PREF_COLORS[15], 12345);
    EXPECT_EQ(PREF_SPRITEDIR, "/pictures");
    EXPECT_EQ(PREF_FORMLEFT, 40);
    EXPECT_EQ(PREF_WAVEEDITOR, "/bin/wave");
    EXPECT_EQ(questions(), 1);
}

}  // namespace

namespace {

TEST_F(Preferences, TheStoreIsMarkedWhileTheEditorRuns)
{
    store(PREF_CURRENTKEY, "Advanced", true);
    PREFERENCES_START();
    common::CSettingsStore s;
    ASSERT_TRUE(s.openKey(PREF_CURRENTKEY, false));
    bool running = false;
    std::string directory;
    EXPECT_TRUE(s.readBoolean("VorgeRunning", running));
    EXPECT_TRUE(running);
    EXPECT_TRUE(s.readString("Directory", directory));
    EXPECT_EQ(directory, "/Applications/Velmora.app/Contents/MacOS/");
    PREFERENCES_END();
    EXPECT_TRUE(s.readBoolean("VorgeRunning", running));
    EXPECT_FALSE(running);
}

// Damaged preferences keep every line that reads well; the start that finds them says so
// once, naming the damaged file it kept, and the next start reads a whole file.
TEST_F(Preferences, DamagedPreferencesKeepTheirGoodLinesAndAreSaidOnce)
{
    const std::string file = folder / common::SETTINGS_FILENAME(common::TSettingsRoot::CurrentUser);
    std::ofstream(file, std::ios::binary) << "Velmora settings 1\n"
                                             "[\\Software\\Velmora\\Version 7\\Preferences]\n"
                                             "B Advanced=1\n"
                                             "I MaxBackup=\x07\xfe\n"
                                             "S SpriteDir=/pictures\n"
                                             "B Backup=0\n";
    const std::string said =
        "The preferences were damaged. The settings that could be read were kept; the damaged file was kept as:\n" +
        file + ".bad";
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        boxes->calls.clear();
        PREFERENCES_DEFAULTS();
        PREFERENCES_START();
        EXPECT_TRUE(PREF_ADVANCED);
        EXPECT_EQ(PREF_SPRITEDIR, "/pictures");
        EXPECT_FALSE(PREF_BACKUP);
        EXPECT_EQ(PREF_MAXBACKUP, 1);
        EXPECT_EQ(boxes->messageTexts(), first ? std::vector<std::string>{said} : std::vector<std::string>{});
        PREFERENCES_END();
    }
    EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
}

}  // namespace

namespace {


// A folder the store cannot write: read-only (a test run as root gives the folder and its
// files to nobody and becomes nobody, for whom the bits count), or full (a file size limit
// of nothing).
struct RUnwritableRow {
    const char* what;
    void (*fault)(const std::string& folder);
    int error;
};
const RUnwritableRow kUnwritable[] = {
    {"read-only",
     [](const std::string& folder) {
         if (testing_support::OTHERUSER_NEEDED() &&
             (!testing_support::OTHERUSER_GIVE(folder).empty() || !testing_support::OTHERUSER_BECOME()))
             ::_exit(99);
         ::chmod(folder.c_str(), 0555);
     },
     EACCES},
    {"full",
     [](const std::string&) {
         ::signal(SIGXFSZ, SIG_IGN);
         const rlimit none{0, 0};
         ::setrlimit(RLIMIT_FSIZE, &none);
     },
     EFBIG},
};

// What the child said: each box, then each line of the log, one a line.
std::string shown(CScopedDialogs& boxes, const testing_support::LogCapture& log)
{
    std::string text;
    for (const std::string& box : boxes->messageTexts()) text += "box: " + box + "\n";
    for (const std::string& line : log.messages()) text += "log: " + line + "\n";
    return text;
}

}  // namespace

// Preferences the store's folder will not take are said once a session, naming the folder
// and the system's reason: in a box at the first write that fails (the start's mark), and
// no more for the dialog's OK or the end; a folder that refuses only the end's writes gets
// a line in the log and no box.
TEST_F(Preferences, PreferencesTheFolderRefusesAreSaidOnce)
{
    store(PREF_CURRENTKEY, "Advanced", true);
    for (const RUnwritableRow& row : kUnwritable) {
        SCOPED_TRACE(row.what);
        const std::string said = "box: " + PREFERENCES_UNWRITABLE(folder.path(), row.error) + "\n" +
                                 "log: " + PREFERENCES_UNWRITABLE(folder.path(), row.error) + "\n";
        for (const bool fromTheStart : {true, false}) {
            SCOPED_TRACE(fromTheStart);
            const testing_support::RChildRun run = testing_support::RUNINCHILD(
                [] {},
                [&](std::string& told) {
                    testing_support::LogCapture log;
                    if (fromTheStart) row.fault(folder.path());
                    PREFERENCES_START();
                    // The preferences dialog's OK, and a window's own value.
                    PREF_BACKUP = !PREF_BACKUP;
                    PREFERENCES_SAVE();
                    REG_WRITESTRING("GameDir", "/games");
                    if (!fromTheStart) row.fault(folder.path());
                    PREFERENCES_END();
                    told = shown(boxes, log);
                    return 0;
                });
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.told, fromTheStart ? said : "log: " + PREFERENCES_UNWRITABLE(folder.path(), row.error) + "\n");
            ::chmod(folder.path().c_str(), 0700);
        }
    }
    // Where the store takes them, nothing is said.
    testing_support::LogCapture log;
    PREFERENCES_START();
    PREFERENCES_SAVE();
    PREFERENCES_END();
    EXPECT_EQ(shown(boxes, log), "");
}
