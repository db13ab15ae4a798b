// Library_Main_Qt_test.cpp: the palette in a tab widget: its pages, buttons, separators,
// pictures read back as pixels, the release handler, the drag data, and a palette rebuilt
// after the libraries were reloaded under it.
#include "Forms/Library/Library_Main_Qt.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <memory>

#include "Vorge/Vorge_Preferences.h"
#include "support/EditorLibraries.h"
#include "support/Kept.h"
#include "support/MouseClicks.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedLibraries;

namespace {

class PaletteQt : public testing_support::CQtAppTest {
protected:
    std::vector<TPaletteButton*> buttonsOf(int page)
    {
        // The buttons are plain widgets to the meta-object system.
        std::vector<TPaletteButton*> out;
        for (QWidget* child : pages.widget(page)->findChildren<QWidget*>())
            if (auto* button = dynamic_cast<TPaletteButton*>(child)) out.push_back(button);
        return out;
    }

    testing_support::CScopedEditorDialogs editor;
    CScopedLibraries libraries;
    testing_support::Kept<bool> advanced{PREF_ADVANCED};
    QTabWidget pages;
};

TEST_F(PaletteQt, PagesHoldTheButtonsWhereTheLayoutPutsThem)
{
    PREF_ADVANCED = false;
    CActionLibrary& move = libraries.add(3, "move");
    CScopedLibraries::define(move, 11, ACT_NORMAL, "", "", {}, 0xFF0000);
    CScopedLibraries::define(move, 12, ACT_NORMAL, "", "", {}, 0x00FF00);
    CScopedLibraries::define(move, 1, ACT_SEPARATOR).S_NAME = "Jumps";
    CScopedLibraries::define(move, 13);
    CScopedLibraries::define(libraries.add(4, "expert", true), 1);

    std::vector<std::pair<int, Qt::MouseButton>> released;
    LIBRARY_CREATE_PANEL(&pages, [&](TPaletteButton& button, Qt::MouseButton which) {
        released.emplace_back(button.Tag(), which);
    });
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.tabText(0), "move");
    const std::vector<TPaletteButton*> buttons = buttonsOf(0);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->geometry(), QRect(32, 0, 25, 25));
    EXPECT_EQ(buttons[2]->geometry(), QRect(0, 46, 25, 25));
    EXPECT_EQ(buttons[1]->Tag(), 3012);
    EXPECT_EQ(buttons[1]->toolTip(), "Action 12");
    const QList<QLabel*> labels = pages.widget(0)->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), " Jumps ");
    EXPECT_EQ(labels[0]->pos(), QPoint(4, 30));

    // The pictures read back: the first button red, the second green, corners clear.
    const QImage first = buttons[0]->grab().toImage();
    EXPECT_EQ(QColor(first.pixel(10, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(buttons[1]->grab().toImage().pixel(10, 10)), QColor(0, 255, 0));
    EXPECT_NE(QColor(first.pixel(0, 23)), QColor(255, 0, 255));

    // A release over a button reports it with its mouse button; one outside it does not.
    testing_support::mouseClick(buttons[1], Qt::RightButton, QPoint(5, 5));
    testing_support::mouseRelease(buttons[0], Qt::LeftButton, QPoint(40, 40));
    EXPECT_EQ(released, (std::vector<std::pair<int, Qt::MouseButton>>{{3012, Qt::RightButton}}));

    LIBRARY_DESTROY_PANEL(&pages);
    EXPECT_EQ(pages.count(), 0);
    PREF_ADVANCED = true;
    LIBRARY_CREATE_PANEL(&pages, {});
    EXPECT_EQ(pages.count(), 2);
}

TEST_F(PaletteQt, LibraryReloadRebuildsAnOpenPalette)
{
    CScopedLibraries::define(libraries.add(1, "old"), 5, ACT_NORMAL, "", "", {}, 0xFF0000);
    LIBRARY_CREATE_PANEL(&pages, {});
    TPaletteButton* stale = buttonsOf(0)[0];
    // The libraries go while the palette still shows them: the button paints nothing.
    LIBRARY_CLEAR();
    const QImage blank = stale->grab().toImage();
    EXPECT_NE(QColor(blank.pixel(10, 10)), QColor(255, 0, 0));

    CScopedLibraries::define(libraries.add(2, "new"), 7, ACT_NORMAL, "", "", {}, 0x0000FF);
    CScopedLibraries::define(libraries.add(3, "more"), 8);
    LIBRARY_DESTROY_PANEL(&pages);
    LIBRARY_CREATE_PANEL(&pages, {});
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.tabText(0), "new");
    ASSERT_EQ(buttonsOf(0).size(), 1u);
    EXPECT_EQ(buttonsOf(0)[0]->Tag(), 2007);
    EXPECT_EQ(QColor(buttonsOf(0)[0]->grab().toImage().pixel(10, 10)), QColor(0, 0, 255));
}

TEST_F(PaletteQt, DragDataNamesOnlyTheDragInProgress)
{
    RActionDrag drag;
    drag.libraryId = 2;
    drag.actionId = 1500;
    std::unique_ptr<QMimeData> first(ACTIONDRAG_MIMEDATA(drag));
    RActionDrag read;
    ASSERT_TRUE(ACTIONDRAG_READ(first.get(), read));
    EXPECT_EQ(read.source, RActionDrag::TSource::Palette);
    EXPECT_EQ(read.libraryId, 2);
    EXPECT_EQ(read.actionId, 1500);

    // Once another drag starts, the old data names nothing; foreign data never does.
    std::unique_ptr<QMimeData> second(ACTIONDRAG_MIMEDATA(RActionDrag{}));
    EXPECT_FALSE(ACTIONDRAG_READ(first.get(), read));
    QMimeData foreign;
    foreign.setText("hello");
    EXPECT_FALSE(ACTIONDRAG_READ(&foreign, read));
    foreign.setData("application/x-velmora-action", QByteArray("\\x01\\x02"));
    EXPECT_FALSE(ACTIONDRAG_READ(&foreign, read));
    EXPECT_FALSE(ACTIONDRAG_READ(nullptr, read));
}

}  // namespace
