// Support_Desktop_test.cpp: desktop entries written and read back, the default programs the
// desktop's MIME database names, and the project type registered for a user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Support/Support_Desktop.h"
#include "Main/Vorge_Form.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/FileText.h"
#include "support/Kept.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A desktop of our own: data and configuration folders, and no desktop environment, so that
// the MIME tools read only what a test puts there.
class PrivateDesktop : public ::testing::Test {
protected:
    testing_support::CScratchFolder root;
    testing_support::CScopedEnv data{"XDG_DATA_HOME", root / "data"};
    testing_support::CScopedEnv dataDirs{"XDG_DATA_DIRS", root / "system"};
    testing_support::CScopedEnv config{"XDG_CONFIG_HOME", root / "config"};
    testing_support::CScopedEnv configDirs{"XDG_CONFIG_DIRS", root / "systemconfig"};
    testing_support::CScopedEnv desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
    testing_support::CScopedEnv session{"DESKTOP_SESSION", std::nullopt};
    testing_support::CScopedEnv store{"VELMORA_CONFIG_DIR", root / "store"};
};

}  // namespace

TEST(Desktop, ExecArgumentsSurviveTheirQuotingAndTheValueEscapes)
{
    // Paths a user may well have: blanks, quotes, dollars, percent signs, backslashes.
    const char* paths[] = {
        "/home/a/Games/Space.app/Space",
        "/home/a/My Games/Tom & <Jerry>.app/Tom & <Jerry>",
        "/x/\"quoted\" $HOME `cmd` 100% back\\slash/run",
        "/x/tab\there/line",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const std::string value = DESKTOP_VALUE(DESKTOP_EXECARGUMENT(path) + " %f");
        EXPECT_EQ(value.find('\n'), std::string::npos);
        EXPECT_EQ(DESKTOP_EXECWORDS(DESKTOP_UNVALUE(value)), std::vector<std::string>{path});
    }
    EXPECT_EQ(DESKTOP_EXECWORDS("gedit --new-window %U"), (std::vector<std::string>{"gedit", "--new-window"}));
    EXPECT_EQ(DESKTOP_EXECWORDS("\"open quote"), std::vector<std::string>{});
    EXPECT_EQ(DESKTOP_UNVALUE("a\\sb\\nc\\\\d"), "a b\nc\\d");
}

TEST(Desktop, DamagedEntriesAreReadWithoutHarm)
{
    // Entries come from any program installed: random bytes, cut escapes and quotes.
    std::mt19937 chance(7);
    const std::string pieces[] = {"\\", "\"", "%", "%%", "=", "[Desktop Entry]\n", "Exec", "\n", " ", "a", "\\s", ";"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = int(chance() % 24);
        for (int i = 0; i < length; ++i)
            text += chance() % 4 == 0 ? std::string(1, char(chance() % 256)) : pieces[chance() % std::size(pieces)];
        const std::vector<std::string> words = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(text, "Exec")));
        for (const std::string& word : words) EXPECT_LE(word.size(), text.size());
        DESKTOP_EXECWORDS(text);
    }
}

TEST(Desktop, AKeyIsReadFromTheDesktopEntryGroupOnly)
{
    const std::string entry = "[Desktop Entry]\nName=Sketch\nName[de]=Skizze\nExec = sketch %f\n"
                              "[Desktop Action New]\nExec=sketch --new\n";
    EXPECT_EQ(DESKTOP_KEY(entry, "Name"), "Sketch");
    EXPECT_EQ(DESKTOP_KEY(entry, "Exec"), "sketch %f");
    EXPECT_EQ(DESKTOP_KEY(entry, "Icon"), "");
    EXPECT_EQ(DESKTOP_KEY("[Other]\nExec=x\n", "Exec"), "");
}

TEST_F(PrivateDesktop, TheDefaultProgramIsTheOneTheMimeDatabaseNames)
{
    // The entry of a program that stands on the search path, made the default for text.
    writeFile(root / "data/applications/velmora-test-writer.desktop",
              "[Desktop Entry]\nType=Application\nName=Writer\nExec=sh -c true %F\nMimeType=text/plain;\n");
    writeFile(root / "config/mimeapps.list", "[Default Applications]\ntext/plain=velmora-test-writer.desktop\n");
    const std::string expected = DESKTOP_FINDPROGRAM("sh");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(DESKTOP_DEFAULTPROGRAM("text/plain"), expected);
    // The entry is the one the desktop's own tool names.
    std::string named;
    ASSERT_TRUE(DESKTOP_RUN({"xdg-mime", "query", "default", "text/plain"}, named));
    EXPECT_EQ(named, DESKTOP_DEFAULTENTRY("text/plain") + "\n");
    // A desktop's own list comes first; an id whose entry is missing is passed over.
    writeFile(root / "config/xfce-mimeapps.list",
              "[Default Applications]\nimage/gif=velmora-test-none.desktop;velmora-test-painter.desktop;\n");
    writeFile(root / "data/applications/velmora-test-painter.desktop",
              "[Desktop Entry]\nType=Application\nName=Painter\nExec=\"sh\" %f\n");
    {
        testing_support::CScopedEnv xfce{"XDG_CURRENT_DESKTOP", "XFCE"};
        EXPECT_EQ(DESKTOP_DEFAULTENTRY("image/gif"), "velmora-test-painter.desktop");
        EXPECT_EQ(DESKTOP_DEFAULTPROGRAM("image/gif"), expected);
    }
    EXPECT_EQ(DESKTOP_DEFAULTENTRY("image/gif"), "");
    // A type without a default, and an entry whose program is nowhere, give nothing.
    EXPECT_EQ(DESKTOP_DEFAULTPROGRAM("audio/midi"), "");
    writeFile(root / "data/applications/velmora-test-gone.desktop",
              "[Desktop Entry]\nType=Application\nName=Gone\nExec=velmora-no-such-program %f\n");
    writeFile(root / "config/mimeapps.list", "[Default Applications]\ntext/plain=velmora-test-gone.desktop\n");
    EXPECT_EQ(DESKTOP_DEFAULTPROGRAM("text/plain"), "");
    // A program that runs in a terminal is never the editor's outside program.
    writeFile(root / "data/applications/velmora-test-vi.desktop",
              "[Desktop Entry]\nType=Application\nName=Vi\nExec=sh %F\nTerminal=true\nMimeType=text/plain;\n");
    writeFile(root / "config/mimeapps.list", "[Default Applications]\ntext/plain=velmora-test-vi.desktop\n");
    EXPECT_EQ(DESKTOP_DEFAULTENTRY("text/plain"), "velmora-test-vi.desktop");
    EXPECT_EQ(DESKTOP_DEFAULTPROGRAM("text/plain"), "");
}

TEST(Desktop, OutsideEditorsDefaultToTheDesktopsProgramsForSoundsPicturesAndScripts)
{
    testing_support::CScopedEditorDialogs editor;
    editor.system().programs = {{"text/plain", "/usr/bin/writer"},
                                 {"image/gif", "/usr/bin/painter"},
                                 {"audio/x-wav", "/usr/bin/recorder"},
                                 {"audio/midi", "/usr/bin/composer"},
                                 {"audio/mpeg", "/usr/bin/player"}};
    struct Case {
        const char* extension;
        const char* program;
    };
    const Case cases[] = {{"txt", "/usr/bin/writer"},  {"gif", "/usr/bin/painter"}, {"wav", "/usr/bin/recorder"},
                          {"mid", "/usr/bin/composer"}, {"mp3", "/usr/bin/player"}, {"xyz", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(GETASSOCIATEDAPPLICATION(c.extension), c.program);
    }
}

TEST_F(PrivateDesktop, ProjectFilesAreOursForTheUserAfterTheEditorStartsWhereNothingIsInstalled)
{
    // An editor bundle as the build lays it out, with the type's description beside it.
    const std::string program = root / "Velmora.app/Contents/MacOS/Velmora";
    writeFile(program, "");
    writeFile(root / "Velmora.app/Contents/Resources/velmora.xml",
              testing_support::readFileText(VORGE_BUNDLE_RESOURCES "/velmora.xml"));
    writeFile(root / "Games/Space.vlk", "");
    ASSOCIATEFILE(program);

    std::string type;
    ASSERT_TRUE(DESKTOP_RUN({"xdg-mime", "query", "filetype", root / "Games/Space.vlk"}, type));
    EXPECT_EQ(type, std::string(DESKTOP_PROJECTTYPE) + "\n");
    const std::string entry = root / "data/applications/velmora.desktop";
    std::string problems;
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", entry}, problems)) << problems;
    EXPECT_EQ(DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(testing_support::readFileText(entry), "Exec"))),
              std::vector<std::string>{program});

    // Game data files open in the runner beside the editor, whose entry menus do not show.
    writeFile(root / "Games/Space.v70", "");
    ASSERT_TRUE(DESKTOP_RUN({"xdg-mime", "query", "filetype", root / "Games/Space.v70"}, type));
    EXPECT_EQ(type, std::string(DESKTOP_GAMETYPE) + "\n");
    const std::string runnerEntry = root / "data/applications/quon70.desktop";
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", runnerEntry}, problems)) << problems;
    const std::string runnerText = testing_support::readFileText(runnerEntry);
    EXPECT_EQ(DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(runnerText, "Exec"))),
              std::vector<std::string>{root / "Quon70.app/Contents/MacOS/Quon70"});
    EXPECT_EQ(DESKTOP_KEY(runnerText, "NoDisplay"), "true");
    EXPECT_EQ(DESKTOP_KEY(runnerText, "MimeType"), std::string(DESKTOP_GAMETYPE) + ";");
    std::string opener;
    ASSERT_TRUE(DESKTOP_RUN({"xdg-mime", "query", "default", DESKTOP_GAMETYPE}, opener));
    EXPECT_EQ(opener, "quon70.desktop\n");

    // Once an editor is installed for the system, what the bundle's editor wrote goes, and
    // the installed entries and types are the ones the desktop finds.
    writeFile(root / "system/applications/velmora.desktop", "[Desktop Entry]\n");
    ASSOCIATEFILE(program);
    for (const char* written : {"applications/velmora.desktop", "applications/quon70.desktop", "mime/packages/velmora.xml"})
        EXPECT_FALSE(fs::exists(root / ("data/" + std::string(written)))) << written;
    // An entry of the user's own stays.
    const std::string own = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/opt/velmora/run %f\n";
    writeFile(root / "data/applications/velmora.desktop", own);
    ASSOCIATEFILE(program);
    EXPECT_EQ(testing_support::readFileText(root / "data/applications/velmora.desktop"), own);
}

// The folders the editor's dialogs start in: the user's folders of their kinds, where they
// are, else the home folder.
TEST_F(PrivateDesktop, DialogsStartInTheUsersFolders)
{
    testing_support::CScopedEnv home{"HOME", root / "home"};
    fs::create_directories(root / "home/Bilder");
    fs::create_directories(root / "elsewhere/Music");
    writeFile(root / "config/user-dirs.dirs", "# the user's folders\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                              "XDG_MUSIC_DIR=\"" + root / "elsewhere/Music" + "\"\n"
                                              "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\nXDG_VIDEOS_DIR=$HOME/Videos\n");
    struct Case {
        const char* kind;
        std::string folder;
    };
    const Case cases[] = {
        {"PICTURES", root / "home/Bilder"},
        {"MUSIC", root / "elsewhere/Music"},
        {"DOCUMENTS", root / "home"},  // named, but not there
        {"VIDEOS", root / "home"},     // not quoted
        {"DESKTOP", root / "home"},    // not named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(DESKTOP_USERFOLDER(c.kind), c.folder);
    }
    // The preferences' folders for pictures, sounds and games take them as defaults.
    using KeptFolder = testing_support::Kept<std::string>;
    const KeptFolder kept[] = {KeptFolder(PREF_SPRITEDIR), KeptFolder(PREF_BACKGROUNDDIR), KeptFolder(PREF_SOUNDDIR),
                               KeptFolder(PREF_GAMEDIR),   KeptFolder(PREF_SCRIPTDIR),     KeptFolder(PREF_TILEDIR),
                               KeptFolder(PREF_STRIPDIR)};
    PREFERENCES_DEFAULTS();
    EXPECT_EQ(PREF_SPRITEDIR, root / "home/Bilder");
    EXPECT_EQ(PREF_BACKGROUNDDIR, root / "home/Bilder");
    EXPECT_EQ(PREF_SOUNDDIR, root / "elsewhere/Music");
    EXPECT_EQ(PREF_GAMEDIR, root / "home");
    fs::remove(root / "config/user-dirs.dirs");
    EXPECT_EQ(DESKTOP_USERFOLDER("PICTURES"), root / "home");
    testing_support::CScopedEnv noHome{"HOME", std::nullopt};
    EXPECT_EQ(DESKTOP_USERFOLDER("PICTURES"), "");
}
