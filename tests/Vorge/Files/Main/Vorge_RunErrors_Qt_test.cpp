// The window of a test run's errors: each error with its place, and opening one opens the
// object's window at the event and the action it names, with the action's code at its line.
#include "Main/Vorge_RunErrors_Qt.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <string>

#include "Event/Event_Class.h"
#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Code/Code_Edit_Qt.h"
#include "Forms/Code/Code_Window_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "support/ActionPanelInput.h"

using namespace vorge;

namespace {

class RunErrorsForm : public testing_support::CActionEditorArea {
protected:
    void SetUp() override
    {
        CActionEditorArea::SetUp();
        OBJECTS.setFormMaker(OBJECT_SHOWFORM);
    }
    void TearDown() override
    {
        OBJECTS.setFormMaker(nullptr);
        CActionEditorArea::TearDown();
    }
};

TEST_F(RunErrorsForm, OpeningAnErrorOpensItsCodeAtItsLine)
{
    CActionDefinition& code =
        testing_support::CScopedLibraries::define(*THELIBS[0], 103, ACT_NORMAL, "", "", {{"", 1, "", ""}});
    code.S_INTERFACE = 5;
    const std::int32_t id = OBJECT_ADD();
    OBJECT_SETNAME(id, "obj_ball");
    CEvent* step = OBJECT_DATA(id)->GETEVENTDIRECT(3, 0);
    step->ADD(1, 101);
    step->ADD(1, 103)->ACT_ARGSTRING[0] = "a = 1;\nb = nosuch;\nc = 3;";

    // As the runner names them: the plain step with the blank of its empty word. The step's
    // error comes in every step: it is one row that counts the times.
    const std::string stepError =
        "*** ERROR *** : @ 1 MSG : ERROR in\r\naction number 2\r\nof  Step Event\r\nfor object obj_ball:\r\n\r\n"
        "Error in code at line 2:\r   b = nosuch;\r\rat position 5: Unknown variable nosuch IN : Error_Show\r\n";
    const std::string log = stepError +
                            "*** ERROR *** : @ 2 MSG : COMPILATION ERROR in string to be executed IN : Error_Show\r\n" +
                            stepError + stepError;
    TRunErrorsForm& form = RUNERRORS_SHOW(STANDALONE_RUNERRORS(log));
    EXPECT_EQ(form.windowTitle(), "Errors of the Run");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(form.list()->topLevelItemCount(), 2);
    EXPECT_EQ(form.list()->headerItem()->text(2), "Times");
    EXPECT_EQ(form.list()->topLevelItem(0)->text(0), "obj_ball, Step Event, action 2, line 2");
    EXPECT_EQ(form.list()->topLevelItem(0)->text(1), "at position 5: Unknown variable nosuch");
    EXPECT_EQ(form.list()->topLevelItem(0)->text(2), "3");
    EXPECT_EQ(form.list()->topLevelItem(1)->text(0), "");
    EXPECT_EQ(form.list()->topLevelItem(1)->text(2), "1");
    EXPECT_TRUE(form.openButton()->isEnabled());
    form.list()->setCurrentItem(form.list()->topLevelItem(1));
    EXPECT_FALSE(form.openButton()->isEnabled());
    EXPECT_FALSE(form.openRow(1));
    form.list()->setCurrentItem(form.list()->topLevelItem(0));

    std::int32_t caretLine = 0;
    std::string selected;
    testing_support::whenOpen([&](QWidget* open) {
        ASSERT_EQ(open, &CODEFORM());
        caretLine = CODEFORM().body().edit()->caretLine();
        selected = CODEFORM().body().edit()->selectedText().toStdString();
        CODEFORM().reject();
    });
    form.openButton()->click();
    EXPECT_EQ(caretLine, 2);
    EXPECT_EQ(selected.substr(0, 11), "b = nosuch;");
    // The object's window stands open at the step event with the code action chosen.
    auto* handle = dynamic_cast<CFormHandle*>(OBJECTS.FORM(id));
    ASSERT_NE(handle, nullptr);
    auto* objectForm = dynamic_cast<TObjectForm*>(handle->widget());
    ASSERT_NE(objectForm, nullptr);
    const CObjectProperties& rules = objectForm->rules();
    ASSERT_GE(rules.SELECTED, 0);
    EXPECT_EQ(rules.ELIST[static_cast<std::size_t>(rules.SELECTED)], (REventLine{3, 0}));
    EXPECT_EQ(objectForm->actions().ACTIONLIST->currentRow(), 1);
    // Where VELMORA_SHOTS names a folder, the window is pictured there.
    if (const char* shots = std::getenv("VELMORA_SHOTS"))
        form.grab().save(QString::fromStdString(std::string(shots) + "/run-errors.png"));
    form.close();
}

}  // namespace
