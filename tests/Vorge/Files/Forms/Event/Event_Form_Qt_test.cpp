// Event_Form_Qt_test.cpp: the event selector window: its buttons, and the events chosen
// by pressing them with the menus answered.
#include "Forms/Event/Event_Form_Qt.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "support/QtDialogTest.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::whenOpen;

namespace {

class EventSelectorQt : public testing_support::CQtAppTest {
protected:
    // Opens the selector, presses the buttons of TYPES in turn (-1: "&Cancel") and gives
    // what GET_EVENT gives.
    std::tuple<bool, std::int32_t, std::int32_t> choose(std::vector<std::int32_t> types)
    {
        whenOpen([types](QWidget* open) {
            ASSERT_EQ(open, &EVENTFORM());
            for (const std::int32_t type : types) {
                if (!EVENTFORM().isVisible()) break;
                (type < 0 ? EVENTFORM().cancelButton() : EVENTFORM().typeButton(type))->click();
            }
            // A choice that left the window open is closed as with Escape.
            if (EVENTFORM().isVisible()) EVENTFORM().reject();
        });
        std::int32_t type = 5, number = 5;
        const bool chosen = GET_EVENT(type, number);
        return {chosen, type, number};
    }

    testing_support::CScopedEditorDialogs editor;
};

TEST_F(EventSelectorQt, ButtonsInTwoColumns)
{
    TEventForm& form = EVENTFORM();
    EXPECT_EQ(form.windowTitle(), "Event Selector");
    EXPECT_EQ(form.size(), QSize(235, 151));
    EXPECT_EQ(form.typeButton(0)->text(), "Create");
    EXPECT_EQ(form.typeButton(6)->x() - form.typeButton(0)->x(), 120);
    EXPECT_EQ(form.typeButton(1)->y() - form.typeButton(0)->y(), 24);
    EXPECT_EQ(form.typeButton(10)->size(), QSize(112, 21));
    EXPECT_EQ(form.cancelButton()->text(), "&Cancel");
    EXPECT_EQ(form.cancelButton()->x(), form.typeButton(10)->x());
}

TEST_F(EventSelectorQt, PressesChooseEvents)
{
    using R = std::tuple<bool, std::int32_t, std::int32_t>;
    EXPECT_EQ(choose({8}), R(true, 8, 0));
    editor->choices = {107};
    EXPECT_EQ(choose({10}), R(true, 10, 107));
    editor->choices = {58};
    EXPECT_EQ(choose({6}), R(true, 6, 58));
    // A dismissed alarm menu leaves the window open; Create then chooses.
    editor->choices = {std::nullopt};
    EXPECT_EQ(choose({2, 0}), R(true, 0, 0));
    EXPECT_EQ(choose({-1}), R(false, -1, -1));
    editor->choices = {std::nullopt};
    EXPECT_EQ(choose({3}), R(false, -1, -1));
}

}  // namespace
