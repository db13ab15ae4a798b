// Sound_Form_Qt_test.cpp: the sound window offscreen: the bars, the controls advanced
// mode adds, and closing.
#include "Forms/Sound/Sound_Form_Qt.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "Resource/Resource_Kinds.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::Kept;

namespace {

// Shows a real window on a sound with known values. Each test sets PREF_ADVANCED before calling
// open, so the window is built in the wanted mode.
class SoundForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override
    {
        // The window works on a sound in the lists, so it has to go before they are emptied.
        form.reset();
        RESOURCELISTS_INIT();
    }
    TSoundForm& open()
    {
        id = SOUND_ADD();
        SOUND_SETNAME(id, "beep");
        CSound& sound = *SOUND_DATA(id);
        sound.S_KIND = common::SND_KIND_NORMAL;
        sound.S_ORIGNAME = "beep.wav";
        sound.S_VOLUME = 0.5;
        sound.S_PAN = -0.5;
        // Filling the sound is no user's change; with the flag cleared, whatever sets it later
        // comes from the window.
        SOUNDS.CHANGED = false;
        form = std::make_unique<TSoundForm>(id);
        form->show();
        return *form;
    }
    Kept<bool> advanced{PREF_ADVANCED};
    testing_support::CScopedDialogs dialogs;
    std::unique_ptr<TSoundForm> form;
    std::int32_t id = -1;
};

TEST_F(SoundForm, TheBarsShowTheSoundAndStoreTheirPositions)
{
    PREF_ADVANCED = true;
    TSoundForm& f = open();
    EXPECT_EQ(f.windowTitle(), "Sound Properties");
    EXPECT_EQ(f.FILENAMELABEL->text(), "Filename: beep.wav");
    // Volume is shown in hundredths, 0.5 * 100 = 50; pan runs from -50 to 50, so -0.5 * 50 = -25.
    EXPECT_EQ(f.VOLUMEBAR->value(), 50);
    EXPECT_EQ(f.PANBAR->value(), -25);
    EXPECT_EQ(f.KINDBUTTONS->checkedId(), 0);
    // Placing the bars while opening must not count as an edit.
    EXPECT_FALSE(SOUNDS.CHANGED);
    f.VOLUMEBAR->setValue(80);
    EXPECT_DOUBLE_EQ(SOUND_DATA(id)->S_VOLUME, 0.8);
    f.KINDBUTTONS->button(1)->click();
    EXPECT_EQ(SOUND_DATA(id)->S_KIND, common::SND_KIND_BACKGROUND);
    EXPECT_TRUE(f.rules().ISCHANGED());
}

TEST_F(SoundForm, WithoutAdvancedModeOnlyThePlainControlsShowAndTheWindowIsShorter)
{
    int heights[2] = {0, 0};
    for (bool on : {true, false}) {
        PREF_ADVANCED = on;
        TSoundForm& f = open();
        for (QWidget* plain : std::initializer_list<QWidget*>{f.NAMEEDIT, f.FILEBTN, f.SAVEBTN, f.OKBTN})
            EXPECT_TRUE(plain->isVisible());
        EXPECT_EQ(f.PLAYBTN->isVisible(), true);
        EXPECT_EQ(f.ADVANCEDPANEL->isVisible(), on);
        EXPECT_EQ(f.EDITSOUNDBTN->isVisible(), on);
        // The size hint follows the controls shown, so it tells the modes apart; slot 0 is
        // advanced, slot 1 plain.
        heights[on ? 0 : 1] = f.sizeHint().height();
        form.reset();
    }
    EXPECT_LT(heights[1], heights[0]);
}

TEST_F(SoundForm, CancelKeepsTheWindowOpenAndNoRestores)
{
    PREF_ADVANCED = true;
    TSoundForm& f = open();
    f.NAMEEDIT->setText("boom");
    f.PRELOADCHECK->click();
    dialogs->answers = {common::TDialogButton::Cancel};
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // No closes the window and puts back name and preload, where Cancel above left the edits
    // standing.
    dialogs->answers = {common::TDialogButton::No};
    EXPECT_TRUE(f.close());
    // The question already uses the edited name, since edits go to the sound at once.
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to sound boom?", "Save the changes to sound boom?"}));
    EXPECT_EQ(SOUND_NAME(id), "beep");
    EXPECT_DOUBLE_EQ(SOUND_DATA(id)->S_VOLUME, 0.5);
    EXPECT_TRUE(SOUND_DATA(id)->S_PRELOAD);
}

}  // namespace
