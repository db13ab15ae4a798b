// Demo_Project_test.cpp: the demo's generator as the build runs it, and its project as the
// editor's core reads it back.
#include "Demo_Project.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Help/Help_Main.h"
#include "Help/Help_Rtf.h"
#include "Library/Library_Main.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the
// generator runs with the same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vorge;

// The status stays -1 unless the program started and ended by itself, so a failed start or a death
// by signal can't be mistaken for an exit code, which is 0 to 255.
struct RRun {
    int status = -1;
    std::string output;
};

// Runs the generator with ARGUMENTS; its standard output and error come back together.
RRun generate(const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    // The pointers borrow the characters of ARGUMENTS, which outlives the call. The const_cast
    // only suits posix_spawn's parameter type, and the list must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(DEMO_PROJECT_PROGRAM)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added. The file has to be
    // standard output before standard error is made a copy of it; both then share one file
    // position, so neither overwrites the other's text.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    RRun run;
    pid_t pid = -1;
    // posix_spawn returns the error number itself, and 0 for success. It doesn't search PATH, so
    // the program must be given as a path.
    const bool started = posix_spawn(&pid, DEMO_PROJECT_PROGRAM, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return run;
    int status = 0;
    // A signal can interrupt the wait and make waitpid return -1, so it is asked again until the
    // child has been collected.
    while (waitpid(pid, &status, 0) < 0) {}
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the child has ended, when all its output is in the file.
    run.output = testing_support::readFileText(outputFile);
    return run;
}

// Projects are loaded into the editor's global registries, so each test ends by emptying the
// libraries, the resources and the game's file name; otherwise the next test in this process would
// start with them.
class DemoProject : public ::testing::Test {
protected:
    void TearDown() override
    {
        LIBRARY_CLEAR();
        RESOURCE_INIT();
        GAMEFILENAME.clear();
    }
    testing_support::CScratchFolder scratch;
};

TEST_F(DemoProject, TwoRunsOfTheGeneratorWriteTheSameBytes)
{
    const std::string first = scratch / "first", second = scratch / "second";
    for (const std::string& folder : {first, second}) {
        const RRun run = generate({VELMORA_EDITOR_FOLDER, folder}, folder + ".txt");
        ASSERT_EQ(run.status, 0) << run.output;
    }
    // The parts are functions that turn an output folder into a file's path, so one loop covers
    // both the project and the game.
    for (const auto part : {demo::projectPath, demo::gamePath}) {
        const std::string bytes = testing_support::readFileText(part(first));
        // The minimum size keeps two missing or empty files from passing as equal.
        EXPECT_GT(bytes.size(), 10000u) << part(first);
        // Compared inside EXPECT_TRUE so that a failure names the file instead of printing its
        // binary contents.
        EXPECT_TRUE(bytes == testing_support::readFileText(part(second))) << part(first);
    }
}

// The demo's project holds the bytes it was saved to before any block was kept.
TEST_F(DemoProject, TheProjectKeepsTheBytesOfEarlierSaves)
{
    ASSERT_EQ(generate({VELMORA_EDITOR_FOLDER, scratch.path()}, scratch / "run.txt").status, 0);
    const std::string bytes = testing_support::readFileText(demo::projectPath(scratch.path()));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char digest[40];
    // Size in decimal, a colon, then the CRC-32 as eight hex digits. The longest 64-bit size takes
    // 20 digits, so 20 + 1 + 8 and the final null make 30 of the 40 characters.
    std::snprintf(digest, sizeof digest, "%zu:%08lx", bytes.size(), static_cast<unsigned long>(crc));
    // Any change to the demo's content or to the way projects are saved changes this text, so it
    // should be replaced only when such a change is intended.
    EXPECT_STREQ(digest, "132247:f43481c2");
}

// The generator runs as a separate process, so whatever is found here after loading must have come
// through the project file.
TEST_F(DemoProject, TheProjectHoldsEveryKindAndSavesAgainToTheSameBytes)
{
    ASSERT_EQ(generate({VELMORA_EDITOR_FOLDER, scratch.path()}, scratch / "run.txt").status, 0);
    {
        // As in the editor: the libraries are read at start, then the project is opened.
        const demo::CDemoMachine machine(VELMORA_EDITOR_FOLDER);
        LIBRARY_INIT_STANDARD();
        ASSERT_TRUE(RESOURCE_LOAD(demo::projectPath(scratch.path())));
    }

    const CSprite* runner = SPRITE_DATA(SPRITE_FIND("spr_player_right"));
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->NUMB, 4);
    EXPECT_TRUE(runner->TRANSP);
    ASSERT_NE(SPRITE_DATA(SPRITE_FIND("spr_coin")), nullptr);
    EXPECT_EQ(SPRITE_DATA(SPRITE_FIND("spr_coin"))->NUMB, 8);

    CSound* coin = SOUND_DATA(SOUND_FIND("snd_coin"));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->S_SOUND, nullptr);
    // "RIFF" opens a WAV file, so the resource keeps the file with its header and not just the
    // samples.
    EXPECT_EQ(coin->S_SOUND->chars().substr(0, 4), "RIFF");

    const CBackground* tiles = BACKGROUND_DATA(BACKGROUND_FIND("bg_tiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->I_ISTILESET);
    EXPECT_EQ(tiles->I_TILEWIDTH, demo::kTileSize);

    const CPath* swoop = PATH_DATA(PATH_FIND("pth_swoop"));
    ASSERT_NE(swoop, nullptr);
    EXPECT_TRUE(swoop->I_CLOSED());
    EXPECT_EQ(swoop->I_COUNT(), 8);

    const CScript* burst = SCRIPT_DATA(SCRIPT_FIND("scr_burst"));
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(burst->S_TEXT.find("part_particles_create"), std::string::npos);

    const CFont* title = FONT_DATA(FONT_FIND("fnt_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->S_NAME, "DejaVu Sans");

    const CTimeLine* waves = TIMELINE_DATA(TIMELINE_FIND("tl_waves"));
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->S_COUNT(), 3);

    const std::int32_t enemy = OBJECT_FIND("obj_enemy"), player = OBJECT_FIND("obj_player");
    ASSERT_GE(enemy, 0);
    ASSERT_GE(player, 0);
    EXPECT_EQ(OBJECT_DATA(OBJECT_FIND("obj_slime"))->O_PARENT, enemy);
    EXPECT_EQ(OBJECT_DATA(OBJECT_FIND("obj_bat"))->O_PARENT, enemy);
    // A collision event is filed under the index of the other object, here the player.
    EXPECT_TRUE(OBJECT_DATA(enemy)->EVENTEXISTSDIRECT(common::EV_COLLISION, player));
    // The actions came from the standard libraries: their functions and kinds are filled in.
    const CEvent* right = OBJECT_DATA(player)->GETEVENTDIRECT(common::EV_KEYBOARD, 39);
    // Stops the test before actions 0 and 2 are read from a shorter list.
    ASSERT_GE(right->E_NUMBER(), 3);
    EXPECT_EQ(right->GETACTION(0)->ACT_FUNCTIONNAME, "action_sprite_set");
    EXPECT_EQ(right->GETACTION(2)->ACT_FUNCTIONNAME, "action_move_to");

    const CRoom* level = ROOM_DATA(ROOM_FIND("rm_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->R_WIDTH, demo::kLevelWidth);
    EXPECT_TRUE(level->R_ENABLEVIEWS);
    EXPECT_TRUE(level->R_VIEW[0].VISIBLE);
    EXPECT_EQ(level->R_VIEW[0].INDEX, player);
    // Only lower bounds, so that the level's layout can change a little without breaking the test.
    EXPECT_GT(level->R_TNUMB, 100);
    EXPECT_GT(level->R_NUMB, 100);
    EXPECT_GE(ROOM_FIND("rm_title"), 0);
    EXPECT_GE(ROOM_FIND("rm_scores"), 0);

    EXPECT_EQ(HELP_SETTINGS.text.rfind("{\\rtf1", 0), 0u);
    // Each paragraph of the information reads as written: no word runs into the control
    // word before it.
    RRtfDocument information;
    ASSERT_TRUE(RTF_READ(HELP_SETTINGS.text, information));
    std::vector<std::string> paragraphs;
    for (const RRtfParagraph& paragraph : information.paragraphs) {
        std::string text;
        // A paragraph may be split into several runs, so their texts are joined before whole lines
        // are compared.
        for (const RRtfRun& run : paragraph.runs) text += run.text;
        paragraphs.push_back(text);
    }
    // In RTF, letters straight after a control word belong to it: "\tab" followed directly by
    // "run" would be read as "\tabrun", and the line would lose both its tab and its word.
    const std::vector<std::string> lines = {"Velmora Demo", "Keys", "Left and Right arrows\trun", "Up arrow\tjump",
                                            "F1\tthis information", "Escape\tquit"};
    for (const std::string& line : lines)
        EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), line), paragraphs.end()) << line;
    ASSERT_GE(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[2].rfind("Run through the meadow", 0), 0u) << paragraphs[2];
    // A fixed value and not the time of the run, as the bytes must repeat. Its half is exact in
    // binary, so comparing doubles for equality works.
    EXPECT_EQ(OPTION_SETTINGS.lastChanged, 45658.5);
    // Each kind's resources lie in named groups.
    for (RTreeNode* root : {SPRITEROOT, SOUNDROOT, BACKGROUNDROOT, PATHROOT, SCRIPTROOT, FONTROOT, TIMELINEROOT,
                            OBJECTROOT, ROOMROOT}) {
        SCOPED_TRACE(root->caption);
        // Without this an empty root would pass, as the loop below would check nothing.
        ASSERT_FALSE(root->children.empty());
        for (const auto& child : root->children) EXPECT_EQ(child->data.RTYPE, RTYPE_GROUP);
    }

    const std::string again = scratch / "again.vlk";
    {
        const demo::CDemoMachine machine(VELMORA_EDITOR_FOLDER);
        // Saved under a new name, so the generated project stays as it was for the comparison.
        // Equal bytes mean that loading and saving lost or reordered nothing the file holds.
        ASSERT_TRUE(RESOURCE_SAVE(again));
    }
    EXPECT_TRUE(testing_support::readFileText(again) ==
                testing_support::readFileText(demo::projectPath(scratch.path())));
}

// The runner's tests build the demo in their own process, then write games of their own
// through the editor's core: it must be left as it was.
TEST_F(DemoProject, BuiltInAProcessItLeavesTheEditorWithANewGameAndNoLibraries)
{
    // The result is the error text, empty on success.
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");
    EXPECT_TRUE(fs::is_regular_file(demo::projectPath(scratch.path())));
    EXPECT_TRUE(fs::is_regular_file(demo::gamePath(scratch.path())));
    // These counts are taken before TearDown runs, so it is writeDemo itself that must have
    // emptied the registries.
    EXPECT_EQ(LIBRARY_COUNT(), 0);
    EXPECT_EQ(ROOM_NUMBER(), 0);
    EXPECT_EQ(OBJECT_NUMBER(), 0);
    EXPECT_TRUE(GAMEFILENAME.empty());
}

TEST_F(DemoProject, AMissingPartStopsTheGeneratorAndIsNamed)
{
    // An editor's program folder in its bundle, with or without libraries and a runner beside it.
    const fs::path editor = fs::path(scratch.path()) / "Velmora.app/Contents/MacOS";
    fs::create_directories(editor);
    struct Case {
        const char* what;
        bool libraries;
        const char* message;
    };
    const Case cases[] = {
        {"no lib folder", false, "\"lib\" folder is missing"},
        {"no runner", true, "No runner bundle"},
    };
    // The cases share one editor folder and build on each other: the first needs it without "lib",
    // the second adds "lib" and still has no runner. A further case with libraries set would copy
    // onto existing files, which fs::copy refuses by throwing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.libraries) fs::copy(fs::path(VELMORA_EDITOR_FOLDER) / "lib", editor / "lib");
        const std::string out = scratch / "out";
        const RRun run = generate({editor.string() + "/", out}, scratch / "run.txt");
        // Exactly 1, the generator's own refusal; a crash would come back as -1.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A refused run must not leave a project behind.
        EXPECT_FALSE(fs::exists(demo::projectPath(out)));
    }
}

}  // namespace
