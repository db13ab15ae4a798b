// Room_Form_Qt_test.cpp: the room editor window offscreen: the tabs of simple and advanced
// mode with the remembered page, the image and its scroll bars, the mouse and the status
// bar, the keys, the controls that store only what the user edits, and closing with the
// save question.
#include "Forms/Room/Room_Form_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QWheelEvent>

#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::Kept;

namespace {

// Opens the editor through the room list, as the program does, so the form belongs to that side
// and not to the test. Tests work on the stored room, the form and its editor() together. Direct
// changes to the room reach the window only when the form is told to adapt or is opened anew.
class RoomEditor : public testing_support::CWithQtApp<testing_support::CEmptyResourceLists> {
protected:
    void SetUp() override
    {
        // The base goes first, so that the room below is added to the lists it has prepared.
        CWithQtApp::SetUp();
        PREF_ADVANCED = true;
        PREF_REMEMBERROOMSETTINGS = true;
        PREF_REMOVEOUTSIDE = false;
        // ROOM_EDITPROPERTIES makes its window through this function, so it must be set before
        // open() is called.
        ROOMS.setFormMaker(ROOM_SHOWFORM);
        room = ROOM_ADD();
        ROOM_DATA(room)->R_SHOWCOLOR = true;
        // Red, as the low byte of a colour is its red part.
        ROOM_DATA(room)->R_COLOR = 0x0000FF;
    }
    void TearDown() override
    {
        ROOMS.setFormMaker(nullptr);
        CWithQtApp::TearDown();
        // Qt deletes widgets passed to deleteLater only when these events are handled. No event
        // loop runs between tests, so they are sent by hand to keep old forms from reaching the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes an object with a plain green 16 by 16 sprite, so an instance shows up as a green
    // square in the pixel checks. The sprite comes first because the object refers to it by index.
    std::int32_t addObject()
    {
        const std::int32_t sprite = SPRITE_ADD();
        TBitmap24 image = BITMAP24_CREATECOLOR(16, 16, 0x00FF00);
        SPRITE_DATA(sprite)->TRANSP = false;
        SPRITE_DATA(sprite)->ADDBITMAP(image.get());
        SPRITE_DATA(sprite)->W = SPRITE_DATA(sprite)->H = 16;
        const std::int32_t object = OBJECT_ADD();
        OBJECT_DATA(object)->O_SPRITEINDEX = sprite;
        return object;
    }

    // Opens the editor for the test's room and looks the form up again by the room's id. The
    // reference is good only until the form closes; after that ROOM_FORM gives null.
    TRoomForm& open()
    {
        ROOM_EDITPROPERTIES(room);
        TRoomForm* form = ROOM_FORM(room);
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // Sends one event at a position in the image's pixels. As in Qt's own events, a move names no
    // button of its own but lists the held one, and a release no longer lists the button.
    static void mouse(TRoomForm& form, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), form.image()->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, mods);
        QApplication::sendEvent(form.image(), &event);
    }
    static void click(TRoomForm& form, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(form, QEvent::MouseButtonPress, button, at, mods);
        mouse(form, QEvent::MouseButtonRelease, button, at, mods);
    }

    CRoom& theRoom() { return *ROOM_DATA(room); }

    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editorDialogs;
    // Members are constructed before SetUp runs, so these are given the settings as they were
    // before the fixture changes them.
    Kept<bool> advanced{PREF_ADVANCED};
    Kept<bool> remember{PREF_REMEMBERROOMSETTINGS};
    Kept<bool> outside{PREF_REMOVEOUTSIDE};
    Kept<std::int32_t> maxId{ROOM_MAXID};
    std::int32_t room = -1;
};

TEST_F(RoomEditor, SimpleModeHidesTilesAndViewsAndKeepsTheRememberedPageInRange)
{
    struct Case {
        bool advanced;
        std::int32_t page;
        int tabs;
        const char* shown;
    };
    // The page number counts the tabs that are present: 2 is backgrounds among the three of simple
    // mode, but tiles among all five. 4 is past the end of three tabs, so the objects page is
    // shown instead.
    const Case cases[] = {{false, 4, 3, "&objects"}, {false, 2, 3, "&backgrounds"}, {true, 2, 5, "&tiles"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.advanced << " " << c.page);
        PREF_ADVANCED = c.advanced;
        theRoom().R_VORGESETTINGS.ISSET = true;
        theRoom().R_VORGESETTINGS.PAGE = c.page;
        TRoomForm& form = open();
        EXPECT_EQ(form.tabs()->count(), c.tabs);
        EXPECT_EQ(form.tabs()->tabText(form.tabs()->currentIndex()), c.shown);
        EXPECT_EQ(form.action("isometric")->isVisible(), c.advanced);
        form.close();
        EXPECT_EQ(ROOM_FORM(room), nullptr);
        // Closing takes the form off the room at once, but the widget is deleted later; this
        // finishes it before the next case opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RoomEditor, ARoomThatFitsHasNoBarsAndShowsItsColour)
{
    TRoomForm& form = open();
    form.resize(1200, 900);
    // The resize reaches the layout through events, so they are handled before anything is
    // measured.
    QApplication::processEvents();
    // isVisibleTo asks whether the bar would show with its window, whatever the state of the
    // window itself.
    EXPECT_FALSE(form.hBar()->isVisibleTo(&form));
    EXPECT_FALSE(form.vBar()->isVisibleTo(&form));
    EXPECT_EQ(form.image()->size(), QSize(640, 480));
    const QImage shown = form.image()->grab().toImage();
    EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);  // the room colour, 0x0000FF as R, G, B

    // A room wider than the panel scrolls; shrinking it brings the position back.
    theRoom().R_WIDTH = 4000;
    // The width was set behind the form's back, so it has to fit its image and bars to the room
    // again.
    form.ADAPTIMAGE();
    EXPECT_TRUE(form.hBar()->isVisibleTo(&form));
    form.hBar()->setValue(form.hBar()->maximum());
    // The last position puts the room's right edge at the image's right edge. With an image 900
    // wide that is 3100; after the room shrinks to 1000 the offset may be at most 100.
    EXPECT_EQ(form.editor().XOFFSET, 4000 - form.image()->width());
    theRoom().R_WIDTH = 1000;
    form.ADAPTIMAGE();
    EXPECT_LE(form.editor().XOFFSET, 1000 - form.image()->width());
    // The wheel over the lower left moves the horizontal bar, over the upper right the
    // vertical one.
    theRoom().R_HEIGHT = 3000;
    form.ADAPTIMAGE();
    const int x = form.hBar()->value(), y = form.vBar()->value();
    // The same wheel step of -120 moves the two bars in opposite directions: the horizontal one
    // back by 16, the vertical one on by 16.
    form.imageWheel(QPoint(5, form.imagePanel()->height() - 5), -120);
    EXPECT_EQ(form.hBar()->value(), x - 16);
    form.imageWheel(QPoint(form.imagePanel()->width() - 5, 5), -120);
    EXPECT_EQ(form.vBar()->value(), y + 16);
}

// A window made larger shows more of the room: the room is drawn on the larger image, not
// left black beyond where the smaller one ended.
TEST_F(RoomEditor, AWindowMadeLargerDrawsTheRoomInItsNewArea)
{
    TRoomForm& form = open();
    form.resize(500, 400);
    QApplication::processEvents();
    // Makes sure the first image really was too small, as otherwise the enlargement would prove
    // nothing.
    ASSERT_LT(form.image()->width(), 600);
    form.resize(1200, 900);
    QApplication::processEvents();
    ASSERT_EQ(form.image()->size(), QSize(640, 480));
    const QImage shown = form.image()->grab().toImage();
    // (635,475) is near the far corner of the 640 by 480 room, in the part the smaller image did
    // not have.
    EXPECT_EQ(shown.pixel(635, 475) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(RoomEditor, TheMouseAddsOnTheGridAndTheStatusBarFollows)
{
    addObject();
    TRoomForm& form = open();
    form.resize(1200, 900);
    QApplication::processEvents();
    click(form, Qt::LeftButton, QPoint(37, 20));
    ASSERT_EQ(theRoom().R_NUMB, 1);
    // The instance goes to the grid corner, (37,20) giving (32,16), and the status bar shows that
    // 32 and not the mouse's 37.
    EXPECT_EQ(theRoom().R_INSTANCE[0].X, 32);
    EXPECT_EQ(theRoom().R_INSTANCE[0].Y, 16);
    EXPECT_EQ(form.statusPanel(0)->text(), " x: 32");
    EXPECT_EQ(form.statusPanel(3)->text(), " id: " + QString::number(theRoom().R_INSTANCE[0].ID));
    const QImage shown = form.image()->grab().toImage();
    // The sprite covers x 32 to 47 and y 16 to 31, so (40,20) is inside it.
    EXPECT_EQ(shown.pixel(40, 20) & 0xFFFFFF, 0x00FF00u);

    // Ctrl+Z undoes and again redoes; Ctrl+G hides the grid.
    form.action("undoKey")->trigger();
    EXPECT_EQ(theRoom().R_NUMB, 0);
    form.action("undoKey")->trigger();
    EXPECT_EQ(theRoom().R_NUMB, 1);
    EXPECT_TRUE(form.editor().SHOW_GRID);
    form.action("gridKey")->trigger();
    EXPECT_FALSE(form.editor().SHOW_GRID);
    // The key and the button are separate actions, so the button's check mark has to follow when
    // the key changes the grid.
    EXPECT_FALSE(form.action("grid")->isChecked());

    // The right button deletes; the middle one does nothing.
    click(form, Qt::MiddleButton, QPoint(40, 20));
    EXPECT_EQ(theRoom().R_NUMB, 1);
    click(form, Qt::RightButton, QPoint(40, 20));
    EXPECT_EQ(theRoom().R_NUMB, 0);
}

TEST_F(RoomEditor, ControlsStoreOnlyWhatTheUserEdits)
{
    theRoom().R_WIDTH = 4000;
    theRoom().R_BACKGROUND[0].HSPEED = -9;
    ROOMS.CHANGED = false;
    TRoomForm& form = open();
    auto* caption = form.findChild<QLineEdit*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(theRoom().R_WIDTH, 4000);
    // Filling the controls at opening must not count as editing, or looking at a room would mark
    // it changed.
    EXPECT_FALSE(ROOMS.CHANGED);
    EXPECT_FALSE(form.editor().ISCHANGED);
    // Toggling the isometric grid asks nothing at closing.
    form.action("isometric")->trigger();
    EXPECT_TRUE(theRoom().R_ISOMETRIC);
    form.close();
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(ROOM_FORM(room), nullptr);
    // The speed and the width also survive the closing, so the controls do not write their values
    // back at that point either.
    EXPECT_EQ(theRoom().R_BACKGROUND[0].HSPEED, -9);
    EXPECT_EQ(theRoom().R_WIDTH, 4000);
}

TEST_F(RoomEditor, ClosingWithNoPutsTheRoomBackAndOkAsksNothing)
{
    const std::int32_t object = addObject();
    const std::string name = ROOM_NAME(room);
    ROOMS.CHANGED = false;
    TRoomForm& form = open();
    form.editor().SETCAPTION("changed");
    // The new name is stored at once, which is why the question below says "other" and No has to
    // restore it.
    form.editor().SETNAME("other");
    click(form, Qt::LeftButton, QPoint(5, 5));
    ASSERT_EQ(theRoom().R_NUMB, 1);
    boxes->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
    form.close();
    // Cancel leaves the very same form open. ASSERT is used because the next line closes it once
    // more.
    ASSERT_EQ(ROOM_FORM(room), &form);
    form.close();
    EXPECT_EQ(ROOM_FORM(room), nullptr);
    ASSERT_EQ(boxes->messageTexts().size(), 2u);
    EXPECT_EQ(boxes->messageTexts()[0], "Save the changes to other?");
    EXPECT_EQ(theRoom().R_CAPTION, "");
    EXPECT_EQ(theRoom().R_NUMB, 0);
    EXPECT_EQ(ROOM_NAME(room), name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    boxes->calls.clear();
    TRoomForm& again = open();
    theRoom().ADD(0, 0, object);
    // The instance was added directly to the room, so the editor has to be told. Without this mark
    // the missing question would prove nothing about ok.
    again.editor().CHANGE();
    again.action("ok")->trigger();
    EXPECT_EQ(ROOM_FORM(room), nullptr);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(theRoom().R_NUMB, 1);
    // With remembering switched on in SetUp, the room holds its editor settings after closing.
    EXPECT_TRUE(theRoom().R_VORGESETTINGS.ISSET);
}

}  // namespace
