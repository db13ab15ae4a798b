// GameRecords_test.cpp: the demo's and the runner tests' records, written by the editor's
// writers, as the runner reads them; and the editor's project untouched by writing them.
#include "GameWriter/GameRecords.h"

#include <gtest/gtest.h>

#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/RunnerReadback.h"

using namespace quon;
using namespace testing_support;

namespace {

using CRecords = CEmptyResourceLists;

TEST_F(CRecords, ASolidSpriteIsOneOpaqueImageWithAManualFullBox)
{
    std::vector<std::optional<RRunnerSprite>> sprites;
    ASSERT_TRUE(readRunnerSprites(gamewriter::RegistrySection(400, records::slots("s", {records::solidSprite(3, 2, 0xff102030)})),
                                  sprites));
    ASSERT_EQ(sprites.size(), 1u);
    const RRunnerSprite& s = *sprites[0];
    EXPECT_EQ(s.name, "s0");
    EXPECT_EQ(std::vector<std::int32_t>({s.w, s.h, s.left, s.top, s.right, s.bottom, s.mode, s.xorig, s.yorig}),
              std::vector<std::int32_t>({3, 2, 0, 0, 2, 1, 2, 0, 0}));
    EXPECT_FALSE(s.transp);
    EXPECT_FALSE(s.precise);
    EXPECT_TRUE(s.preload);
    ASSERT_EQ(s.images.size(), 1u);
    EXPECT_EQ(s.images[0].words, std::vector<std::uint32_t>(6, 0xff102030));
}

// The editor drops references to resources its project lacks; the records name the game's.
TEST_F(CRecords, AnObjectKeepsEveryReferenceAndItsCodeEvents)
{
    const records::RObject o{.sprite = 3, .solid = true, .depth = -7, .parent = 2, .mask = 4,
                             .events = {{4, 5, "hit()"}, {0, 0, "go()"}, {4, 1, "bump()"}}};
    std::vector<std::optional<RRunnerObject>> objects;
    ASSERT_TRUE(readRunnerObjects(gamewriter::RegistrySection(400, records::slots("o", {records::object(o)})), objects));
    const RRunnerObject& r = *objects.at(0);
    EXPECT_EQ(std::vector<std::int32_t>({r.sprite, r.depth, r.parent, r.mask}), std::vector<std::int32_t>({3, -7, 2, 4}));
    EXPECT_TRUE(r.solid);
    ASSERT_EQ(r.events[4].size(), 2u);
    EXPECT_EQ(r.events[4][0].number, 1);
    EXPECT_EQ(r.events[4][1].number, 5);
    ASSERT_EQ(r.events[0].size(), 1u);
    const RRunnerAction& a = r.events[0][0].actions.at(0);
    EXPECT_EQ(std::vector<std::int32_t>({a.libId, a.id, a.kind, a.exeType, a.argumentCount, a.who}),
              std::vector<std::int32_t>({1, 101, 7, 2, 1, -1}));
    EXPECT_EQ(a.arguments.at(0), "go()");
}

TEST_F(CRecords, ARoomKeepsItsInstancesAndTheCountersFollow)
{
    const records::RRoom room{.caption = "c", .width = 64, .height = 48, .speed = 5, .color = 0x123456, .code = "k",
                              .instances = {{1, 2, 9, 100001}, {3, 4, 0, 100002}}};
    std::vector<std::optional<RRunnerRoom>> rooms;
    std::int32_t maxId = 0, maxTileId = 0;
    ASSERT_TRUE(readRunnerRooms(records::roomSection({records::room(room)}, 100002), rooms, maxId, maxTileId));
    const RRunnerRoom& r = *rooms.at(0);
    EXPECT_EQ(r.caption, "c");
    EXPECT_EQ(r.code, "k");
    EXPECT_EQ(std::vector<std::int32_t>({r.width, r.height, r.speed, r.colour}),
              std::vector<std::int32_t>({64, 48, 5, 0x123456}));
    EXPECT_EQ(r.instances, (std::vector<std::vector<std::int32_t>>{{1, 2, 9, 100001}, {3, 4, 0, 100002}}));
    EXPECT_EQ(maxId, 100002);
    EXPECT_EQ(maxTileId, 10000000);
}

TEST_F(CRecords, TheEditorsProjectComesBackAsItWas)
{
    vorge::SPRITE_ADD();
    vorge::SPRITE_SETNAME(0, "mine");
    vorge::OBJECT_ADD();
    vorge::SPRITES.CHANGED = false;
    const std::int32_t icons = vorge::RESOURCE_ICON_COUNT();
    records::object({.sprite = 6, .parent = 3, .events = {{4, 8, "x"}}});
    records::room({.instances = {{0, 0, 12, 100001}}});
    EXPECT_EQ(vorge::SPRITE_NUMBER(), 1);
    EXPECT_EQ(vorge::SPRITE_NAME(0), "mine");
    EXPECT_FALSE(vorge::SPRITES.CHANGED);
    EXPECT_EQ(vorge::OBJECT_NUMBER(), 1);
    EXPECT_EQ(vorge::RESOURCE_ICON_COUNT(), icons);
}

}  // namespace
