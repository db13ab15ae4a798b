// Sprite_Form_Qt_test.cpp: the sprite window offscreen, in a main window's area: what it
// shows of a sprite, stepping, the advanced panel, the origin by button and by mouse, the
// picture's pixels, one window per sprite, and closing with and without the question.
#include "Forms/Sprite/Sprite_Form_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Change.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::Kept;

namespace {

// Each test drives a real sprite window with clicks, entered values and synthetic mouse events,
// then compares the widgets with the sprite behind them. SetUp hands the shell a main window with
// an MDI area and registers the form maker, so that SPRITE_EDITPROPERTIES can open a window there.
// open() builds the sprite, clears the list's CHANGED flag and returns the form, leaving the
// sprite's number in id for the data checks. Answers to dialogs must be queued before the click or
// close that raises them. A closed window leaves the area with the deferred deletions, so tests
// that check this send those events themselves.
class SpriteForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        RESOURCELISTS_INIT();
        main.resize(900, 700);
        auto* centre = new QWidget(&main);
        auto* layout = new QHBoxLayout(centre);
        auto* tree = new QWidget(centre);
        tree->setFixedWidth(100);
        area = new QMdiArea(centre);
        layout->addWidget(tree);
        layout->addWidget(area);
        main.setCentralWidget(centre);
        SHELL_SETMAINFORM(&main, area, tree);
        main.show();
        SPRITES.setFormMaker(SPRITE_SHOWFORM);
    }
    // The lists are emptied while the shell still knows the main window, and the shell's pointers
    // are cleared last. The main window is a fixture member and dies after TearDown, so a pointer
    // left in the shell would outlive it.
    void TearDown() override
    {
        SPRITES.setFormMaker(nullptr);
        RESOURCELISTS_INIT();
        SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
    }
    // A sprite of COUNT w x h images named "ship", and its window.
    TSpriteForm& open(int w, int h, int count, TGraphicsColor fill = 0x0000FF)
    {
        id = SPRITE_ADD();
        SPRITE_SETNAME(id, "ship");
        CSprite& sprite = *SPRITE_DATA(id);
        sprite.SETTRANSPARENT(false);
        // Each image adds 0x010000 to the fill, so images can be told apart by one pixel. With the
        // default fill the second is 0x0100FF; red is the low byte, which makes it red 0xFF, green
        // 0, blue 1.
        for (int i = 0; i < count; ++i) sprite.ADDBITMAP(BITMAP24_CREATECOLOR(w, h, fill + TGraphicsColor(i) * 0x010000).get());
        // Building the sprite must not count as a change, or the tests on closing would start from
        // a changed list.
        SPRITES.CHANGED = false;
        SPRITE_EDITPROPERTIES(id);
        EXPECT_EQ(area->subWindowList().size(), 1);
        return *static_cast<TSpriteForm*>(area->subWindowList().front()->widget());
    }
    QMdiSubWindow* window() { return area->subWindowList().empty() ? nullptr : area->subWindowList().front(); }

    Kept<bool> advanced{PREF_ADVANCED};
    Kept<bool> origin{PREF_SPRITEORIGIN};
    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    QMainWindow main;
    QMdiArea* area = nullptr;
    std::int32_t id = -1;
};

TEST_F(SpriteForm, ShowsTheSpriteAndStepsThroughItsImages)
{
    // Without the advanced mode the picture carries neither cross nor box, so the pixel read
    // further down is the image's own colour.
    PREF_ADVANCED = false;
    TSpriteForm& form = open(33, 20, 2);
    EXPECT_EQ(form.windowTitle(), "Sprite Properties");
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(form.NAMEEDIT->text(), "ship");
    EXPECT_EQ(form.WIDTHLABEL->text(), "Width: 33");
    EXPECT_EQ(form.HEIGHTLABEL->text(), "Height: 20");
    EXPECT_EQ(form.NUMBLABEL->text(), "Number of subimages: 2");
    // isVisibleTo asks whether the widget would show when the form does, so the answer doesn't
    // depend on the main window's state.
    EXPECT_FALSE(form.ADVANCEDPANEL->isVisibleTo(&form));
    EXPECT_FALSE(form.PREVBTN->isVisibleTo(&form));
    EXPECT_TRUE(form.NEXTBTN->isVisibleTo(&form));
    EXPECT_TRUE(form.SHOWLABEL->isVisibleTo(&form));
    form.NEXTBTN->click();
    // The label counts from zero: "1" is the second and last of the two images, which is why Next
    // disappears and Previous appears.
    EXPECT_EQ(form.NUMBERLABEL->text(), "1");
    EXPECT_TRUE(form.PREVBTN->isVisibleTo(&form));
    EXPECT_FALSE(form.NEXTBTN->isVisibleTo(&form));
    EXPECT_EQ(QColor(form.PICTURE->pixmap().toImage().pixel(0, 0)), QColor(0xFF, 0x00, 0x01));
    EXPECT_FALSE(form.rules().ISCHANGED());

    // A second request brings the same window forward.
    SPRITE_EDITPROPERTIES(id);
    EXPECT_EQ(area->subWindowList().size(), 1);
    // Renaming in the tree shows in the window without counting as an edit here.
    SPRITE_SETNAME(id, "boat");
    EXPECT_EQ(form.NAMEEDIT->text(), "boat");
    EXPECT_FALSE(form.rules().ISCHANGED());
}

TEST_F(SpriteForm, ASpriteWithoutImagesHidesThePictureAndStepping)
{
    // With a count of 0 the loop in open() adds no image, and the size given is not used.
    TSpriteForm& form = open(4, 4, 0);
    EXPECT_EQ(form.NUMBLABEL->text(), "Number of subimages: 0");
    for (QWidget* w : {static_cast<QWidget*>(form.PICTURE), static_cast<QWidget*>(form.PREVBTN),
                       static_cast<QWidget*>(form.NEXTBTN), static_cast<QWidget*>(form.SHOWLABEL)})
        EXPECT_FALSE(w->isVisibleTo(&form));
}

TEST_F(SpriteForm, AdvancedModeCentresAndDragsTheOrigin)
{
    PREF_ADVANCED = true;
    PREF_SPRITEORIGIN = true;
    // A black fill makes the exclusive-or cross come out pure white, which the pixel check below
    // relies on.
    TSpriteForm& form = open(33, 20, 1, 0);
    EXPECT_TRUE(form.ADVANCEDPANEL->isVisibleTo(&form));
    form.CENTERBTN->click();
    // Halves are rounded down: 33 / 2 gives 16 and 20 / 2 gives 10.
    EXPECT_EQ(form.XEDIT->value(), 16);
    EXPECT_EQ(form.YEDIT->value(), 10);
    EXPECT_EQ(SPRITE_DATA(id)->XORIG, 16);
    // The cross is drawn through the origin.
    EXPECT_EQ(QColor(form.PICTURE->pixmap().toImage().pixel(2, 10)), QColor(Qt::white));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 7), QPointF(5, 7), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(form.PICTURE, &press);
    // A move event names no button of its own; the held left button is in the last button
    // argument. Ending at 6, 9 instead of 5, 7 shows that the drag is followed and not just the
    // press.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 9), QPointF(6, 9), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(form.PICTURE, &move);
    EXPECT_EQ(SPRITE_DATA(id)->XORIG, 6);
    EXPECT_EQ(SPRITE_DATA(id)->YORIG, 9);
    EXPECT_EQ(form.XEDIT->value(), 6);

    // Manual mode enables the box's fields, the others compute the box.
    auto* manual = form.BBOXGROUP->button(BBOX_MANUAL);
    manual->click();
    EXPECT_TRUE(form.LEFTEDIT->isEnabled());
    form.RIGHTEDIT->setValue(5);
    EXPECT_EQ(SPRITE_DATA(id)->BBOX.right, 5);
    form.BBOXGROUP->button(BBOX_FULL)->click();
    EXPECT_FALSE(form.LEFTEDIT->isEnabled());
    // The box's edges are inclusive, so the full box of an image 33 wide ends at 32, replacing the
    // 5 set by hand.
    EXPECT_EQ(form.RIGHTEDIT->value(), 32);
}

TEST_F(SpriteForm, ClosingAChangedWindowAsksAndNoRestores)
{
    TSpriteForm& form = open(8, 8, 1);
    form.NAMEEDIT->setText("boat");
    form.TRANSPARENTCHECK->click();
    // Edits go straight into the sprite while the window is open, so answering No has to undo
    // them, not merely skip a save.
    EXPECT_EQ(SPRITE_NAME(id), "boat");
    EXPECT_TRUE(SPRITE_DATA(id)->TRANSP);

    dialogs->answers = {common::TDialogButton::Cancel};
    window()->close();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_NE(SPRITES.FORM(id), nullptr);

    dialogs->answers = {common::TDialogButton::No};
    window()->close();
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to sprite boat?", "Save the changes to sprite boat?"}));
    // The list forgets the form as soon as the window closes, although the window object itself
    // still waits for its deferred deletion.
    EXPECT_EQ(SPRITES.FORM(id), nullptr);
    EXPECT_EQ(SPRITE_NAME(id), "ship");
    EXPECT_FALSE(SPRITE_DATA(id)->TRANSP);
    // No event loop runs here, so deferred deletions have to be asked for by type before the area
    // is seen to be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().empty());
}

TEST_F(SpriteForm, OkClosesWithoutAskingAndKeepsTheChanges)
{
    TSpriteForm& form = open(8, 8, 1);
    form.TRANSPARENTCHECK->click();
    form.OKBTN->click();
    EXPECT_TRUE(dialogs->messageTexts().empty());
    EXPECT_EQ(SPRITES.FORM(id), nullptr);
    EXPECT_TRUE(SPRITE_DATA(id)->TRANSP);
}

// The sprite editor closed with OK and the window closed with OK, nothing changed in
// either: the game stays as it was and nothing asks.
TEST_F(SpriteForm, OkInTheSpriteEditorWithoutAChangeLeavesTheGameUnchanged)
{
    TSpriteForm& form = open(8, 8, 2);
    // open() clears the sprite list's flag but not this one, which must be cleared after the
    // sprite is made for the last check to mean anything.
    CHANGES().CHANGED = false;
    bool shown = false;
    // The callback is registered before the click that opens the editor, and must have run by the
    // time click() returns. The shown flag proves that it did; otherwise the test could pass
    // without an editor.
    testing_support::whenOpen([&](QWidget* editor) {
        shown = true;
        // The action is found by its exact text, ampersand included, so rewording the menu entry
        // breaks this search.
        for (QAction* a : editor->findChildren<QAction*>())
            if (a->text() == "C&lose saving changes") a->trigger();
    });
    form.EDITBTN->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form.rules().ISCHANGED());
    form.OKBTN->click();
    EXPECT_TRUE(dialogs->messageTexts().empty());
    EXPECT_FALSE(SPRITES.CHANGED);
    EXPECT_FALSE(RESOURCE_CHANGED());
}

TEST_F(SpriteForm, ANewGameTakesTheWindowAway)
{
    open(8, 8, 1);
    // A QPointer turns null when its window is destroyed, so it can still be asked after the
    // deletion. Emptying the lists hides the window at once and the deferred deletion removes it.
    QPointer<QMdiSubWindow> sub = window();
    RESOURCELISTS_INIT();
    EXPECT_FALSE(sub->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

}  // namespace
