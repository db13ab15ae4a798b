// Room_Class_test.cpp: rooms and the room list: records of every version with their
// damaged forms, both flavours, instance and tile editing, ordering, hit and outside
// tests, clean-up, merging with fresh ids, drawing (pixels read back), and the game
// section as the runner's own reader takes it.
#include "Room/Room_Class.h"

#include <gtest/gtest.h>

#include "Room/Room_Main.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/SectionRecords.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::integersOf;

namespace {

using CRooms = testing_support::CEmptyResourceLists;

// A project record of VERSION with one instance and one tile, written by that version's
// field rules; the editor state ends in page 3 and offsets 40, 50.
common::CStream recordOf(std::int32_t version, std::int32_t layers = 8, std::int32_t views = 8,
                         std::int32_t snap = 8)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITESTRING("Level");
    // The two snap distances share one value, so a test can damage both at once.
    for (const std::int32_t v : {320, 240, snap, snap}) s.WRITEINTEGER(v);
    // Version 520 brings the isometric flag here, the stretch flag of each layer and the lock of
    // each tile; 540 adds the port size to the views.
    if (version >= 520) s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(60);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(0x102030);
    s.WRITEBOOLEAN(false);
    s.WRITESTRING("room code");
    s.WRITEINTEGER(layers);
    for (std::int32_t i = 0; i < layers; ++i) {
        // The third number is the layer's own position. A reader that loses step or drops the
        // wrong layer shows in the index.
        for (const std::int32_t v : {1, 0, i, 2, 3, 1, 0, 4, 5}) s.WRITEINTEGER(v);
        if (version >= 520) s.WRITEBOOLEAN(true);
    }
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(views);
    for (std::int32_t i = 0; i < views; ++i) {
        s.WRITEBOOLEAN(true);
        for (const std::int32_t v : {1, 2, 300, 200, 5, 6}) s.WRITEINTEGER(v);
        if (version >= 540)
            for (const std::int32_t v : {400, 300}) s.WRITEINTEGER(v);
        // The last number is again the view's own position, as with the layers.
        for (const std::int32_t v : {10, 11, 12, 13, i}) s.WRITEINTEGER(v);
    }
    s.WRITEINTEGER(1);
    for (const std::int32_t v : {7, 8, 0, 100005}) s.WRITEINTEGER(v);
    s.WRITESTRING("instance code");
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(1);
    for (const std::int32_t v : {1, 2, 0, 3, 4, 16, 16, 100, 10000009}) s.WRITEINTEGER(v);
    if (version >= 520) s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(500);
    s.WRITEINTEGER(400);
    for (int i = 0; i < 3; ++i) s.WRITEBOOLEAN(true);
    // Before 520 the editor state holds two more flags, one after the third and one after the
    // eighth.
    if (version < 520) s.WRITEBOOLEAN(true);
    for (int i = 0; i < 5; ++i) s.WRITEBOOLEAN(true);
    if (version < 520) s.WRITEBOOLEAN(true);
    // Old numbers a reader must skip: four before 520, six from 520 to 540, none in 541. Their
    // value of -77 would turn up as the page or an offset if one were skipped too few.
    const int dropped = version < 520 ? 4 : version < 541 ? 6 : 0;
    for (int i = 0; i < dropped; ++i) s.WRITEINTEGER(-77);
    for (const std::int32_t v : {3, 40, 50}) s.WRITEINTEGER(v);
    s.setPosition(0);
    return s;
}

// A w x h sprite or background of one colour.
std::int32_t spriteOf(int w, int h, TGraphicsColor col, int xorig = 0, int yorig = 0)
{
    const std::int32_t id = SPRITE_ADD();
    CSprite& s = *SPRITE_DATA(id);
    const TBitmap24 image = BITMAP24_CREATECOLOR(w, h, col);
    s.ADDBITMAP(image.get());
    // With transparency off the colour reaches the canvas as it is and can be read back.
    s.SETTRANSPARENT(false);
    s.XORIG = xorig;
    s.YORIG = yorig;
    return id;
}

// Colours have red in the lowest byte: 0xFF is red and 0xFF0000 blue.
std::int32_t backgroundOf(int w, int h, TGraphicsColor col)
{
    const std::int32_t id = BACKGROUND_ADD();
    const TBitmap24 image = BITMAP24_CREATECOLOR(w, h, col);
    BACKGROUND_DATA(id)->ASSIGNBITMAP(image.get());
    return id;
}

// A sprite of -1 makes an object without one, which hit and outside tests treat differently.
std::int32_t objectOf(std::int32_t sprite, std::int32_t depth)
{
    const std::int32_t id = OBJECT_ADD();
    OBJECT_DATA(id)->O_SPRITEINDEX = sprite;
    OBJECT_DATA(id)->O_DEPTH = depth;
    return id;
}

RTile tileOf(std::int32_t background, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
             std::int32_t depth)
{
    // The id and the offsets within the background keep their defaults; ADDTILE gives the tile its
    // id.
    RTile t;
    t.INDEX = background;
    t.X = x;
    t.Y = y;
    t.W = w;
    t.H = h;
    t.DEPTH = depth;
    return t;
}

// Lists the x positions in list order. Most tests give each instance its own x, so this reads as
// the order itself.
std::vector<std::int32_t> xsOf(const CRoom& r)
{
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < r.R_NUMB; ++i) v.push_back(r.R_INSTANCE[std::size_t(i)].X);
    return v;
}

}  // namespace

// The game flavour is 206 integers, 824 bytes: 9 head fields, a count and 8 layers of 10, the view
// flag, a count and 8 views of 14, and two empty lists. The project adds 68 bytes: two snaps, the
// isometric flag and 14 fields of editor state.
TEST_F(CRooms, ANewRoomWritesItsDefaults)
{
    CRoom room;
    common::CStream game, project;
    ASSERT_TRUE(room.SAVETOSTREAM(game, true));
    ASSERT_TRUE(room.SAVETOSTREAM(project, false));
    EXPECT_EQ(game.size(), 824);
    EXPECT_EQ(project.size(), 892);
    const std::vector<std::int32_t> v = integersOf(game);
    // The second and the last of these numbers are the lengths of the empty caption and code, so
    // the whole record can be read as integers.
    EXPECT_EQ((std::vector<std::int32_t>(v.begin(), v.begin() + 9)),
              (std::vector<std::int32_t>{541, 0, 640, 480, 30, 0, 0xC0C0C0, 1, 0}));
    EXPECT_EQ(v[9], 8);
    // The head with the layer count takes 10 numbers and the layers 80, which puts the view flag
    // at 90 and the view count at 91.
    EXPECT_EQ(v[10 + 80], 0);
    EXPECT_EQ(v[10 + 80 + 1], 8);
    EXPECT_EQ((std::vector<std::int32_t>(v.end() - 2, v.end())), (std::vector<std::int32_t>{0, 0}));
    project.setPosition(0);
    CRoom back;
    ASSERT_TRUE(back.LOADFROMSTREAM(project));
    common::CStream again;
    back.SAVETOSTREAM(again, false);
    // Writing what was read must give the same bytes, so no field is lost or changed on the way.
    EXPECT_EQ(again.bytes(), project.bytes());
}

TEST_F(CRooms, EveryAcceptedVersionReadsItsOwnFields)
{
    // The record's instance and tile name object 0 and background 0, so both are made first.
    objectOf(-1, 0);
    backgroundOf(16, 16, 0xFF);
    struct Case {
        std::int32_t version;
        bool isometric, stretch, tileLocked;
        std::int32_t wport;
    };
    // The rows stand on both sides of 520 and 540. Without stored port sizes, the port width is
    // taken from the view's width, 300; from 540 on it is the stored 400.
    const Case cases[] = {{500, false, false, false, 300}, {519, false, false, false, 300},
                          {520, true, true, true, 300},    {530, true, true, true, 300},
                          {540, true, true, true, 400},    {541, true, true, true, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        common::CStream in = recordOf(c.version);
        CRoom room;
        ASSERT_TRUE(room.LOADFROMSTREAM(in));
        // Nothing may be left over: that proves the dropped fields of old versions were skipped in
        // the right number.
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(room.R_CAPTION, "Level");
        EXPECT_EQ(room.R_ISOMETRIC, c.isometric);
        EXPECT_EQ(room.R_BACKGROUND[7].STRETCH, c.stretch);
        // The last layer is checked because a wrong layer size would add up until there.
        EXPECT_EQ(room.R_BACKGROUND[7].INDEX, 7);
        EXPECT_EQ(room.R_VIEW[3].WPORT, c.wport);
        EXPECT_EQ(room.R_VIEW[3].INDEX, 3);
        ASSERT_EQ(room.R_NUMB, 1);
        EXPECT_TRUE(room.R_INSTANCE[0].LOCKED);
        EXPECT_EQ(room.R_INSTANCE[0].CODE, "instance code");
        ASSERT_EQ(room.R_TNUMB, 1);
        EXPECT_EQ(room.R_TILE[0].LOCKED, c.tileLocked);
        EXPECT_EQ(room.R_TILE[0].ID, 10000009);
        EXPECT_TRUE(room.R_VORGESETTINGS.ISSET);
        EXPECT_EQ(room.R_VORGESETTINGS.PAGE, 3);
        EXPECT_EQ(room.R_VORGESETTINGS.XOFFSET, 40);
        EXPECT_EQ(room.R_VORGESETTINGS.YOFFSET, 50);
    }
    for (const std::int32_t version : {499, 542, 0}) {
        common::CStream in = recordOf(version);
        CRoom room;
        // A refused record does not leave the room as it was: the caption is back at its default,
        // so the room is reset before the version is judged.
        room.R_CAPTION = "kept?";
        EXPECT_FALSE(room.LOADFROMSTREAM(in));
        EXPECT_EQ(room.R_CAPTION, "");
    }
}

TEST(Room, DamagedCountsAndSnapsAreRepairedOrRefused)
{
    // Layers and views past eight are read and dropped; snaps below 1 become 1.
    common::CStream many = recordOf(541, 10, 9, 0);
    CRoom room;
    ASSERT_TRUE(room.LOADFROMSTREAM(many));
    // The two extra layers and the extra view must be read although they are dropped, or the
    // fields after them would be taken from the wrong place.
    EXPECT_EQ(many.remaining(), 0);
    EXPECT_EQ(room.R_BACKGROUND[7].INDEX, 7);
    EXPECT_EQ(room.R_VSNAP, 1);
    EXPECT_EQ(room.R_HSNAP, 1);
    EXPECT_EQ(room.R_VORGESETTINGS.PAGE, 3);
    // Fewer leave the rest at their defaults.
    common::CStream few = recordOf(541, 2, 1, -5);
    // The same room is loaded again with fewer layers. Layer 2 held index 2 from before, so the -1
    // below shows that a load clears the room first.
    ASSERT_TRUE(room.LOADFROMSTREAM(few));
    EXPECT_EQ(room.R_BACKGROUND[1].INDEX, 1);
    EXPECT_EQ(room.R_BACKGROUND[2].INDEX, -1);
    EXPECT_EQ(room.R_VIEW[1].INDEX, -1);
    EXPECT_EQ(room.R_VSNAP, 1);

    // Counts the bytes left cannot hold, and negative ones, are refused before allocating.
    const std::vector<std::uint8_t> good = recordOf(541).bytes();
    // Behind the count: the instance, the tile count and tile, and the editor state.
    const std::size_t instanceCount = good.size() - (4 + 37 + 4 + 40 + 56);
    // A count of 2 looks harmless, but the second instance would come out of the tile bytes: 1, 1,
    // 2, 0 as its position, object and id, then 3 as the length of its code.
    for (const std::int32_t bad : {0x7FFFFFFF, 2, -1}) {
        std::vector<std::uint8_t> b = good;
        // Integers are stored with the lowest byte first.
        for (int i = 0; i < 4; ++i) b[instanceCount + i] = std::uint8_t(std::uint32_t(bad) >> (8 * i));
        common::CStream in(b);
        EXPECT_FALSE(room.LOADFROMSTREAM(in));
        EXPECT_TRUE(in.failed());
    }
}

TEST_F(CRooms, CleanUpDropsInstancesAndTilesOfDeletedResources)
{
    // The resources to be deleted are used first in the room, so what is kept has to move up to
    // position 0.
    const std::int32_t kept = objectOf(-1, 0), gone = objectOf(-1, 0);
    const std::int32_t back = backgroundOf(8, 8, 0xFF), lost = backgroundOf(8, 8, 0xFF);
    CRoom room;
    room.ADD(1, 1, gone);
    room.ADD(2, 2, kept);
    room.ADDTILE(tileOf(lost, 0, 0, 8, 8, 0));
    room.ADDTILE(tileOf(back, 0, 0, 8, 8, 0));
    OBJECT_DELETE(gone);
    BACKGROUND_DELETE(lost);
    // Saving cleans the room itself and not only the written copy. The first turn does the
    // removal; the second shows that a clean room stays as it is in the other flavour.
    for (const bool forGame : {true, false}) {
        common::CStream out;
        room.SAVETOSTREAM(out, forGame);
        EXPECT_EQ(room.R_NUMB, 1);
        EXPECT_EQ(room.R_INSTANCE[0].X, 2);
        EXPECT_EQ(room.R_TNUMB, 1);
        EXPECT_EQ(room.R_TILE[0].INDEX, back);
    }
}

TEST_F(CRooms, InstancesAreAddedOrderedAndFound)
{
    const std::int32_t o = objectOf(-1, 0);
    CRoom room;
    // ADD returns the position in the list, not the id. Ids come from a counter shared by all
    // rooms, which starts at 100000 and is raised before use.
    EXPECT_EQ(room.ADD(64, 0, o), 0);
    EXPECT_EQ(room.R_INSTANCE[0].ID, 100001);
    EXPECT_EQ(ROOM_MAXID, 100001);
    // The x positions are now 64, 32, 32, 0 with the ids 100001 to 100004.
    for (const std::int32_t x : {32, 32, 0}) room.ADD(x, 0, o);
    const std::int32_t firstOf32 = room.R_INSTANCE[1].ID;
    // With 1 the sort goes by x. The two instances at 32 must keep their order, which the id taken
    // before proves.
    room.SORTINSTANCES(1);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{0, 32, 32, 64}));
    EXPECT_EQ(room.R_INSTANCE[1].ID, firstOf32);
    // The front is the end of the list, since later instances are drawn over earlier ones and are
    // found first by TOPINSTANCEAT.
    room.BRINGTOFRONT(0);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{32, 32, 64, 0}));
    // Moves 64 from position 2 to the start and leaves the others in their order.
    room.SENDTOBACK(2);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{64, 32, 32, 0}));
    EXPECT_EQ(room.FIND(firstOf32), 1);
    EXPECT_EQ(room.FIND(5), -1);
    room.DELETE(0);
    // A position outside the list is ignored, as the three remaining instances show.
    room.DELETE(7);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{32, 32, 0}));
    room.SHIFT(1, 2);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{33, 33, 1}));
    RInstance got;
    got.X = -9;
    // Three instances are left, so 3 is just past the end: the caller's record must stay
    // untouched.
    room.GETINSTANCE(3, got);
    EXPECT_EQ(got.X, -9);
    room.GETINSTANCE(2, got);
    EXPECT_EQ(got.X, 1);
    room.DELETEALL();
    EXPECT_EQ(room.R_NUMB, 0);
}

TEST_F(CRooms, SortingByDepthKeepsEqualDepthsAndStopsAtDeletedObjects)
{
    const std::int32_t deep = objectOf(-1, 10), flat = objectOf(-1, 0), gone = objectOf(-1, 50);
    CRoom room;
    room.ADD(0, 0, flat);
    room.ADD(1, 0, deep);
    room.ADD(2, 0, flat);
    room.ADD(3, 0, deep);
    // With 0 the sort goes by depth, the largest first, so that deep instances are drawn first.
    // Equal depths keep their order: 1 before 3, and 0 before 2.
    room.SORTINSTANCES(0);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{1, 3, 0, 2}));
    room.ADD(4, 0, gone);
    OBJECTS.DELETE(gone);
    room.ADD(5, 0, deep);
    // The object of instance 4 is gone and has no depth to compare. It stays where it is and also
    // stops instance 5, which would otherwise move up to the others of depth 10.
    room.SORTINSTANCES(0);
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{1, 3, 0, 2, 4, 5}));
}

// The sprite's box starts at 20 - 5 = 15 and ends at 24. Without a sprite a square of 16 counts,
// here from 22 to 37. Both cover 23, where the later instance is on top.
TEST_F(CRooms, HitsFollowTheSpriteBoxOrTheSquare)
{
    const std::int32_t sprite = spriteOf(10, 10, 0xFF, 5, 5);
    const std::int32_t withSprite = objectOf(sprite, 0), without = objectOf(-1, 0);
    CRoom room;
    room.ADD(20, 20, withSprite);
    room.ADD(22, 22, without);
    EXPECT_EQ(room.TOPINSTANCEAT(23, 23), 1);
    EXPECT_EQ(room.BOTTOMINSTANCEAT(23, 23), 0);
    EXPECT_EQ(room.TOPINSTANCEAT(15, 15), 0);
    EXPECT_EQ(room.TOPINSTANCEAT(14, 15), -1);
    EXPECT_EQ(room.TOPINSTANCEAT(37, 37), 1);
    EXPECT_EQ(room.TOPINSTANCEAT(38, 37), -1);
    // Only the square covers the point 30, 30; once its object is gone the instance cannot be hit
    // at all.
    OBJECTS.DELETE(without);
    EXPECT_EQ(room.TOPINSTANCEAT(30, 30), -1);
}

TEST_F(CRooms, OutsideTestsUseTheBoxOrThePosition)
{
    const std::int32_t sprite = spriteOf(10, 10, 0xFF, 5, 5);
    const std::int32_t withSprite = objectOf(sprite, 0), without = objectOf(-1, 0);
    CRoom room;
    // The box runs from -9 to 0 and still touches the room's first column. The one at 644 starts
    // at 639, the last column of a room 640 wide.
    room.ADD(-4, 100, withSprite);
    // Without a sprite just the position counts, so -1 is outside already.
    room.ADD(-1, 100, without);
    room.ADD(644, 100, withSprite);
    EXPECT_TRUE(room.CHECKOUTSIDE());
    room.REMOVEOUTSIDE();
    EXPECT_EQ(xsOf(room), (std::vector<std::int32_t>{-4, 644}));
    EXPECT_FALSE(room.CHECKOUTSIDE());

    const std::int32_t back = backgroundOf(8, 8, 0xFF);
    // Eight wide from -8 ends at -1 and is outside, while -7 still reaches column 0. The third
    // tile starts at 480, one row below the room.
    room.ADDTILE(tileOf(back, -8, 0, 8, 8, 0));
    room.ADDTILE(tileOf(back, -7, 0, 8, 8, 0));
    room.ADDTILE(tileOf(back, 0, 480, 8, 8, 0));
    EXPECT_TRUE(room.CHECKTILEOUTSIDE());
    room.REMOVETILEOUTSIDE();
    ASSERT_EQ(room.R_TNUMB, 1);
    EXPECT_EQ(room.R_TILE[0].X, -7);
    EXPECT_FALSE(room.CHECKTILEOUTSIDE());
}

TEST_F(CRooms, TileLayersAreEditedBySortedByAndFoundAtTheirDepth)
{
    CRoom room;
    // Background 0 does not exist here; editing tiles does not need it.
    const std::int32_t first = room.ADDTILE(tileOf(0, 30, 0, 8, 8, 5));
    EXPECT_EQ(room.R_TILE[std::size_t(first)].ID, 10000001);
    room.ADDTILE(tileOf(0, 10, 0, 8, 8, 7));
    room.ADDTILE(tileOf(0, 20, 0, 8, 8, 5));
    room.ADDTILE(tileOf(0, 0, 0, 8, 8, 5));
    // The x positions before are 30, 10, 20, 0, and the tile at 10 is the one of depth 7. The
    // result is not ascending throughout: 20 stays behind 10 and so never passes 30, while 0 goes
    // to the front.
    room.SORTTILES(1, 5);
    auto tileXs = [&] {
        std::vector<std::int32_t> v;
        for (std::int32_t i = 0; i < room.R_TNUMB; ++i) v.push_back(room.R_TILE[std::size_t(i)].X);
        return v;
    };
    // Only tiles of the depth walk, and they stop at a tile of another depth before them.
    EXPECT_EQ(tileXs(), (std::vector<std::int32_t>{0, 30, 10, 20}));
    // Sorting by depth takes in every tile, whatever the second argument. Depth 7 comes first, and
    // the tile at 0 follows at position 1.
    room.SORTTILES(0, 0);
    EXPECT_EQ(room.R_TILE[0].DEPTH, 7);
    EXPECT_EQ(room.TOPTILEAT(3, 3, 5), 1);
    // The tile of depth 7 covers 10 to 17, so the point is only within one of depth 5, which does
    // not count.
    EXPECT_EQ(room.TOPTILEAT(3, 3, 7), -1);
    room.SHIFTTILES(100, 0, 7);
    EXPECT_EQ(room.R_TILE[0].X, 110);
    room.LOCKTILES(true, 5);
    EXPECT_FALSE(room.R_TILE[0].LOCKED);
    EXPECT_TRUE(room.R_TILE[1].LOCKED);
    // Ids stay with their tiles through sorting: the second tile added is now the first in the
    // list.
    EXPECT_EQ(room.FINDTILE(10000002), 0);
    room.DELETEALLTILES(5);
    EXPECT_EQ(room.R_TNUMB, 1);
    // One tile is left, so 4 is outside the list and must be ignored.
    room.DELETETILE(4);
    room.DELETETILE(0);
    EXPECT_EQ(room.R_TNUMB, 0);
}

// Red covers 2 to 5 and blue 0 to 7, both at depth 5, so red at 3, 3 means the tile was drawn
// first. The green instance would lie over both at 6, 6 if its deleted object still counted.
TEST_F(CRooms, DrawPutsTilesBeforeInstancesOfEqualDepthAndSkipsDeletedObjects)
{
    const std::int32_t red = spriteOf(4, 4, 0x0000FF), green = spriteOf(4, 4, 0x00FF00);
    const std::int32_t level = objectOf(red, 5), gone = objectOf(green, -100);
    const std::int32_t blue = backgroundOf(8, 8, 0xFF0000);
    CRoom room;
    room.R_COLOR = 0x404040;
    room.ADD(2, 2, level);
    room.ADD(4, 4, gone);
    room.ADDTILE(tileOf(blue, 0, 0, 8, 8, 5));
    OBJECTS.DELETE(gone);
    TBitmap24 canvas = BITMAP24_CREATE(16, 16);
    room.DRAW(*canvas, 0, 0);
    EXPECT_EQ(colourAt(*canvas, 3, 3), 0x0000FFu);
    EXPECT_EQ(colourAt(*canvas, 6, 6), 0xFF0000u);
    EXPECT_EQ(colourAt(*canvas, 12, 12), 0x404040u);
    // Shifted by the view's corner.
    room.DRAW(*canvas, 2, 2);
    EXPECT_EQ(colourAt(*canvas, 0, 0), 0x0000FFu);
    EXPECT_EQ(colourAt(*canvas, 7, 7), 0x404040u);
    // A deeper tile goes under the instance's place too.
    room.R_TILE[0].DEPTH = 100;
    room.DRAW(*canvas, 0, 0);
    EXPECT_EQ(colourAt(*canvas, 3, 3), 0x0000FFu);
    // A smaller depth is nearer: at 0 the tile covers the instance of depth 5.
    room.R_TILE[0].DEPTH = 0;
    room.DRAW(*canvas, 0, 0);
    EXPECT_EQ(colourAt(*canvas, 3, 3), 0xFF0000u);
}

TEST_F(CRooms, DrawPutsForegroundLayersOverEverything)
{
    const std::int32_t sprite = spriteOf(4, 4, 0x0000FF);
    const std::int32_t o = objectOf(sprite, 0);
    const std::int32_t back = backgroundOf(2, 2, 0x00FF00), front = backgroundOf(2, 2, 0xFF0000);
    CRoom room;
    room.ADD(0, 0, o);
    // Tiled both ways, so two green pixels fill the whole canvas behind the instance.
    room.R_BACKGROUND[0] = RBackground{true, false, back, 0, 0, true, true, 0, 0, false};
    // Not tiled: blue covers just 8 and 9 in both directions, over the green of the first layer.
    room.R_BACKGROUND[1] = RBackground{true, true, front, 8, 8, false, false, 0, 0, false};
    TBitmap24 canvas = BITMAP24_CREATE(16, 16);
    room.DRAW(*canvas, 0, 0);
    EXPECT_EQ(colourAt(*canvas, 1, 1), 0x0000FFu);
    EXPECT_EQ(colourAt(*canvas, 5, 5), 0x00FF00u);
    EXPECT_EQ(colourAt(*canvas, 15, 15), 0x00FF00u);
    EXPECT_EQ(colourAt(*canvas, 9, 9), 0xFF0000u);
}

// Room numbers are never used again: after 0, 1 and 2 with 1 deleted, the next room is 3. A hole
// has a placeholder name and the icon index 0.
TEST_F(CRooms, TheListNamesHolesAndCounters)
{
    EXPECT_EQ(ROOM_ADD(), 0);
    EXPECT_EQ(ROOM_ADD(), 1);
    EXPECT_EQ(ROOM_NAME(1), "room1");
    objectOf(-1, 0);
    EXPECT_EQ(ROOM_DATA(1)->ADD(0, 0, 0), 0);
    EXPECT_EQ(ROOM_DATA(1)->R_INSTANCE[0].ID, 100001);
    ROOM_ADD();
    ASSERT_TRUE(ROOM_DELETE(1));
    EXPECT_FALSE(ROOM_EXISTS(1));
    EXPECT_EQ(ROOM_NAME(1), "<undefined>");
    EXPECT_EQ(ROOM_ADD(), 3);
    EXPECT_EQ(ROOM_IMAGEINDEX(3), 8);
    EXPECT_EQ(ROOM_IMAGEINDEX(1), 0);
    ROOM_DATA(0)->ADDTILE(tileOf(0, 0, 0, 1, 1, 0));

    // The counters survive a save and load although the rooms with the ids are gone.
    common::CStream out;
    ASSERT_TRUE(ROOM_SAVE(out, false));
    EXPECT_EQ(integersOf(out)[0], 420);
    // The section ends with the two counters, four bytes each: first the instance ids, then the
    // tile ids.
    out.setPosition(out.size() - 8);
    EXPECT_EQ(out.READINTEGER(), 100001);
    EXPECT_EQ(out.READINTEGER(), 10000001);
    ROOM_INIT();
    EXPECT_EQ(ROOM_MAXID, 100000);
    out.setPosition(0);
    ASSERT_TRUE(ROOM_LOAD(out));
    EXPECT_FALSE(ROOM_EXISTS(1));
    EXPECT_EQ(ROOM_DATA(3)->ADD(1, 1, 0), 0);
    // Id 100001 went to an instance of the deleted room 1. A counter worked out from the rooms
    // still there would hand it out again; the stored one gives 100002.
    EXPECT_EQ(ROOM_DATA(3)->R_INSTANCE[0].ID, 100002);
    // A copy keeps its own name and the ids of what it copies.
    const std::int32_t copy = ROOM_DUPLICATE(3);
    EXPECT_EQ(ROOM_NAME(copy), "room4");
    EXPECT_EQ(ROOM_DATA(copy)->R_INSTANCE[0].ID, 100002);
    // Copying takes no new ids from the counter.
    EXPECT_EQ(ROOM_MAXID, 100002);

    for (const std::int32_t version : {419, 421}) {
        std::vector<std::uint8_t> b = out.bytes();
        // 419, 420 and 421 differ in their lowest byte only, so changing the first byte of the
        // section is enough.
        b[0] = std::uint8_t(version & 0xFF);
        common::CStream in(b);
        EXPECT_FALSE(ROOM_LOAD(in));
        std::int32_t offset = 0;
        in.setPosition(0);
        EXPECT_FALSE(ROOM_MERGE(in, offset));
    }
}

TEST_F(CRooms, MergedRoomsTakeFreshIdsAndMoveTheirReferences)
{
    for (int i = 0; i < 2; ++i) objectOf(-1, 0);
    for (int i = 0; i < 2; ++i) backgroundOf(4, 4, 0xFF);
    ROOM_ADD();
    CRoom& r = *ROOM_DATA(0);
    r.ADD(5, 5, 1);
    r.ADDTILE(tileOf(1, 0, 0, 4, 4, 0));
    r.R_BACKGROUND[2].INDEX = 1;
    r.R_VIEW[0].INDEX = 0;
    common::CStream merged;
    ROOM_SAVE(merged, false);
    merged.setPosition(0);

    // The game merged into already handed out more ids than the merged file holds, and
    // had four objects and three backgrounds before the merged file's two of each.
    ROOM_INIT();
    // Only the rooms and counters are reset above; the two objects and two backgrounds remain.
    // With the ones added below there are six and five, standing for own and merged ones together.
    ROOM_MAXID = 100050;
    ROOM_MAXTILEID = 10000050;
    ROOM_ADD();
    for (int i = 0; i < 4; ++i) objectOf(-1, 0);
    for (int i = 0; i < 3; ++i) backgroundOf(4, 4, 0xFF);
    std::int32_t offset = -1;
    // The offset becomes the position of the first merged room, 1 after the one room here. The
    // merged counter of 100001 is lower and must not set the game's 100050 back.
    ASSERT_TRUE(ROOM_MERGE(merged, offset));
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(ROOM_MAXID, 100050);
    // Moves the references of the rooms from this offset on and gives out fresh ids. Backgrounds
    // come first: 1 + 3 = 4 for the tile and the layer, 1 + 4 = 5 for the instance's object, 0 + 4
    // = 4 for the view.
    ROOM_ADJUST(3, 4, offset);
    const CRoom& m = *ROOM_DATA(1);
    EXPECT_EQ(m.R_INSTANCE[0].INDEX, 5);
    EXPECT_EQ(m.R_INSTANCE[0].ID, 100051);
    EXPECT_EQ(m.R_TILE[0].INDEX, 4);
    EXPECT_EQ(m.R_TILE[0].ID, 10000051);
    EXPECT_EQ(m.R_BACKGROUND[2].INDEX, 4);
    // A reference of -1 means none and must not be moved, or it would turn into a real background.
    EXPECT_EQ(m.R_BACKGROUND[3].INDEX, -1);
    EXPECT_EQ(m.R_VIEW[0].INDEX, 4);
    EXPECT_EQ(m.R_VIEW[1].INDEX, -1);
    EXPECT_EQ(ROOM_MAXID, 100051);
}

// A merged room names objects and backgrounds its own file does not have, up to the
// largest index: each becomes none, with no index running past the integers.
TEST_F(CRooms, MergedReferencesPastTheirFileBecomeNone)
{
    for (int i = 0; i < 2; ++i) objectOf(-1, 0);
    for (int i = 0; i < 2; ++i) backgroundOf(4, 4, 0xFF);
    ROOM_ADD();
    CRoom& r = *ROOM_DATA(0);
    // Adding an offset of 2 to this would overflow, so the index has to be tested before the sum
    // is made.
    r.R_BACKGROUND[0].INDEX = INT32_MAX;
    // With two backgrounds in the file, 2 is the first index too large and 1 the last good one,
    // which becomes 3.
    r.R_BACKGROUND[1].INDEX = 2;
    r.R_BACKGROUND[2].INDEX = 1;
    r.R_VIEW[0].INDEX = INT32_MAX;
    r.R_VIEW[1].INDEX = 2;
    r.R_VIEW[2].INDEX = 1;
    common::CStream merged;
    ROOM_SAVE(merged, false);
    merged.setPosition(0);

    // The game merged into keeps the two objects and backgrounds it has; the merged file's
    // two of each come after them.
    ROOM_INIT();
    for (int i = 0; i < 2; ++i) objectOf(-1, 0);
    for (int i = 0; i < 2; ++i) backgroundOf(4, 4, 0xFF);
    std::int32_t offset = -1;
    ASSERT_TRUE(ROOM_MERGE(merged, offset));
    ROOM_ADJUST(2, 2, offset);
    CRoom& m = *ROOM_DATA(offset);
    EXPECT_EQ(m.R_BACKGROUND[0].INDEX, -1);
    EXPECT_EQ(m.R_BACKGROUND[1].INDEX, -1);
    EXPECT_EQ(m.R_BACKGROUND[2].INDEX, 3);
    // The view follows nothing rather than an object of the game merged into.
    EXPECT_EQ(m.R_VIEW[0].INDEX, -1);
    EXPECT_EQ(m.R_VIEW[1].INDEX, -1);
    EXPECT_EQ(m.R_VIEW[2].INDEX, 3);

    // Instances and tiles of missing resources the editor drops when it saves; a file
    // made otherwise may still hold them.
    m.ADD(5, 5, INT32_MAX);
    m.ADD(6, 6, 0);
    m.ADDTILE(tileOf(0, 0, 0, 4, 4, 0));
    m.ADDTILE(tileOf(1, 0, 0, 4, 4, 0));
    // Set after the tile was added, so the damage lands in the room as a read file would have it.
    m.R_TILE[0].INDEX = INT32_MAX;
    // The offsets are added anew with every call, so a merge must make it once only. Here it is
    // repeated just for the new instances and tiles; the layers and views, moved before, are not
    // looked at again.
    ROOM_ADJUST(2, 2, offset);
    EXPECT_EQ(m.R_INSTANCE[0].INDEX, -1);
    EXPECT_EQ(m.R_INSTANCE[1].INDEX, 2);
    EXPECT_EQ(m.R_TILE[0].INDEX, -1);
    EXPECT_EQ(m.R_TILE[1].INDEX, 3);
}

// Writes the section with the editor's code and reads it with the shared record reader, so a
// change of the format on one side alone fails here.
TEST_F(CRooms, TheRunnerReadsTheGameSectionUnchanged)
{
    objectOf(-1, 0);
    backgroundOf(4, 4, 0xFF);
    ROOM_ADD();
    ROOM_ADD();
    // Leaves a hole at 0, which the section must keep, as rooms are known by their position.
    ROOM_DELETE(0);
    CRoom& r = *ROOM_DATA(1);
    r.R_CAPTION = "Caption";
    r.R_SPEED = 45;
    r.R_CODE = "x = 1";
    r.R_BACKGROUND[3] = RBackground{true, true, 0, 6, 7, false, true, 2, 3, false};
    r.R_VIEW[2].VISIBLE = true;
    r.R_VIEW[2].WPORT = 320;
    r.ADD(9, 8, 0);
    r.R_INSTANCE[0].CODE = "y = 2";
    r.ADDTILE(tileOf(0, 1, 2, 3, 4, -5));
    common::CStream game;
    ASSERT_TRUE(ROOM_SAVE(game, true));

    std::vector<std::optional<testing_support::RNamedRecord<common::RRoomRecord>>> read;
    // The counters stand behind the rooms, so a function of their own reads them at the end.
    common::RRoomIds ids;
    ASSERT_TRUE(testing_support::readSectionRecords(game.bytes(), common::ROOM_SECTION_VERSION, read,
                                                    [&](common::CStream& in) { return common::readRoomIds(in, ids); }));
    EXPECT_EQ(ids, (common::RRoomIds{.instance = 100001, .tile = 10000001}));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read[0].has_value());
    EXPECT_EQ(read[1]->name, "room1");
    const common::RRoomRecord& g = read[1]->record;
    EXPECT_EQ(g.caption, "Caption");
    EXPECT_EQ(g.speed, 45);
    EXPECT_EQ(g.colour, 0xC0C0C0);
    EXPECT_EQ(g.code, "x = 1");
    EXPECT_EQ(g.layers[3], (common::RRoomLayer{.visible = true, .foreground = true, .background = 0, .x = 6, .y = 7,
                                               .hTiled = false, .vTiled = true, .hSpeed = 2, .vSpeed = 3,
                                               .stretch = false}));
    // Starts from the reader's default view and sets only what the room changed. The untouched
    // fields must therefore have the same defaults on both sides.
    common::RRoomView view;
    view.visible = true;
    view.wPort = 320;
    EXPECT_EQ(g.views[2], view);
    // Position, object, id and code; the lock belongs to the editor and is not part of the game's
    // record.
    EXPECT_EQ(g.instances, (std::vector<common::RRoomInstance>{{9, 8, 0, 100001, "y = 2"}}));
    EXPECT_EQ(g.tiles, (std::vector<common::RRoomTile>{{1, 2, 0, 0, 0, 3, 4, -5, 10000001}}));
}

TEST_F(CRooms, FuzzedSectionsNeverCrash)
{
    objectOf(-1, 0);
    ROOM_ADD();
    ROOM_DATA(0)->ADD(1, 2, 0);
    ROOM_DATA(0)->ADDTILE(tileOf(0, 0, 0, 1, 1, 0));
    common::CStream seed;
    ROOM_SAVE(seed, false);
    // A fixed seed gives the same inputs on every run, so a failure can be repeated by its round.
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(seed.bytes(), random, round));
        // A refusal is a valid outcome; only what was accepted has to keep the rules below.
        if (!ROOM_LOAD(in)) continue;
        for (std::int32_t i = 0; i < ROOM_NUMBER(); ++i) {
            // Holes have no room, so the pointer has to be tested.
            if (CRoom* room = ROOM_DATA(i)) {
                EXPECT_GE(room->R_VSNAP, 1);
                // An instance takes at least 24 bytes: four integers, the length of an empty code
                // and the lock. A tile takes 40. Higher counts than the input could hold would
                // mean the reader made entries up.
                EXPECT_LE(room->R_NUMB * 24, in.size());
                EXPECT_LE(room->R_TNUMB * 40, in.size());
            }
        }
    }
}
