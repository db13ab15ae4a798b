// Background_Form_Qt_test.cpp: the background window offscreen: its fields, the check
// boxes of advanced mode, the tile properties and their grid drawn at once, and closing.
#include "Forms/Background/Background_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::Kept;

namespace {

class BackgroundForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override
    {
        form.reset();
        RESOURCELISTS_INIT();
    }
    TBackgroundForm& open(int w, int h)
    {
        id = BACKGROUND_ADD();
        BACKGROUND_SETNAME(id, "sky");
        if (w > 0) BACKGROUND_DATA(id)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(w, h, 0).get());
        BACKGROUNDS.CHANGED = false;
        form = std::make_unique<TBackgroundForm>(id);
        return *form;
    }
    Kept<bool> advanced{PREF_ADVANCED};
    testing_support::CScopedDialogs dialogs;
    std::unique_ptr<TBackgroundForm> form;
    std::int32_t id = -1;
};

TEST_F(BackgroundForm, SmoothPreloadAndTileSetShowOnlyInAdvancedMode)
{
    for (bool on : {false, true}) {
        PREF_ADVANCED = on;
        TBackgroundForm& f = open(10, 10);
        EXPECT_EQ(f.windowTitle(), "Background Properties");
        EXPECT_EQ(f.NAMEEDIT->text(), "sky");
        EXPECT_EQ(f.WIDTHLABEL->text(), "Width: 10");
        EXPECT_TRUE(f.TRANSPARENTCHECK->isVisibleTo(&f));
        for (QCheckBox* check : {f.SMOOTHCHECK, f.PRELOADCHECK, f.TILESETCHECK})
            EXPECT_EQ(check->isVisibleTo(&f), on) << check->text().toStdString();
        EXPECT_FALSE(f.TILEPROPERTYGROUP->isVisibleTo(&f));
    }
}

TEST_F(BackgroundForm, TheGridFollowsTheTileFieldsAtOnce)
{
    PREF_ADVANCED = true;
    TBackgroundForm& f = open(40, 40);
    f.TILESETCHECK->click();
    EXPECT_TRUE(f.TILEPROPERTYGROUP->isVisibleTo(&f));
    f.TILEWIDTHVALUE->setValue(10);
    f.TILEHEIGHTVALUE->setValue(10);
    const auto at = [&](int x, int y) { return QColor(f.BACKGROUNDIMAGE->pixmap().toImage().pixel(x, y)); };
    EXPECT_EQ(at(10, 5), QColor(Qt::white));
    f.TILEWIDTHVALUE->setValue(12);
    EXPECT_EQ(at(10, 5), QColor(Qt::black));
    EXPECT_EQ(at(12, 5), QColor(Qt::white));
    EXPECT_EQ(BACKGROUND_DATA(id)->I_TILEWIDTH, 12);
    EXPECT_TRUE(f.rules().ISCHANGED());
}

TEST_F(BackgroundForm, ClosingAChangedWindowAsksAndNoRestores)
{
    TBackgroundForm& f = open(4, 4);
    f.TRANSPARENTCHECK->click();
    dialogs->answers = {common::TDialogButton::No};
    f.close();
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Save the changes to background sky?"}));
    EXPECT_FALSE(BACKGROUND_DATA(id)->TRANSP);
}

}  // namespace
