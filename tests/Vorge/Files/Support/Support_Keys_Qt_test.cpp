// Support_Keys_Qt_test.cpp: the keys of the editor's windows as the window system hands
// them over: Alt with a marked letter reaches the focused window's control before a menu
// of the main window, Return presses a window's default button, and every window, on each
// of its pages, marks each letter once, on controls that can take it.
#include "Support/Support_Keys_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Action/Action_Form_Qt.h"
#include "Forms/Animation/Animation_Form_Qt.h"
#include "Forms/Animation/Animation_Placement_Qt.h"
#include "Forms/Animation/Animation_Strip_Qt.h"
#include "Forms/Code/Code_Window_Qt.h"
#include "Forms/DataFile/DataFile_Form_Qt.h"
#include "Forms/Event/Event_Form_Qt.h"
#include "Forms/Extension/Extension_Form_Qt.h"
#include "Forms/Extension/Extension_Install_Qt.h"
#include "Forms/Help/Help_Options_Qt.h"
#include "Forms/Image/Image_EditForm_Qt.h"
#include "Forms/Image/Image_GradientDialog_Qt.h"
#include "Forms/Image/Image_HueDialog_Qt.h"
#include "Forms/Image/Image_ResizeDialog_Qt.h"
#include "Forms/Image/Image_ValueDialog_Qt.h"
#include "Forms/Option/Option_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Manual_Qt.h"
#include "Main/Vorge_About_Qt.h"
#include "Forms/Vorge/Vorge_PreferencesForm_Qt.h"
#include "support/EditorProgram.h"

using namespace vorge;

namespace {

using Keys = testing_support::CEditorProgramTest;

// What a marked control is, for the messages: its kind and caption.
std::string describe(const RMnemonicControl& control)
{
    if (auto* tabs = qobject_cast<QTabBar*>(control.widget))
        return "tab \"" + tabs->tabText(control.tab).toStdString() + "\"";
    if (auto* button = qobject_cast<QAbstractButton*>(control.widget))
        return "button \"" + button->text().toStdString() + "\"";
    if (auto* label = qobject_cast<QLabel*>(control.widget)) return "label \"" + label->text().toStdString() + "\"";
    if (auto* group = qobject_cast<QGroupBox*>(control.widget))
        return "group \"" + group->title().toStdString() + "\"";
    return "control";
}

bool marksALetter(const QString& caption)
{
    return caption.contains(QRegularExpression("(^|[^&])&[^& ]"));
}

// One page of WINDOW as shown now: each letter marked once, no label marking a letter
// without a field to go to.
void expectPageMarksOnce(QWidget* window, const std::string& where)
{
    std::map<QChar, std::vector<std::string>> marked;
    for (const RMnemonicControl& control : KEYS_MNEMONICS(window))
        marked[control.letter].push_back(describe(control));

    for (const auto& [letter, controls] : marked) {
        if (controls.size() < 2) continue;
        std::string all;
        for (const std::string& c : controls) all += " " + c;
        ADD_FAILURE() << where << ": Alt+" << QString(letter).toStdString() << " marked by" << all;
    }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && marksALetter(label->text()) && !label->buddy())
            ADD_FAILURE() << where << ": label \"" << label->text().toStdString() << "\" marks a letter of no field";
}

// Each menu of WINDOW marks each letter once among its items.
void expectMenusMarkOnce(QWidget* window, const std::string& name)
{
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        std::map<QChar, std::vector<std::string>> marked;
        for (QAction* item : menu->actions()) {
            const QString caption = item->text();
            const QRegularExpressionMatch mark = QRegularExpression("(?:^|[^&])&([^& ])").match(caption);
            if (item->isVisible() && !item->isSeparator() && mark.hasMatch())
                marked[mark.captured(1).at(0).toUpper()].push_back(caption.toStdString());
        }
        for (const auto& [letter, items] : marked) {
            if (items.size() < 2) continue;
            std::string all;
            for (const std::string& i : items) all += " \"" + i + "\"";
            ADD_FAILURE() << name << ", menu \"" << menu->title().toStdString() << "\": Alt+"
                          << QString(letter).toStdString() << " marked by" << all;
        }
    }
}

// Every page of WINDOW: each tab of each tab bar shown in turn. A window with an OK
// button has it as its default, which Return presses.
void expectMarksOnce(QWidget* window, const std::string& name)
{
    expectMenusMarkOnce(window, name);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && (button->text() == "&OK" || button->text() == "OK")) {
            EXPECT_TRUE(button->isDefault()) << name << ": OK is not the default button";
        }
    expectPageMarksOnce(window, name);
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (!tabs->isVisible()) continue;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabVisible(tab)) continue;
            tabs->setCurrentIndex(tab);
            expectPageMarksOnce(window, name + ", page " + tabs->tabText(tab).toStdString());
        }
        tabs->setCurrentIndex(0);
    }
}

// The focused control's window in the main window's area.
QMdiSubWindow* activeWindow(TMainForm& form)
{
    return form.area()->activeSubWindow();
}

TEST_F(Keys, AltWithAMarkedLetterPressesTheFocusedWindowsControlBeforeTheMenus)
{
    TMainForm& form = start();
    QApplication::setActiveWindow(&form);
    form.action(TCommand::CreateSprite)->trigger();
    QWidget* name = QApplication::focusWidget();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(activeWindow(form)->isAncestorOf(name));

    // "&Load Sprite" opens its picture dialog; the box's "Left" in the same window marks none.
    QTest::keyClick(name, Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);

    // "&Edit Sprite" opens the sprite editor rather than the main window's Edit menu.
    bool opened = false;
    testing_support::whenOpen([&opened](QWidget* open) {
        opened = dynamic_cast<TEditSpriteForm*>(open) != nullptr;
        static_cast<QDialog*>(open)->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(form.menu("&Edit")->isVisible());
    // The window system gives the main window back its keys once the editor has closed.
    QApplication::setActiveWindow(&form);

    // "&Name:" takes the focus to its field; "&Transparent" toggles.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);
    ASSERT_TRUE(SPRITE_DATA(0));
    const bool transparent = SPRITE_DATA(0)->TRANSP;
    QTest::keyClick(name, Qt::Key_T, Qt::AltModifier);
    EXPECT_NE(SPRITE_DATA(0)->TRANSP, transparent);
    // A letter no control of the window marks still opens the main window's menu.
    QTest::keyClick(name, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(form.menu("&Help")->isVisible());
    form.menu("&Help")->close();
}

// The game information window has menus of its own: Alt with their letters opens them,
// not the main window's menus of the same letters.
TEST_F(Keys, AnEditorWindowsOwnMenusComeBeforeTheMainWindows)
{
    TMainForm& form = start();
    QApplication::setActiveWindow(&form);
    RESOURCETREE_PROPERTIES(HELPNODE);
    QMdiSubWindow* information = activeWindow(form);
    ASSERT_NE(information, nullptr);
    QWidget* text = information->widget()->focusWidget();
    ASSERT_NE(text, nullptr);
    QMenuBar* own = information->findChild<QMenuBar*>();
    ASSERT_NE(own, nullptr);
    QTest::keyClick(text, Qt::Key_F, Qt::AltModifier);
    ASSERT_NE(own->activeAction(), nullptr);
    EXPECT_EQ(own->activeAction()->text(), "&File");
    EXPECT_TRUE(own->activeAction()->menu()->isVisible());
    EXPECT_FALSE(form.menu("&File")->isVisible());
    own->activeAction()->menu()->close();
}

// The help window belongs to the main window but stands on its own: once the user is back
// in the main window, Alt+F opens its File menu rather than going to the help window's Find.
TEST_F(Keys, AnotherWindowsMarkedLettersLeaveTheMainWindowsMenusAlone)
{
    TMainForm& form = start();
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
    QLineEdit* find = MANUAL_FIND();
    ASSERT_NE(find, nullptr);
    ASSERT_NE(find->window(), &form);
    const std::unique_ptr<QWidget> help(find->window());
    QApplication::setActiveWindow(&form);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), &form);
    for (const RMnemonicControl& control : KEYS_MNEMONICS(&form))
        EXPECT_EQ(control.widget->window(), &form) << describe(control);
    QTest::keyClick(focused, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(form.menu("&File")->isVisible());
    EXPECT_NE(help->focusWidget(), find);
    form.menu("&File")->close();
}

TEST_F(Keys, ReturnClosesAnEditorWindowThroughItsDefaultButton)
{
    TMainForm& form = start();
    QApplication::setActiveWindow(&form);
    form.action(TCommand::CreateSprite)->trigger();
    QWidget* name = QApplication::focusWidget();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "ship");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(SPRITE_NAME(0), "ship");
    // Closed with OK: no question, and the list has let the window go.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(activeWindow(form), nullptr);
}

// Every window of the editor, opened as the user opens it, marks each letter once on
// each of its pages; the labels that mark one lead to their fields.
TEST_F(Keys, EveryWindowMarksEachLetterOnce)
{
    TMainForm& form = start();
    // The main window's menus, each reached by its own letter.
    std::map<QChar, int> menus;
    for (const QAction* top : form.menuBar()->actions()) {
        const QString caption = top->text();
        const qsizetype at = caption.indexOf('&');
        if (at >= 0 && at + 1 < caption.size()) ++menus[caption[at + 1].toUpper()];
    }
    for (const auto& [letter, count] : menus) EXPECT_EQ(count, 1) << "menu Alt+" << QString(letter).toStdString();
    expectMenusMarkOnce(&form, "main window");
    // The resource windows in the main window's area, in advanced mode, which shows most.
    const std::pair<RTreeNode*, const char*> kinds[] = {
        {SPRITEROOT, "sprite"}, {SOUNDROOT, "sound"},      {BACKGROUNDROOT, "background"}, {PATHROOT, "path"},
        {SCRIPTROOT, "script"}, {FONTROOT, "font"},        {TIMELINEROOT, "time line"},    {OBJECTROOT, "object"},
        {ROOMROOT, "room"},
    };
    for (const auto& [root, kind] : kinds) {
        RTreeNode* node = RESOURCETREE_ADD(root, RTYPE_ITEM, root->data.RKIND);
        ASSERT_NE(node, nullptr) << kind;
        RESOURCETREE_PROPERTIES(node);
        ASSERT_NE(activeWindow(form), nullptr) << kind;
        expectMarksOnce(activeWindow(form), kind);
    }
    RESOURCETREE_PROPERTIES(HELPNODE);
    ASSERT_NE(activeWindow(form), nullptr);
    expectMarksOnce(activeWindow(form), "game information");
    form.commands.objectInformation();
    expectMarksOnce(activeWindow(form), "object information");
    form.commands.showFunctions();
    expectMarksOnce(activeWindow(form), "script information");

    // The dialogs, each shown as it is made.
    const std::pair<const char*, std::function<QWidget*()>> dialogs[] = {
        {"global game settings", [] { return new TOptionForm; }},
        {"preferences", [] { return new TPreferencesForm; }},
        {"extension packages", [] { return new TExtensionForm; }},
        {"package install", [] { return new TExtInstallForm; }},
        {"about", [] { return new TAboutDialog; }},
        {"sprite editor", [] { return new TEditSpriteForm; }},
        {"strip", [] { return new TStripForm; }},
        {"placement", [] { return new TPlacementForm; }},
        {"resize", [] { return new TResizeDialog; }},
        {"hue", [] { return new THueDialog; }},
        {"value", [] { return new TValueDialog; }},
        {"gradient", [] { return new TGradientDialog; }},
        {"event selector", [] { return new TEventForm; }},
        {"game information options", [] { return new THelpOptionsForm; }},
        {"find", [] { return new TCodeSearchDialog(nullptr, false); }},
        {"replace", [] { return new TCodeSearchDialog(nullptr, true); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QWidget> dialog(make());
        dialog->show();
        expectMarksOnce(dialog.get(), name);
    }
    CDataFile file;
    TDataFileForm included(file);
    included.show();
    expectMarksOnce(&included, "included file");
    CODEFORM().show();
    expectMarksOnce(&CODEFORM(), "code");
    CODEFORM().hide();

    // The windows that show what they edit, opened on it: the image editor, and the
    // action dialog with the values of "Set motion" and the directions of "Move".
    const auto auditOpen = [](const char* name) {
        testing_support::whenOpen([name](QWidget* open) {
            expectMarksOnce(open, name);
            static_cast<QDialog*>(open)->reject();
        });
    };
    const TBitmap24 image = BITMAP24_CREATECOLOR(16, 16, 0xFFFFFF);
    std::int32_t next = 0;
    auditOpen("image editor");
    IMAGE_EDIT(*image, true, false, true, true, true, next);
    for (const std::int32_t id : {102, 101}) {
        CAction action(1, id);
        auditOpen(id == 101 ? "move action" : "set motion action");
        ACTION_EDITPROPERTIES(&action);
    }
}

}  // namespace
