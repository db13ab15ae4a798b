// Event_Form_Qt_test.cpp: the event selector window: its buttons, and the events chosen
// by pressing them with the menus answered.
#include "Forms/Event/Event_Form_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <algorithm>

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

// Two columns of buttons, each at least 112 x 21, whole inside a window of at least
// 235 x 151 that is as large as its buttons' captions need.
TEST_F(EventSelectorQt, ButtonsInTwoColumns)
{
    TEventForm& form = EVENTFORM();
    form.show();
    QApplication::sendPostedEvents();
    EXPECT_EQ(form.windowTitle(), "Event Selector");
    EXPECT_GE(form.width(), 235);
    EXPECT_GE(form.height(), 151);
    EXPECT_EQ(form.typeButton(0)->text(), "Create");
    EXPECT_EQ(form.typeButton(6)->x() - form.typeButton(0)->x(), form.typeButton(0)->width() + 8);
    EXPECT_EQ(form.typeButton(1)->y() - form.typeButton(0)->y(), form.typeButton(0)->height() + 3);
    EXPECT_EQ(form.cancelButton()->text(), "&Cancel");
    EXPECT_EQ(form.cancelButton()->x(), form.typeButton(10)->x());
    const QRect window = form.rect();
    for (std::int32_t type = 0; type <= 11; ++type) {
        const QPushButton* button = type == 11 ? form.cancelButton() : form.typeButton(type);
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), std::max(112, button->sizeHint().width()));
        EXPECT_GE(button->height(), 21);
        EXPECT_TRUE(window.contains(button->geometry()));
    }
    form.hide();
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
