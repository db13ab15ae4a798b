// Path_Form_test.cpp: the path editor's rules without widgets: snapping with halves to
// even, picking the nearest point, the mouse's three buttons, the list lines, the undo that
// a second undo takes back, the transforms and their questions, the view, and the drawing
// over the room behind the path with the grid in exclusive-or.
#include "Forms/Path/Path_Form.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/ImagePainterRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::CPainterRecorder;
using testing_support::RPainted;

namespace {

// Drives CPathProperties directly, with no window. The painter records the drawing calls, while
// the two scripted dialog objects hold the answers a test queues and the questions that were
// asked. Every test makes its paths in the global lists and checks them there by id.
class PathForm : public testing_support::CEmptyResourceLists {
protected:
    // Adds a path with the given points in order and returns its id. The changed flag is cleared
    // last, so a test that finds it set knows its own action did it.
    std::int32_t addPath(std::vector<RWayPoint> points = {})
    {
        const std::int32_t id = PATH_ADD();
        PATH_SETNAME(id, "walk");
        for (const RWayPoint& p : points) PATH_DATA(id)->ADDPOINT(p.X, p.Y, p.SPEED);
        PATHS.CHANGED = false;
        return id;
    }
    // Gives the positions only; tests that care about speeds read them through GETPOINT.
    std::vector<std::pair<double, double>> points(std::int32_t id) const
    {
        std::vector<std::pair<double, double>> out;
        for (const RWayPoint& p : PATH_DATA(id)->POINTS()) out.emplace_back(p.X, p.Y);
        return out;
    }
    CPainterRecorder painter;
    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
};

TEST_F(PathForm, ClicksSnapWithHalvesToEvenUnlessAltIsHeld)
{
    // Halves go to the even multiple: 8/16 is 0.5 and gives 0, 24/16 is 1.5 and gives 32, 40/16 is
    // 2.5 and gives 32, 56/16 is 3.5 and gives 64. Snaps of 0 and -4 act as 1, so (7,9) stays.
    const struct {
        std::int32_t hsnap, vsnap;
        int px, py;
        bool alt;
        double x, y;
    } cases[] = {
        {16, 16, 23, 41, false, 16, 48}, {16, 16, 23, 41, true, 23, 41}, {16, 16, 8, 24, false, 0, 32},
        {16, 16, 40, 56, false, 32, 64}, {3, 5, 10, 12, false, 9, 10},   {0, -4, 7, 9, false, 7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hsnap << "," << c.vsnap << " at " << c.px << "," << c.py);
        const std::int32_t id = addPath();
        PATH_DATA(id)->I_HSNAP = c.hsnap;
        PATH_DATA(id)->I_VSNAP = c.vsnap;
        // The path is empty, so the view starts at (0,0) and window pixels equal room positions.
        CPathProperties window(id, painter, 200, 200);
        EXPECT_TRUE(window.MOUSEDOWN(TMouseButton::Left, false, c.alt, c.px, c.py));
        window.MOUSEUP();
        ASSERT_EQ(PATH_DATA(id)->I_COUNT(), 1);
        const RWayPoint p = PATH_DATA(id)->GETPOINT(0);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
        // There is no earlier point to copy a speed from, so the first one gets 100.
        EXPECT_EQ(p.SPEED, 100);
        EXPECT_EQ(window.SELECTED, 0);
        EXPECT_TRUE(PATHS.CHANGED);
    }
}

TEST_F(PathForm, APressNearAPointTakesItAndDragsIt)
{
    const std::int32_t id = addPath({{100, 100, 50}, {100, 140, 70}});
    CPathProperties window(id, painter, 300, 300);
    // 9 pixels away takes the point; 10 pixels away adds one with the last point's speed.
    EXPECT_EQ(window.FINDNEARESTPOINT(109, 100), 0);
    EXPECT_EQ(window.FINDNEARESTPOINT(110, 100), -1);
    EXPECT_EQ(window.FINDNEARESTPOINT(100, 131), 1);
    // Alt keeps the new point at exactly (110,100); snapped, it would land on (112,96).
    window.MOUSEDOWN(TMouseButton::Left, false, true, 110, 100);
    window.MOUSEUP();
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 3);
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(2).SPEED, 70);

    // 91 is 9 pixels left of the first point, so the press takes that point instead of adding one.
    window.MOUSEDOWN(TMouseButton::Left, false, false, 91, 100);
    EXPECT_TRUE(PATH_MOVING);
    EXPECT_EQ(window.SELECTED, 0);
    // The dragged point snaps too: 130 goes to 128 and 90 to 96.
    EXPECT_TRUE(window.MOUSEMOVE(false, 130, 90));
    window.MOUSEUP();
    // After the release a move does nothing and says so by returning false.
    EXPECT_FALSE(window.MOUSEMOVE(false, 140, 90));
    EXPECT_EQ(points(id), (std::vector<std::pair<double, double>>{{128, 96}, {100, 140}, {110, 100}}));
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(0).SPEED, 50);

    // Undo puts the dragged point back; a second undo does the drag again.
    EXPECT_TRUE(window.UNDO_RESTORE());
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(0).X, 100);
    EXPECT_TRUE(window.UNDO_RESTORE());
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(0).X, 128);
}

TEST_F(PathForm, OfTwoPointsAtTheSameDistanceTheLowerIndexIsTaken)
{
    const std::int32_t id = addPath({{0, 0, 100}, {0, 10, 100}, {0, 10, 100}});
    CPathProperties window(id, painter, 100, 100);
    // (0,5) is 5 pixels from all three points, so the first wins. (0,6) is 6 from the first and 4
    // from the other two, which share a position, so index 1 is taken.
    EXPECT_EQ(window.FINDNEARESTPOINT(0, 5), 0);
    EXPECT_EQ(window.FINDNEARESTPOINT(0, 6), 1);
}

TEST_F(PathForm, ShiftInsertsAndOtherButtonsDeleteOnlyNearAPoint)
{
    const std::int32_t id = addPath({{0, 0, 100}, {64, 0, 100}, {128, 0, 30}});
    CPathProperties window(id, painter, 300, 300);
    // The flags after the button are Shift and Alt. Far from any point neither press has a target,
    // so both return false, and no undo step or change mark may be left behind.
    EXPECT_FALSE(window.MOUSEDOWN(TMouseButton::Left, true, false, 200, 200));
    EXPECT_FALSE(window.MOUSEDOWN(TMouseButton::Right, false, false, 200, 200));
    EXPECT_FALSE(window.HASUNDO());
    EXPECT_FALSE(window.ISCHANGED());

    // (126,5) is near the third point. The insert puts a copy of it, with its position and its
    // speed of 30, at index 2 and selects the copy; the mouse position only picks the point.
    EXPECT_TRUE(window.MOUSEDOWN(TMouseButton::Left, true, false, 126, 5));
    window.MOUSEUP();
    EXPECT_EQ(points(id), (std::vector<std::pair<double, double>>{{0, 0}, {64, 0}, {128, 0}, {128, 0}}));
    EXPECT_EQ(window.SELECTED, 2);
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(2).SPEED, 30);
    // (62,3) is near (64,0), so that point goes and the two at (128,0) stay.
    EXPECT_TRUE(window.MOUSEDOWN(TMouseButton::Right, false, false, 62, 3));
    EXPECT_EQ(points(id), (std::vector<std::pair<double, double>>{{0, 0}, {128, 0}, {128, 0}}));
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(PathForm, ListLinesPadThePositionToTwelveCharacters)
{
    // "(5,7)" takes 5 characters and gets 7 spaces. "(-1234,5678)" already fills 12 and still gets
    // one space, so the speed never touches the bracket. Halves round up here, unlike in snapping:
    // 2.5 is shown as 3. -0.4 is shown as 0 without a minus sign.
    const struct {
        RWayPoint point;
        const char* line;
    } cases[] = {
        {{5, 7, 100}, "(5,7)       sp: 100"},
        {{-1234, 5678, 2.5}, "(-1234,5678) sp: 3"},
        {{123456, 78, 0}, "(123456,78) sp: 0"},
        {{2.5, -0.4, 100}, "(3,0)       sp: 100"},
    };
    for (const auto& c : cases) EXPECT_EQ(PATH_LISTLINE(c.point), c.line);
    const std::int32_t id = addPath({{5, 7, 100}, {8, 9, 100}});
    CPathProperties window(id, painter, 100, 100);
    window.SELECTED = 1;
    EXPECT_EQ(window.FILLINLIST().front(), "(5,7)" + std::string(7, ' ') + "sp: 100");
    // The selection stays on its line, or goes to the last when the list became shorter.
    PATH_DATA(id)->DELETEPOINT(1);
    EXPECT_EQ(window.FILLINLIST().size(), 1u);
    EXPECT_EQ(window.SELECTED, 0);
}

TEST_F(PathForm, ClearAsksAndTheTransformsAskForTheirValues)
{
    const std::int32_t id = addPath({{10, 10, 100}, {30, 50, 100}});
    CPathProperties window(id, painter, 200, 200);
    // Answers are used up in order: the first CLEAR gets No and keeps the points, the later one
    // gets Yes.
    dialogs->answers = {common::TDialogButton::No, common::TDialogButton::Yes};
    EXPECT_FALSE(window.CLEAR());
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 2);
    // The empty entry is a cancelled dialog, so the first SCALE returns false and leaves the
    // points alone. The other two are percentages for the scaling and distances for the shift.
    editorDialogs->numbers = {std::nullopt, std::vector<std::int32_t>{50, 200}, std::vector<std::int32_t>{5, -5}};
    EXPECT_FALSE(window.SCALE());
    EXPECT_TRUE(window.SCALE());
    // Around the centre (20, 30): half as wide, twice as high.
    EXPECT_EQ(points(id), (std::vector<std::pair<double, double>>{{15, -10}, {25, 70}}));
    EXPECT_TRUE(window.SHIFT());
    EXPECT_EQ(points(id), (std::vector<std::pair<double, double>>{{20, -15}, {30, 65}}));
    // The cancelled dialog counts as a call too. ASSERT stops the test here, as the lines below
    // index into the list.
    ASSERT_EQ(editorDialogs->calls.size(), 3u);
    EXPECT_EQ(editorDialogs->calls[0].caption, "Scale the path");
    EXPECT_EQ(editorDialogs->calls[2].caption, "Shift the path");
    EXPECT_EQ(editorDialogs->calls[2].buttons, (std::vector<std::string>{"horizontal:", "vertical:"}));
    EXPECT_TRUE(window.CLEAR());
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 0);
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{PATH_CLEARQUESTION, PATH_CLEARQUESTION}));
    EXPECT_EQ(std::string(PATH_CLEARQUESTION), "Are you sure you want to clear the entire path?");
    // Undo brings the cleared points back.
    EXPECT_TRUE(window.UNDO_RESTORE());
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 2);
}

TEST_F(PathForm, TheViewOpensOnThePathAndMovesByAQuarter)
{
    // In a 200 by 100 window the middle of the path goes to the middle of the view: 500 to 700 has
    // its middle at 600, less 100 gives 500. For (50,50) that would be -50, but a path without
    // negative positions is not shown from below 0. (-100,-100) does give -200 and -150.
    const struct {
        std::vector<RWayPoint> points;
        std::int32_t left, top;
    } cases[] = {
        {{}, 0, 0},
        {{{50, 50, 100}}, 0, 0},
        {{{500, 40, 100}, {700, 60, 100}}, 500, 0},
        {{{-100, -100, 100}}, -200, -150},
    };
    for (const auto& c : cases) {
        const std::int32_t id = addPath(c.points);
        CPathProperties window(id, painter, 200, 100);
        EXPECT_EQ(window.WINLEFT, c.left);
        EXPECT_EQ(window.WINTOP, c.top);
    }
    const std::int32_t id = addPath({{1000, 1000, 100}});
    CPathProperties window(id, painter, 200, 100);
    window.VIEWLEFT();
    window.VIEWBOTTOM();
    // The view started at (900,950); a quarter of the width is 50 and a quarter of the height is
    // 25.
    EXPECT_EQ(window.WINLEFT, 900 - 50);
    EXPECT_EQ(window.WINTOP, 950 + 25);
    EXPECT_EQ(window.AREATEXT(), "Area: (850,975)->(1050,1075)");
    window.CENTER();
    EXPECT_EQ(window.WINLEFT, 900);
    // With no points left there is nothing to centre on, so CENTER goes back to the origin.
    PATH_DATA(id)->CLEAR();
    window.CENTER();
    EXPECT_EQ(window.WINLEFT, 0);
    EXPECT_EQ(window.WINTOP, 0);
}

TEST_F(PathForm, TheGridIsDrawnInExclusiveOrOverTheRoom)
{
    const std::int32_t room = ROOM_ADD();
    ROOM_DATA(room)->R_COLOR = 0x204080;
    const std::int32_t id = addPath();
    PATH_DATA(id)->I_BACKROOM = room;
    PATH_DATA(id)->I_HSNAP = 10;
    PATH_DATA(id)->I_VSNAP = 3;
    CPathProperties window(id, painter, 40, 30);
    EXPECT_EQ(window.ROOMTEXT(), "Room: " + ROOM_NAME(room));
    // A reference, so each check below sees the latest redraw of the same canvas.
    const CBitmap& canvas = window.CANVAS;
    // Vertical lines every 10 pixels; a snap of 3 draws no horizontal ones.
    EXPECT_EQ(colourAt(canvas, 10, 5), 0x204080u ^ 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 11, 5), 0x204080u);
    // y 3 would be on a horizontal line if a snap of 3 drew any, and x 15 is on no vertical one.
    EXPECT_EQ(colourAt(canvas, 15, 3), 0x204080u);
    window.VIEWRIGHT();
    EXPECT_EQ(window.WINLEFT, 10);
    // The view moved by 10, a quarter of 40. Pixel 10 now shows room position 20, again a multiple
    // of the snap, so it is still inverted.
    EXPECT_EQ(colourAt(canvas, 10, 5), 0x204080u ^ 0xFFFFFFu);
    window.GRID(false);
    EXPECT_EQ(colourAt(canvas, 10, 5), 0x204080u);
    // Without a room the area is white.
    PATH_DATA(id)->I_BACKROOM = -1;
    // The field was set directly, so the room image has to be made again before the redraw.
    // VIEWRIGHT and GRID above redraw by themselves.
    window.CREATEROOMIMAGE();
    window.DRAWPATH();
    EXPECT_EQ(colourAt(canvas, 10, 5), 0xFFFFFFu);
    EXPECT_EQ(window.ROOMTEXT(), "");
}

TEST_F(PathForm, ThePathIsDrawnTwiceThenItsPointsStartAndSelection)
{
    const std::int32_t id = addPath({{10, 10, 100}, {50, 10, 100}});
    // A closed path would also draw the way back to the first point and add more lines.
    PATH_DATA(id)->SETCLOSED(false);
    CPathProperties window(id, painter, 100, 100);
    // The constructor has already drawn once; without this the counts below would include that
    // drawing.
    painter.calls.clear();
    window.SELECTED = 1;
    window.DRAWPATH();
    const std::vector<RPainted> lines = painter.of(RPainted::TWhat::Line);
    // A length of 40 in 10 pieces, in black 3 wide and then yellow 1 wide.
    ASSERT_EQ(lines.size(), 20u);
    // Each piece is 40 / 10 = 4 pixels long, so the first runs from x 10 to 14. Colours hold blue
    // in the high byte, so 0x00FFFF is yellow.
    EXPECT_EQ(lines.front().place, (RImageRect{10, 10, 14, 10}));
    EXPECT_EQ(lines.front().width, 3);
    EXPECT_EQ(lines.front().col, 0u);
    EXPECT_EQ(lines.back().col, 0x00FFFFu);
    EXPECT_EQ(lines.back().width, 1);
    const std::vector<RPainted> shapes = painter.of(RPainted::TWhat::Shape);
    ASSERT_EQ(shapes.size(), 4u);
    // Shapes reach 4 pixels to each side of their point. The order matters, since later ones cover
    // earlier ones: both points in blue, the green square on the start, the selected point in red.
    EXPECT_EQ(shapes[0].place, (RImageRect{6, 6, 14, 14}));
    EXPECT_EQ(shapes[0].fill, 0xFF0000u);
    EXPECT_EQ(shapes[2].kind, MODE_RECTANGLE);
    EXPECT_EQ(shapes[2].fill, 0x008000u);
    EXPECT_EQ(shapes[3].place, (RImageRect{46, 6, 54, 14}));
    EXPECT_EQ(shapes[3].fill, 0x0000FFu);
}

TEST_F(PathForm, ASnapOfZeroAndThousandsOfPointsNeitherFailNorHang)
{
    std::vector<RWayPoint> many;
    for (int i = 0; i < 5000; ++i) many.push_back({double(i % 400), double(i / 10), 100});
    const std::int32_t id = addPath(many);
    PATH_DATA(id)->I_HSNAP = 0;
    PATH_DATA(id)->I_VSNAP = 0;
    CPathProperties window(id, painter, 200, 200);
    EXPECT_EQ(window.FILLINLIST().size(), 5000u);
    // Pixel 1000 is below the 200 pixel view and beyond all the points, so the press adds a new
    // one at index 5000. With a snap of 0 its y is exactly the top of the view plus 1000.
    EXPECT_TRUE(window.MOUSEDOWN(TMouseButton::Left, false, false, 3, 1000));
    EXPECT_EQ(PATH_DATA(id)->GETPOINT(5000).Y, window.WINTOP + 1000);
    // A damaged path far out draws in bounded time.
    const std::int32_t far = addPath({{0, 0, 100}, {1e15, 1e15, 100}});
    CPathProperties farWindow(far, painter, 50, 50);
    // The constructor draws the path, so getting here at all is the main check.
    EXPECT_EQ(farWindow.CANVAS.width(), 50);
}

TEST_F(PathForm, ClosingAsksByNameAndNoRestoresWhileTheRoomMenuKeepsItOpen)
{
    const std::int32_t id = addPath({{1, 2, 100}});
    CPathProperties window(id, painter, 100, 100);
    window.NAMECHANGED("run");
    window.ADD(5, 6, 7);
    EXPECT_TRUE(window.HSNAP(8));
    window.DONTCLOSE = true;
    // Refused before any question: no answer has been queued yet, and only the two later calls
    // appear among the messages.
    EXPECT_FALSE(window.CLOSEQUERY(true));
    window.DONTCLOSE = false;
    dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
    EXPECT_FALSE(window.CLOSEQUERY(false));
    EXPECT_TRUE(window.CLOSEQUERY(false));
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to run?", "Save the changes to run?"}));
    // No restores the name, the points and the snap together, each changed in a different way
    // above.
    EXPECT_EQ(PATH_NAME(id), "walk");
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 1);
    EXPECT_EQ(PATH_DATA(id)->I_HSNAP, 16);
}

TEST_F(PathForm, TheRoomMenuOffersNoRoomAndStoresTheAnswer)
{
    const std::int32_t room = ROOM_ADD();
    const std::int32_t id = addPath();
    CPathProperties window(id, painter, 20, 20);
    // One entry for each ROOM call: a room, the No Room entry as -1, and a menu left without a
    // choice, which keeps what was set.
    editorDialogs->choices = {room, -1, std::nullopt};
    window.ROOM();
    EXPECT_EQ(PATH_DATA(id)->I_BACKROOM, room);
    EXPECT_NE(window.ROOMIMG, nullptr);
    EXPECT_EQ(editorDialogs->menus.front().front().caption, "No Room");
    window.ROOM();
    EXPECT_EQ(PATH_DATA(id)->I_BACKROOM, -1);
    EXPECT_EQ(window.ROOMIMG, nullptr);
    window.ROOM();
    EXPECT_FALSE(ROOM_EXISTS(PATH_DATA(id)->I_BACKROOM));
    // The background room is an aid for editing, so choosing one does not count as a change to the
    // path.
    EXPECT_FALSE(window.ISCHANGED());
}

}  // namespace
