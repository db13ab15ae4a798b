// Room_Form_test.cpp: the room editor's rules without widgets: snapping, undo, placing and
// deleting instances and tiles with the modifiers, the tile set and its layers, the slots
// of the backgrounds and views tabs, the status texts, closing, and the image read back
// pixel by pixel (grid and frames in exclusive-or, a part drawn alone as in the whole).
#include "Forms/Room/Room_Form.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"
#include "Vorge/Vorge_Preferences.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::Kept;

namespace {

constexpr std::uint32_t kNone = 0;

// Each test starts from a room just added to empty resource lists. The members built from
// preferences and id counters are constructed before SetUp runs, so they meet those globals before
// SetUp overwrites them. Assigning a preference in a constructor instead would break that order.
class RoomForm : public testing_support::CEmptyResourceLists {
protected:
    void SetUp() override
    {
        // The base's SetUp is not run by itself once it is overridden. It has to come first, since
        // ROOM_ADD below works on the lists.
        CEmptyResourceLists::SetUp();
        PREF_ADVANCED = true;
        PREF_REMEMBERROOMSETTINGS = true;
        PREF_REMOVEOUTSIDE = false;
        // The counters hold the last id given out, so setting them back makes the first instance
        // and the first tile of each test take the id that follows these starts.
        ROOM_MAXID = ROOM_FIRST_ID;
        ROOM_MAXTILEID = ROOM_FIRST_TILEID;
        room = ROOM_ADD();
        // Without the room's own colour, empty parts of the image read back as 0, and the pixel
        // tests compare against that black.
        ROOM_DATA(room)->R_SHOWCOLOR = false;
    }

    // An object whose sprite is a w x h block of one colour with its origin at (0, 0).
    std::int32_t addObject(int w, int h, TGraphicsColor colour, std::int32_t depth = 0)
    {
        // Returns the index of the object, not of the sprite. W and H are written by hand next to
        // the bitmap, so they must be given the same size as the image.
        const std::int32_t sprite = SPRITE_ADD();
        TBitmap24 image = BITMAP24_CREATECOLOR(w, h, colour);
        CSprite& s = *SPRITE_DATA(sprite);
        s.TRANSP = false;
        s.ADDBITMAP(image.get());
        s.W = w;
        s.H = h;
        const std::int32_t object = OBJECT_ADD();
        OBJECT_DATA(object)->O_SPRITEINDEX = sprite;
        OBJECT_DATA(object)->O_DEPTH = depth;
        return object;
    }

    // Returns the index of a background filled with one colour. TRANSP is cleared after the bitmap
    // is assigned, so it ends false whatever the assignment does to it.
    std::int32_t addBackground(int w, int h, TGraphicsColor colour)
    {
        const std::int32_t id = BACKGROUND_ADD();
        TBitmap24 image = BITMAP24_CREATECOLOR(w, h, colour);
        BACKGROUND_DATA(id)->ASSIGNBITMAP(image.get());
        BACKGROUND_DATA(id)->TRANSP = false;
        return id;
    }

    // Looks the room up again at each call, so no reference is held across an edit of the room
    // list.
    CRoom& theRoom() { return *ROOM_DATA(room); }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    Kept<bool> advanced{PREF_ADVANCED};
    Kept<bool> remember{PREF_REMEMBERROOMSETTINGS};
    Kept<bool> outside{PREF_REMOVEOUTSIDE};
    Kept<std::int32_t> maxId{ROOM_MAXID};
    Kept<std::int32_t> maxTileId{ROOM_MAXTILEID};
    std::int32_t room = -1;
};

TEST_F(RoomForm, SnapsToTheRectangularAndTheIsometricGrid)
{
    struct Case {
        std::int32_t h, v;
        bool isometric;
        std::int32_t x, y, wantX, wantY;
    };
    // On the isometric grid the result is the top left corner of the box around the diamond hit.
    // With 32 x 16, (16, 8) is the centre of the box at (0, 0), while (2, 1) belongs to the
    // diamond centred on (0, 0), whose box starts at (-16, -8). On the rectangular grid -5 goes to
    // 0, not down to -16. A snap of zero or less leaves the position alone.
    const Case cases[] = {
        {16, 16, false, 37, 20, 32, 16},  {16, 16, false, -5, -5, 0, 0},   {32, 16, true, 16, 8, 0, 0},
        {32, 16, true, 2, 1, -16, -8},    {32, 16, true, 30, 15, 16, 8},   {0, 0, false, 37, 20, 37, 20},
        {0, -3, true, 37, 20, 37, 20},
    };
    // One editor serves all the cases: the snap fields are changed in the room behind its back, so
    // SNAPPOSITION has to read them from the room at each call.
    CRoomEditor editor(room);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "x" << c.v << (c.isometric ? " iso " : " ") << c.x << "," << c.y);
        theRoom().R_HSNAP = c.h;
        theRoom().R_VSNAP = c.v;
        theRoom().R_ISOMETRIC = c.isometric;
        // SNAPPOSITION writes its result into its arguments, hence the copies of the constant
        // case.
        std::int32_t x = c.x, y = c.y;
        editor.SNAPPOSITION(x, y);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

TEST_F(RoomForm, AClickPlacesOnTheGridAndWithAltWhereClicked)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    // The object has to exist before the editor is made, because the editor picks its current
    // object while it is constructed.
    CRoomEditor editor(room);
    EXPECT_EQ(editor.CURRENTOBJECT, object);
    // The first click leaves an instance covering 32 to 47 across and 16 to 31 down, and the
    // second click at (37, 20) falls inside it. Both must survive for the count of 2.
    editor.DELETE_UNDERLYING_OBJ = false;
    editor.MOUSEDOWN(TRoomButton::Left, kNone, 37, 20);
    editor.MOUSEUP(TRoomButton::Left, kNone, 37, 20);
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_ALT, 37, 20);
    editor.MOUSEUP(TRoomButton::Left, ROOM_ALT, 37, 20);
    ASSERT_EQ(theRoom().R_NUMB, 2);
    EXPECT_EQ(theRoom().R_INSTANCE[0].X, 32);
    EXPECT_EQ(theRoom().R_INSTANCE[0].Y, 16);
    EXPECT_EQ(theRoom().R_INSTANCE[1].X, 37);
    EXPECT_EQ(theRoom().R_INSTANCE[1].Y, 20);
    EXPECT_TRUE(editor.ISCHANGED);
    EXPECT_TRUE(ROOMS.CHANGED);
}

TEST_F(RoomForm, DraggingMovesTheNewInstanceAndShiftPaintsOnePerCell)
{
    addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    // The press already places an instance at (0, 0). The move to (40, 40) carries that same
    // instance to the cell at 32 instead of adding another, so the count stays 1.
    editor.MOUSEDOWN(TRoomButton::Left, kNone, 5, 5);
    editor.MOUSEMOVE(TRoomButton::Left, kNone, 40, 40);
    editor.MOUSEUP(TRoomButton::Left, kNone, 40, 40);
    ASSERT_EQ(theRoom().R_NUMB, 1);
    EXPECT_EQ(theRoom().R_INSTANCE[0].X, 32);

    editor.MOUSEDOWN(TRoomButton::Left, ROOM_SHIFT, 100, 100);
    // The press at 100 paints cell 96, and 101 and 105 stay in it. 120 reaches 112, 130 reaches
    // 128, and 140 is still in 128. With the instance placed before, that makes four.
    for (std::int32_t x : {101, 105, 120, 130, 140})
        editor.MOUSEMOVE(TRoomButton::Left, ROOM_SHIFT, x, 100);
    editor.MOUSEUP(TRoomButton::Left, ROOM_SHIFT, 140, 100);
    // Cells 96 and 112 and 128: one instance each.
    EXPECT_EQ(theRoom().R_NUMB, 4);
}

TEST_F(RoomForm, RightClickWithShiftStopsAtALockedInstance)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    // The three instances lie exactly on each other, so the click at (40, 40) hits them all and
    // only their order and the lock decide which go.
    for (int i = 0; i < 3; ++i) theRoom().ADD(32, 32, object);
    theRoom().R_INSTANCE[1].LOCKED = true;
    // The ids are read before the deletion, because indices can shift when an instance is removed
    // while ids stay with their instance.
    const std::int32_t bottom = theRoom().R_INSTANCE[0].ID, middle = theRoom().R_INSTANCE[1].ID;
    // Deletion works from the top of the pile down and ends at the locked middle one. The bottom
    // instance stays too, although it is not locked itself.
    editor.MOUSEDOWN(TRoomButton::Right, ROOM_SHIFT, 40, 40);
    ASSERT_EQ(theRoom().R_NUMB, 2);
    EXPECT_EQ(theRoom().R_INSTANCE[0].ID, bottom);
    EXPECT_EQ(theRoom().R_INSTANCE[1].ID, middle);
}

TEST_F(RoomForm, BringToFrontCyclesAndSendToBackReverses)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    for (int i = 0; i < 3; ++i) theRoom().ADD(0, 0, object);
    const std::int32_t a = theRoom().R_INSTANCE[0].ID, c = theRoom().R_INSTANCE[2].ID;
    // Right click with Cmd changes nothing yet: it picks the topmost instance under the mouse,
    // here c, and asks the caller to show a menu. The menu commands that follow depend on this
    // click having come first.
    ASSERT_EQ(editor.MOUSEDOWN(TRoomButton::Right, ROOM_CMD, 4, 4), TRoomMouseResult::ObjectMenu);
    const std::vector<RRoomMenuItem> items = editor.OBJECTMENU();
    EXPECT_EQ(items.back().caption, "Creation Code...");
    // A higher index lies further in front. As c is in front already, the command brings up a, the
    // rearmost, so that repeating it walks through the whole pile.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::BringToFront, {});
    EXPECT_EQ(theRoom().R_INSTANCE[2].ID, a);
    // Undoes the step before: with a at index 0 and c at index 2 again, the third instance can
    // only be in between, so the full order is checked.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::SendToBack, {});
    EXPECT_EQ(theRoom().R_INSTANCE[0].ID, a);
    EXPECT_EQ(theRoom().R_INSTANCE[2].ID, c);

    // Locked toggles; the code is stored only when it changed, under the object's caption.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::Locked, {});
    EXPECT_TRUE(theRoom().R_INSTANCE[2].LOCKED);
    std::string caption;
    // The callback takes the place of the code window. It gets the text by reference to edit, and
    // returning true accepts what it left there.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::CreationCode, [&](std::string& text, const std::string& capt) {
        caption = capt;
        text = "x = 1";
        return true;
    });
    EXPECT_EQ(caption, "Instance Creation Code for Instance of " + OBJECT_NAME(object));
    EXPECT_EQ(theRoom().R_INSTANCE[2].CODE, "x = 1");
    EXPECT_EQ(editor.SETINFO(kNone, 4, 4).id, " id: " + std::to_string(c) + "    has code    (locked)");
    // A locked instance stays where it is.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::SnapToGrid, {});
    // The lock also protects against deletion, so all three instances are still there.
    editor.OBJECTMENUCOMMAND(TRoomMenuCommand::Delete, {});
    EXPECT_EQ(theRoom().R_NUMB, 3);
}

TEST_F(RoomForm, ALockedInstanceDoesNotMoveWithCmd)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    theRoom().ADD(32, 32, object);
    theRoom().R_INSTANCE[0].LOCKED = true;
    // Cmd with the left button takes hold of the instance under the mouse rather than placing a
    // new one. The lock makes the drag to (100, 100) leave it at 32.
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_CMD, 40, 40);
    editor.MOUSEMOVE(TRoomButton::Left, ROOM_CMD, 100, 100);
    editor.MOUSEUP(TRoomButton::Left, ROOM_CMD, 100, 100);
    EXPECT_EQ(theRoom().R_INSTANCE[0].X, 32);
    theRoom().R_INSTANCE[0].LOCKED = false;
    // Alt switches the snapping off. The instance at (32, 32) is held at (40, 40), 8 pixels inside
    // it, and that distance is kept: 101 - 8 = 93 and 100 - 8 = 92.
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_CMD | ROOM_ALT, 40, 40);
    editor.MOUSEMOVE(TRoomButton::Left, ROOM_CMD | ROOM_ALT, 101, 100);
    EXPECT_EQ(theRoom().R_INSTANCE[0].X, 93);
    EXPECT_EQ(theRoom().R_INSTANCE[0].Y, 92);
}

TEST_F(RoomForm, UndoTwiceRedoes)
{
    addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    // With nothing edited yet there is no state to go back to, and the result says so.
    EXPECT_FALSE(editor.UNDO_RESTORE());
    editor.MOUSEDOWN(TRoomButton::Left, kNone, 0, 0);
    editor.MOUSEUP(TRoomButton::Left, kNone, 0, 0);
    ASSERT_EQ(theRoom().R_NUMB, 1);
    EXPECT_TRUE(editor.UNDO_RESTORE());
    EXPECT_EQ(theRoom().R_NUMB, 0);
    // There is a single undo step that exchanges the stored state with the present one, so a
    // second call brings the instance back instead of going further into the past.
    EXPECT_TRUE(editor.UNDO_RESTORE());
    EXPECT_EQ(theRoom().R_NUMB, 1);
}

TEST_F(RoomForm, TileLayersComeFromTheTilesInDecreasingDepth)
{
    {
        // The layer list is built when an editor is constructed. This one lives in its own block,
        // and a new one is made below after the tiles are added straight to the room.
        CRoomEditor editor(room);
        EXPECT_EQ(editor.TILELAYERLIST, std::vector<std::int32_t>{ROOM_DEFAULTLAYER});
    }
    // Depth 10 comes twice on purpose: two tiles of one depth must give one layer.
    for (std::int32_t depth : {10, 1000000, 10}) {
        RTile tile;
        tile.DEPTH = depth;
        tile.W = tile.H = 16;
        theRoom().ADDTILE(tile);
    }
    CRoomEditor editor(room);
    EXPECT_EQ(editor.TILELAYERLIST, (std::vector<std::int32_t>{1000000, 10}));
    // The editor starts on the first layer of the list, the one with the greatest depth.
    EXPECT_EQ(editor.TILELAYERDEPTH, 1000000);

    editor.TILELAYERS_ADD(500);
    EXPECT_EQ(editor.TILELAYERLIST, (std::vector<std::int32_t>{1000000, 500, 10}));
    // The new depth belongs to a layer that exists already, so the two merge: the list loses 10
    // and does not hold 1000000 twice.
    editor.TILELAYERS_CHANGE(10, 1000000);
    EXPECT_EQ(editor.TILELAYERLIST, (std::vector<std::int32_t>{1000000, 500}));
    // Deleting a layer deletes its tiles. All three are at 1000000 after the merge, which leaves
    // the room with none. The list itself never becomes empty: when the last layer goes, the
    // default layer takes its place.
    editor.TILELAYERS_DELETE(1000000);
    editor.TILELAYERS_DELETE(500);
    EXPECT_EQ(editor.TILELAYERLIST, std::vector<std::int32_t>{ROOM_DEFAULTLAYER});
    EXPECT_EQ(theRoom().R_TNUMB, 0);

    // The list stops at 1001 layers.
    for (std::int32_t d = 0; d < 1100; ++d) editor.TILELAYERS_ADD(d);
    EXPECT_EQ(editor.TILELAYERLIST.size(), ROOM_MOSTLAYERS);
}

TEST_F(RoomForm, TheTileSetSelectsCellsAndFreeRectangles)
{
    const std::int32_t plain = addBackground(128, 128, 0x00FF00);
    CBackground& set = *BACKGROUND_DATA(plain);
    set.I_ISTILESET = true;
    CRoomEditor editor(room);
    editor.CHOOSETILESET(plain);
    editor.TILESETMOUSE(true, kNone, 40, 20);
    // TRect only serves here to compare four numbers at once: the last two are the width and
    // height of the selection, not its right and bottom edges.
    EXPECT_EQ((common::TRect{editor.TILEXO, editor.TILEYO, editor.TILEW, editor.TILEH}), (common::TRect{32, 16, 16, 16}));
    // The drag extends the selection from the cell first clicked to the end of the cell under the
    // mouse. 70 lies in 64 to 79, so the width is 80 - 32 = 48, and 50 lies in 48 to 63, so the
    // height is 64 - 16 = 48.
    editor.TILESETMOUSE(false, ROOM_SHIFT, 70, 50);
    EXPECT_EQ((common::TRect{editor.TILEXO, editor.TILEYO, editor.TILEW, editor.TILEH}), (common::TRect{32, 16, 48, 48}));

    set.I_TILEWIDTH = set.I_TILEHEIGHT = 32;
    set.I_TILEXOFF = set.I_TILEYOFF = 1;
    set.I_TILEHSEP = set.I_TILEVSEP = 2;
    // The tile set is chosen again after its fields change, so that the next click works with the
    // new sizes.
    editor.CHOOSETILESET(plain);
    editor.TILESETMOUSE(true, kNone, 40, 40);
    // The pitch is the tile plus its separation, 32 + 2 = 34. From the offset 1, position 40 falls
    // in the second cell, which begins at 1 + 34 = 35.
    EXPECT_EQ((common::TRect{editor.TILEXO, editor.TILEYO, editor.TILEW, editor.TILEH}), (common::TRect{35, 35, 32, 32}));

    // A pitch of nothing does not divide by zero.
    set.I_TILEWIDTH = 0;
    set.I_TILEHSEP = 0;
    editor.CHOOSETILESET(plain);
    editor.TILESETMOUSE(true, kNone, 40, 40);
    editor.TILESETMOUSE(true, ROOM_SHIFT, 40, 40);
    editor.TILESETMOUSE(false, ROOM_SHIFT, 60, 60);
    EXPECT_EQ(editor.TILEXO, 40);

    // The frame is three pixels wide around the selection, in exclusive-or.
    set.I_TILEWIDTH = 32;
    set.I_TILEHSEP = 2;
    editor.CHOOSETILESET(plain);
    editor.TILESETMOUSE(true, kNone, 40, 40);
    TBitmap24 picture = editor.DRAWTILESET();
    // White in exclusive-or turns 00FF00 into FF00FF. The selection begins at 35, and the frame
    // covers columns 33 to 35: two outside the tile and one inside it. Columns 32 and 36 keep the
    // plain colour.
    EXPECT_EQ(colourAt(*picture, 33, 40), 0xFF00FFu);
    EXPECT_EQ(colourAt(*picture, 35, 40), 0xFF00FFu);
    EXPECT_EQ(colourAt(*picture, 36, 40), 0x00FF00u);
    EXPECT_EQ(colourAt(*picture, 32, 40), 0x00FF00u);
}

TEST_F(RoomForm, TilesArePlacedOnTheCurrentLayerOnly)
{
    const std::int32_t set = addBackground(64, 64, 0x0000FF);
    CRoomEditor editor(room);
    EXPECT_EQ(editor.CURRENTTILESET, set);
    editor.TAB = TRoomTab::Tiles;
    // Adding a layer also makes it the current one, so the first tile gets depth 5 and the second,
    // at the same spot, depth 7.
    editor.TILELAYERS_ADD(5);
    editor.MOUSEDOWN(TRoomButton::Left, kNone, 3, 3);
    editor.MOUSEUP(TRoomButton::Left, kNone, 3, 3);
    editor.TILELAYERS_ADD(7);
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_SHIFT, 3, 3);
    editor.MOUSEUP(TRoomButton::Left, ROOM_SHIFT, 3, 3);
    ASSERT_EQ(theRoom().R_TNUMB, 2);
    EXPECT_EQ(editor.SETINFO(kNone, 3, 3).what, " tileset: " + BACKGROUND_NAME(set));
    // Only layer 7 is searched. Its tile goes and the one at depth 5 stays, and the status text
    // then finds nothing at this spot because the current layer is empty there.
    editor.MOUSEDOWN(TRoomButton::Right, ROOM_SHIFT, 3, 3);
    ASSERT_EQ(theRoom().R_TNUMB, 1);
    EXPECT_EQ(theRoom().R_TILE[0].DEPTH, 5);
    EXPECT_EQ(editor.SETINFO(kNone, 3, 3).what, "");
}

// The last id of its kind still places; past it a click and a painting drag add nothing,
// change nothing and say why, once.
TEST_F(RoomForm, PlacingAtTheEndOfTheIdRangeIsRefusedWithAMessage)
{
    addObject(16, 16, 0xFF0000);
    addBackground(64, 64, 0x0000FF);
    struct Case {
        TRoomTab tab;
        // A pointer to the global counter, so that one loop can both set it and read it for
        // instances and for tiles.
        std::int32_t* counter;
        const char* message;
    };
    const Case cases[] = {
        {TRoomTab::Objects, &ROOM_MAXID, "The game has used up its instance ids: no instance can be added."},
        {TRoomTab::Tiles, &ROOM_MAXTILEID, "The game has used up its tile ids: no tile can be added."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both cases share one room, so its instances, its tiles and the recorded messages are
        // emptied before each.
        theRoom().DELETEALL();
        theRoom().R_TNUMB = 0;
        dialogs->calls.clear();
        CRoomEditor editor(room);
        editor.TAB = c.tab;
        editor.DELETE_UNDERLYING_OBJ = editor.DELETE_UNDERLYING_TILES = false;
        const auto placed = [&] { return c.tab == TRoomTab::Objects ? theRoom().R_NUMB : theRoom().R_TNUMB; };
        *c.counter = INT32_MAX - 1;
        // The counter stands one below the largest value, which leaves room for exactly one more
        // id, INT32_MAX itself.
        editor.MOUSEDOWN(TRoomButton::Left, kNone, 0, 0);
        editor.MOUSEUP(TRoomButton::Left, kNone, 0, 0);
        ASSERT_EQ(placed(), 1);
        const std::int32_t id = c.tab == TRoomTab::Objects ? theRoom().R_INSTANCE[0].ID : theRoom().R_TILE[0].ID;
        EXPECT_EQ(id, INT32_MAX);
        EXPECT_TRUE(dialogs->messageTexts().empty());

        // Cleared after the placing that worked, so that the check below sees only whether the
        // refused ones marked the room as changed.
        editor.ISCHANGED = false;
        editor.MOUSEDOWN(TRoomButton::Left, kNone, 64, 64);
        editor.MOUSEUP(TRoomButton::Left, kNone, 64, 64);
        // The press and the three moves are one painting drag and must give one message between
        // them. Together with the plain click before, that makes the two expected below.
        editor.MOUSEDOWN(TRoomButton::Left, ROOM_SHIFT, 128, 128);
        for (std::int32_t x : {160, 192, 224}) editor.MOUSEMOVE(TRoomButton::Left, ROOM_SHIFT, x, 128);
        editor.MOUSEUP(TRoomButton::Left, ROOM_SHIFT, 224, 128);
        EXPECT_EQ(placed(), 1);
        // The counter must not be raised by a refused placing, as stepping past INT32_MAX would
        // overflow.
        EXPECT_EQ(*c.counter, INT32_MAX);
        EXPECT_FALSE(editor.ISCHANGED);
        EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{c.message, c.message}));
        editor.ISCHANGED = false;
    }
}

TEST_F(RoomForm, BackgroundAndViewSlotsStoreOneFieldAtATime)
{
    const std::int32_t back = addBackground(8, 8, 0x123456);
    CRoomEditor editor(room);
    theRoom().R_BACKGROUND[1].HSPEED = -7;
    // Selects slot 1, and the background calls that follow work on it without naming it again. The
    // speed set just before is a marker: it must still be -7 after the other fields were stored.
    editor.FILLINBACKGROUND(1);
    EXPECT_EQ(editor.BACKGROUNDNAME(), "<no background>");
    EXPECT_TRUE(editor.CHOOSEBACKGROUND(back));
    EXPECT_TRUE(theRoom().R_BACKGROUND[1].VISIBLE);
    EXPECT_EQ(theRoom().R_BACKGROUND[1].INDEX, back);
    theRoom().R_BACKGROUND[1].VISIBLE = false;
    // Choosing a background also switches its slot to visible, but choosing none with -1 leaves
    // the visible flag as it is.
    EXPECT_TRUE(editor.CHOOSEBACKGROUND(-1));
    EXPECT_FALSE(theRoom().R_BACKGROUND[1].VISIBLE);
    EXPECT_EQ(editor.BACKGROUNDNAME(), "<no background>");
    EXPECT_TRUE(editor.SETBACKGROUNDVALUE(&RBackground::X, 4000));
    EXPECT_EQ(theRoom().R_BACKGROUND[1].HSPEED, -7);

    // The scripted dialog answers with a negative colour, which is stored as 0.
    editorDialogs->choices.push_back(-5);
    EXPECT_TRUE(editor.CHOOSECOLOR());
    EXPECT_EQ(theRoom().R_COLOR, 0);

    editor.FILLINVIEW(3);
    // A view must keep a size of at least one pixel, so both 0 and -4 are stored as 1.
    EXPECT_TRUE(editor.SETVIEWVALUE(&RView::WVIEW, 0));
    EXPECT_TRUE(editor.SETVIEWVALUE(&RView::HVIEW, -4));
    EXPECT_EQ(theRoom().R_VIEW[3].WVIEW, 1);
    EXPECT_EQ(theRoom().R_VIEW[3].HVIEW, 1);
    EXPECT_EQ(editor.VIEWOBJECTNAME(), "<no object>");
}

TEST_F(RoomForm, RememberedPagesAreTabsShown)
{
    struct Case {
        bool advanced;
        std::int32_t page;
        TRoomTab tab;
    };
    // The page number counts the tabs shown, so its meaning depends on the mode: page 2 is
    // Backgrounds in simple mode and Tiles in advanced mode. A number outside the tabs shown, such
    // as 4 in simple mode or 9 or -1 in advanced mode, falls back to Objects.
    const Case cases[] = {{false, 4, TRoomTab::Objects},
                          {false, 2, TRoomTab::Backgrounds},
                          {true, 2, TRoomTab::Tiles},
                          {true, 4, TRoomTab::Views},
                          {true, 9, TRoomTab::Objects},
                          {true, -1, TRoomTab::Objects}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.advanced << " " << c.page);
        PREF_ADVANCED = c.advanced;
        theRoom().R_VORGESETTINGS.ISSET = true;
        theRoom().R_VORGESETTINGS.PAGE = c.page;
        CRoomEditor editor(room);
        editor.APPLYSETTINGS();
        EXPECT_EQ(editor.TAB, c.tab);
    }
}

TEST_F(RoomForm, ClosingWithNoPutsTheRoomBackAndIsometricAsksNothing)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    const std::int32_t set = addBackground(16, 16, 0xFF);
    theRoom().R_CAPTION = "before";
    const std::string name = ROOM_NAME(room);
    // Adding the resources above may have set the flag, so it is cleared before the editor opens.
    ROOMS.CHANGED = false;
    {
        CRoomEditor editor(room);
        editor.SETISOMETRIC(true);
        EXPECT_TRUE(editor.CLOSEQUERY(false));
        EXPECT_TRUE((*dialogs).calls.empty());
    }
    // This editor has to be made before the edits below: No goes back to the state the room had
    // when it was opened.
    CRoomEditor editor(room);
    editor.SETCAPTION("after");
    editor.SETNAME("renamed");
    theRoom().ADD(0, 0, object);
    RTile tile;
    tile.INDEX = set;
    theRoom().ADDTILE(tile);
    // The instance and tile were added to the room directly, so the editor has to be told that
    // something changed.
    editor.CHANGE();
    (*dialogs).answers.push_back(common::TDialogButton::Cancel);
    // Cancel refuses the close and restores nothing, so the next query still has the changes to
    // ask about. Its text uses the new name, since names take effect at once.
    EXPECT_FALSE(editor.CLOSEQUERY(false));
    (*dialogs).answers.push_back(common::TDialogButton::No);
    EXPECT_TRUE(editor.CLOSEQUERY(false));
    EXPECT_EQ((*dialogs).messageTexts().back(), "Save the changes to renamed?");
    EXPECT_EQ(theRoom().R_CAPTION, "before");
    EXPECT_EQ(theRoom().R_NUMB, 0);
    EXPECT_EQ(theRoom().R_TNUMB, 0);
    EXPECT_EQ(ROOM_NAME(room), name);
    editor.STORESETTINGS(300, 200);
    EXPECT_TRUE(theRoom().R_VORGESETTINGS.ISSET);
    EXPECT_EQ(theRoom().R_VORGESETTINGS.W, 300);
}

TEST_F(RoomForm, ClosingWithOkOffersToRemoveWhatLiesOutside)
{
    PREF_REMOVEOUTSIDE = true;
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    CRoomEditor editor(room);
    // Alt keeps the position as clicked, far to the right of the room, while the instance added
    // next lies inside it. Only the first may be removed.
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_ALT, 5000, 10);
    editor.MOUSEUP(TRoomButton::Left, ROOM_ALT, 5000, 10);
    theRoom().ADD(10, 10, object);
    editor.DONTCLOSE = true;
    // DONTCLOSE refuses before any dialog is shown. The single message counted below therefore
    // belongs to the second query, and OK brings no question about saving.
    EXPECT_FALSE(editor.CLOSEQUERY(true));
    editor.DONTCLOSE = false;
    (*dialogs).answers.push_back(common::TDialogButton::Yes);
    EXPECT_TRUE(editor.CLOSEQUERY(true));
    ASSERT_EQ((*dialogs).messageTexts().size(), 1u);
    EXPECT_EQ(theRoom().R_NUMB, 1);
}

TEST_F(RoomForm, TheImageFitsThePanel)
{
    struct Case {
        std::int64_t roomW, roomH;
        std::int32_t panelW, panelH, xpos;
        RRoomImageLayout want;
    };
    // A scroll bar takes 20 pixels. For 4000 x 3000 both are needed, leaving 780 x 580, and the
    // position 3900 is held back to 4000 - 780 = 3220. A room of 790 fits in 800 without bars, so
    // none appears. A negative size counts as 0, and the largest 32-bit height gets only the
    // vertical bar, so the full 600 stays visible.
    const Case cases[] = {
        {640, 480, 800, 600, 0, {false, false, 640, 480, 0, 0}},
        {4000, 3000, 800, 600, 3900, {true, true, 780, 580, 3220, 0}},
        {790, 480, 800, 500, 0, {false, false, 790, 480, 0, 0}},
        {0, 0, 800, 600, 10, {false, false, 0, 0, 0, 0}},
        {-5, 2147483647, 800, 600, 0, {false, true, 0, 600, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roomW << "x" << c.roomH);
        const RRoomImageLayout got = ROOM_ADAPTIMAGE(c.roomW, c.roomH, c.panelW, c.panelH, 16, 16, c.xpos, 0);
        EXPECT_EQ(got.hBar, c.want.hBar);
        EXPECT_EQ(got.vBar, c.want.vBar);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.xoffset, c.want.xoffset);
    }
}

TEST_F(RoomForm, TheGridIsExclusiveOrAndAPartDrawsAsTheWhole)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    theRoom().R_WIDTH = 200;
    theRoom().R_HEIGHT = 100;
    CRoomEditor editor(room);
    // Fits the image to the room and the panel, which has to happen before anything is drawn into
    // it.
    editor.ADAPTIMAGE(1000, 1000, 16, 16);
    editor.DRAWROOM();
    EXPECT_EQ(colourAt(editor.IMAGE, 16, 5), 0xFFFFFFu);
    EXPECT_EQ(colourAt(editor.IMAGE, 16, 16), 0u);  // two lines cross: inverted twice
    EXPECT_EQ(colourAt(editor.IMAGE, 17, 5), 0u);

    theRoom().ADD(8, 8, object);
    // Only the rectangle of the new instance is drawn again. It must be rebuilt from the ground
    // up: grid lines drawn in exclusive-or over the old ones would cancel them.
    editor.DRAWROOMPART(editor.INSTANCERECT(0));
    EXPECT_EQ(colourAt(editor.IMAGE, 10, 10), 0xFF0000u);
    EXPECT_EQ(colourAt(editor.IMAGE, 16, 10), 0x00FFFFu);  // the grid over red
    const std::vector<TGraphicsColor> part = testing_support::coloursOf(editor.IMAGE);
    editor.DRAWROOM();
    EXPECT_EQ(testing_support::coloursOf(editor.IMAGE), part);

    // Isometric diamonds, also drawn a part at a time as in the whole.
    theRoom().R_ISOMETRIC = true;
    theRoom().R_HSNAP = 32;
    editor.DRAWROOM();
    // The first diamond has its top corner at (16, 0) and its right corner at (32, 8), so (24, 4)
    // is the middle of that edge.
    EXPECT_EQ(colourAt(editor.IMAGE, 24, 4), 0xFFFFFFu);  // on the first diamond's edge
    EXPECT_EQ(colourAt(editor.IMAGE, 16, 0), 0u);         // a corner two diamonds share
    const std::vector<TGraphicsColor> whole = testing_support::coloursOf(editor.IMAGE);
    // Strips of 37 pixels do not match the grid, so their borders cut through diamonds, and the
    // last one, 185 to 222, runs past the room's width of 200. Any line inverted twice or missed
    // at a border would show in the comparison.
    for (std::int32_t x = 0; x < 200; x += 37) editor.DRAWROOMPART(common::TRect{x, 3, x + 37, 61});
    EXPECT_EQ(testing_support::coloursOf(editor.IMAGE), whole);

    // A snap of 2 draws no grid.
    theRoom().R_ISOMETRIC = false;
    theRoom().R_HSNAP = theRoom().R_VSNAP = 2;
    // The instance is removed so that any pixel other than black could only come from a grid.
    theRoom().DELETEALL();
    editor.DRAWROOM();
    for (const TGraphicsColor c : testing_support::coloursOf(editor.IMAGE)) ASSERT_EQ(c, 0u);
}

TEST_F(RoomForm, ShowFlagsViewsAndMissingResources)
{
    const std::int32_t object = addObject(16, 16, 0xFF0000);
    theRoom().R_WIDTH = 100;
    theRoom().R_HEIGHT = 100;
    theRoom().R_SHOWCOLOR = true;
    theRoom().R_COLOR = 0x0000FF;
    theRoom().ADD(40, 40, object);
    // Nothing has index 57 in these lists. Drawing has to get past it and still show the rest of
    // the room.
    theRoom().ADD(70, 10, 57);  // an object that is gone
    RTile tile;
    tile.INDEX = 33;  // a background that is gone
    tile.W = tile.H = 10;
    theRoom().ADDTILE(tile);
    theRoom().R_ENABLEVIEWS = true;
    theRoom().R_VIEW[0].VISIBLE = true;
    theRoom().R_VIEW[0].WVIEW = 50;
    theRoom().R_VIEW[0].HVIEW = 50;
    CRoomEditor editor(room);
    editor.SHOW_GRID = false;
    editor.ADAPTIMAGE(1000, 1000, 16, 16);
    editor.DRAWROOM();
    EXPECT_EQ(colourAt(editor.IMAGE, 45, 45), 0xFF0000u);
    EXPECT_EQ(colourAt(editor.IMAGE, 80, 80), 0x0000FFu);
    EXPECT_EQ(colourAt(editor.IMAGE, 0, 20), 0x0000FFu);  // views hidden

    editor.SHOW_BACKGROUNDS = false;
    editor.SHOW_OBJECTS = false;
    // The frames of the views appear on this tab. With the room's colour switched off too, they
    // stand in white on black: a view 50 wide has its edges at columns 0 and 49, with nothing at
    // column 1.
    editor.TAB = TRoomTab::Views;
    editor.DRAWROOM();
    EXPECT_EQ(colourAt(editor.IMAGE, 45, 45), 0u);
    EXPECT_EQ(colourAt(editor.IMAGE, 80, 80), 0u);
    EXPECT_EQ(colourAt(editor.IMAGE, 0, 20), 0xFFFFFFu);
    EXPECT_EQ(colourAt(editor.IMAGE, 1, 20), 0u);
    EXPECT_EQ(colourAt(editor.IMAGE, 49, 20), 0xFFFFFFu);

    // An object without a sprite shows the placeholder.
    OBJECT_DATA(object)->O_SPRITEINDEX = -1;
    editor.TAB = TRoomTab::Objects;
    editor.DRAWROOM();
    // The instance stands at (40, 40), so the image at (48, 48) shows the placeholder's pixel (8,
    // 8).
    EXPECT_EQ(colourAt(editor.IMAGE, 48, 48), colourAt(editor.placeholder(), 8, 8));
}

}  // namespace
