// Animation_Form_Qt_test.cpp: the sprite editor window offscreen on a sprite: the frame
// list with its thumbnails, the status bar, commands from the menus, the clipboard,
// saving and the question on closing, the preview's timer and the shortcuts.
#include "Forms/Animation/Animation_Form_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "Forms/Image/Image_EditForm_Qt.h"
#include "Sprite/Sprite_Class.h"
#include "support/EditorImages.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::colourAt;

namespace {

constexpr TGraphicsColor A = 0x0000FF, B = 0x00FF00, C = 0xFF0000;

class SpriteEdit : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        sprite.SETTRANSPARENT(false);
        for (TGraphicsColor c : {A, B, C}) sprite.ADDBITMAP(BITMAP24_CREATECOLOR(6, 4, c).get());
    }
    // Runs the editor on the sprite; ACT works in the shown window.
    template <class Act> bool edit(Act act)
    {
        testing_support::whenOpen([act](QWidget* open) { act(*static_cast<TEditSpriteForm*>(open)); });
        return SPRITE_EDIT(sprite);
    }
    static QAction* action(TEditSpriteForm& form, const char* caption)
    {
        for (QAction* a : form.findChildren<QAction*>())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption;
        return nullptr;
    }
    static std::vector<TGraphicsColor> frames(TEditSpriteForm& form)
    {
        std::vector<TGraphicsColor> out;
        const TAnimation& a = *form.rules().THEANIMATION;
        for (std::int32_t i = 0; i < a.I_COUNT; ++i) out.push_back(colourAt(*a.GETBITMAP(i), 0, 0));
        return out;
    }

    CSprite sprite;
    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
};

TEST_F(SpriteEdit, ListsTheFramesAndSavesWhatTheCommandsDid)
{
    const bool changed = edit([](TEditSpriteForm& form) {
        EXPECT_EQ(form.windowTitle(), "Sprite Editor");
        QTreeWidget* list = form.frameList();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(2)->text(0), "Image 2");
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        const QImage thumb = list->topLevelItem(1)->icon(0).pixmap(6, 4).toImage();
        EXPECT_EQ(QColor(thumb.pixel(3, 2)), QColor(0, 0xFF, 0));
        EXPECT_EQ(form.statusPanels()[0]->text(), " Frames: 3");
        EXPECT_EQ(form.statusPanels()[1]->text(), " Size: 6 x 4");
        EXPECT_EQ(form.statusPanels()[2]->text(), " Not transp.");
        EXPECT_FALSE(action(form, "Move &Left")->isEnabled());

        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(form.rules().IMAGEINDEX, 1);
        EXPECT_TRUE(action(form, "Move &Left")->isEnabled());
        action(form, "&Delete")->trigger();
        EXPECT_EQ(form.statusPanels()[0]->text(), " Frames: 2");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        action(form, "Cycle &Left")->trigger();
        EXPECT_EQ(frames(form), (std::vector<TGraphicsColor>{C, A}));
        action(form, "C&lose saving changes")->trigger();
    });
    EXPECT_TRUE(changed);
    ASSERT_EQ(sprite.NUMB, 2);
    EXPECT_EQ(colourAt(*sprite.GETBITMAPDI(0), 0, 0), C);
    EXPECT_TRUE(dialogs->messageTexts().empty());
}

TEST_F(SpriteEdit, AFrameCopiedAndPastedComesBackEqual)
{
    QGuiApplication::clipboard()->clear();
    edit([](TEditSpriteForm& form) {
        EXPECT_FALSE(action(form, "&Paste")->isEnabled());
        form.frameList()->setCurrentItem(form.frameList()->topLevelItem(2));
        action(form, "&Copy")->trigger();
        EXPECT_TRUE(action(form, "&Paste")->isEnabled());
        form.frameList()->setCurrentItem(form.frameList()->topLevelItem(0));
        action(form, "&Paste")->trigger();
        EXPECT_EQ(frames(form), (std::vector<TGraphicsColor>{C, A, B, C}));
        EXPECT_EQ(testing_support::coloursOf(*form.rules().THEANIMATION->GETBITMAP(0)),
                  testing_support::coloursOf(*form.rules().THEANIMATION->GETBITMAP(3)));
        action(form, "Cu&t")->trigger();
        EXPECT_EQ(form.rules().frameCount(), 3);
        action(form, "C&lose saving changes")->trigger();
    });
    EXPECT_EQ(sprite.NUMB, 3);
}

TEST_F(SpriteEdit, TheCloseBoxAsksAndNoLeavesTheSpriteAsItWas)
{
    const bool changed = edit([this](TEditSpriteForm& form) {
        action(form, "&Add empty")->trigger();
        dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.rules().frameCount(), 4);
        form.close();
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(sprite.NUMB, 3);
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to the sprite?", "Save the changes to the sprite?"}));
}

TEST_F(SpriteEdit, ThePreviewRunsAtTheChosenSpeedAndStopsAtZero)
{
    edit([](TEditSpriteForm& form) {
        EXPECT_FALSE(form.previewPicture()->isVisibleTo(&form));
        form.previewCheck()->setChecked(true);
        EXPECT_TRUE(form.previewPicture()->isVisibleTo(&form));
        EXPECT_TRUE(form.previewTimer()->isActive());
        form.speedField()->setValue(50);
        EXPECT_EQ(form.previewTimer()->interval(), 20);
        EXPECT_TRUE(form.previewTimer()->isActive());
        form.speedField()->setValue(0);
        EXPECT_FALSE(form.previewTimer()->isActive());
        form.reject();
    });
}

TEST_F(SpriteEdit, EveryShortcutIsSetOnceAndActsOnce)
{
    edit([](TEditSpriteForm& form) {
        QSet<QKeySequence> seen;
        int count = 0;
        for (QAction* a : form.findChildren<QAction*>()) {
            if (a->shortcut().isEmpty()) continue;
            ++count;
            EXPECT_FALSE(seen.contains(a->shortcut())) << a->shortcut().toString().toStdString();
            seen.insert(a->shortcut());
        }
        EXPECT_GE(count, 40);
        EXPECT_EQ(action(form, "&Undo")->shortcut(), QKeySequence("Ctrl+Z"));
        EXPECT_EQ(action(form, "Ro&tate 180")->shortcut(), QKeySequence("Alt+Ctrl+T"));
        EXPECT_EQ(action(form, "Cl&ear")->shortcut(), QKeySequence("Shift+Del"));
        form.reject();
    });
}

}  // namespace

namespace {

// The sprite editor steps aside while the image editor edits one of its frames, and then
// goes on where it was: the same frame selected, its commands working, its frames saved.
TEST_F(SpriteEdit, TheEditorHidesWhileTheImageEditorEditsAFrame)
{
    bool imageEditorOpened = false;
    bool hiddenMeanwhile = false;
    const bool saved = edit([&](TEditSpriteForm& form) {
        form.frameList()->setCurrentItem(form.frameList()->topLevelItem(2));
        testing_support::whenOpen([&](QWidget* open) {
            imageEditorOpened = open == &IMGEDITFORM();
            hiddenMeanwhile = !form.isVisible();
            IMGEDITFORM().reject();
        });
        action(form, "Edit...")->trigger();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        EXPECT_EQ(form.rules().IMAGEINDEX, 2);
        action(form, "&Add empty")->trigger();
        action(form, "C&lose saving changes")->trigger();
    });
    EXPECT_TRUE(imageEditorOpened);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(saved);
    EXPECT_EQ(sprite.NUMB, 4);
}

}  // namespace
