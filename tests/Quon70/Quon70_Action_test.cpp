// A game played end to end through the built runner program whose object is made of
// drag-and-drop actions: it moves, sets an alarm, keeps score, lives and health, asks a
// question about its position and draws a health bar; the title and a screenshot show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;
using Bytes = std::vector<std::uint8_t>;

// One action as an action library stores it: a function with its arguments, each an
// expression (kind 0) or a text (kind 1); or a piece of code.
struct RAction {
    std::string function;
    std::vector<std::pair<std::int32_t, std::string>> args;
    bool relative = false, question = false;
    std::string code;
};

void writeAction(common::CStream& s, const RAction& a)
{
    const bool isCode = !a.code.empty();
    s.WRITEINTEGER(440);
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(101);
    s.WRITEINTEGER(isCode ? 7 : 0);  // code or normal
    s.WRITEBOOLEAN(true);            // may be relative
    s.WRITEBOOLEAN(a.question);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(isCode ? 2 : 1);  // runs code or a function
    s.WRITESTRING(isCode ? "" : a.function);
    s.WRITESTRING("");
    const auto count = static_cast<std::int32_t>(isCode ? 1 : a.args.size());
    s.WRITEINTEGER(count);
    s.WRITEINTEGER(8);
    for (std::int32_t k = 0; k < 8; ++k) s.WRITEINTEGER(isCode ? (k == 0 ? 1 : 0) : k < count ? a.args[k].first : 0);
    s.WRITEINTEGER(-1);
    s.WRITEBOOLEAN(a.relative);
    s.WRITEINTEGER(8);
    for (std::int32_t k = 0; k < 8; ++k) s.WRITESTRING(isCode ? (k == 0 ? a.code : "") : k < count ? a.args[k].second : "");
    s.WRITEBOOLEAN(false);
}

Bytes actionEvent(const std::vector<RAction>& actions)
{
    common::CStream s;
    s.WRITEINTEGER(400);
    s.WRITEINTEGER(static_cast<std::int32_t>(actions.size()));
    for (const RAction& a : actions) writeAction(s, a);
    return s.bytes();
}

// An object whose events are (type, number, actions), written as the game file holds it.
Bytes actionObject(const std::vector<std::tuple<std::int32_t, std::int32_t, std::vector<RAction>>>& events)
{
    common::CStream s;
    s.WRITEINTEGER(430);
    s.WRITEINTEGER(-1);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(0);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(-100);
    s.WRITEINTEGER(-1);
    s.WRITEINTEGER(10);
    for (std::int32_t t = 0; t <= 10; ++t) {
        for (const auto& [type, number, actions] : events) {
            if (type != t) continue;
            s.WRITEINTEGER(number);
            const Bytes e = actionEvent(actions);
            s.write(e.data(), static_cast<std::int64_t>(e.size()));
        }
        s.WRITEINTEGER(-1);
    }
    return s.bytes();
}

RAction fn(std::string name, std::vector<std::pair<std::int32_t, std::string>> args, bool relative = false)
{
    return {std::move(name), std::move(args), relative, false, ""};
}

gamewriter::RGame actionGame()
{
    const std::vector<RAction> create = {
        fn("action_set_score", {{0, "10"}}),
        fn("action_set_life", {{0, "3"}}),
        fn("action_set_health", {{0, "100"}}),
        fn("action_set_alarm", {{0, "3"}, {0, "0"}}),
        fn("action_move", {{1, "000001000"}, {0, "2"}}),
    };
    const std::vector<RAction> alarm = {
        fn("action_set_score", {{0, "5"}}, true),
        fn("action_set_life", {{0, "-1"}}, true),
        fn("action_set_health", {{0, "-30"}}, true),
    };
    RAction farEnough = fn("action_if_variable", {{0, "x"}, {0, "10"}, {0, "2"}});
    farEnough.question = true;
    RAction report;
    report.code = "room_caption = 'A:' + string(score) + ',' + string(lives) + ',' + string(health) + ',' + "
                  "string(x); keyboard_lastkey = 113;";
    const std::vector<RAction> step = {fn("action_wrap", {{0, "2"}}), farEnough, report};
    const std::vector<RAction> draw = {fn("action_draw_health", {{0, "0"}, {0, "0"}, {0, "63"}, {0, "7"},
                                                                 {0, "1"}, {0, "0"}})};

    gamewriter::RGame game;
    game.gameId = 4545;
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {actionObject({{0, 0, create}, {2, 0, alarm}, {3, 0, step}, {8, 0, draw}})}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x603010};
    room.instances.push_back({0, 20, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

TEST(RunnerActions, AnObjectOfActionsKeepsScoreLivesAndHealth)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(actionGame(), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    // The alarm has run once; the first step past x = 10 reports.
    ASSERT_TRUE(runner.waitForTitle("A:15,2,70,12")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("Error"), std::string::npos) << runner.output();
    EXPECT_EQ(runner.output().find("ERROR in"), std::string::npos) << runner.output();

    const common::CBitmap picture = testing_support::readPicture(fs::path(scratch.path()) / "screenshot100.bmp");
    ASSERT_EQ(picture.width(), 64);
    // Health 70: the bar fills 70 % in the colour 40 % of the way from yellow to lime.
    const std::uint32_t bar = picture.rgbAt(20, 4);
    EXPECT_EQ((bar >> 8) & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>(bar >> 16), 153, 2);
    EXPECT_EQ(bar & 0xFF, 0u);
    EXPECT_EQ(picture.rgbAt(55, 4), 0x000000u);   // the black back beyond the bar
    EXPECT_EQ(picture.rgbAt(30, 30), 0x103060u);  // the room below it
}

}  // namespace
