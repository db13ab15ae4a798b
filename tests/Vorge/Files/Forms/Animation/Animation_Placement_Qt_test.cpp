// Animation_Placement_Qt_test.cpp: the placement question offscreen: OK with each pair of
// choices, Cancel, the close box, and the last choice kept.
#include "Forms/Animation/Animation_Placement_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include "support/QtDialogTest.h"

using namespace vorge;

namespace {

class PlacementDialog : public testing_support::CQtAppTest {};

QPushButton* button(QWidget* dialog, const char* caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

TEST_F(PlacementDialog, AnswersBySizeAndPlacementAndKeepsTheLastChoice)
{
    TPlacementForm& form = PLACEMENTFORM();
    EXPECT_EQ(form.windowTitle(), "Inserting Image(s)");
    testing_support::whenOpen([](QWidget* open) {
        auto* f = static_cast<TPlacementForm*>(open);
        f->sizes()->button(1)->click();
        f->placements()->button(2)->click();
        button(open, "&OK")->click();
    });
    EXPECT_EQ(ANIMATION_GETPLACEMENT(), 5);

    testing_support::whenOpen([](QWidget* open) {
        auto* f = static_cast<TPlacementForm*>(open);
        EXPECT_EQ(f->sizes()->checkedId(), 1);
        EXPECT_EQ(f->placements()->checkedId(), 2);
        button(open, "&Cancel")->click();
    });
    EXPECT_EQ(ANIMATION_GETPLACEMENT(), -1);

    // The close box leaves the answer at 0.
    testing_support::whenOpen([](QWidget* open) { open->close(); });
    EXPECT_EQ(ANIMATION_GETPLACEMENT(), 0);
}

}  // namespace
