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

    // Installed for the system, the editor leaves the user's folder alone.
    fs::remove_all(root / "data");
    writeFile(root / "system/applications/velmora.desktop", "[Desktop Entry]\n");
    ASSOCIATEFILE(program);
    EXPECT_FALSE(fs::exists(root / "data/applications/velmora.desktop"));
}
