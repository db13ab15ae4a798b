// The paths' registry: the section, new slots, copies and names.
#include "Path/Path_Main.h"

#include <gtest/gtest.h>

#include "GameWriter/GameWriter.h"

namespace {

using namespace quon;
using gamewriter::RSlot;

// Writes one path record with the two points (0, 0) and (30, 40). The points written stay two
// whatever count says, so a count of 9 promises more data than follows.
gamewriter::Bytes pathBytes(std::int32_t version = 530, std::int32_t count = 2)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(0);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(4);
    s.WRITEINTEGER(count);
    for (double v : {0.0, 0.0, 100.0, 30.0, 40.0, 100.0}) s.WRITEREAL(v);
    return s.bytes();
}

bool loadPaths(const std::vector<std::optional<RSlot>>& slots, std::int32_t version = 420)
{
    common::CStream s(gamewriter::RegistrySection(version, slots));
    return PATH_LOAD(s);
}

class PathRegistryTest : public ::testing::Test {
protected:
    // The PATH_ functions share one registry, so it is emptied after each test to keep slot
    // numbers starting from 0 in the next.
    void TearDown() override { PATH_INIT(); }
};

}  // namespace

TEST_F(PathRegistryTest, SectionAndSlots)
{
    ASSERT_TRUE(loadPaths({RSlot{"pth", pathBytes()}, std::nullopt}));
    // The points lie 30 across and 40 down from each other: sqrt(900 + 1600) = 50.
    EXPECT_DOUBLE_EQ(PATH_DATA(0)->I_LENGTH(), 50);
    EXPECT_EQ(PATH_NAME(1), "<undefined>");
    EXPECT_EQ(PATH_NAME(-1), "<undefined>");
    EXPECT_EQ(PATH_ADD(), 2);
    EXPECT_EQ(PATH_NAME(2), "__newpath2");
    EXPECT_EQ(PATH_DATA(2)->I_COUNT(), 0);
    // A refused copy must not use up a slot, which is why the next good one gets 3.
    EXPECT_EQ(PATH_DUPLICATE(1), -1);
    EXPECT_EQ(PATH_DUPLICATE(0), 3);
    EXPECT_EQ(PATH_DATA(3)->I_COUNT(), 2);
    EXPECT_TRUE(PATH_ASSIGN(1, 0));  // the empty slot gets a path
    EXPECT_EQ(PATH_DATA(1)->I_COUNT(), 2);
    EXPECT_FALSE(PATH_ASSIGN(0, 9));
    EXPECT_TRUE(PATH_DELETE(0));
    // The copies in slots 1 and 3 did not take over the name of slot 0.
    EXPECT_EQ(PATH_FIND("pth"), -1);
}

TEST_F(PathRegistryTest, DamagedSectionsFail)
{
    EXPECT_FALSE(loadPaths({}, 400));
    EXPECT_FALSE(loadPaths({RSlot{"p", pathBytes(531)}}));
    EXPECT_FALSE(loadPaths({RSlot{"p", pathBytes(530, 9)}}));
}
