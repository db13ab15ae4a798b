// Action_List_Qt_test.cpp: an action's line drawn (picture, text in its style, block
// indents) and the shared action list: lines, selection, hints, the drag a press starts,
// drops with their line and height, double clicks and the popup request.
#include "Forms/Action/Action_List_Qt.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "Forms/Action/Action_Main_Qt.h"
#include "Event/Event_Class.h"
#include "support/EditorLibraries.h"
#include "support/MouseClicks.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedLibraries;

namespace {

// How many pixels of a region are darker than mid grey: how much text was drawn there.
int inkIn(const QImage& image, const QRect& region)
{
    int ink = 0;
    // QRect's bottom and right are inclusive, hence <=: QRect(30, 0, 170, 26) covers x 30 to 199
    // and y 0 to 25. The region must lie inside the image, as nothing clips it.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

// Library 1 holds a block's begin and end and two ordinary actions with green pictures. Those two
// share their words and differ in the bold code, so ink can be compared, and a green pixel tells
// an ordinary action's picture from the others.
class ActionListQt : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        CActionLibrary& lib = libraries.add(1);
        CScopedLibraries::define(lib, 1, ACT_BEGIN, "Begin", "", {}, 0xFF0000);
        CScopedLibraries::define(lib, 2, ACT_NORMAL, "Jump to @0", "Jump hint @0", {{"x", 0, "0", ""}}, 0x00FF00);
        CScopedLibraries::define(lib, 3, ACT_END, "End", "", {}, 0x0000FF);
        CScopedLibraries::define(lib, 4, ACT_NORMAL, "@FBJump to @0", "", {{"x", 0, "0", ""}}, 0x00FF00);
    }

    testing_support::CScopedEditorDialogs editor;
    CScopedLibraries libraries;
};

TEST_F(ActionListQt, LineDrawsPictureAndTextInItsStyle)
{
    QImage plain(200, 26, QImage::Format_RGB32), bold(200, 26, QImage::Format_RGB32),
        unknown(200, 26, QImage::Format_RGB32);
    const auto draw = [](QImage& target, const CAction& action) {
        // A new QImage has undefined contents, so without the fill the ink count would be
        // meaningless.
        target.fill(Qt::white);
        // The painter ends with the lambda, before the test reads any pixel.
        QPainter painter(&target);
        painter.setPen(Qt::black);
        // The picture starts at (2, 1) and the text at x 30, so ink counted from x 30 on is text
        // only, and pixel (12, 12) lies within the picture.
        ACTION_DRAWIMAGE(action, painter, 2, 1);
        ACTION_DRAWLISTTEXT(action, painter, 30, 4);
    };
    CAction jump(1, 2), strong(1, 4), missing(9, 9);
    // Equal values make both lines read "Jump to x"; otherwise the longer text could win instead
    // of the bolder one.
    jump.ACT_ARGSTRING[0] = strong.ACT_ARGSTRING[0] = "x";
    draw(plain, jump);
    draw(bold, strong);
    draw(unknown, missing);
    EXPECT_EQ(QColor(plain.pixel(12, 12)), QColor(0, 255, 0));
    EXPECT_GT(inkIn(plain, QRect(30, 0, 170, 26)), 0);
    // The same words in bold take more ink.
    EXPECT_GT(inkIn(bold, QRect(30, 0, 170, 26)), inkIn(plain, QRect(30, 0, 170, 26)));
    // An action of a missing library has no picture, only its text.
    EXPECT_EQ(QColor(unknown.pixel(12, 12)), QColor(Qt::white));
    EXPECT_GT(inkIn(unknown, QRect(30, 0, 170, 26)), 0);
}

TEST_F(ActionListQt, LinesFollowTheEventAndIndentByBlocks)
{
    // The list goes on reading the event it was given, so the event is declared first and outlives
    // it.
    CEvent event;
    for (const std::int32_t id : {1, 2, 3, 2}) event.ADD(1, id)->ACT_ARGSTRING[0] = "x";
    TActionList list(TActionList::TFamily::Object, true);
    list.resize(300, 150);
    list.setEvent(&event);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.lineRect(1).height(), TActionList::LINEHEIGHT);
    const QImage shot = list.viewport()->grab().toImage();
    // Pictures at 2 + indent from the left, 1 pixel down: indents 16, 16, 16, 0.
    const QRect line1 = list.lineRect(1), line3 = list.lineRect(3);
    EXPECT_EQ(QColor(shot.pixel(line1.left() + 2 + 16 + 10, line1.top() + 12)), QColor(0, 255, 0));
    // 7 from the left would be within the picture if the line were not indented.
    EXPECT_NE(QColor(shot.pixel(line1.left() + 2 + 5, line1.top() + 12)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(shot.pixel(line3.left() + 2 + 5, line3.top() + 12)), QColor(0, 255, 0));

    event.DELETE(0);
    // The event was changed behind the list's back, so its lines are filled in anew.
    list.FILLINACTIONS();
    EXPECT_EQ(list.count(), 3);
    // Null is a valid event and leaves the list empty.
    list.setEvent(nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ActionListQt, SelectionOfOneOrMany)
{
    CEvent event;
    for (int i = 0; i < 4; ++i) event.ADD(1, 2);
    // The flag allows several selected lines; the family differs as well.
    TActionList many(TActionList::TFamily::Object, true), one(TActionList::TFamily::TimeLine, false);
    for (TActionList* list : {&many, &one}) {
        list->setEvent(&event);
        list->selectLine(2);
        EXPECT_EQ(list->selectedLines(), std::vector<int>{2});
        EXPECT_EQ(list->currentRow(), 2);
        list->selectLine(9);
        EXPECT_EQ(list->selectedLines(), std::vector<int>{2});
        list->selectAllLines();
    }
    EXPECT_EQ(many.selectedLines(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(one.selectedLines(), std::vector<int>{2});
}

TEST_F(ActionListQt, PressesDragsAndDrops)
{
    CEvent event;
    for (int i = 0; i < 3; ++i) event.ADD(1, 2)->ACT_ARGSTRING[0] = std::to_string(i);
    TActionList list(TActionList::TFamily::Object, true);
    list.resize(300, 200);
    list.setEvent(&event);
    list.show();

    std::vector<std::pair<int, bool>> presses;
    // The second value tells whether Alt was held during the press.
    list.pressed = [&](int line, bool alt) { presses.emplace_back(line, alt); };
    const QRect line1 = list.lineRect(1);
    testing_support::mousePress(list.viewport(), Qt::LeftButton, line1.center(), Qt::AltModifier);
    testing_support::mouseRelease(list.viewport(), Qt::LeftButton, line1.center(), Qt::AltModifier);
    // At y 190 the mouse is below the three lines, which is reported as line -1 and not left out.
    testing_support::mousePress(list.viewport(), Qt::LeftButton, QPoint(5, 190));
    testing_support::mouseRelease(list.viewport(), Qt::LeftButton, QPoint(5, 190));
    EXPECT_EQ(presses, (std::vector<std::pair<int, bool>>{{1, true}, {-1, false}}));

    // The second argument becomes the drag's copy flag, and the drag names its list, so a receiver
    // can tell where the line comes from.
    const RActionDrag drag = list.dragFrom(1, true);
    EXPECT_EQ(drag.source, RActionDrag::TSource::List);
    EXPECT_EQ(drag.list, &list);
    EXPECT_EQ(drag.item, 1);
    EXPECT_TRUE(drag.copy);
    EXPECT_EQ(list.dragFrom(-1, false).item, -1);

    struct RDrop {
        int line, y;
        // Lets the vectors of drops be compared as a whole, order included.
        bool operator==(const RDrop&) const = default;
    };
    std::vector<RDrop> drops;
    list.dropped = [&](const RActionDrag&, int line, int y) { drops.push_back({line, y}); };
    RActionDrag palette;
    palette.libraryId = 1;
    palette.actionId = 2;
    EXPECT_TRUE(list.dropAt(palette, line1.topLeft() + QPoint(3, 20)));
    EXPECT_TRUE(list.dropAt(palette, line1.topLeft() + QPoint(3, 4)));
    EXPECT_TRUE(list.dropAt(palette, QPoint(3, 190)));
    EXPECT_EQ(drops, (std::vector<RDrop>{{1, 20}, {1, 4}, {-1, 0}}));
    // A list that takes no drags of this kind reports none.
    list.acceptsDrag = [](const RActionDrag& d) { return d.source == RActionDrag::TSource::Palette; };
    // The drag made above comes from a list, so the filter refuses it, and dropped is not called:
    // the count stays at 3. Until the filter was set, drops were taken without one.
    EXPECT_FALSE(list.dropAt(drag, line1.center()));
    EXPECT_EQ(drops.size(), 3u);

    std::vector<int> opened;
    list.opened = [&](int line) { opened.push_back(line); };
    testing_support::mouseDoubleClick(list.viewport(), list.lineRect(2).center());
    testing_support::mouseDoubleClick(list.viewport(), QPoint(5, 190));
    // Unlike a press, a double click below the lines is not reported at all, so opened needs no
    // check for -1.
    EXPECT_EQ(opened, std::vector<int>{2});
}

TEST_F(ActionListQt, RightPressSelectsTheLineUnderTheMouseAndAsksForTheMenu)
{
    CEvent event;
    for (int i = 0; i < 3; ++i) event.ADD(1, 2);
    TActionList list(TActionList::TFamily::Object, true);
    list.resize(300, 200);
    list.setEvent(&event);
    list.show();
    std::vector<int> asked;
    // Gets -1 when the click is below the lines, so a menu can be asked for without a line.
    list.menuRequested = [&](const QPoint&, int line) { asked.push_back(line); };

    list.selectAllLines();
    // A line already selected keeps the whole selection.
    testing_support::mouseClick(list.viewport(), Qt::RightButton, list.lineRect(1).center());
    EXPECT_EQ(list.selectedLines(), (std::vector<int>{0, 1, 2}));
    list.selectLine(0);
    testing_support::mouseClick(list.viewport(), Qt::RightButton, list.lineRect(2).center());
    EXPECT_EQ(list.selectedLines(), std::vector<int>{2});
    testing_support::mouseClick(list.viewport(), Qt::RightButton, QPoint(5, 190));
    // A click below the lines keeps the selection as it was.
    EXPECT_EQ(list.selectedLines(), std::vector<int>{2});
    EXPECT_EQ(asked, (std::vector<int>{1, 2, -1}));
}

TEST_F(ActionListQt, HintsNameTheActionUnderTheMouse)
{
    CEvent event;
    event.ADD(1, 2)->ACT_ARGSTRING[0] = "7";
    // Library 9 is not loaded, yet the action keeps its line and gets a hint of its own.
    event.ADD(9, 9);
    TActionList list(TActionList::TFamily::TimeLine, false);
    list.resize(300, 200);
    list.setEvent(&event);
    // The hint comes from the definition's hint template, with @0 replaced by the argument: "Jump
    // hint @0" and "7".
    EXPECT_EQ(list.hintAt(list.lineRect(0).center()), "Jump hint 7");
    EXPECT_EQ(list.hintAt(list.lineRect(1).center()), "Unknown Action");
    EXPECT_EQ(list.hintAt(QPoint(5, 190)), "Drag actions here");
}

}  // namespace
