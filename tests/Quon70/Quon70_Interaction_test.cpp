// A game that asks the player through the in-game message box, played through the built
// runner program with real keys; the answers make up the window title.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// One room big enough for the box, holding one object whose step event runs STEP.
gamewriter::RGame askingGame(const std::string& step)
{
    gamewriter::RGame game;
    game.gameId = 4343;
    rec::RObject asker;
    asker.events = {{0, 0, "t = 0"}, {3, 0, step}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(asker)}));
    rec::RRoom room{.caption = "", .width = 400, .height = 300, .speed = 30, .color = 0x303030};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100001);
    return game;
}

void tap(testing_support::CProgramPlay& runner, unsigned long keysym)
{
    runner.key(keysym, true);
    runner.key(keysym, false);
}

// The caption names each box just before it opens; keys sent then wait in the window's
// queue for the box, which reads it itself.
TEST(RunnerInteraction, QuestionNumberAndHighScoreNameAnsweredWithKeys)
{
    testing_support::CScratchFolder scratch;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", scratch.path()};
    const std::string step =
        "t += 1;"
        "if (t == 2) {"
        "  window_set_caption('ask'); q = show_question('Go on?');"
        "  window_set_caption('number'); n = get_integer('Number?', 3.5);"
        "  window_set_caption('name'); score = 70; highscore_clear(); highscore_add_current();"
        "  room_caption = 'R:' + string(q) + ',' + string(n) + ',' + highscore_name(1) + ','"
        "    + string(highscore_value(1)) + ',' + string(keyboard_check(0)) + '|';"
        "}";
    const fs::path file = fs::path(scratch.path()) / "asking.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(askingGame(step), file.string()));

    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ask")) << runner.output();
    tap(runner, XK_Return);
    ASSERT_TRUE(runner.waitForTitle("number")) << runner.output();
    // The default shows as "4"; it is replaced by 12.
    for (unsigned long k : {XK_BackSpace, XK_1, XK_2, XK_Return}) tap(runner, k);
    ASSERT_TRUE(runner.waitForTitle("name")) << runner.output();
    // Escape ends the prompt with the text as edited, and the game goes on.
    for (unsigned long k : {XK_x, XK_Escape}) tap(runner, k);
    EXPECT_TRUE(runner.waitForTitle("R:1,12,playerx,70,1|")) << runner.output();

    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* said : {"does NOT Exist", "IN : Code_Report_Error", "IN : Error_Show"})
        EXPECT_EQ(runner.output().find(said), std::string::npos) << runner.output();
}

// The box's pictures come with the runner, in the sizes its layout falls back on.
TEST(RunnerInteraction, BundleCarriesTheMessageBoxPictures)
{
    const fs::path resources = fs::path(QUON70_PROGRAM).parent_path() / "../Resources";
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {
        {"message_background.bmp", 320, 140}, {"grey_button.bmp", 80, 30}, {"crimson_button.bmp", 80, 30},
        {"red_button.bmp", 80, 30},           {"text_edit.bmp", 272, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = testing_support::readFileText(resources / c.file);
        common::CBitmap picture;
        std::string error;
        ASSERT_TRUE(picture.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error)) << error;
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
}

}  // namespace
