// Background_Form_Qt_test.cpp: the background window offscreen: its fields, the check
// boxes of advanced mode, the tile properties and their grid drawn at once, and closing.
#include "Forms/Background/Background_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::Kept;

namespace {

// Drives the real background window through its widgets and checks what it shows, draws and
// stores. One fixture builds the form by itself around a new background named sky; the other opens
// it as the editor does, through the form maker and the shell's area, so that its real size
// counts. In both, the background lives in the global resource lists, which are emptied before and
// after a test. A click or a new field value goes through the form to the background, and the
// picture is then read back from its label.
class BackgroundForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override
    {
        // The form goes before the lists are emptied, because it works on a background that they
        // hold.
        form.reset();
        RESOURCELISTS_INIT();
    }
    TBackgroundForm& open(int w, int h)
    {
        // Each call adds another background, so a test that calls this twice gets a second id and
        // the first form is replaced.
        id = BACKGROUND_ADD();
        BACKGROUND_SETNAME(id, "sky");
        // A width of 0 leaves the background without an image.
        if (w > 0) BACKGROUND_DATA(id)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(w, h, 0).get());
        // Cleared after the set-up, so that a change seen later comes from the test's own steps.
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
        // Set before the form is built, so that it opens in the mode under test.
        PREF_ADVANCED = on;
        TBackgroundForm& f = open(10, 10);
        EXPECT_EQ(f.windowTitle(), "Background Properties");
        EXPECT_EQ(f.NAMEEDIT->text(), "sky");
        EXPECT_EQ(f.WIDTHLABEL->text(), "Width: 10");
        // The form itself is not shown here, so isVisible() would be false for its children;
        // isVisibleTo() tells whether they would appear along with it.
        EXPECT_TRUE(f.TRANSPARENTCHECK->isVisibleTo(&f));
        for (QCheckBox* check : {f.SMOOTHCHECK, f.PRELOADCHECK, f.TILESETCHECK})
            EXPECT_EQ(check->isVisibleTo(&f), on) << check->text().toStdString();
        // Stays hidden in advanced mode too, as the new background is not a tile set.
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
    // Fetches the pixmap anew at each call, so a check after a field change sees the new drawing.
    const auto at = [&](int x, int y) { return QColor(f.BACKGROUNDIMAGE->pixmap().toImage().pixel(x, y)); };
    // With tiles 10 wide the second outline starts at x 10, and y 5 keeps clear of the horizontal
    // lines. At width 12 the same pixel lies inside the first tile, whose outline runs from x 0 to
    // 11, and the line moves to x 12.
    EXPECT_EQ(at(10, 5), QColor(Qt::white));
    f.TILEWIDTHVALUE->setValue(12);
    EXPECT_EQ(at(10, 5), QColor(Qt::black));
    EXPECT_EQ(at(12, 5), QColor(Qt::white));
    EXPECT_EQ(BACKGROUND_DATA(id)->I_TILEWIDTH, 12);
    EXPECT_TRUE(f.rules().ISCHANGED());
}

// The window as the main window's area holds it, in a main window of the editor's default
// size (780 x 560).
class BackgroundInArea : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        RESOURCELISTS_INIT();
        main.resize(780, 560);
        auto* centre = new QWidget(&main);
        auto* layout = new QHBoxLayout(centre);
        auto* tree = new QWidget(centre);
        // The tree takes 180 of the 780 pixels, so the area has less than 600 for the window to
        // grow in.
        tree->setFixedWidth(180);
        area = new QMdiArea(centre);
        layout->addWidget(tree);
        layout->addWidget(area);
        main.setCentralWidget(centre);
        SHELL_SETMAINFORM(&main, area, tree);
        main.show();
        // With this maker set, BACKGROUND_EDITPROPERTIES opens a real window in the area.
        BACKGROUNDS.setFormMaker(BACKGROUND_SHOWFORM);
    }
    void TearDown() override
    {
        BACKGROUNDS.setFormMaker(nullptr);
        RESOURCELISTS_INIT();
        // The main window is a member and is destroyed after TearDown, so the shell has to let go
        // of it and its area first.
        SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
    }
    Kept<bool> advanced{PREF_ADVANCED};
    testing_support::CScopedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = nullptr;
};

// Use as tile set shows the tile fields in the window at the size it opened with: the window
// grows to hold each field whole at its height, within the area.
TEST_F(BackgroundInArea, TheTileFieldsShowWholeAtTheDefaultSize)
{
    PREF_ADVANCED = true;
    const std::int32_t id = BACKGROUND_ADD();
    BACKGROUND_SETNAME(id, "tiles");
    BACKGROUND_DATA(id)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(64, 64, 0).get());
    BACKGROUND_EDITPROPERTIES(id);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().front();
    auto& form = *static_cast<TBackgroundForm*>(sub->widget());
    // Lets the pending show and layout events run, so that the click meets the window at its
    // opening size; the second call does the same for the growth.
    QApplication::processEvents();
    form.TILESETCHECK->click();
    QApplication::processEvents();
    ASSERT_TRUE(form.TILEPROPERTYGROUP->isVisible());
    for (QSpinBox* field : {form.TILEWIDTHVALUE, form.TILEHEIGHTVALUE, form.TILEXOFFVALUE, form.TILEYOFFVALUE,
                            form.TILEHSEPVALUE, form.TILEVSEPVALUE}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The field's position is relative to its own parent, so it is mapped to the form before
        // the two are compared.
        const QRect inForm(field->mapTo(&form, QPoint(0, 0)), field->size());
        EXPECT_TRUE(form.rect().contains(inForm));
        // A layout short of room can keep a field inside the form and yet squash it, so the height
        // is checked as well.
        EXPECT_GE(field->height(), field->minimumSizeHint().height());
    }
    const QRect okInForm(form.OKBTN->mapTo(&form, QPoint(0, 0)), form.OKBTN->size());
    EXPECT_TRUE(form.rect().contains(okInForm));
    EXPECT_GE(form.OKBTN->height(), form.OKBTN->minimumSizeHint().height());
    // A subwindow's geometry is given in the coordinates of the area's viewport.
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()));
}

TEST_F(BackgroundForm, ClosingAChangedWindowAsksAndNoRestores)
{
    TBackgroundForm& f = open(4, 4);
    f.TRANSPARENTCHECK->click();
    // The answer has to be waiting before close(), which asks the question before it returns.
    dialogs->answers = {common::TDialogButton::No};
    f.close();
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Save the changes to background sky?"}));
    // The click had turned transparency on; No puts back the value from before the window opened.
    EXPECT_FALSE(BACKGROUND_DATA(id)->TRANSP);
}

}  // namespace
