// Option_Form_Qt_test.cpp: the global game settings dialog offscreen: OK without edits,
// Cancel, the constants grid, the own progress bar, the Include tab acting at once, the
// simple mode, and the dialog and its included-file dialog reached from the editor's menu.
#include "Forms/Option/Option_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <fstream>

#include "Forms/DataFile/DataFile_Form_Qt.h"
#include "Forms/Option/Option_Form.h"
#include "DataFile/DataFile_Main.h"
#include "Option/Option_Main.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

// Runs the real settings dialog and works its widgets while it is open, then checks the global
// settings, the game id and the list of included files. Most edits live in the widgets until OK
// and vanish on Cancel, but the Include tab changes the game's list directly, so its effects
// outlast a cancelled dialog. File, colour and message boxes are answered from scripted lists that
// a test fills before the click that needs them. The globals are reset around each test, since all
// of them share the same settings.
class OptionFormQt : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        OPTION_INIT();
        DATAFILE_INIT();
        // Simple mode hides tabs and groups, so the tests start in advanced mode; the one about
        // simple mode switches it off itself.
        PREF_ADVANCED = true;
    }
    void TearDown() override
    {
        OPTION_INIT();
        DATAFILE_INIT();
    }
    // Shows the dialog, lets ACT work on it while open, then presses OK or Cancel.
    template <class Act> bool showWith(Act act, bool ok = true)
    {
        // The result is that of showForm: true when OK was accepted, false after Cancel.
        return testing_support::whileShown(form, ok, act, [this] { return form.showForm(); });
    }
    // Reads the names from the list widget rather than from the game, so it shows whether the tab
    // was updated after a change.
    std::vector<std::string> includeNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < form.includes->count(); ++row) names.push_back(form.includes->item(row)->text().toStdString());
        return names;
    }

    testing_support::Kept<bool> advanced{PREF_ADVANCED};
    testing_support::Kept<std::int32_t> id{GAME_ID};
    testing_support::Kept<TGameGuid> guid{GAME_GUID};
    testing_support::CScratchFolder root;
    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editor;
    // Declared last, so it is destroyed before the scripted dialogs and the folder. It is also
    // built before SetUp runs, so it has to take its values when shown, not when constructed.
    TOptionForm form;
};

TEST_F(OptionFormQt, OkWithoutEditsKeepsEverySettingTheIdAndTheGuid)
{
    // Values that differ from one another and from what a fresh game has would be noticed if a
    // widget clipped or dropped them on the way through.
    OPTION_SETTINGS.scale = 150;
    OPTION_SETTINGS.versionMinor = 321;
    OPTION_SETTINGS.loadAlpha = 200;
    OPTION_SETTINGS.constants = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    OPTION_SETTINGS.author = "Me";
    OPTION_SETTINGS.resolution = 3;
    OPTION_SETTINGS.hasLoadImage = true;
    OPTION_SETTINGS.loadImage = BITMAP24_CREATE(5, 5);
    const RGameSettings settings = OPTION_SETTINGS;
    GAME_ID = 123456;
    // A different id renews the GUID, so the id must come back from its spin box unchanged for the
    // GUID to survive OK.
    const TGameGuid before = GAME_GUID;
    EXPECT_EQ(form.windowTitle(), "Global Game Settings");
    EXPECT_TRUE(showWith([this] {
        EXPECT_TRUE(form.scaleFixed->isChecked());
        EXPECT_EQ(form.scaleNumber->value(), 150);
        EXPECT_EQ(form.gameId->value(), 123456);
        // Three constants and one empty row, in which the user types the next one.
        EXPECT_EQ(form.constants->rowCount(), 4);
        EXPECT_EQ(form.constants->item(2, 0)->text(), "c");
        EXPECT_EQ(form.constants->item(3, 0)->text(), "");
        // The & marks the keyboard shortcut and is part of the label's text.
        EXPECT_EQ(form.screenshotKey->text(), "Let <F2> ta&ke a screenshot of the game");
    }));
    // OK marks the settings as changed even when nothing was edited.
    EXPECT_TRUE(OPTION_CHANGED);
    EXPECT_TRUE(OPTION_SETTINGS == settings);
    EXPECT_EQ(GAME_ID, 123456);
    EXPECT_EQ(GAME_GUID, before);
}

TEST_F(OptionFormQt, CancelChangesNothing)
{
    EXPECT_FALSE(showWith(
        [this] {
            form.fullScreen->setChecked(true);
            form.gameId->setValue(7);
            form.scaleFull->setChecked(true);
        },
        false));
    EXPECT_FALSE(OPTION_SETTINGS.fullscreen);
    // -1 is the scale after the reset; the full-scale button pressed above would have stored 0.
    EXPECT_EQ(OPTION_SETTINGS.scale, -1);
    EXPECT_FALSE(OPTION_CHANGED);
}

TEST_F(OptionFormQt, ConstantsGrid)
{
    OPTION_SETTINGS.constants = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    showWith([this] {
        // Row 3 is the empty row after the three constants, counted from 0.
        form.constants->setItem(3, 0, new QTableWidgetItem("d"));
        form.constants->setItem(3, 1, new QTableWidgetItem("4"));
        form.appendConstant->click();
        // The four rows, the last of them now filled in, and the appended one.
        EXPECT_EQ(form.constants->rowCount(), 5);
        // A value without a name is dropped on OK, which is why four constants are expected from
        // five rows.
        form.constants->setItem(4, 1, new QTableWidgetItem("no name"));
    });
    EXPECT_EQ(OPTION_SETTINGS.constants,
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
    showWith([this] {
        form.clearConstants->click();
        // Clear leaves no empty row either, so OK stores an empty list.
        EXPECT_EQ(form.constants->rowCount(), 0);
    });
    EXPECT_TRUE(OPTION_SETTINGS.constants.empty());
}

TEST_F(OptionFormQt, OkRefusesAConstantWhoseValueDoesNotCompile)
{
    OPTION_SETTINGS.constants = {{"speed", "4"}};
    EXPECT_FALSE(showWith(
        [this] {
            // With one constant in the game, row 1 is the empty row.
            form.constants->setItem(1, 0, new QTableWidgetItem("broken"));
            form.constants->setItem(1, 1, new QTableWidgetItem("3 +"));
            // Called directly because the refusal has to be seen with the dialog still open; the
            // Cancel at the end of this showing then closes it.
            form.accept();
            // Still open, saying which constant and why.
            EXPECT_TRUE(form.isVisible());
            const std::vector<std::string> shown = boxes->messageTexts();
            ASSERT_EQ(shown.size(), 1u);
            // Just the beginning is compared, since the reason after it comes from the check of
            // the code and may be worded differently.
            EXPECT_EQ(shown[0].rfind("The value of constant broken is not valid: ", 0), 0u) << shown[0];
        },
        false));
    EXPECT_EQ(OPTION_SETTINGS.constants, (std::vector<std::pair<std::string, std::string>>{{"speed", "4"}}));
    // A value that is an expression goes through.
    EXPECT_TRUE(showWith([this] {
        // The value uses another constant from the grid and a built-in colour name, so the check
        // must know both.
        form.constants->setItem(1, 0, new QTableWidgetItem("fast"));
        form.constants->setItem(1, 1, new QTableWidgetItem("speed * 2 + c_red"));
    }));
    EXPECT_EQ(OPTION_SETTINGS.constants.size(), 2u);
    // Still the one message from the refused attempt: the valid expression caused none.
    EXPECT_EQ(boxes->messageTexts().size(), 1u);
}

TEST_F(OptionFormQt, LastChangedIsTheLastSave)
{
    // An empty game with its tree, as the editor starts one.
    RESOURCELISTS_INIT();
    RESOURCETREE_INIT();
    // An older time, so that the value seen after the save must have been put there by the save.
    OPTION_SETTINGS.lastChanged = 40000.25;
    // The clock is fixed, which makes the stamp exact and the comparison below possible.
    editor.system().fixedNow = 45000.5;
    ASSERT_TRUE(RESOURCE_SAVE(root / "game.vlk"));
    EXPECT_EQ(OPTION_SETTINGS.lastChanged, 45000.5);
    // Closed with Cancel, so that reading the label leaves the settings as they are.
    showWith([this] { EXPECT_EQ(form.lastChanged->text().toStdString(), OPTION_LASTCHANGEDTEXT(45000.5)); }, false);
    // A later save moves it on.
    editor.system().fixedNow = 45001.75;
    ASSERT_TRUE(RESOURCE_SAVE(root / "game.vlk"));
    showWith([this] { EXPECT_EQ(form.lastChanged->text().toStdString(), OPTION_LASTCHANGEDTEXT(45001.75)); }, false);
    // Empties the lists and the tree this test set up; TearDown resets just the options and the
    // included files.
    RESOURCELISTS_INIT();
    RESOURCETREE_INIT();
}

TEST_F(OptionFormQt, OwnProgressBarWithoutPickedImagesKeepsTheImages)
{
    // The widths differ, so a mix-up of the two images would be noticed.
    OPTION_SETTINGS.backImage = BITMAP24_CREATE(7, 3);
    OPTION_SETTINGS.frontImage = BITMAP24_CREATE(9, 3);
    showWith([this] {
        // isHidden asks for the widget's own flag, so the answer does not depend on which tab is
        // in front.
        EXPECT_TRUE(form.backImage->isHidden());
        form.progress[2]->setChecked(true);
        EXPECT_FALSE(form.backImage->isHidden());
        EXPECT_FALSE(form.frontImage->isHidden());
        // A picked file that does not exist is forgotten at once.
        boxes->paths = {root / "none.png"};
        // The path does not exist, so the pick counts as none and OK keeps the image of width 7.
        form.backImage->click();
    });
    EXPECT_EQ(OPTION_SETTINGS.showProgress, PROGRESS_OWN);
    ASSERT_TRUE(OPTION_SETTINGS.backImage);
    EXPECT_EQ(OPTION_SETTINGS.backImage->width(), 7);
    EXPECT_EQ(OPTION_SETTINGS.frontImage->width(), 9);
    EXPECT_EQ(boxes->fileDialogs.at(0).filter, OPTION_PICTUREFILTER);
}

TEST_F(OptionFormQt, TheChosenIconIsShownAndStillShownWhenTheDialogOpensAgain)
{
    struct Case {
        const char* format;
        QRgb colour;
    };
    // Each format has its own colour, so a case cannot pass with the icon left by the one before.
    const Case cases[] = {{"png", qRgb(200, 30, 40)}, {"ico", qRgb(30, 200, 40)}, {"icns", qRgb(40, 30, 200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The record of file dialogs grows through the loop; emptied, its first entry belongs to
        // this case.
        boxes->fileDialogs.clear();
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(c.colour);
        const std::string file = root / (std::string("icon.") + c.format);
        // Qt writes these formats through its image plugins, and the assertion stops the test if
        // one of them is not there.
        ASSERT_TRUE(picture.save(QString::fromStdString(file), c.format));
        // Samples the icon near the middle of the picture, away from its edges.
        const auto shownColour = [this] { return form.icon->pixmap().toImage().pixel(16, 16); };
        showWith([&] {
            boxes->paths = {file};
            form.changeIcon->click();
            EXPECT_EQ(shownColour(), c.colour);
        });
        EXPECT_EQ(boxes->fileDialogs.at(0).filter, "Icon Files (*.png *.ico *.icns)");
        // Nothing is picked this time, so the colour has to come from the icon that the earlier OK
        // stored in the settings.
        showWith([&] { EXPECT_EQ(shownColour(), c.colour); }, false);
    }
}

TEST_F(OptionFormQt, ColourSwatchAndResolutionPanel)
{
    showWith([this] {
        EXPECT_TRUE(form.resolutionPanel->isHidden());
        form.changeResolution->setChecked(true);
        EXPECT_FALSE(form.resolutionPanel->isHidden());
        form.resolution[4]->setChecked(true);
        // The answer is queued before the click, because the click asks for the colour and goes on
        // with it at once.
        editor->choices = {0x123456};
        form.windowColor->click();
    });
    EXPECT_TRUE(OPTION_SETTINGS.changeResolution);
    EXPECT_EQ(OPTION_SETTINGS.resolution, 4);
    EXPECT_EQ(OPTION_SETTINGS.windowColor, 0x123456);
}

TEST_F(OptionFormQt, SimpleModeHidesTheAdvancedTabsAndGroups)
{
    PREF_ADVANCED = false;
    // The group for this setting is hidden in simple mode, but OK must still carry its value
    // through.
    OPTION_SETTINGS.priority = 2;
    showWith([this] {
        std::vector<std::string> shown;
        // Hidden tabs stay in the count, so each one is asked whether it is visible.
        for (int n = 0; n < form.tabs->count(); ++n)
            if (form.tabs->isTabVisible(n)) shown.push_back(form.tabs->tabText(n).toStdString());
        EXPECT_EQ(shown, (std::vector<std::string>{"&Graphics", "Ot&her", "&Loading", "In&fo"}));
        EXPECT_TRUE(form.priorityGroup->isHidden());
        EXPECT_TRUE(form.versionGroup->isHidden());
    });
    EXPECT_EQ(OPTION_SETTINGS.priority, 2);
}

TEST_F(OptionFormQt, IncludeTabActsAtOnce)
{
    const std::string source = root / "data.txt";
    std::ofstream(source) << "12345";
    showWith(
        [&] {
            // Add, then Cancel in the included file's dialog: no entry.
            testing_support::whenOpen([](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
            // The click returns once the nested dialog has closed, so the handler that answers
            // that dialog has to be registered first.
            form.includeAdd->click();
            EXPECT_EQ(DATAFILE_NUMBER(), 0);
            EXPECT_TRUE(includeNames().empty());
            // Add, load a file, OK: the entry shows its name.
            testing_support::whenOpen([&](QWidget* open) {
                // The handler gets a plain widget; the cast both checks which dialog opened and
                // gives access to its controls.
                auto* dialog = dynamic_cast<TDataFileForm*>(open);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), "Included File Properties");
                boxes->paths = {source};
                dialog->load->click();
                // The five bytes of "12345" written above.
                EXPECT_EQ(dialog->size->text(), "Size: 5");
                dialog->accept();
            });
            form.includeAdd->click();
            EXPECT_EQ(includeNames(), std::vector<std::string>{"data.txt"});
            testing_support::whenOpen([](QWidget* open) { static_cast<QDialog*>(open)->accept(); });
            form.includeAdd->click();  // OK with nothing named or loaded: gone again
            // The rejected entry did not replace or remove the one added before it.
            EXPECT_EQ(DATAFILE_NUMBER(), 1);
        },
        false);
    // The included file stays although the settings dialog was cancelled.
    EXPECT_EQ(DATAFILE_NUMBER(), 1);
    EXPECT_EQ(DATAFILE_NAME(0), "data.txt");
    EXPECT_TRUE(DATAFILE_CHANGED);
    showWith([this] {
        EXPECT_EQ(includeNames(), std::vector<std::string>{"data.txt"});
        form.includes->setCurrentRow(0);
        // Delete works on the current row, so a row has to be selected first.
        form.includeDelete->click();
        EXPECT_TRUE(includeNames().empty());
    });
    EXPECT_EQ(DATAFILE_NUMBER(), 0);
}

// Clear empties the game's included files at once: Cancel after it leaves the game changed,
// so the title marks it and closing asks; clearing an empty list changes nothing.
TEST_F(OptionFormQt, ClearedIncludedFilesThenCancelLeaveTheGameChanged)
{
    const std::string source = root / "data.txt";
    std::ofstream(source) << "12345";
    // Adds an entry and loads the file into it directly, without the dialog, so the list is filled
    // before the window opens.
    ASSERT_TRUE(DATAFILE_DATA(DATAFILE_ADD())->CHANGEFILE(source, true));
    // Adding may have set the flag; lowered here, it can be raised again just by Clear.
    DATAFILE_CHANGED = false;
    EXPECT_FALSE(showWith([this] { form.includeClear->click(); }, false));
    EXPECT_EQ(DATAFILE_NUMBER(), 0);
    EXPECT_TRUE(DATAFILE_CHANGED);

    DATAFILE_CHANGED = false;
    // The list is empty by now, so the same click has nothing to remove and must leave the flag
    // down.
    showWith([this] { form.includeClear->click(); }, false);
    EXPECT_FALSE(DATAFILE_CHANGED);
}

TEST_F(OptionFormQt, IncludedFileDialogCancelRestoresTheFile)
{
    const std::string first = root / "first.txt";
    const std::string second = root / "second.bin";
    std::ofstream(first) << "abc";
    std::ofstream(second) << "abcdefgh";
    // A record of its own, outside the game's list: the dialog edits whatever it is handed.
    CDataFile file;
    ASSERT_TRUE(file.CHANGEFILE(first, true));
    file.S_FILENAME = "first.txt";
    testing_support::whenOpen([&](QWidget* open) {
        auto* dialog = dynamic_cast<TDataFileForm*>(open);
        ASSERT_NE(dialog, nullptr);
        // The two clicks on load take these in turn: the first loads second.bin, the second meets
        // a file that does not exist.
        boxes->paths = {second, root / "missing.txt"};
        dialog->load->click();
        EXPECT_EQ(dialog->name->text(), "second.bin");
        EXPECT_EQ(dialog->source->text().toStdString(), "Original File: " + second);
        dialog->load->click();
        // This export choice needs a folder, so its field must appear.
        dialog->exportTo[3]->setChecked(true);
        EXPECT_FALSE(dialog->folder->isHidden());
        dialog->reject();
    });
    // Cancel gives false and undoes the load as well as the export choice: name, origin, size and
    // data are those of first.txt again.
    EXPECT_FALSE(DATANEW_SHOWFORM(file));
    EXPECT_EQ(file.S_FILENAME, "first.txt");
    EXPECT_EQ(file.S_ORIGNAME, first);
    // The three bytes of "abc", not the eight of second.bin.
    EXPECT_EQ(file.S_SIZE, 3);
    EXPECT_EQ(file.S_DATA.size(), 3u);
    EXPECT_EQ(file.S_EXPORTACTION, DATAFILE_EXPORT_GAME);
    EXPECT_EQ(boxes->messageTexts(), std::vector<std::string>{"File " + root / "missing.txt" + " does not exist."});
}

}  // namespace
