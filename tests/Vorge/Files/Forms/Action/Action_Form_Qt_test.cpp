// Action_Form_Qt_test.cpp: the argument and motion dialog driven while open, the motion
// dialog's direction pictures, and the editor each kind of action opens in.
#include "Forms/Action/Action_Form_Qt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Graphics/Graphics_SimpleImage_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_File.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorLibraries.h"
#include "support/Kept.h"
#include "support/CodeKeys.h"
#include "support/MouseClicks.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedLibraries;
using testing_support::RTestArgument;
using testing_support::whenOpen;

namespace {

class ActionFormQt : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        RESOURCELISTS_INIT();
        library = &libraries.add(1);
    }
    void TearDown() override { RESOURCELISTS_INIT(); }

    // A new definition with ARGS and interface kind INTERFACE; its action holds VALUES.
    CAction actionWith(std::vector<RTestArgument> args, const std::vector<std::string>& values, std::int32_t interface = 0)
    {
        CActionDefinition& d = CScopedLibraries::define(*library, ++lastId, ACT_NORMAL, "", "", std::move(args));
        d.S_INTERFACE = interface;
        d.S_SHORTDESC = "Jump";
        CAction action(1, lastId);
        for (std::size_t i = 0; i < values.size(); ++i) action.ACT_ARGSTRING[i] = values[i];
        return action;
    }

    // Edits ACTION with ACT working on the open window, which OK (or Cancel) then closes.
    bool edit(CAction& action, bool ok, const std::function<void(TActionForm&)>& act)
    {
        bool opened = false;
        whenOpen([&](QWidget* open) {
            opened = true;
            ASSERT_EQ(open, &ACTIONFORM());
            act(ACTIONFORM());
            if (ok)
                ACTIONFORM().okBtn()->click();
            else
                ACTIONFORM().reject();
        });
        const bool result = ACTION_EDITPROPERTIES(&action);
        EXPECT_TRUE(opened);
        return result;
    }

    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs boxes;
    CScopedLibraries libraries;
    CActionLibrary* library = nullptr;
    std::int32_t lastId = 0;
};

TEST_F(ActionFormQt, RowsShowAndStoreTheirValues)
{
    CAction action = actionWith({{"x", 0, "", ""}, {"sprite", 5, "", ""}, {"precise", 3, "", ""}, {"mode", 4, "", "a|b|c"}},
                                {" x + 1 ", "", "5", "1"});
    action.ACT_RELATIVE = true;
    EXPECT_TRUE(edit(action, true, [](TActionForm& form) {
        EXPECT_EQ(form.windowTitle(), "Jump");
        EXPECT_TRUE(form.valuePanel()->isVisible());
        EXPECT_FALSE(form.motionPanel()->isVisible());
        EXPECT_EQ(form.image()->pos(), QPoint(10, 24));
        EXPECT_EQ(form.image()->FIMGINDEX, 0);
        EXPECT_EQ(form.valueText(0)->text(), "x");
        EXPECT_EQ(form.valueVal(0)->text(), " x + 1 ");
        EXPECT_FALSE(form.valueVal(0)->isReadOnly());
        EXPECT_FALSE(form.menuBtn(0)->isVisible());
        EXPECT_EQ(form.focusWidget(), form.valueVal(0));
        EXPECT_EQ(form.valueVal(1)->text(), "No sprite");
        EXPECT_TRUE(form.valueVal(1)->isReadOnly());
        EXPECT_TRUE(form.menuBtn(1)->isVisible());
        EXPECT_EQ(form.valueVal(2)->text(), "true");
        EXPECT_EQ(form.valueVal(3)->text(), "b");
        EXPECT_FALSE(form.valueVal(4)->isVisible());
        EXPECT_FALSE(form.valueText(4)->isVisible());
        EXPECT_TRUE(form.relativeBtn()->isChecked());
        EXPECT_TRUE(form.whoBox()->isVisible());
        EXPECT_TRUE(form.whoSelf()->isChecked());
        EXPECT_FALSE(form.whoName()->isVisible());
    }));
    // Nothing picked: the expression as typed, the empty sprite as -1, the Boolean as 5.
    EXPECT_EQ(action.ACT_ARGSTRING[0], " x + 1 ");
    EXPECT_EQ(action.ACT_ARGSTRING[1], "-1");
    EXPECT_EQ(action.ACT_ARGSTRING[2], "5");
    EXPECT_EQ(action.ACT_ARGSTRING[3], "1");
    EXPECT_TRUE(action.ACT_RELATIVE);
}

// The longest argument names of the standard actions show whole beside their fields, and an
// action without arguments that applies to an instance shows only the applies-to choice.
TEST_F(ActionFormQt, LongArgumentNamesShowWholeAndAnActionWithoutArgumentsOffersAppliesTo)
{
    CAction action = actionWith({{"direction", 0, "", ""}, {"maximum distance", 0, "", ""}}, {"direction", "0"});
    EXPECT_TRUE(edit(action, true, [](TActionForm& form) {
        const QLabel& name = *form.valueText(1);
        EXPECT_EQ(name.text(), "maximum distance");
        EXPECT_GE(name.width(), name.fontMetrics().horizontalAdvance(name.text()));
        EXPECT_LE(name.x() + name.width(), form.valueVal(1)->x());
    }));
    CAction kill = actionWith({}, {});
    EXPECT_TRUE(edit(kill, true, [](TActionForm& form) {
        EXPECT_FALSE(form.valueVal(0)->isVisible());
        EXPECT_TRUE(form.whoBox()->isVisible());
        form.whoOther()->click();
    }));
    EXPECT_EQ(kill.ACT_WHO, -2);
}

TEST_F(ActionFormQt, MenusAndTypingChangeTheValues)
{
    const std::int32_t wall = OBJECT_ADD();
    OBJECT_SETNAME(wall, "wall");
    CAction action = actionWith({{"x", 0, "", ""}, {"mode", 4, "", "a|b|c"}, {"colour", 13, "", ""}}, {"1", "0", "0"});
    EXPECT_TRUE(edit(action, true, [&](TActionForm& form) {
        form.valueVal(0)->selectAll();
        testing_support::typeText(form.valueVal(0), "speed * 2");
        editor->choices = {2, 255, wall};
        testing_support::mouseClick(form.valueVal(1), Qt::LeftButton, QPoint(5, 5));
        EXPECT_EQ(form.valueVal(1)->text(), "c");
        form.menuBtn(2)->click();
        EXPECT_EQ(form.valueVal(2)->palette().color(QPalette::Base), QColor(255, 0, 0));
        form.whoObject()->click();
        EXPECT_TRUE(form.whoName()->isVisible());
        form.whoMenu()->click();
        EXPECT_EQ(form.whoName()->text(), "wall");
    }));
    EXPECT_EQ(action.ACT_ARGSTRING[0], "speed * 2");
    EXPECT_EQ(action.ACT_ARGSTRING[1], "2");
    EXPECT_EQ(action.ACT_ARGSTRING[2], "255");
    EXPECT_EQ(action.ACT_WHO, wall);
}

// OK on a variable action whose variable has no name says why and leaves the dialog open
// on the name; once a name is typed OK takes it.
TEST_F(ActionFormQt, OkWithoutTheVariablesNameSaysWhyAndKeepsTheDialogOpen)
{
    CScopedLibraries::define(*library, ++lastId, ACT_VARIABLE, "", "",
                             {{"variable", 1, "", ""}, {"value", 0, "0", ""}});
    CAction action(1, lastId);
    EXPECT_TRUE(edit(action, true, [this](TActionForm& form) {
        form.valueVal(1)->setFocus();
        form.okBtn()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(boxes->messageTexts(),
                  std::vector<std::string>{"The variable has no name. Type the name of the variable to set."});
        EXPECT_EQ(form.focusWidget(), form.valueVal(0));
        testing_support::typeText(form.valueVal(0), "lives");
    }));
    EXPECT_EQ(action.ACT_ARGSTRING[0], "lives");
    EXPECT_EQ(boxes->messageTexts().size(), 1u);
}

TEST_F(ActionFormQt, CancelLeavesTheActionAlone)
{
    CAction action = actionWith({{"x", 0, "", ""}}, {"3"});
    action.ACT_WHO = -2;
    EXPECT_FALSE(edit(action, false, [](TActionForm& form) {
        EXPECT_TRUE(form.whoOther()->isChecked());
        testing_support::typeText(form.valueVal(0), "99");
        form.whoSelf()->click();
        form.relativeBtn()->setChecked(true);
    }));
    EXPECT_EQ(action.ACT_ARGSTRING[0], "3");
    EXPECT_EQ(action.ACT_WHO, -2);
    EXPECT_FALSE(action.ACT_RELATIVE);
}

TEST_F(ActionFormQt, MotionDialogSetsDirectionsAndSpeed)
{
    CAction action = actionWith({{"directions", 1, "", ""}, {"speed", 0, "", ""}}, {"000010000", "4"}, 2);
    EXPECT_TRUE(edit(action, true, [](TActionForm& form) {
        EXPECT_FALSE(form.valuePanel()->isVisible());
        EXPECT_TRUE(form.motionPanel()->isVisible());
        EXPECT_TRUE(form.whoBox()->isVisible());
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(form.motionBtn(k)->isChecked(), k == 5) << k;
        // Laid out as a numeric keypad.
        EXPECT_LT(form.motionBtn(7)->y(), form.motionBtn(4)->y());
        EXPECT_LT(form.motionBtn(4)->y(), form.motionBtn(1)->y());
        EXPECT_EQ(form.speedEdit()->text(), "4");
        form.motionBtn(7)->click();
        form.motionBtn(9)->click();
        form.speedEdit()->setText(" 2 + 3");
        form.relative2Btn()->setChecked(true);
    }));
    EXPECT_EQ(action.ACT_ARGSTRING[0], "000010101");
    EXPECT_EQ(action.ACT_ARGSTRING[1], " 2 + 3");
    EXPECT_TRUE(action.ACT_RELATIVE);
}

// Where the arrow of a direction button points: to the side of the button's middle that
// holds more of its dark pixels, or of its white ones when it is pressed (white on blue),
// as the head of an arrow is wider than its shaft: -1, 0 or 1 across and down.
std::pair<int, int> pointing(const QImage& button, bool pressed)
{
    const double middleX = (button.width() - 1) / 2.0, middleY = (button.height() - 1) / 2.0;
    int count = 0, right = 0, left = 0, below = 0, above = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) {
            const QRgb pixel = button.pixel(x, y);
            const int light = qGray(pixel);
            if (qAlpha(pixel) < 255 || (pressed ? light < 250 : light > 80)) continue;
            ++count;
            right += x > middleX;
            left += x < middleX;
            below += y > middleY;
            above += y < middleY;
        }
    const auto side = [count](int more, int less) {
        return more - less > count / 6 ? 1 : less - more > count / 6 ? -1 : 0;
    };
    return {side(right, left), side(below, above)};
}

// Each of the nine buttons shows its direction as on a numeric keypad (5, no motion, in the
// middle), raised and pressed; pressed, most of its picture changes, so that the chosen
// directions stand out.
TEST_F(ActionFormQt, DirectionButtonsShowTheirDirectionsAndWhetherTheyArePressed)
{
    CAction action = actionWith({{"directions", 1, "", ""}, {"speed", 0, "", ""}}, {"000010001", "4"}, 2);
    EXPECT_FALSE(edit(action, false, [](TActionForm& form) {
        for (int k = 1; k <= 9; ++k) {
            SCOPED_TRACE(k);
            QToolButton* button = form.motionBtn(k);
            ASSERT_EQ(button->isChecked(), k == 5 || k == 9);
            const QImage shown = button->grab().toImage();
            button->toggle();
            const QImage toggled = button->grab().toImage();
            button->toggle();
            const QImage& raised = button->isChecked() ? toggled : shown;
            const QImage& pressed = button->isChecked() ? shown : toggled;
            const std::pair way((k - 1) % 3 - 1, 1 - (k - 1) / 3);
            EXPECT_EQ(pointing(raised, false), way);
            EXPECT_EQ(pointing(pressed, true), way);
            int changed = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) changed += raised.pixel(x, y) != pressed.pixel(x, y);
            EXPECT_GT(changed, button->iconSize().width() * button->iconSize().height() / 2);
        }
    }));
}

TEST_F(ActionFormQt, EditorsByInterfaceKind)
{
    // Nothing to edit is accepted at once; kinds 3 and 4 show nothing and are refused.
    for (const auto& [interface, result] : {std::pair{1, true}, std::pair{3, false}, std::pair{4, false}}) {
        CAction action = actionWith({}, {}, interface);
        EXPECT_EQ(ACTION_EDITPROPERTIES(&action), result) << interface;
    }
    EXPECT_FALSE(ACTION_EDITPROPERTIES(nullptr));
    EXPECT_TRUE(boxes->calls.empty());

    CAction unknown(5, 5);
    EXPECT_FALSE(ACTION_EDITPROPERTIES(&unknown));
    EXPECT_EQ(boxes->messageTexts(), std::vector<std::string>{"Cannot edit unknown action."});

    // A code action opens the code window with argument 0; closing it unchanged keeps all.
    CAction code = actionWith({{"", 1, "", ""}}, {"x = 1;"}, 5);
    bool opened = false;
    whenOpen([&](QWidget* open) {
        opened = true;
        EXPECT_EQ(open, &CODEFORM());
        EXPECT_EQ(CODEFORM().windowTitle(), "Jump");
        CODEFORM().reject();
    });
    EXPECT_FALSE(ACTION_EDITPROPERTIES(&code));
    EXPECT_TRUE(opened);
    EXPECT_EQ(code.ACT_ARGSTRING[0], "x = 1;");
}

TEST_F(ActionFormQt, AnOutsideEditorEditsACodeActionAndAnUnchangedTextIsRefused)
{
    testing_support::CScratchFolder folder;
    common::CTempFolderScope temp;
    testing_support::Kept<bool> internal{PREF_CODEEDITORINTERNAL};
    testing_support::Kept<std::string> program{PREF_CODEEDITOR};
    // Names a shell would split: the program must be started as it is named.
    const std::string appender = folder / "append; touch injected";
    const std::string keeper = folder / "keep $(touch injected)";
    std::ofstream(appender) << "#!/bin/sh\necho 'y = 2;' >> \"$1\"\n";
    std::ofstream(keeper) << "#!/bin/sh\nexit 0\n";
    for (const std::string& p : {appender, keeper})
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    PREF_CODEEDITORINTERNAL = false;

    // The code window never opens on this road. Lines come back ended by CR LF, so a text
    // whose lines already are is unchanged when the editor leaves the file alone.
    CAction code = actionWith({{"", 1, "", ""}}, {"x = 1;\r\n"}, 5);
    PREF_CODEEDITOR = keeper;
    EXPECT_FALSE(ACTION_EDITPROPERTIES(&code));
    EXPECT_EQ(code.ACT_ARGSTRING[0], "x = 1;\r\n");
    PREF_CODEEDITOR = appender;
    EXPECT_TRUE(ACTION_EDITPROPERTIES(&code));
    EXPECT_EQ(code.ACT_ARGSTRING[0], "x = 1;\r\ny = 2;\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
}

}  // namespace
