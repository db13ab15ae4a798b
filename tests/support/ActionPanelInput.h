// ActionPanelInput.h: the object and time-line editors in offscreen tests: a main window's
// area with one action library of two actions that need no dialog, and what the user does
// to an editor's action list panel: clicks, the menu's keys, drops and palette buttons.
// Header only: only the editor's widget tests link its front.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "Forms/Library/Library_Main_Qt.h"
#include "Forms/Object/Object_Form_Qt.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorLibraries.h"
#include "support/EventLabels.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

namespace testing_support {

// What a key of the list's menu does: the item it triggers, which must carry the key.
inline void menuKey(QAction* item, const QKeySequence& sequence)
{
    ASSERT_EQ(item->shortcut(), sequence);
    ASSERT_EQ(item->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    item->trigger();
}

// The palette's button of ACTIONID, or none.
inline vorge::TPaletteButton* paletteButton(vorge::CActionListPanel& panel, std::int32_t actionId)
{
    for (QWidget* child : panel.ACTIONPAGES->findChildren<QWidget*>())
        if (auto* button = dynamic_cast<vorge::TPaletteButton*>(child); button && button->actionId() == actionId)
            return button;
    return nullptr;
}

// A drag of palette action ACTIONID of library 1.
inline vorge::RActionDrag paletteDrag(std::int32_t actionId)
{
    vorge::RActionDrag drag;
    drag.libraryId = 1;
    drag.actionId = actionId;
    return drag;
}

// A drop at height Y of LINE of the panel's list, as the list reports it; it is handled
// once the drag has ended.
inline void dropOn(vorge::CActionListPanel& panel, const vorge::RActionDrag& drag, int line, int y)
{
    vorge::TActionList& list = *panel.ACTIONLIST;
    ASSERT_TRUE(list.dropAt(drag, list.lineRect(line).topLeft() + QPoint(40, y)));
    QCoreApplication::sendPostedEvents();
}

class CActionEditorArea : public CQtAppTest {
protected:
    void SetUp() override
    {
        vorge::RESOURCELISTS_INIT();
        vorge::OBJECT_CLIPEVENT().CLEAR();
        vorge::CActionLibrary& library = libraries.add(1, "move");
        for (std::int32_t id : {101, 102})
            CScopedLibraries::define(library, id, vorge::ACT_NORMAL, "go " + std::to_string(id)).S_INTERFACE = 1;
        main.resize(1000, 700);
        auto* centre = new QWidget(&main);
        auto* layout = new QHBoxLayout(centre);
        auto* tree = new QWidget(centre);
        tree->setFixedWidth(100);
        area = new QMdiArea(centre);
        layout->addWidget(tree);
        layout->addWidget(area);
        main.setCentralWidget(centre);
        vorge::SHELL_SETMAINFORM(&main, area, tree);
        main.show();
    }
    void TearDown() override
    {
        vorge::RESOURCELISTS_INIT();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vorge::SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
    }

    Kept<bool> hints{vorge::PREF_ACTIONHINTS};
    CScopedLibraries libraries;
    CScopedDialogs dialogs;
    CScopedEditorDialogs editorDialogs;
    QMainWindow main;
    QMdiArea* area = nullptr;
};

}  // namespace testing_support
