// Path_Edit_test.cpp: the editor's path: its records old and new, the game record as the
// runner reads it, copies, and damaged records.
#include "Path/Path_Edit.h"

#include <gtest/gtest.h>

#include <random>

#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

using Paths = testing_support::CEmptyResourceLists;

// Values that differ from a new path's (kind 0, closed, back room -1, snap 16), so a field lost in
// saving or copying shows up. 30.5 has an exact binary form and can be compared with equality.
CPath twoPoints()
{
    CPath path;
    path.ADDPOINT(10, 20, 100);
    path.ADDPOINT(30.5, 40, 50);
    path.SETKIND(1);
    path.SETCLOSED(false);
    path.I_BACKROOM = 3;
    path.I_HSNAP = 8;
    return path;
}

}  // namespace

TEST(Path, ANewPathAndItsTwoRecords)
{
    CPath path;
    common::CStream project, game;
    ASSERT_TRUE(path.SAVETOSTREAM(project, false));
    ASSERT_TRUE(path.SAVETOSTREAM(game, true));
    // The order is version, kind, closed, precision, back room, horizontal snap, vertical snap and
    // number of points. The game record leaves out the three editor fields, back room and both
    // snaps, so its count follows the precision directly.
    EXPECT_EQ(integersOf(project), (std::vector<std::int32_t>{530, 0, 1, 4, -1, 16, 16, 0}));
    EXPECT_EQ(integersOf(game), (std::vector<std::int32_t>{530, 0, 1, 4, 0}));
}

TEST(Path, ProjectRecordsRoundTripAndOldOnesRead)
{
    common::CStream s;
    twoPoints().SAVETOSTREAM(s, false);
    s.setPosition(0);
    CPath read;
    ASSERT_TRUE(read.LOADFROMSTREAM(s));
    EXPECT_EQ(s.remaining(), 0);
    EXPECT_EQ(read.I_KIND(), 1);
    EXPECT_FALSE(read.I_CLOSED());
    EXPECT_EQ(read.I_BACKROOM, 3);
    EXPECT_EQ(read.I_HSNAP, 8);
    EXPECT_EQ(read.GETPOINT(1).X, 30.5);

    struct Case { std::int32_t closedValue; bool closed; };
    // In a 420 record the closed field is a number rather than a Boolean: only 2 gives a closed
    // path here, while 0 and 1 give an open one.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.closedValue);
        common::CStream old;
        // The old header is version, kind, closed, precision and one point, followed by x, y and
        // speed as reals. It has no editor fields.
        for (const std::int32_t v : {420, 7, c.closedValue, 12, 1}) old.WRITEINTEGER(v);
        for (const double d : {1.0, 2.0, 3.0}) old.WRITEREAL(d);
        old.setPosition(0);
        // Starting from a filled path shows that loading resets what the old record lacks: the
        // back room goes from 3 to -1, and the two points give way to one.
        CPath path = twoPoints();
        ASSERT_TRUE(path.LOADFROMSTREAM(old));
        EXPECT_EQ(path.I_CLOSED(), c.closed);
        // Stored as written: neither kind nor precision is clamped.
        EXPECT_EQ(path.I_KIND(), 7);
        EXPECT_EQ(path.I_PRECISION(), 12);
        EXPECT_EQ(path.I_BACKROOM, -1);
        EXPECT_EQ(path.I_VSNAP, 16);
        EXPECT_EQ(path.I_COUNT(), 1);
    }
}

TEST(Path, DamagedRecordsFail)
{
    const auto record = [](std::vector<std::int32_t> ints) {
        common::CStream s;
        for (const std::int32_t v : ints) s.WRITEINTEGER(v);
        s.setPosition(0);
        return s;
    };
    struct Case { const char* what; std::vector<std::int32_t> ints; };
    // Each row breaks one thing in the record of a new path. A failed load must leave the target
    // as it was, so its two points are still there afterwards.
    const Case cases[] = {
        {"version 500", {500, 0, 1, 4, -1, 16, 16, 0}},
        {"negative count", {530, 0, 1, 4, -1, 16, 16, -1}},
        {"count past the bytes", {530, 0, 1, 4, -1, 16, 16, 100000000}},
        {"cut short", {530, 0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::CStream s = record(c.ints);
        CPath path = twoPoints();
        EXPECT_FALSE(path.LOADFROMSTREAM(s));
        EXPECT_EQ(path.I_COUNT(), 2);
    }
    std::mt19937 random(5);
    common::CStream seed;
    twoPoints().SAVETOSTREAM(seed, false);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(seed.bytes(), random, round));
        CPath path;
        if (path.LOADFROMSTREAM(in)) {
            // A point takes 24 bytes and the seed has 48 bytes of them. Even read as a 420 record,
            // whose header is three integers shorter, it offers 60 bytes, too few for a third
            // point.
            EXPECT_LE(path.I_COUNT(), 2);
        }
    }
}

TEST(Path, ACopyIsIndependent)
{
    const CPath source = twoPoints();
    CPath copy;
    copy.ASSIGN(source);
    // If the two paths shared their points, this change would also turn the source's first x from
    // 10 into 99.
    copy.CHANGEPOINT(0, 99, 99, 1);
    EXPECT_EQ(source.GETPOINT(0).X, 10);
    EXPECT_EQ(copy.I_BACKROOM, 3);
    EXPECT_EQ(copy.I_LENGTH() > 0, true);
}

TEST_F(Paths, TheSectionReadsBackThroughTheRunner)
{
    const std::int32_t a = PATH_ADD();
    PATH_DATA(a)->ASSIGN(twoPoints());
    PATH_ADD();
    // Deleting leaves a hole instead of shortening the list, so the runner still reads two slots,
    // the second empty, and the icon of the hole is 0.
    PATH_DELETE(1);
    EXPECT_EQ(PATH_IMAGEINDEX(a), ICON_PATH);
    EXPECT_EQ(PATH_IMAGEINDEX(1), 0);
    common::CStream game;
    ASSERT_TRUE(PATH_SAVE(game, true));
    // The section has its own version, 420, apart from the 530 inside a path record.
    EXPECT_EQ(integersOf(game)[0], 420);
    std::vector<std::optional<testing_support::RRunnerPath>> read;
    ASSERT_TRUE(testing_support::readRunnerPaths(game.bytes(), read));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[0]);
    EXPECT_FALSE(read[1]);
    EXPECT_EQ(read[0]->name, "path0");
    EXPECT_EQ(read[0]->kind, 1);
    EXPECT_FALSE(read[0]->closed);
    EXPECT_EQ(read[0]->points, (std::vector<double>{10, 20, 100, 30.5, 40, 50}));

    // The project section keeps the editor's fields; a record the list does not know fails it.
    common::CStream project;
    PATH_SAVE(project, false);
    project.setPosition(0);
    ASSERT_TRUE(PATH_LOAD(project));
    EXPECT_EQ(PATH_DATA(0)->I_BACKROOM, 3);
    common::CStream refused;
    // A section of version 420 with one existing slot. Its path record then has version 500, which
    // the path refuses, and that failure must reach the caller of PATH_LOAD.
    for (const std::int32_t v : {420, 1, 1}) refused.WRITEINTEGER(v);
    refused.WRITESTRING("p");
    refused.WRITEINTEGER(500);
    refused.setPosition(0);
    EXPECT_FALSE(PATH_LOAD(refused));
}
