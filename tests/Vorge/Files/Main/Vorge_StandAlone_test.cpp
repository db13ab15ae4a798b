// Vorge_StandAlone_test.cpp: the game data file byte for byte, the bundles of test runs
// and stand-alone games around it with what a desktop starts them by, their failures (a
// full disk among them), putting a bundle in place and clearing what killed builds left, the
// game's icon, and starting a test run.
#include "Main/Vorge_StandAlone.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Background/Background_Class.h"
#include "Graphics/Graphics_Picture.h"
#include "Forms/Option/Option_Form.h"
#include "Option/Option_Main.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_BuildRecord.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Aside.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Desktop.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ChildRun.h"
#include "support/ChildRun.h"
#include "support/EditorImages.h"
#include "support/ProgramRun.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/RunnerReadback.h"
#include "support/ScratchFolder.h"
#include "support/StandInOpen.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kPlist =
    "<plist><dict><key>CFBundleExecutable</key><string>Quon70</string><key>CFBundleName</key><string>Quon70 for Mac</string>"
    "<key>CFBundleGetInfoString</key><string>Quon70 for Mac</string></dict></plist>\n";

void writeFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An editor bundle with the runner's bundle beside it, as the build lays them out.
class StandAlone : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
        editor.system().folder = root / "Velmora.app/Contents/MacOS/";
        writeFile(root / "Velmora.app/Contents/MacOS/dxdata", std::string(4, '\0'));
        writeFile(root / "Quon70.app/Contents/Info.plist", kPlist);
        writeFile(root / "Quon70.app/Contents/Resources/CreatedWithVL.bmp", "BM");
        // A program that ends at once stands in for the runner.
        fs::create_directories(root / "Quon70.app/Contents/MacOS");
        fs::copy_file("/usr/bin/true", root / "Quon70.app/Contents/MacOS/Quon70");
        fs::create_directories(games);
        RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
        RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        PREF_HIDEWAIT = hideWait;
        GAMEFILENAME.clear();
        CEmptyTree::TearDown();
    }

    std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const auto& call : boxes->calls) out.push_back(call.text);
        return out;
    }

    common::CTempFolderScope temp;
    testing_support::CScratchFolder root;
    const std::string games = root / "D";
    bool hideWait = PREF_HIDEWAIT;
};

TEST_F(StandAlone, TheGameFileHoldsTheHeadTheSettingsThePackedFileAndTheBody)
{
    const std::string bundle = games + "/Space.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", true), STANDALONE_OK);
    const std::string text = testing_support::readFileText(bundle + "/Contents/Resources/Space.v70");
    common::CStream file{Bytes(text.begin(), text.end())};
    ASSERT_GT(file.size(), 12);
    EXPECT_EQ(Bytes(file.data(), file.data() + 12), (Bytes{0x91, 0xD5, 0x12, 0, 0xBC, 0x02, 0, 0, 1, 0, 0, 0}));

    common::CStream options;
    OPTION_SAVE(options, true);
    file.setPosition(12 + options.size());
    EXPECT_EQ(Bytes(file.data() + 12, file.data() + file.position()), options.bytes());
    EXPECT_EQ(file.READSTRING(), "D3DX8.dll");
    EXPECT_EQ(file.READINTEGER(), 0);  // the packed file: an empty compressed block

    std::unique_ptr<common::CStream> body = file.READSTREAMC();
    EXPECT_EQ(file.remaining(), 0);
    body->setPosition(0);
    const std::int32_t before = body->READINTEGER(), after = body->READINTEGER();
    EXPECT_GE(before, 123);
    EXPECT_GE(after, 231);
    body->setPosition(8 + 4 * std::int64_t(before));
    const std::int32_t seed = body->READINTEGER();
    body->setPosition(body->position() + 4 * std::int64_t(after));
    body->DECRYPT2(seed, body->position() + 1, 0);
    body->READINTEGER();  // reserved
    common::CStream sections;
    ASSERT_TRUE(SAVEIT(sections, GAME_ID, GAME_GUID));
    const std::int64_t at = body->position();
    ASSERT_GE(body->size() - at, sections.size() + 4);
    EXPECT_EQ(Bytes(body->data() + at, body->data() + at + sections.size()), sections.bytes());
    EXPECT_EQ((body->size() - at - sections.size()) % 4, 0);

    const std::string plist = testing_support::readFileText(bundle + "/Contents/Info.plist");
    EXPECT_NE(plist.find("<string>Space for Mac</string>"), std::string::npos);
    EXPECT_EQ(plist.find("Quon70 for Mac"), std::string::npos);
    EXPECT_TRUE(fs::exists(bundle + "/Contents/Resources/CreatedWithVL.bmp"));
    const fs::perms mode = fs::status(bundle + "/Contents/MacOS/Quon70").permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(bundle + "/Contents/Resources/Quon70.icns"));
}

// The build writes its sections straight into the body: the same bytes as the body framed
// around the sections written apart.
TEST_F(StandAlone, TheBodyBuiltInPlaceEqualsTheBodyFramedAroundItsSections)
{
    CSprite* sprite = SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX);
    CBackground* background =
        BACKGROUND_DATA(RESOURCETREE_ADD(BACKGROUNDROOT, RTYPE_ITEM, KIND_BACKGROUND)->data.INDEX);
    std::mt19937 noise(5);
    for (int side : {40, 150}) {
        TBitmap24 image = BITMAP24_CREATE(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < 3 * side; ++x) image->row(y)[x] = static_cast<std::uint8_t>(noise());
        sprite->ADDBITMAP(image.get());
        background->ASSIGNBITMAP(image.get());
    }
    common::RBodyFrame frame;
    frame.seed = 4242;
    frame.before = {1, 2, 3};
    frame.after = {4, 5};
    frame.reserved = 6;
    frame.trailing = {7, 8};
    common::CStream sections;
    ASSERT_TRUE(SAVEIT(sections, GAME_ID, GAME_GUID));
    // Appended, as a build does, and written over bytes already there.
    for (std::int64_t at : {3, 1}) {
        SCOPED_TRACE(at);
        common::CStream inPlace{Bytes{1, 2, 3}};
        inPlace.setPosition(at);
        ASSERT_TRUE(packGame(inPlace, frame));
        common::CStream framed{Bytes{1, 2, 3}};
        framed.setPosition(at);
        common::writeGameBody(framed, frame, sections);
        // The images are in it, hardly packed, in more than one stored piece.
        EXPECT_GT(framed.size(), 150 * 150 * 4);
        EXPECT_EQ(inPlace.bytes(), framed.bytes());
        EXPECT_EQ(inPlace.position(), framed.position());
    }
}

// A build writes a sprite unchanged since the last build as that build packed it; any
// change to a sprite (a pixel, the origin, a flag, a frame more) shows in the next build,
// which then holds what building with nothing kept gives.
TEST_F(StandAlone, EveryChangeToASpriteShowsInTheNextBuild)
{
    CSprite* sprite = SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX);
    std::mt19937 noise(9);
    for (int i = 0; i < 2; ++i) {
        TBitmap24 image = BITMAP24_CREATE(20, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 3 * 20; ++x) image->row(y)[x] = static_cast<std::uint8_t>(noise());
        sprite->ADDBITMAP(image.get());
    }
    common::RBodyFrame frame;
    frame.seed = 77;
    const auto built = [&frame] {
        common::CStream game;
        EXPECT_TRUE(packGame(game, frame));
        return game.bytes();
    };
    // Outside a build every sprite is packed anew.
    const auto plain = [&frame] {
        common::CStream sections, game;
        EXPECT_TRUE(SAVEIT(sections, GAME_ID, GAME_GUID));
        common::writeGameBody(game, frame, sections);
        return game.bytes();
    };
    const struct {
        const char* change;
        std::function<void(CSprite&)> make;
    } cases[] = {
        {"one pixel of the last frame", [](CSprite& s) { s.BITMAPS.back().row(11)[59] ^= 1; }},
        {"the origin", [](CSprite& s) { s.XORIG += 1; }},
        {"the transparency", [](CSprite& s) { s.TRANSP = !s.TRANSP; }},
        {"a frame more", [](CSprite& s) {
             const CBitmap first = s.BITMAPS.front();
             s.ADDBITMAP(&first);
         }},
        {"one pixel of the new frame", [](CSprite& s) { s.BITMAPS.back().row(0)[0] ^= 1; }},
    };
    Bytes last = built();
    EXPECT_EQ(built(), last);
    EXPECT_EQ(plain(), last);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make(*sprite);
        const Bytes next = built();
        EXPECT_NE(next, last);
        EXPECT_EQ(next, plain());
        EXPECT_EQ(built(), next);
        last = next;
    }
}

TEST_F(StandAlone, TwoBuildsDifferButHoldTheSameSections)
{
    editor.system().chance = 3;
    ASSERT_EQ(SAVESTANDALONE(games + "/A.app", "", false), STANDALONE_OK);
    editor.system().chance = 2500;
    ASSERT_EQ(SAVESTANDALONE(games + "/B.app", "", false), STANDALONE_OK);
    const std::string a = testing_support::readFileText(games + "/A.app/Contents/Resources/A.v70");
    const std::string b = testing_support::readFileText(games + "/B.app/Contents/Resources/B.v70");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 12), b.substr(0, 12));
}

TEST_F(StandAlone, ATestRunBuildsInTheRunsFolderUnderTheGamesNameNeverWhereItsOwnBundleGoes)
{
    const std::string first = STANDALONE_CREATE_TEST(games + "/Space.vlk", false);
    EXPECT_EQ(first, common::FILE_TEMPDIR() + "/Space.app");
    EXPECT_TRUE(fs::exists(first + "/Contents/Resources/Space.v70"));
    // Create Executable offers Space.app beside the project, where no test run stands.
    const common::RFileDialog offered = STANDALONE_DIALOG(games + "/Space.vlk");
    EXPECT_EQ(offered.folder, games);
    EXPECT_EQ(offered.fileName, "Space.app");
    EXPECT_TRUE(offered.bundles);
    EXPECT_FALSE(fs::exists(games + "/Space.app"));

    // The next run of the same game replaces its bundle under the same name; nothing else
    // is left in the run's folder.
    writeFile(first + "/Contents/Resources/left over.txt", "old");
    const std::string second = STANDALONE_CREATE_TEST(games + "/Space.vlk", false);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(fs::exists(STANDALONE_GAMEFILE(second)));
    EXPECT_FALSE(fs::exists(second + "/Contents/Resources/left over.txt"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(common::FILE_TEMPDIR())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Space.app"});
    fs::remove_all(first);
    EXPECT_TRUE(messages().empty());
}

TEST_F(StandAlone, ABundleChosenAgainIsReplacedWholeOrKeptWhenTheBuildFails)
{
    const std::string bundle = games + "/Space.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    writeFile(bundle + "/Contents/Resources/left over.txt", "old");
    EXPECT_TRUE(STANDALONE_BUILDREPLACING(bundle, false));
    EXPECT_TRUE(fs::exists(STANDALONE_GAMEFILE(bundle)));
    EXPECT_FALSE(fs::exists(bundle + "/Contents/Resources/left over.txt"));
    EXPECT_FALSE(fs::exists(bundle + "/Space.app"));

    writeFile(bundle + "/Contents/Resources/left over.txt", "old");
    fs::remove_all(root / "Quon70.app");
    EXPECT_FALSE(STANDALONE_BUILDREPLACING(bundle, false));
    EXPECT_EQ(testing_support::readFileText(bundle + "/Contents/Resources/left over.txt"), "old");
    EXPECT_TRUE(fs::exists(STANDALONE_GAMEFILE(bundle)));
    // Nothing is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(games)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Space.app"});
}

// A game file that cannot be written whole (the disk fills part-way through the pieces it
// is written in) fails the build, says so and leaves the bundle it was to replace as it
// was. The build runs in a child, where the full disk stays.
TEST_F(StandAlone, AGameFileCutShortByAFullDiskKeepsTheOldBundle)
{
    std::mt19937 noise(4);
    CSprite* sprite = SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX);
    for (int i = 0; i < 3; ++i) sprite->ADDBITMAP(testing_support::noiseImage(640, noise).get());
    const std::string bundle = games + "/Space.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string old = testing_support::readFileText(STANDALONE_GAMEFILE(bundle));
    ASSERT_GT(old.size(), 3u << 20);
    const auto namesIn = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> resources = namesIn(bundle + "/Contents/Resources");
    const testing_support::RChildRun run = testing_support::RUNINCHILD(
        [] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{2u << 20, 2u << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&](std::string& told) {
            const bool built = STANDALONE_BUILDREPLACING(bundle, false);
            for (const std::string& text : messages()) told += text + "\n";
            return built ? 0 : 1;
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.told, "Error : Cannot write " + STANDALONE_GAMEFILE(bundle) +
                        ": File too large\nError Creating Stand-Alone: Cannot save the game file.\n");
    EXPECT_EQ(testing_support::readFileText(STANDALONE_GAMEFILE(bundle)), old);
    EXPECT_EQ(namesIn(games), std::vector<std::string>{"Space.app"});
    EXPECT_EQ(namesIn(bundle + "/Contents/Resources"), resources);
}

TEST_F(StandAlone, FailuresShowTheirMessagesAndLeaveNoGameFile)
{
    struct Case {
        const char* what;
        std::string remove;
        std::int32_t code;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"no packed file", root / "Velmora.app/Contents/MacOS/dxdata", STANDALONE_NOPACKED,
         {"File Not Found : " + (root / "Velmora.app/Contents/MacOS/dxdata"),
          "Error Creating Stand-Alone: Cannot find the required dlls."}},
        {"no runner", root / "Quon70.app", STANDALONE_NORUNNER,
         {"Failed to copy Quon70 from " + (root / "Velmora.app/Contents/MacOS/../../../") + ". Error : 2.",
          "Error Creating Stand-Alone: Cannot find valid runner data."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes->calls.clear();
        fs::remove_all(c.remove);
        const std::string bundle = games + "/Broken.app";
        EXPECT_FALSE(STANDALONESAVEFILE(bundle, "", false));
        EXPECT_EQ(messages(), c.shown);
        EXPECT_FALSE(fs::exists(STANDALONE_GAMEFILE(bundle)));
        EXPECT_EQ(editor->progress, -1);
    }
}

namespace {

// Editor dialogs that do AT with each percentage a build reaches, and are silent otherwise:
// a build that meets something part-way in its work.
class CProgressHook final : public IEditorDialogs {
public:
    explicit CProgressHook(std::function<void(int)> at) : at(std::move(at)) {}
    std::optional<std::string> input(std::string_view a, std::string_view b, std::string_view c) override
    {
        return silent.input(a, b, c);
    }
    bool values(std::string_view a, const std::vector<std::string>& b, std::vector<std::int32_t>& c) override
    {
        return silent.values(a, b, c);
    }
    int buttons(std::string_view a, std::string_view b, const std::vector<std::string>& c, int d) override
    {
        return silent.buttons(a, b, c, d);
    }
    std::optional<std::int32_t> colour(std::int32_t start) override { return silent.colour(start); }
    std::optional<std::string> font(std::string_view start) override { return silent.font(start); }
    std::int32_t popupMenu(const std::vector<RMenuItem>& items) override { return silent.popupMenu(items); }
    void busy(bool) override {}
    void progressShow(std::string_view, bool) override {}
    void progressSet(int percent) override { at(percent); }
    void progressHide() override {}

private:
    std::function<void(int)> at;
    CSilentEditorDialogs silent;
};

// A lack of memory once the build is past the copy of the runner's files, as the game file
// is written: a lack of memory part-way in the work.
std::unique_ptr<IEditorDialogs> shortOfMemoryInTheWork()
{
    return std::make_unique<CProgressHook>([](int percent) {
        if (percent > 40) throw std::bad_alloc();
    });
}

}  // namespace

// A build whose work aside cannot run (the system refuses its thread, or it runs out of
// memory part-way in it) says so naming the command and the cause, and nothing else: Create
// Executable keeps the bundle it was to replace and leaves nothing beside it, and a test run
// has no bundle to play.
TEST_F(StandAlone, ABuildWhoseWorkCannotRunSaysWhyAndKeepsTheOldBundle)
{
    const std::string bundle = games + "/Space.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string old = testing_support::readFileText(STANDALONE_GAMEFILE(bundle));
    // The game the failed builds were to write differs from the one in the bundle.
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    struct Row {
        const char* what;
        TAsideRunner runner;
        bool shortInTheWork;
    };
    const Row rows[] = {
        {"no thread", [](const std::function<void()>&) { throw CThreadRefused(EAGAIN); }, false},
        {"out of memory in the work", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TAsideRunner before = RUNASIDE_SET(row.runner);
        std::unique_ptr<IEditorDialogs> dialogs =
            row.shortInTheWork ? EDITORDIALOGS_SET(shortOfMemoryInTheWork()) : nullptr;
        boxes->calls.clear();
        EXPECT_FALSE(STANDALONE_BUILDREPLACING(bundle, false));
        const auto said = [&](const char* command) {
            return row.shortInTheWork ? RUNASIDE_NOMEMORY(command) : RUNASIDE_NOTHREAD(command, EAGAIN);
        };
        EXPECT_EQ(messages(), std::vector<std::string>{said("create the stand-alone game")});
        EXPECT_EQ(testing_support::readFileText(STANDALONE_GAMEFILE(bundle)), old);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(games)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Space.app"});

        boxes->calls.clear();
        EXPECT_EQ(STANDALONE_CREATE_TEST("", false), "");
        EXPECT_EQ(messages(), std::vector<std::string>{said("build the game for its test run")});
        if (dialogs) EDITORDIALOGS_SET(std::move(dialogs));
        RUNASIDE_SET(before);
    }
}

TEST_F(StandAlone, AnIconOfTheOriginalFormatIsKeptByteForByteAndTheNameStaysText)
{
    const std::string icon = std::string("icns\0\x01\xff", 7);
    OPTION_SETTINGS.icon.assign(icon.begin(), icon.end());
    const std::string bundle = games + "/Tom & <Jerry>.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    EXPECT_EQ(testing_support::readFileText(bundle + "/Contents/Resources/Quon70.icns"), icon);
    // Bytes that are no picture show the built-in icon.
    const std::vector<std::uint8_t> png = OPTION_ICONPNG();
    EXPECT_EQ(testing_support::readFileText(bundle + "/Contents/Resources/Quon70.png"), std::string(png.begin(), png.end()));
    const std::string plist = testing_support::readFileText(bundle + "/Contents/Info.plist");
    EXPECT_NE(plist.find("<string>Tom &amp; &lt;Jerry&gt; for Mac</string>"), std::string::npos);
    EXPECT_TRUE(fs::exists(bundle + "/Contents/Resources/Tom & <Jerry>.v70"));
}

TEST_F(StandAlone, TheBundlesTopHoldsAStartProgramItsDesktopEntryAndTheIcon)
{
    const std::string bundle = games + "/My \"Space\" $1.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string start = bundle + "/My \"Space\" $1";
    EXPECT_EQ(testing_support::readFileText(start).substr(0, 10), "#!/bin/sh\n");
    EXPECT_NE(fs::status(start).permissions() & fs::perms::others_exec, fs::perms::none);
    // The start program runs the bundle's runner, which stands in for the game here.
    std::string output;
    EXPECT_TRUE(DESKTOP_RUN({start}, output));

    const std::string entryPath = bundle + "/My \"Space\" $1.desktop";
    std::string problems;
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", entryPath}, problems)) << problems;
    EXPECT_EQ(problems, "");
    const std::string entry = testing_support::readFileText(entryPath);
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "Name")), "My \"Space\" $1");
    // The entry starts the start program beside it through the shell, its full path given
    // too for launchers that do not say where the entry lies (%k).
    const std::string exec = DESKTOP_UNVALUE(DESKTOP_KEY(entry, "Exec"));
    const std::vector<std::string> words = DESKTOP_EXECWORDS(exec);
    ASSERT_EQ(words.size(), 5u) << exec;
    EXPECT_EQ(words[0], "/bin/sh");
    EXPECT_EQ(words.back(), start);
    EXPECT_TRUE(exec.ends_with(" %k")) << exec;
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "Icon")), bundle + "/My \"Space\" $1.png");
    // The runner's window is of the class the entry names, the bundle's name; the entry is
    // a program, as file managers want before they start it.
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "StartupWMClass")), "My \"Space\" $1");
    EXPECT_EQ(fs::status(entryPath).permissions() & fs::perms::all, fs::perms(0755));
    const std::vector<std::uint8_t> png = OPTION_ICONPNG();
    EXPECT_EQ(testing_support::readFileText(bundle + "/My \"Space\" $1.png"), std::string(png.begin(), png.end()));
}

TEST_F(StandAlone, TheVersionInformationStandsInTheBundleAndTheDesktopEntry)
{
    OPTION_SETTINGS.versionMajor = 2;
    OPTION_SETTINGS.versionMinor = 5;
    OPTION_SETTINGS.versionRelease = 1;
    OPTION_SETTINGS.versionBuild = 30;
    OPTION_SETTINGS.versionCompany = "Tom & Co";
    OPTION_SETTINGS.versionProduct = "Maze";
    OPTION_SETTINGS.versionCopyright = "(c) 2026 <Tom>";
    OPTION_SETTINGS.versionDescription = "A maze to get out of";
    const std::string bundle = games + "/Maze.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string plist = testing_support::readFileText(bundle + "/Contents/Info.plist");
    for (const char* part : {"<key>CFBundleVersion</key>\n\t<string>2.5.1.30</string>",
                             "<key>CFBundleShortVersionString</key>\n\t<string>2.5.1</string>",
                             "<key>NSHumanReadableCopyright</key>\n\t<string>(c) 2026 &lt;Tom&gt;</string>",
                             "<key>VelmoraCompany</key>\n\t<string>Tom &amp; Co</string>",
                             "<key>VelmoraProduct</key>\n\t<string>Maze</string>"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(plist.find(part), std::string::npos) << plist;
    }
    EXPECT_LT(plist.find("CFBundleVersion"), plist.find("</dict>"));
    const std::string entryPath = bundle + "/Maze.desktop";
    std::string problems;
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", entryPath}, problems)) << problems;
    EXPECT_EQ(problems, "");
    const std::string entry = testing_support::readFileText(entryPath);
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "Comment")), "A maze to get out of");
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "X-Velmora-Version")), "2.5.1.30");
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "X-Velmora-Company")), "Tom & Co");
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "X-Velmora-Product")), "Maze");
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "X-Velmora-Copyright")), "(c) 2026 <Tom>");
}

TEST_F(StandAlone, TheChosenIconTravelsWithTheProjectAndNeverIntoAnotherGame)
{
    common::CBitmap red(16, 16, 32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) red.setArgb(x, y, x < 8 ? 0xFFFF0000u : 0x8000FF00u);
    std::vector<std::uint8_t> chosen;
    ASSERT_TRUE(common::PICTURE_SAVEPNG(red, chosen));
    writeFile(root / "red.png", std::string(chosen.begin(), chosen.end()));
    ROptionEdit edit = OPTIONFORM_FILL();
    edit.iconFile = root / "red.png";
    OPTIONFORM_APPLY(edit);
    ASSERT_TRUE(RESOURCE_SAVE(games + "/Red.vlk"));
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(games + "/Red.vlk"));

    const std::string bundle = games + "/Red.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    common::RPicture shown;
    ASSERT_TRUE(common::PICTURE_LOADFROMFILE(bundle + "/Red.png", shown));
    EXPECT_EQ(shown.bitmap, red);
    ASSERT_TRUE(common::PICTURE_LOADFROMFILE(bundle + "/Contents/Resources/Quon70.png", shown));
    EXPECT_EQ(shown.bitmap, red);

    // A new game has the built-in icon again.
    RESOURCE_INIT();
    ASSERT_EQ(SAVESTANDALONE(games + "/New.app", "", false), STANDALONE_OK);
    ASSERT_TRUE(common::PICTURE_LOADFROMFILE(games + "/New.app/New.png", shown));
    common::RPicture builtIn;
    ASSERT_TRUE(common::PICTURE_LOAD(OPTION_SETTINGS.icon.data(), OPTION_SETTINGS.icon.size(), builtIn));
    EXPECT_EQ(shown.bitmap, builtIn.bitmap);
}

// A game chosen to go into a folder that is not there yet goes into that folder, made for
// it, when the folder that would hold it is there. Otherwise the message says what is wrong
// with the place chosen, naming it and none of the editor's own folders, and nothing is
// made.
TEST_F(StandAlone, ABundleGoesIntoANewFolderOrTheMessageSaysWhatIsWrongWithThePlace)
{
    EXPECT_TRUE(STANDALONE_BUILDREPLACING(games + "/New/Space.app", false));
    EXPECT_TRUE(fs::exists(STANDALONE_GAMEFILE(games + "/New/Space.app")));
    EXPECT_TRUE(messages().empty());

    writeFile(games + "/taken", "x");
    const std::string tooLong(300, 'x');
    struct Case {
        std::string bundle;
        std::string shown;
    };
    const Case cases[] = {
        {games + "/No/Such/Space.app", "Error Creating Stand-Alone: The game's folder cannot be made, as the folder "
                                       "that would hold it does not exist.\n" + games + "/No/Such"},
        {games + "/taken/Space.app", "Error Creating Stand-Alone: A file stands where the game's folder would be.\n" +
                                         games + "/taken"},
        {games + "/taken/Sub/Space.app", "Error Creating Stand-Alone: The game's folder cannot be made, as the "
                                         "folder that would hold it does not exist.\n" + games + "/taken/Sub"},
        {games + "/" + tooLong + ".app",
         "Error Creating Stand-Alone: Cannot write the game into its folder (File name too long).\n" + games},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        boxes->calls.clear();
        EXPECT_FALSE(STANDALONE_BUILDREPLACING(c.bundle, false));
        EXPECT_EQ(messages(), std::vector<std::string>{c.shown});
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(games)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"New", "taken"}));
    }
}

// Only Run in Debug mode builds a game for a debug run: a normal run and a stand-alone game
// carry the flag off, so that a stand-alone game never shows the debug window.
TEST_F(StandAlone, OnlyARunInDebugModeBuildsTheGameForADebugRun)
{
    PREF_HIDEWAIT = true;
    struct Case {
        const char* name;
        std::function<std::string()> build;
        bool debug;
    };
    const Case cases[] = {
        {"run normally", [&] { GAMEFILENAME = games + "/Plain.vlk"; RUNGAME(false); return common::FILE_TEMPDIR() + "/Plain.app"; }, false},
        {"run in debug mode", [&] { GAMEFILENAME = games + "/Debug.vlk"; RUNGAME(true); return common::FILE_TEMPDIR() + "/Debug.app"; }, true},
        {"create executable", [&] {
             boxes->paths.push_back(games + "/Made.app");
             STANDALONE_CREATE_NORMAL(games + "/Made.vlk");
             return games + "/Made.app";
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string game = testing_support::readFileText(STANDALONE_GAMEFILE(c.build()));
        ASSERT_GT(game.size(), 12u);
        EXPECT_EQ(Bytes(game.begin() + 8, game.begin() + 12), (Bytes{std::uint8_t(c.debug ? 1 : 0), 0, 0, 0}));
    }
}

TEST_F(StandAlone, AGameWithoutARoomIsNotRun)
{
    RESOURCE_INIT();
    ROOM_DELETE(ROOM_ADD());
    GAMEFILENAME = games + "/Empty.vlk";
    EXPECT_FALSE(RUNGAME(false));
    EXPECT_EQ(messages(), std::vector<std::string>{"A game must have at least one room to run."});
    EXPECT_FALSE(fs::exists(games + "/Empty.app"));
}

// What the front's hiding and showing saw, in order, with what the message boxes said.
std::vector<std::string> windowSteps;

TEST_F(StandAlone, ATestRunStartsTheBundlesRunnerAndSaysWhenItCannot)
{
    windowSteps.clear();
    STANDALONE_SETTESTRUNWINDOWS({[] { windowSteps.push_back("hide"); }, [] { windowSteps.push_back("show"); }});
    PREF_HIDEWAIT = true;
    GAMEFILENAME = games + "/Run.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fs::exists(common::FILE_TEMPDIR() + "/Run.app/Contents/Resources/Run.v70"));
    EXPECT_EQ(windowSteps, (std::vector<std::string>{"hide", "show"}));

    // A start that fails still brings the main window back, after its message.
    fs::remove(root / "Quon70.app/Contents/MacOS/Quon70");
    GAMEFILENAME = games + "/Stop.vlk";
    EXPECT_FALSE(RUNGAME(true));
    EXPECT_EQ(messages(), std::vector<std::string>{"Failed to run the game :" + common::FILE_TEMPDIR() +
                                                   "/Stop.app. Could not start its process (No such file or directory)."});
    EXPECT_EQ(windowSteps, (std::vector<std::string>{"hide", "show", "hide", "show"}));

    // Without waiting nothing is hidden; a failed build hides nothing either.
    PREF_HIDEWAIT = false;
    GAMEFILENAME = games + "/Free.vlk";
    RUNGAME(false);
    fs::remove_all(root / "Quon70.app");
    GAMEFILENAME = games + "/Broken.vlk";
    PREF_HIDEWAIT = true;
    EXPECT_FALSE(RUNGAME(false));
    EXPECT_EQ(windowSteps.size(), 4u);
    STANDALONE_SETTESTRUNWINDOWS({});
}

// The game of a test run works in the project's folder, where its screenshots and the
// files it writes by name belong, not in the folder the editor was started from.
TEST_F(StandAlone, ATestRunPlaysInTheProjectsFolder)
{
    const std::string runner = root / "Quon70.app/Contents/MacOS/Quon70";
    fs::remove(runner);
    std::ofstream(runner) << "#!/bin/sh\npwd -P > \"" << (root / "ran-in") << "\"\n";
    fs::permissions(runner, fs::perms::owner_all);
    PREF_HIDEWAIT = true;
    GAMEFILENAME = games + "/Shots.vlk";
    ASSERT_NE(fs::current_path(), fs::path(games));
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_EQ(testing_support::readFileText(root / "ran-in"), fs::canonical(games).string() + "\n");
}

// A game never saved plays in the run's temporary folder, which goes when the editor ends:
// its runner is told to keep the key's screenshots in the user's pictures folder, as the
// desktop's user folders name it, else in the home folder. A saved game keeps them beside
// its project, and its runner is told nothing.
TEST_F(StandAlone, ATestRunOfAGameNeverSavedKeepsItsScreenshotsWithTheUsersPictures)
{
    const std::string runner = root / "Quon70.app/Contents/MacOS/Quon70";
    fs::remove(runner);
    std::ofstream(runner) << "#!/bin/sh\nprintf '%s' \"${" << common::FILE_SCREENSHOTFOLDER << "-none}\" > \""
                          << (root / "told") << "\"\n";
    fs::permissions(runner, fs::perms::owner_all);
    const std::string home = root / "home";
    fs::create_directories(home + "/Bilder");
    fs::create_directories(home + "/My \"Pictures\"");
    const testing_support::CScopedEnv user{"HOME", home};
    const testing_support::CScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
    PREF_HIDEWAIT = true;
    struct Case {
        const char* what;
        std::optional<std::string> userDirs;
        std::string project;
        std::string told;
    };
    const Case cases[] = {
        {"the pictures folder the desktop names", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", home + "/Bilder"},
        {"an absolute one, quoted", "XDG_PICTURES_DIR=\"" + home + "/My \\\"Pictures\\\"/\"\n", "",
         home + "/My \"Pictures\""},
        {"a pictures folder that is not there", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", home},
        {"no user folders", std::nullopt, "", home},
        {"a saved game", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", games + "/Saved.vlk", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(home + "/.config/user-dirs.dirs");
        if (c.userDirs) writeFile(home + "/.config/user-dirs.dirs", *c.userDirs);
        GAMEFILENAME = c.project;
        EXPECT_TRUE(RUNGAME(false));
        EXPECT_EQ(testing_support::readFileText(root / "told"), c.told);
    }
    EXPECT_TRUE(messages().empty());
}

TEST(StandAloneLog, TheErrorsOfARunnersLogAreItsMessages)
{
    const struct {
        const char* log;
        const char* errors;
    } cases[] = {
        {"", ""},
        {"STATUS INFO : @ 10:00:00 MSG : Loading Game File : a.v70 IN : LoadGame\r\n", ""},
        {"*** ERROR *** : @ 10:00:00 MSG : Failed to compile the scripts. IN : PrepareGame\r\n",
         "Failed to compile the scripts."},
        // A message of several lines, then a second error; warnings and status lines are left out.
        {"STATUS INFO : @ 10:00:00 MSG : Loading IN : LoadGame\r\n"
         "*** ERROR *** : @ 10:00:01 MSG : COMPILATION ERROR in Script scr_a\r\nError in code at line 1:\r\n"
         "   a = ;\r\n IN : CompileScripts\r\n"
         "=== WARNING === : @ 10:00:01 MSG : slow IN : Step\r\n"
         "*** ERROR *** : @ 10:00:02 MSG : Failed to compile the scripts. IN : PrepareGame\r\n",
         "COMPILATION ERROR in Script scr_a\nError in code at line 1:\n   a = ;\n\nFailed to compile the scripts."},
        {"*** ERROR *** : @ 10:00:00 MSG : no place", "no place"},
        // A compile error as the runner writes it: its own lines broken by carriage returns
        // alone, then the compiler's note of the step that failed, which is left out, then
        // the headline naming what failed to compile, which comes before the compiler's
        // detail; other entries of the compiler, and notes elsewhere, stay.
        {"*** ERROR *** : @ 10:00:00 MSG : Error in code at line 1:\r   x = ;\r\rat position 5: Unexpected symbol in "
         "expression. IN : Code_Report_Error\r\n"
         "*** ERROR *** : @ 10:00:00 MSG : Code_Convert3_Program FAILED. IN : CCode.Compile\r\n"
         "*** ERROR *** : @ 10:00:00 MSG : COMPILATION ERROR in code action. IN : CAction.Compile\r\n"
         "*** ERROR *** : @ 10:00:00 MSG : Failed to compile the actions in the objects. IN : PrepareGame\r\n",
         "COMPILATION ERROR in code action.\nError in code at line 1:\n   x = ;\n\nat position 5: Unexpected symbol in "
         "expression.\nFailed to compile the actions in the objects."},
        {"*** ERROR *** : @ 10:00:00 MSG : Internal Error: Recompiling compiled code. IN : CCode.Compile\r\n"
         "*** ERROR *** : @ 10:00:00 MSG : Copy FAILED. IN : Elsewhere\r\n",
         "Internal Error: Recompiling compiled code.\nCopy FAILED."},
        // The headline moves before all of the compiler's entries just before it, and only
        // those: an error between them keeps its place, and a headline after no detail
        // stays where it is.
        {"*** ERROR *** : @ 1 MSG : Error in expression:1 +\r position 3: Unexpected end. IN : Code_Report_Error\r\n"
         "*** ERROR *** : @ 1 MSG : Code_Convert3_Expression FAILED. IN : CCode.Compile\r\n"
         "*** ERROR *** : @ 1 MSG : COMPILATION ERROR in argument : 1 IN : CAction.Compile\r\n"
         "*** ERROR *** : @ 2 MSG : Internal Error: Recompiling compiled code. IN : CCode.Compile\r\n"
         "*** ERROR *** : @ 2 MSG : Elsewhere. IN : Here\r\n"
         "*** ERROR *** : @ 2 MSG : COMPILATION ERROR in Script: scr_b IN : Script_Prepare\r\n"
         "*** ERROR *** : @ 3 MSG : Error in code at line 2:\r   y =\r\rat position 4: Unexpected end. IN : "
         "Code_Report_Error\r\n"
         "=== WARNING === : @ 3 MSG : slow IN : Step\r\n"
         "*** ERROR *** : @ 3 MSG : Code_Convert1 FAILED. IN : CCode.Compile\r\n"
         "*** ERROR *** : @ 3 MSG : COMPILATION ERROR in Script: scr_c IN : Script_Prepare\r\n"
         "*** ERROR *** : @ 3 MSG : Failed to compile the scripts. IN : PrepareGame\r\n",
         "COMPILATION ERROR in argument : 1\nError in expression:1 +\n position 3: Unexpected end.\n"
         "Internal Error: Recompiling compiled code.\nElsewhere.\nCOMPILATION ERROR in Script: scr_b\n"
         "COMPILATION ERROR in Script: scr_c\nError in code at line 2:\n   y =\n\nat position 4: Unexpected end.\n"
         "Failed to compile the scripts."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        EXPECT_EQ(STANDALONE_LOGERRORS(c.log), c.errors);
    }
    EXPECT_EQ(STANDALONE_RUNFAILURE(1, "*** ERROR *** : @ 1 MSG : Stop. IN : Here\r\n"), "Stop.");
    EXPECT_EQ(STANDALONE_RUNFAILURE(-1, ""), "The game ended with a failure (exit status -1).");
}

// A test run whose runner ends with a failure shows the errors of the runner's log, once
// the editor is back; a run that ends well, or leaves an old log behind, says nothing.
TEST_F(StandAlone, ATestRunThatFailsShowsTheRunnersErrors)
{
    windowSteps.clear();
    STANDALONE_SETTESTRUNWINDOWS({[] { windowSteps.push_back("hide"); },
                                  [] { windowSteps.push_back("show"); }});
    PREF_HIDEWAIT = true;
    const std::string runner = root / "Quon70.app/Contents/MacOS/Quon70";
    const auto standIn = [&](const std::string& script) {
        fs::remove(runner);
        writeFile(runner, "#!/bin/sh\n" + script);
        fs::permissions(runner, fs::perms::owner_all);
    };
    // The runner writes the game's log into the user's state folder.
    const std::string logs = common::STATE_FOLDER();
    ASSERT_FALSE(logs.empty());
    standIn("mkdir -p '" + logs + "' && printf '*** ERROR *** : @ 10:00:00 MSG : Failed to compile the scripts. IN : "
            "PrepareGame\\r\\n' > '" + common::LOG_PATH("Broken") + "'\nexit 1\n");
    GAMEFILENAME = games + "/Broken.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_EQ(messages(), std::vector<std::string>{"Failed to compile the scripts."});
    EXPECT_EQ(windowSteps, (std::vector<std::string>{"hide", "show"}));

    // A run that ends well says nothing.
    standIn("exit 0\n");
    GAMEFILENAME = games + "/Fine.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_EQ(messages().size(), 1u);
    // Neither the game's log of an earlier run nor a log beside the runner the bundle
    // copies speaks for a runner that failed without writing one.
    standIn("kill -9 $$\n");
    writeFile(common::LOG_PATH("Killed"), "*** ERROR *** : @ 10:00:00 MSG : Old. IN : PrepareGame\r\n");
    writeFile(runner + ".log", "*** ERROR *** : @ 10:00:00 MSG : Older. IN : PrepareGame\r\n");
    GAMEFILENAME = games + "/Killed.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_EQ(messages().back(), "The game ended with a failure (exit status -1).");
    STANDALONE_SETTESTRUNWINDOWS({});
}

// The errors the game met while it ran are the entries of the runner's error reporter, each
// with the place its text names; the compiler's entries and other notes are not among them.
TEST(RunErrors, EachErrorOfTheRunWithItsPlace)
{
    const std::string log =
        "STATUS INFO : @ 1 MSG : Ready. IN : Load\r\n"
        "*** ERROR *** : @ 1 MSG : Error in code at line 2:\r   y = nosuch;\r\rat position 5: Unknown variable nosuch "
        "IN : Code_Report_Error\r\n"
        "*** ERROR *** : @ 1 MSG : ERROR in\r\naction number 3\r\nof  Step Event\r\nfor object obj_ball:\r\n\r\n"
        "Error in code at line 2:\r   y = nosuch;\r\rat position 5: Unknown variable nosuch IN : Error_Show\r\n"
        "*** ERROR *** : @ 2 MSG : ERROR in\r\naction number 1\r\nat time step 25\r\nof time line tl_intro:\r\n\r\n"
        "Sprite does not exist. IN : Error_Show\r\n"
        "*** ERROR *** : @ 3 MSG : FATAL ERROR in\r\naction number 2\r\nof Other Event: Room Start\r\nfor object "
        "obj_ctl:\r\n\r\nMoving to next room after the last room. IN : Error_Show\r\n"
        "*** ERROR *** : @ 4 MSG : COMPILATION ERROR in string to be executed\rError in code at line 1:\r   x =\r\r"
        "at position 4: Unexpected end. IN : Error_Show\r\n";
    const std::vector<RRunError> errors = STANDALONE_RUNERRORS(log);
    struct Row {
        const char *object, *event, *timeLine;
        std::int32_t step, action, line;
        const char *message, *place;
    };
    const Row rows[] = {
        {"obj_ball", " Step Event", "", -1, 3, 2, "at position 5: Unknown variable nosuch",
         "obj_ball, Step Event, action 3, line 2"},
        {"", "", "tl_intro", 25, 1, 0, "Sprite does not exist.", "tl_intro, step 25, action 1"},
        {"obj_ctl", "Other Event: Room Start", "", -1, 2, 0, "Moving to next room after the last room.",
         "obj_ctl, Other Event: Room Start, action 2"},
        {"", "", "", -1, 0, 1, "at position 4: Unexpected end.", ""},
    };
    ASSERT_EQ(errors.size(), std::size(rows));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(rows[i].message);
        const RRunError& e = errors[i];
        EXPECT_EQ(e.object, rows[i].object);
        EXPECT_EQ(e.event, rows[i].event);
        EXPECT_EQ(e.timeLine, rows[i].timeLine);
        EXPECT_EQ(e.step, rows[i].step);
        EXPECT_EQ(e.action, rows[i].action);
        EXPECT_EQ(e.line, rows[i].line);
        EXPECT_EQ(e.message, rows[i].message);
        EXPECT_EQ(STANDALONE_ERRORPLACE(e), rows[i].place);
    }
    EXPECT_EQ(errors[0].text, "ERROR in\naction number 3\nof  Step Event\nfor object obj_ball:\n\nError in code at line "
                              "2:\n   y = nosuch;\n\nat position 5: Unknown variable nosuch");
}

// An error that comes again (the same message at the same place, as an error of a step event
// does in every step) is one entry with the times it came, in the order each was first met;
// the same message at another place, or another message at the same place, is an entry of its
// own.
TEST(RunErrors, ARepeatedErrorIsOneEntryWithTheTimesItCame)
{
    const auto entry = [](const std::string& object, int line, const std::string& message) {
        return "*** ERROR *** : @ 1 MSG : ERROR in\r\naction number 1\r\nof  Step Event\r\nfor object " + object +
               ":\r\n\r\nError in code at line " + std::to_string(line) + ":\r   code\r\rat position 1: " + message +
               " IN : Error_Show\r\n";
    };
    std::string log = "STATUS INFO : @ 1 MSG : Ready. IN : Load\r\n";
    for (int step = 0; step < 120; ++step) {
        log += entry("obj_ball", 2, "Unknown variable a");
        if (step % 40 == 0) log += entry("obj_wall", 2, "Unknown variable a");
        if (step == 60) log += entry("obj_ball", 2, "Unknown variable b");
        if (step >= 100) log += entry("obj_ball", 3, "Unknown variable a");
    }
    struct Row {
        const char* place;
        const char* message;
        std::int32_t count;
    };
    const Row rows[] = {
        {"obj_ball, Step Event, action 1, line 2", "at position 1: Unknown variable a", 120},
        {"obj_wall, Step Event, action 1, line 2", "at position 1: Unknown variable a", 3},
        {"obj_ball, Step Event, action 1, line 2", "at position 1: Unknown variable b", 1},
        {"obj_ball, Step Event, action 1, line 3", "at position 1: Unknown variable a", 20},
    };
    const std::vector<RRunError> errors = STANDALONE_RUNERRORS(log);
    ASSERT_EQ(errors.size(), std::size(rows));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(STANDALONE_ERRORPLACE(errors[i]), rows[i].place);
        EXPECT_EQ(errors[i].message, rows[i].message);
        EXPECT_EQ(errors[i].count, rows[i].count);
    }
}

// A test run that ends well but met errors hands them to the front, which shows them in a
// window of their own; a run without errors hands nothing.
TEST_F(StandAlone, ATestRunThatEndsWellReportsItsErrors)
{
    static std::vector<RRunError> reported;
    static int reports = 0;
    reported.clear();
    reports = 0;
    STANDALONE_SETTESTRUNWINDOWS({nullptr, nullptr, [](const std::vector<RRunError>& errors) {
                                      reported = errors;
                                      ++reports;
                                  }});
    PREF_HIDEWAIT = true;
    const std::string runner = root / "Quon70.app/Contents/MacOS/Quon70";
    const std::string logs = common::STATE_FOLDER();
    ASSERT_FALSE(logs.empty());
    const auto standIn = [&](const std::string& script) {
        fs::remove(runner);
        writeFile(runner, "#!/bin/sh\n" + script);
        fs::permissions(runner, fs::perms::owner_all);
    };
    standIn("mkdir -p '" + logs + "' && printf '*** ERROR *** : @ 1 MSG : ERROR in\\r\\naction number 1\\r\\nof Step "
            "Event\\r\\nfor object obj_a:\\r\\n\\r\\nBad. IN : Error_Show\\r\\n' > '" + common::LOG_PATH("Erring") +
            "'\nexit 0\n");
    GAMEFILENAME = games + "/Erring.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(reports, 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(STANDALONE_ERRORPLACE(reported[0]), "obj_a, Step Event, action 1");
    EXPECT_EQ(reported[0].message, "Bad.");

    standIn("exit 0\n");
    GAMEFILENAME = games + "/Fine.vlk";
    EXPECT_TRUE(RUNGAME(false));
    EXPECT_EQ(reports, 1);
    STANDALONE_SETTESTRUNWINDOWS({});
}

TEST_F(StandAlone, AGameHoldingEveryKindLoadsWhollyInTheRunner)
{
    for (RTreeNode* kind : {SOUNDROOT, SPRITEROOT, BACKGROUNDROOT, PATHROOT, SCRIPTROOT, FONTROOT, TIMELINEROOT,
                            OBJECTROOT, OBJECTROOT, ROOMROOT})
        RESOURCETREE_ADD(kind, RTYPE_ITEM, kind->data.RKIND);
    OBJECT_DATA(1)->O_PARENT = 0;
    OBJECT_DATA(1)->GETEVENTDIRECT(0, 0)->ADD(0, 0);
    TIMELINE_DATA(0)->GETEVENT(TIMELINE_DATA(0)->ADD(3))->ADD(0, 0);
    ROOM_DATA(1)->ADD(8, 8, 1);
    const std::string bundle = games + "/Every.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string text = testing_support::readFileText(STANDALONE_GAMEFILE(bundle));
    testing_support::RRunnerGameCounts counts;
    ASSERT_TRUE(testing_support::loadRunnerGame(Bytes(text.begin(), text.end()), counts));
    EXPECT_EQ(counts, (testing_support::RRunnerGameCounts{1, 2, 1, 1, 1, 1, 1, 2, 2}));
}

// A runner that logged beside its program in its bundle, as older ones did, hands no log
// on to the games made from its bundle.
TEST_F(StandAlone, NoLogOfTheRunnersBundleTravelsIntoAGame)
{
    writeFile(root / "Quon70.app/Contents/MacOS/Quon70.log", "*** ERROR *** : @ 1 MSG : /home/maker/a.vlk IN : X\r\n");
    writeFile(root / "Quon70.app/Contents/Resources/notes.log", "kept apart too");
    const std::string bundle = games + "/Clean.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    EXPECT_TRUE(fs::exists(bundle + "/Contents/MacOS/Quon70"));
    EXPECT_TRUE(fs::exists(bundle + "/Contents/Resources/CreatedWithVL.bmp"));
    for (const auto& entry : fs::recursive_directory_iterator(bundle))
        EXPECT_NE(entry.path().extension(), ".log") << entry.path();
}

// The runner's Frameworks folder links the system's libraries a game needs beyond the base:
// a game's bundle holds the libraries themselves, under the names the loader asks for.
TEST_F(StandAlone, AGamesBundleHoldsTheLibrariesTheRunnersFrameworksLinkTo)
{
    writeFile(root / "system/libthere.so.1.2", "library bytes");
    writeFile(root / "system/plugins/libqxcb.so", "plugin bytes");
    fs::create_directories(root / "Quon70.app/Contents/Frameworks/platforms");
    fs::create_symlink("../../../system/libthere.so.1.2", root / "Quon70.app/Contents/Frameworks/libthere.so.1");
    fs::create_symlink(root / "system/plugins/libqxcb.so", root / "Quon70.app/Contents/Frameworks/platforms/libqxcb.so");
    // A stand-alone game carries copies; a test run's bundle, elsewhere on the maker's
    // machine, links to the libraries themselves, the relative link included.
    for (const TLibraries libraries : {TLibraries::Carried, TLibraries::Linked}) {
        const bool carried = libraries == TLibraries::Carried;
        SCOPED_TRACE(carried ? "carried" : "linked");
        const std::string bundle = games + (carried ? "/Carried.app" : "/tests/Linked.app");
        fs::create_directories(fs::path(bundle).parent_path());
        ASSERT_EQ(SAVESTANDALONE(bundle, "", false, libraries), STANDALONE_OK);
        const fs::path frameworks = fs::path(bundle) / "Contents/Frameworks";
        for (const auto& [name, bytes, system] :
             {std::tuple{"libthere.so.1", "library bytes", "system/libthere.so.1.2"},
              {"platforms/libqxcb.so", "plugin bytes", "system/plugins/libqxcb.so"}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(fs::is_regular_file(fs::symlink_status(frameworks / name)), carried);
            if (!carried) EXPECT_EQ(fs::read_symlink(frameworks / name), fs::canonical(root / system));
            EXPECT_EQ(testing_support::readFileText(frameworks / name), bytes);
        }
    }
    EXPECT_TRUE(messages().empty());
}

// The number of a process that has ended.
// What a folder holds as the tests here make it: a bundle of the game G (its game file, its
// start program and a note naming which one it is), a bundle left half made (the note alone),
// or a plain file.
void makeEntry(const fs::path& at, const std::string& what)
{
    if (what == "file") {
        writeFile(at, "a file");
        return;
    }
    writeFile(at / "which", what);
    if (what == "half") return;
    writeFile(at / "Contents/Resources/G.v70", "game " + what);
    writeFile(at / "G", "#!/bin/sh\n");
}

// Each entry of FOLDER and what it is: the note of a bundle, or "file".
std::map<std::string, std::string> entriesOf(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename()] =
            entry.is_directory() ? testing_support::readFileText(entry.path() / "which") : std::string("file");
    return entries;
}

// A bundle made under its hidden name takes the place of whatever stood under the user's
// name: in one exchange where the file system offers one, else by setting the earlier one
// aside for the moment the new one moves in. A placing that fails leaves the earlier one.
// Nothing else is left beside it.
TEST_F(StandAlone, ACompleteBundleTakesThePlaceOfWhatStoodUnderItsName)
{
    struct Case {
        const char* what;
        const char* earlier;  // what stands under the name before: "" for nothing
        int refusal;          // the exchange's error, 0 for the system's own exchange
        int result;
        const char* left;     // what stands under the name after
    };
    const Case cases[] = {
        {"exchanged", "old", 0, 0, "new"},
        {"no exchange on this file system", "old", EINVAL, 0, "new"},
        {"no exchange in this system", "old", ENOSYS, 0, "new"},
        {"nothing there before", "", EACCES, 0, "new"},
        {"a file there before", "file", 0, 0, "new"},
        {"a file there, no exchange", "file", EINVAL, 0, "new"},
        {"the exchange fails", "old", EACCES, EACCES, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(games) / c.what;
        fs::create_directories(folder);
        const std::string target = folder / "G.app";
        if (*c.earlier) makeEntry(target, c.earlier);
        const std::string staging = newBundleName(target, ::getpid());
        makeEntry(staging, "new");
        const auto exchange = [&](const std::string& a, const std::string& b) {
            return c.refusal != 0 ? c.refusal : exchangePaths(a, b);
        };
        EXPECT_EQ(placeBundle(staging, target, exchange), c.result);
        std::map<std::string, std::string> expected{{"G.app", c.left}};
        // A failed placing leaves the new bundle to its build, which removes it.
        if (c.result != 0) expected[fs::path(staging).filename()] = "new";
        EXPECT_EQ(entriesOf(folder), expected);
    }
}

// What builds of ended processes left when they were killed goes at the next build or start:
// an earlier bundle set aside goes back under its name where that holds none or a half
// bundle, and every other hidden bundle goes. The work of a running build stays, as do a
// file the user put under the name and names of anything else.
TEST_F(StandAlone, WhatKilledBuildsLeftGoesAndAnEarlierBundleSetAsideComesBack)
{
    using TEntries = std::map<std::string, std::string>;
    const std::string ended = std::to_string(testing_support::ENDEDPROCESS()), running = std::to_string(::getppid()),
                      own = std::to_string(::getpid());
    struct Case {
        const char* what;
        TEntries before, after;
    };
    const Case cases[] = {
        {"a new bundle killed while it was made", {{"G.app", "old"}, {".G.app.new" + ended, "half"}}, {{"G.app", "old"}}},
        {"a first bundle killed while it was made", {{".G.app.new" + ended, "half"}}, {}},
        {"killed with the new bundle in place, the earlier one on its way out",
         {{"G.app", "new"}, {".G.app.new" + ended, "old"}},
         {{"G.app", "new"}}},
        {"killed with the earlier bundle set aside and nothing under the name",
         {{".G.app.old" + ended, "old"}, {".G.app.new" + ended, "new"}},
         {{"G.app", "old"}}},
        {"the earlier bundle set aside, a half one under the name",
         {{"G.app", "half"}, {".G.app.old" + ended, "old"}},
         {{"G.app", "old"}}},
        {"the earlier bundle set aside after the new one moved in",
         {{"G.app", "new"}, {".G.app.old" + ended, "old"}},
         {{"G.app", "new"}}},
        {"a file the user put under the name", {{"G.app", "file"}, {".G.app.old" + ended, "old"}},
         {{"G.app", "file"}, {".G.app.old" + ended, "old"}}},
        {"a running build's work",
         {{"G.app", "old"}, {".G.app.new" + running, "half"}, {".G.app.old" + running, "old"}},
         {{"G.app", "old"}, {".G.app.new" + running, "half"}, {".G.app.old" + running, "old"}}},
        {"what this editor left", {{"G.app", "old"}, {".G.app.new" + own, "half"}}, {{"G.app", "old"}}},
        {"names of anything else",
         {{".G.app.new", "half"}, {".G.app.newer" + ended, "half"}, {"G.app.new" + ended, "half"},
          {".G.app.new0", "half"}, {".new" + ended, "half"}},
         {{".G.app.new", "half"}, {".G.app.newer" + ended, "half"}, {"G.app.new" + ended, "half"},
          {".G.app.new0", "half"}, {".new" + ended, "half"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(games) / c.what;
        fs::create_directories(folder);
        for (const auto& [name, what] : c.before) makeEntry(folder / name, what);
        removeBuildLeftovers(folder);
        EXPECT_EQ(entriesOf(folder), c.after);
        EXPECT_EQ(bundleComplete(folder / "G.app"), c.after.contains("G.app") && c.after.at("G.app") != "half" &&
                                                        c.after.at("G.app") != "file");
    }
}

// A disk that fills during the build is named as such, wherever the build meets it: in the
// copy of the runner's files or in the game file. Nothing is left on the disk. The disk is a
// small file system of the child's own, where the machine lets a test mount one.
TEST_F(StandAlone, AFullDiskIsSaidAsSuchAndLeavesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> fill;
        std::vector<std::string> told;
    };
    const std::string big = root / "Quon70.app/Contents/Resources/big.dat";
    const Case cases[] = {
        {"the runner's copy", [&] { writeFile(big, std::string(2 << 20, 'b')); },
         {"Error Creating Stand-Alone: Cannot copy the runner's file into the game (No space left on device).\n" + big}},
        {"the game file",
         [] {
             std::mt19937 noise(4);
             CSprite* sprite = SPRITE_DATA(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)->data.INDEX);
             for (int i = 0; i < 3; ++i) sprite->ADDBITMAP(testing_support::noiseImage(640, noise).get());
         },
         {"Error : Cannot write " + games + "/Full.app/Contents/Resources/Full.v70: No space left on device",
          "Error Creating Stand-Alone: Cannot save the game file."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::RChildRun run = testing_support::RUNINCHILD(
            [&] {
                // The disk goes with the child.
                const std::string size = "size=" + std::to_string(1 << 20);
                if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("tmpfs", games.c_str(), "tmpfs", 0, size.c_str()) != 0)
                    ::_exit(125);
            },
            [&](std::string& told) {
                c.fill();
                const bool built = STANDALONESAVEFILE(games + "/Full.app", "", false);
                for (const std::string& text : messages()) told += text + "\n";
                told += "left:";
                for (const auto& entry : fs::directory_iterator(games)) told += " " + entry.path().filename().string();
                return built ? 0 : 1;
            });
        fs::remove(big);
        if (run.status == 125) GTEST_SKIP() << "no file system of the test's own here";
        std::string told;
        for (const std::string& line : c.told) told += line + "\n";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.told, told + "left:");
    }
}

// The status line follows the whole build: the copy of the runner's files, the game file,
// and the bundle put in place, never going back.
TEST_F(StandAlone, TheProgressGoesUpThroughTheWholeBuild)
{
    editor->progressSeen.clear();
    ASSERT_TRUE(STANDALONESAVEFILE(games + "/Shown.app", "", false));
    const std::vector<int>& seen = editor->progressSeen;
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int p) { return p > 0 && p <= 40; }));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int p) { return p > 40 && p < 100; }));
    EXPECT_EQ(seen.back(), 100);
}

// A file of the runner that cannot be copied fails Create Executable with a message that
// names it, wherever it comes in the copy, and leaves no game behind.
TEST_F(StandAlone, ARunnerFileThatCannotBeCopiedIsNamedAndNoGameIsLeft)
{
    struct Case {
        const char* what;
        std::string file;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a library link that leads nowhere", root / "Quon70.app/Contents/Frameworks/libgone.so.2",
         [](const std::string& file) {
             fs::create_directories(fs::path(file).parent_path());
             fs::create_symlink("/nonexistent/libgone.so.2", file);
         },
         "No such file or directory"},
        {"a pipe among the resources", root / "Quon70.app/Contents/Resources/pipe",
         [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes->calls.clear();
        c.make(c.file);
        // Files the copy meets after the failed one are still there to be copied.
        for (int n = 0; n < 20; ++n) writeFile(root / ("Quon70.app/Contents/Resources/after" + std::to_string(n)), "x");
        const std::string bundle = games + "/Broken.app";
        EXPECT_FALSE(STANDALONESAVEFILE(bundle, "", false));
        EXPECT_EQ(messages(), std::vector<std::string>{"Error Creating Stand-Alone: Cannot copy the runner's file into "
                                                       "the game (" + std::string(c.why) + ").\n" + c.file});
        EXPECT_FALSE(fs::exists(bundle));
        fs::remove(c.file);
    }
}

// A runner that cannot start says why on standard error and, where the desktop has a way,
// on screen, with nothing but the shell's own commands.
TEST_F(StandAlone, TheStartProgramSaysWhyTheGameCannotStart)
{
    const std::string bundle = games + "/Stuck.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);

    // A runner the loader cannot start, as where a library is neither in the bundle nor on
    // the system; what it writes spans two lines.
    const std::string runner = bundle + "/Contents/MacOS/Quon70";
    fs::remove(runner);
    writeFile(runner, "#!/bin/sh\necho \"$0: error while loading shared libraries: libgone.so.2: cannot open shared "
                      "object file\" >&2\necho 'and a second line' >&2\nexit 127\n");
    fs::permissions(runner, fs::perms::owner_all);
    const std::string why = "The game cannot start. " + runner +
                            ": error while loading shared libraries: libgone.so.2: cannot open shared object file "
                            "and a second line";
    // What the desktop has to show it with; none: nothing. No other program is there.
    for (const char* tool : {"notify-send", "xmessage", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(tool ? tool : "nothing");
        testing_support::CScratchFolder bin;
        if (tool) {
            writeFile(bin / tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + bin / "shown" + "\"\n");
            fs::permissions(bin / tool, fs::perms::owner_all);
        }
        const testing_support::CScopedEnv path{"PATH", bin.path()};
        const testing_support::RProgramRun run =
            testing_support::runProgram("/bin/sh", {bundle + "/Stuck", "--flag"}, bin.path());
        EXPECT_EQ(run.status, 127);
        EXPECT_EQ(run.err, why + "\n");
        if (!tool) continue;
        // The tool's words, one a line: the message follows the title.
        const std::string words = testing_support::readFileText(bin / "shown");
        const std::size_t title = words.find("\nStuck\n");
        ASSERT_NE(title, std::string::npos) << words;
        std::istringstream shown(words.substr(title + 7));
        std::string text;
        // What xmessage shows is broken at blanks into lines that fit on a screen.
        const bool broken = std::string(tool) == "xmessage";
        for (std::string line; std::getline(shown, line);) {
            if (broken) {
                EXPECT_LE(line.size(), 72u) << line;
            }
            text += text.empty() || !broken ? line : " " + line;
        }
        EXPECT_EQ(text, why);
    }
}

// Runs the shell script PROGRAM COUNT times, JOBS at once, each with SIGPIPE ignored as a
// parent may hand it down, and gives each one's exit status with what it wrote to its
// standard error.
std::vector<std::pair<int, std::string>> runMany(const std::string& program, int count, int jobs)
{
    std::vector<std::pair<int, std::string>> runs;
    while (static_cast<int>(runs.size()) < count) {
        std::vector<std::pair<pid_t, int>> started;
        for (int i = 0; i < jobs && static_cast<int>(runs.size() + started.size()) < count; ++i) {
            int pipe[2];
            if (::pipe2(pipe, O_CLOEXEC) != 0) return runs;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
            const char* argv[] = {"sh", "-c", "trap '' PIPE; exec /bin/sh \"$0\"", program.c_str(), nullptr};
            pid_t child = 0;
            const int failed = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            ::close(pipe[1]);
            if (failed != 0) {
                ::close(pipe[0]);
                return runs;
            }
            started.emplace_back(child, pipe[0]);
        }
        // Each says a line or two, far less than a pipe holds: reading one after the other
        // keeps none of them waiting.
        for (const auto& [child, fd] : started) {
            std::string err;
            char buffer[512];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
            int status = 0;
            ::waitpid(child, &status, 0);
            runs.emplace_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1, err);
        }
    }
    return runs;
}

// The start program of a runner whose library the loader finds cut short says so in one
// line every time, however many start at once, with SIGPIPE ignored and no program but the
// shell's to fold or show the message.
TEST_F(StandAlone, TheStartProgramSaysWhyInOneLineEveryTime)
{
    const std::string bundle = games + "/Stuck.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    // The runner is a real program; the bundle's copy of the C library it loads first is empty.
    writeFile(bundle + "/Contents/Frameworks/libc.so.6", "");
    testing_support::CScratchFolder bin;
    const testing_support::CScopedEnv path{"PATH", bin.path()};
    const std::string why = "The game cannot start. " + bundle +
                            "/Contents/MacOS/Quon70: error while loading shared libraries: " + bundle +
                            "/Contents/Frameworks/libc.so.6: file too short\n";
    const std::vector<std::pair<int, std::string>> runs = runMany(bundle + "/Stuck", 200, 8);
    ASSERT_EQ(runs.size(), 200u);
    int wrong = 0;
    for (const auto& [status, err] : runs)
        if (status != 127 || err != why) {
            if (++wrong <= 3) ADD_FAILURE() << "status " << status << ":\n" << err;
        }
    EXPECT_EQ(wrong, 0);
}

// PATH as a file URI, every byte but letters, digits, "-._~/" written as "%XX".
std::string fileUri(const std::string& path)
{
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// The desktop entry starts the start program beside it wherever the launcher says the
// entry lies (%k: a full or relative path, or a file URI); a launcher that names no entry,
// or an entry standing apart from its game, starts the game where the entry last knew it.
// Each start sets the entry right for the folder the game stands in, its icon too, whatever
// the folder's name holds that the entry escapes; GLib's launcher reads it so.
TEST_F(StandAlone, TheDesktopEntryStartsTheGameBesideItWhereverItLies)
{
    // A runner that notes which bundle it is in.
    const std::string ran = root / "ran";
    const fs::path runner = root / "Quon70.app/Contents/MacOS/Quon70";
    fs::remove(runner);
    writeFile(runner, "#!/bin/sh\n[ \"$1\" = --version ] || printf '%s' \"$0\" > '" + ran + "'\n");
    fs::permissions(runner, fs::perms::owner_all);
    const auto startedIn = [&](const fs::path& bundle) { return (bundle / "Contents/MacOS/Quon70").string(); };

    const fs::path made = fs::path(games) / "Made here";
    fs::create_directories(made);
    const fs::path bundle = made / "My Game.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const fs::path entry = bundle / "My Game.desktop";
    const std::string built = testing_support::readFileText(entry);
    // Started where it was built, the game finds its entry right.
    ASSERT_EQ(testing_support::runProgram(bundle / "My Game", {}, games).status, 0);
    EXPECT_EQ(testing_support::readFileText(ran), startedIn(bundle));
    EXPECT_EQ(testing_support::readFileText(entry), built);

    const fs::path copy = fs::path(games) / "Handed out/My Game.app";
    fs::create_directories(copy.parent_path());
    fs::copy(bundle, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::copy_file(entry, fs::path(games) / "My Game.desktop");
    const std::vector<std::string> exec = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(built, "Exec")));
    ASSERT_FALSE(exec.empty());
    struct Case {
        const char* what;
        std::optional<std::string> entry;  // what the launcher gives for %k; none: nothing
        fs::path folder;                   // where the launcher runs it
        fs::path started;                  // the bundle whose runner plays
    };
    const Case cases[] = {
        {"the entry's full path", (copy / "My Game.desktop").string(), games, copy},
        {"its path from the launcher's folder", "Handed out/My Game.app/My Game.desktop", games, copy},
        {"its name in its own folder", "My Game.desktop", copy, copy},
        {"a file URI", fileUri(copy / "My Game.desktop"), games, copy},
        {"no entry named", std::nullopt, games, bundle},
        {"an empty name", "", games, bundle},
        {"the entry copied alone", (fs::path(games) / "My Game.desktop").string(), games, bundle},
        {"a file that is no entry", (copy / "My Game").string(), games, bundle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(ran);
        std::vector<std::string> arguments(exec.begin() + 1, exec.end());
        if (c.entry) arguments.push_back(*c.entry);
        const testing_support::RProgramRun run = testing_support::runProgram(exec[0], arguments, c.folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(testing_support::readFileText(ran), startedIn(c.started));
    }

    // The copy started, its entry names it and its icon, and is otherwise as it was.
    const std::string set = testing_support::readFileText(copy / "My Game.desktop");
    EXPECT_EQ(DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(set, "Exec"))).back(), (copy / "My Game").string());
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(set, "Icon")), (copy / "My Game.png").string());
    const auto without = [](const std::string& text, const std::vector<std::string>& keys) {
        std::istringstream lines(text);
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (std::none_of(keys.begin(), keys.end(), [&](const std::string& key) { return line.starts_with(key); }))
                kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(without(set, {"Exec=", "Icon="}), without(built, {"Exec=", "Icon="}));
    EXPECT_EQ(fs::status(copy / "My Game.desktop").permissions() & fs::perms::all, fs::perms(0755));
    std::string problems;
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", (copy / "My Game.desktop").string()}, problems)) << problems;
    // With the original gone, a launcher that names no entry starts the copy.
    fs::rename(made, fs::path(games) / "Moved away");
    fs::remove(ran);
    const std::vector<std::string> copied = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(set, "Exec")));
    const testing_support::RProgramRun run =
        testing_support::runProgram(copied[0], std::vector<std::string>(copied.begin() + 1, copied.end()), games);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing_support::readFileText(ran), startedIn(copy));

    const fs::path odd = fs::path(games) / "Tom's \"$aved\" `100%` \\o";
    fs::rename(copy.parent_path(), odd);
    EXPECT_EQ(testing_support::runProgram(odd / "My Game.app/My Game", {}, games).status, 0);
    const std::string oddEntry = (odd / "My Game.app/My Game.desktop").string();
    const std::string reset = testing_support::readFileText(oddEntry);
    EXPECT_EQ(DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(reset, "Exec"))).back(), odd / "My Game.app/My Game");
    EXPECT_EQ(DESKTOP_UNVALUE(DESKTOP_KEY(reset, "Icon")), odd / "My Game.app/My Game.png");
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", oddEntry}, problems)) << problems;
    fs::remove(ran);
    std::string said;
    EXPECT_EQ(testing_support::runUntilAllEnd({"gio", "launch", oddEntry}, games, said), 0) << said;
    EXPECT_EQ(testing_support::readFileText(ran), startedIn(odd / "My Game.app")) << said;
}

// Create Executable says when the game is made, naming its bundle in full. Where the desktop
// has a program to open folders, the box offers to open the bundle's folder with it, the
// folder its one argument whatever its name holds; without one, the box only says it. A
// build that fails says nothing more.
TEST_F(StandAlone, CreateExecutableSaysWhenItIsDoneAndOpensTheFolder)
{
    // The message boxes, apart from the file dialogs.
    const auto said = [&] {
        std::vector<std::string> texts;
        for (const auto& call : boxes->calls)
            if (call.what == testing_support::RDialogCall::TWhat::Message) texts.push_back(call.text);
        return texts;
    };
    const testing_support::CStandInOpen open(true);
    const std::string bundle = games + "/Tom's $(touch x) `game`.app";
    boxes->paths.push_back(bundle);
    editor->choices.push_back(1);
    STANDALONE_CREATE_NORMAL(games + "/Made.vlk");
    EXPECT_EQ(open.OPENED(), bundle);
    ASSERT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(editor->calls[0].caption, "Create Executable");
    EXPECT_EQ(editor->calls[0].text, std::string(STANDALONE_CREATED) + "\n" + bundle);
    EXPECT_EQ(editor->calls[0].buttons, (std::vector<std::string>{"OK", "Open Folder"}));
    EXPECT_TRUE(said().empty());
    EXPECT_TRUE(bundleComplete(bundle));

    // A name given without its extension is the bundle's with it.
    open.REMOVE();
    editor->calls.clear();
    boxes->paths.push_back(games + "/Plain");
    STANDALONE_CREATE_NORMAL(games + "/Made.vlk");
    EXPECT_TRUE(editor->calls.empty());
    EXPECT_EQ(said(), std::vector<std::string>{std::string(STANDALONE_CREATED) + "\n" + games + "/Plain.app"});

    boxes->calls.clear();
    open.PUT();
    fs::remove_all(root / "Quon70.app");
    boxes->paths.push_back(games + "/Broken.app");
    STANDALONE_CREATE_NORMAL(games + "/Made.vlk");
    const std::vector<std::string> failed = said();
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back(), "Error Creating Stand-Alone: Cannot find valid runner data.");
    EXPECT_TRUE(editor->calls.empty());
}

// The record of build folders reads what it wrote, any folder name included, and nothing
// of a damaged text.
TEST(BuildRecord, ReadsWhatItWritesAndNothingDamaged)
{
    const std::vector<RBuildEntry> entries = {{12, "/home/me/games"}, {345, "/a\\b\nc d"}, {12, "/"}};
    std::vector<RBuildEntry> read;
    EXPECT_TRUE(BUILDRECORD_PARSE(BUILDRECORD_FORMAT(entries), read));
    EXPECT_EQ(read, entries);
    EXPECT_TRUE(BUILDRECORD_PARSE("", read));
    EXPECT_TRUE(read.empty());
    for (const char* damaged : {"12 /games", "x /games\n", "0 /games\n", "-4 /games\n", "12\n", "12 \n", "12 games\n",
                                "12 /a\\\n", "12 /a\\t\n", "99999999999999999999 /a\n", "12/a\n"}) {
        SCOPED_TRACE(damaged);
        read = {{1, "/x"}};
        EXPECT_FALSE(BUILDRECORD_PARSE(damaged, read));
        EXPECT_TRUE(read.empty());
    }
}


// A build remembers its folder while it runs: one killed in a folder other than the
// project's leaves its work there, which the next start clears, dropping the folder from
// the record. The builds of running editors keep their entries and their work; one that
// ends drops its entry.
TEST_F(StandAlone, ABuildKilledInAnotherFolderIsClearedAtTheNextStart)
{
    const fs::path other = fs::path(games) / "Elsewhere";
    fs::create_directories(other);
    const testing_support::RChildRun run = testing_support::RUNINCHILD([] {}, [&](std::string&) {
        // Killed once the runner's files are copied.
        EDITORDIALOGS_SET(std::make_unique<CProgressHook>([](int percent) {
            if (percent >= 50) ::raise(SIGKILL);
        }));
        STANDALONE_BUILDREPLACING((other / "Far.app").string(), false);
        return 0;
    });
    EXPECT_EQ(run.status, -1);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(other)) left.push_back(entry.path().filename());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".Far.app.new")) << left[0];
    const std::vector<RBuildEntry> recorded = BUILDRECORD_ENTRIES();
    const long killed = std::stol(left[0].substr(std::string(".Far.app.new").size()));
    ASSERT_NE(std::find(recorded.begin(), recorded.end(), RBuildEntry{killed, other.string()}), recorded.end());

    // A build of a running editor elsewhere.
    const fs::path running = fs::path(games) / "Running";
    fs::create_directories(running / (".Near.app.new" + std::to_string(::getppid())));
    ASSERT_TRUE(BUILDRECORD_ADD({::getppid(), running.string()}));
    STANDALONE_CLEARKILLEDBUILDS();
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_TRUE(fs::exists(running / (".Near.app.new" + std::to_string(::getppid()))));
    EXPECT_EQ(BUILDRECORD_ENTRIES(), (std::vector<RBuildEntry>{{::getppid(), running.string()}}));
    ASSERT_TRUE(BUILDRECORD_REMOVE({{::getppid(), running.string()}}));

    // A build that ends, whether it made the game or not, leaves no entry.
    EXPECT_TRUE(STANDALONE_BUILDREPLACING((other / "Far.app").string(), false));
    fs::remove_all(root / "Quon70.app");
    EXPECT_FALSE(STANDALONE_BUILDREPLACING((other / "Broken.app").string(), false));
    EXPECT_TRUE(BUILDRECORD_ENTRIES().empty());
}

}  // namespace
