// Support_Manual_Qt_test.cpp: the help window offscreen: it opens on the page asked for,
// titled by it, follows the manual's links and goes back; a manual that is not there is said
// to be missing and opens no window. Its index holds every built-in name, and its Find field
// goes to a name's entry as the name is typed. The keys and menu paths the pages name are
// the editor's, and so is every name Getting started gives a part of a window, in the mode
// its steps are followed in.
#include "Support/Support_Manual_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <map>
#include <set>

#include "Event/Event_Name.h"
#include "Forms/Action/Action_Form_Qt.h"
#include "Forms/Code/Code_Window_Qt.h"
#include "Forms/Event/Event_Form.h"
#include "Forms/Event/Event_Form_Qt.h"
#include "Forms/Option/Option_Form_Qt.h"
#include "Library/Library_Library.h"
#include "Library/Library_Main.h"
#include "Main/Vorge_Form_Qt.h"
#include "Names/Names_Editor.h"
#include "support/EditorProgram.h"
#include "support/FileText.h"

#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

class HelpWindow : public testing_support::CQtAppTest {
protected:
    void TearDown() override
    {
        if (QTextBrowser* browser = MANUAL_BROWSER()) delete browser->window();
    }
    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editor;
};

}  // namespace

TEST_F(HelpWindow, OpensOnThePageAskedForAndFollowsTheManualsLinks)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
    QTextBrowser* browser = MANUAL_BROWSER();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: Contents");
    EXPECT_TRUE(browser->toPlainText().contains("Getting started"));

    browser->setSource(QUrl("scripts.html"));
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: The script language");
    browser->backward();
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: Contents");

    // The same window shows the next page asked for.
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Website));
    EXPECT_EQ(MANUAL_BROWSER(), browser);
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: About Velmora");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(HelpWindow, AManualThatIsNotThereIsSaidToBeMissing)
{
    editor.system().folder = "/nowhere/Velmora.app/Contents/MacOS/";
    EXPECT_FALSE(MANUAL_SHOW(TManualPage::Contents));
    EXPECT_EQ(MANUAL_BROWSER(), nullptr);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text,
              "Cannot open the help file /nowhere/Velmora.app/Contents/MacOS/help/index.html: it is not there.");
}

namespace {

// The text of the line at the top of the browser's view: the entry it was brought to.
QString topLine(QTextBrowser& browser)
{
    return browser.cursorForPosition(QPoint(4, 4)).block().text();
}

}  // namespace

TEST_F(HelpWindow, TheIndexListsEveryNameAlphabeticallyWithItsGroup)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
    QTreeWidget* index = MANUAL_INDEX();
    ASSERT_NE(index, nullptr);
    // The runner's functions and those only the editor knows, the constants and the variables.
    std::size_t names = std::size(common::BUILTIN_FUNCTIONS) + std::size(common::BUILTIN_CONSTANTS) +
                        std::size(common::BUILTIN_VARIABLES);
    for (const common::RBuiltinFunctionName& f : common::EDITOR_FUNCTIONS)
        if (common::BUILTIN_INDEX(common::BUILTIN_FUNCTIONS, f.name) < 0) ++names;
    ASSERT_EQ(index->topLevelItemCount(), static_cast<int>(names));
    for (int row = 1; row < index->topLevelItemCount(); ++row)
        ASSERT_LE(index->topLevelItem(row - 1)->text(0).toLower(), index->topLevelItem(row)->text(0).toLower());
    // A function, a constant and a variable, each with the group it stands in.
    const std::map<QString, QString> groups = {{"draw_sprite", "Graphics"}, {"vk_left", "Interaction"},
                                               {"alarm", "Game"}, {"ds_list_add", "Data Structures"}};
    for (const auto& [name, group] : groups) {
        const QList<QTreeWidgetItem*> found = index->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_EQ(found[0]->text(1), group) << name.toStdString();
    }
}

TEST_F(HelpWindow, FindGoesToANameAsItIsTypedAndTheArrowsMoveOn)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
    QLineEdit* find = MANUAL_FIND();
    QTreeWidget* index = MANUAL_INDEX();
    QTextBrowser* browser = MANUAL_BROWSER();
    ASSERT_TRUE(find && index && browser);
    browser->window()->show();
    // Each letter goes further: the first name starting with what is typed so far, a
    // variable, then functions, its entry at the top of the page.
    const std::vector<std::pair<const char*, const char*>> steps = {
        {"sp", "v-speed"}, {"r", "f-sprite_add"}, {"ite_s", "f-sprite_save"}, {"et_b", "f-sprite_set_bbox"}};
    QString typed;
    for (const auto& [keys, entry] : steps) {
        QTest::keyClicks(find, keys);
        typed += keys;
        SCOPED_TRACE(typed.toStdString());
        const QString name = QString(entry).mid(2);
        ASSERT_NE(index->currentItem(), nullptr);
        EXPECT_EQ(index->currentItem()->text(0), name);
        EXPECT_EQ(browser->source().fileName(), "functions.html");
        EXPECT_EQ(browser->source().fragment(), entry);
        EXPECT_TRUE(topLine(*browser).startsWith(name)) << topLine(*browser).toStdString();
    }
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: Function reference");

    // Down goes to the next name; a constant and a variable have entries of their own.
    QTest::keyClick(find, Qt::Key_Down);
    EXPECT_EQ(index->currentItem()->text(0), "sprite_set_bbox_mode");
    EXPECT_EQ(browser->source().fragment(), "f-sprite_set_bbox_mode");
    find->clear();
    QTest::keyClicks(find, "vk_esc");
    EXPECT_EQ(browser->source().fragment(), "c-vk_escape");
    EXPECT_TRUE(topLine(*browser).startsWith("vk_escape = 27")) << topLine(*browser).toStdString();
    find->clear();
    QTest::keyClicks(find, "view_xv");
    EXPECT_EQ(browser->source().fragment(), "v-view_xview");
    EXPECT_TRUE(topLine(*browser).startsWith("view_xview[0 to 7]")) << topLine(*browser).toStdString();

    // Text that no name holds leaves the index where it was.
    QTest::keyClicks(find, "zzz");
    EXPECT_EQ(index->currentItem()->text(0), "view_xview");
    // A part of a name inside it finds the name too.
    find->clear();
    QTest::keyClicks(find, "bbox_mo");
    EXPECT_EQ(index->currentItem()->text(0), "sprite_get_bbox_mode");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(HelpWindow, ANameShownByItsWordOpensItsEntryAndAnyOtherWordTheIndex)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW_NAME("instance_create"));
    QTextBrowser* browser = MANUAL_BROWSER();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fragment(), "f-instance_create");
    EXPECT_EQ(MANUAL_FIND()->text(), "instance_create");
    // A word of the game's own that starts no name leaves the page shown.
    ASSERT_TRUE(MANUAL_SHOW_NAME("my_counter"));
    EXPECT_EQ(browser->source().fragment(), "f-instance_create");
    EXPECT_EQ(MANUAL_FIND()->text(), "my_counter");

    editor.system().folder = "/nowhere/Velmora.app/Contents/MacOS/";
    delete browser->window();
    EXPECT_FALSE(MANUAL_SHOW_NAME("instance_create"));
    EXPECT_EQ(MANUAL_BROWSER(), nullptr);
    EXPECT_EQ(boxes->calls.size(), 1u);
}

// Escape and the desktop's Close keys close the window wherever its focus is; Escape in a
// Find field that holds text empties the field first, as search fields do, and the next
// Escape closes.
TEST_F(HelpWindow, EscapeAndTheCloseKeysCloseItAndEscapeEmptiesAFilledFindFirst)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    struct Case {
        const char* name;
        bool inFind;
        const char* typed;
        std::vector<QKeyCombination> keys;
        bool closes;
    };
    const QKeyCombination escape(Qt::Key_Escape), ctrlW(Qt::CTRL | Qt::Key_W);
    std::vector<Case> cases = {
        {"Escape in the page", false, "", {escape}, true},
        {"Escape in an empty Find", true, "", {escape}, true},
        {"Escape in a filled Find", true, "draw_", {escape}, false},
        {"Escape twice in a filled Find", true, "draw_", {escape, escape}, true},
        {"Ctrl+W in the page", false, "", {ctrlW}, true},
        {"Ctrl+W in a filled Find", true, "draw_", {ctrlW}, true},
    };
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        cases.push_back({"a Close key of the desktop", false, "", {key[0]}, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
        const QPointer<QWidget> window = MANUAL_BROWSER()->window();
        QLineEdit* find = MANUAL_FIND();
        QApplication::setActiveWindow(window);
        QTest::keyClicks(find, c.typed);
        QWidget* focus = c.inFind ? static_cast<QWidget*>(find) : MANUAL_BROWSER();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        for (const QKeyCombination& key : c.keys) QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_TRUE(find->text().isEmpty());
        }
        // A closed window goes with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.isNull(), c.closes);
        delete window;
    }
    EXPECT_TRUE(boxes->calls.empty());
}

namespace {

using EditorManual = testing_support::CEditorProgramTest;

QString plainCaption(QString caption)
{
    caption.remove('&');
    if (caption.endsWith("...")) caption.chop(3);
    return caption.trimmed();
}

// Every menu path of the main window whose items show: "Velmora > Preferences".
void menuPaths(const QString& at, QMenu* menu, std::set<QString>& out)
{
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QString path = at + " > " + plainCaption(a->text());
        if (a->menu())
            menuPaths(path, a->menu(), out);
        else
            out.insert(path);
    }
}

}  // namespace

// Every key the manual's pages name is one the editor's menus or code windows answer, a key
// the game settings give the game, or a key held while working the mouse; every menu path
// they name leads to an item the main window shows.
TEST_F(EditorManual, EveryKeyAndMenuPathThePagesNameIsThere)
{
    TMainForm& main = start();
    std::set<QString> paths;
    for (QAction* a : main.menuBar()->actions())
        if (a->menu() && a->isVisible()) menuPaths(plainCaption(a->text()), a->menu(), paths);
    std::vector<QKeySequence> keys;
    for (QAction* a : main.findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) keys.push_back(k);
    TCodeWindow code(TCodeWindow::TKind::Code, nullptr);
    for (QAction* a : code.findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) keys.push_back(k);
    // The keys the game settings let a game handle, as their boxes name them: "<F1>".
    TOptionForm settings;
    std::set<QString> gameKeys;
    for (QCheckBox* box : settings.findChildren<QCheckBox*>()) {
        const QRegularExpression named("<([A-Za-z0-9]+)>");
        for (auto m = named.globalMatch(box->text()); m.hasNext();) gameKeys.insert(m.next().captured(1));
    }
    EXPECT_EQ(gameKeys, (std::set<QString>{"Esc", "F1", "F2", "F4", "F5", "F6"}));
    const std::set<QString> held = {"Shift", "Ctrl", "Alt"};
    // The keys the game's high-score table answers while the player types a name.
    const std::set<QString> tableKeys = {"Backspace", "Return", "Esc"};

    std::size_t named = 0;
    const QRegularExpression kbd("<kbd>([^<]*)</kbd>"), menu("<b>([^<]*\\s&gt;\\s[^<]*)</b>");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(VORGE_MANUAL)) {
        if (entry.path().extension() != ".html") continue;
        const QString page = QString::fromStdString(testing_support::readFileText(entry.path().string()));
        for (auto m = kbd.globalMatch(page); m.hasNext();) {
            const QString key = m.next().captured(1);
            SCOPED_TRACE(entry.path().filename().string() + ": " + key.toStdString());
            ++named;
            const QKeySequence sequence(key, QKeySequence::PortableText);
            const bool answered = std::find(keys.begin(), keys.end(), sequence) != keys.end();
            EXPECT_TRUE(answered || gameKeys.count(key) || held.count(key) || tableKeys.count(key));
        }
        for (auto m = menu.globalMatch(page); m.hasNext();) {
            const QString path = m.next().captured(1).replace("&gt;", ">").simplified();
            SCOPED_TRACE(entry.path().filename().string() + ": " + path.toStdString());
            ++named;
            EXPECT_TRUE(paths.count(path));
        }
    }
    EXPECT_GT(named, 20u);
}

namespace {

// A caption as a page names it: without its mnemonic, and without the colon or the dots
// that end it.
QString shownName(QString caption)
{
    caption.remove('&');
    caption = caption.trimmed();
    if (caption.endsWith("...")) caption.chop(3);
    if (caption.endsWith(':')) caption.chop(1);
    return caption.trimmed();
}

// The names of a menu's items that show, and of its submenus, with theirs.
void menuNames(const QMenu* menu, std::set<QString>& out)
{
    out.insert(shownName(menu->title()));
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        out.insert(shownName(a->text()));
        if (a->menu()) menuNames(a->menu(), out);
    }
}

void menuNames(const std::vector<RMenuItem>& items, std::set<QString>& out)
{
    for (const RMenuItem& item : items) {
        out.insert(shownName(QString::fromStdString(item.caption)));
        menuNames(item.children, out);
    }
}

// The names WINDOW and its parts show: buttons and boxes, labels, group titles, the tabs that
// show, list lines and window titles.
void windowNames(QWidget* window, std::set<QString>& out)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.push_back(window);
    for (QWidget* w : widgets) {
        if (!w->windowTitle().isEmpty()) out.insert(shownName(w->windowTitle()));
        if (auto* button = qobject_cast<QAbstractButton*>(w)) out.insert(shownName(button->text()));
        if (auto* label = qobject_cast<QLabel*>(w)) out.insert(shownName(label->text()));
        if (auto* group = qobject_cast<QGroupBox*>(w)) out.insert(shownName(group->title()));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) out.insert(shownName(tabs->tabText(i)));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) out.insert(shownName(list->item(i)->text()));
    }
}

// Every name the editor shows in its mode: the main window's menus and resource tree; the
// windows of a new sprite, object and room and of the game settings; the event selector
// with its menus, an action's dialog, and the actions of the palette.
std::set<QString> editorNames(TMainForm& main)
{
    std::set<QString> names;
    for (QAction* a : main.menuBar()->actions())
        if (a->menu() && a->isVisible()) menuNames(a->menu(), names);
    for (const auto& top : THETREE.top) names.insert(QString::fromStdString(top->caption));
    for (TCommand c : {TCommand::CreateSprite, TCommand::CreateObject, TCommand::CreateRoom})
        main.action(c)->trigger();
    QApplication::processEvents();
    windowNames(&main, names);
    // The game settings are a dialog of their own.
    testing_support::whenOpen([&names](QWidget* open) {
        windowNames(open, names);
        static_cast<QDialog*>(open)->reject();
    });
    main.action(TCommand::GlobalSettings)->trigger();
    windowNames(&EVENTFORM(), names);
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type) menuNames(EVENTFORM_MENU(type), names);
    TActionForm action;
    windowNames(&action, names);
    for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
        for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS) names.insert(QString::fromStdString(d->S_NAME));
    return names;
}

// What Getting started sets in bold, up to the part that goes on in advanced mode or from
// there: the names of parts of windows (menu paths, "File > Open", have a test of their own).
std::vector<QString> pageNames(bool advancedPart)
{
    const QString page = QString::fromStdString(testing_support::readFileText(std::string(VORGE_MANUAL) + "/start.html"));
    const qsizetype further = page.indexOf("<h2 id=\"further\">");
    EXPECT_GT(further, 0);
    const QString part = advancedPart ? page.mid(further) : page.left(further);
    std::vector<QString> out;
    const QRegularExpression bold("<b>([^<]*)</b>");
    for (auto m = bold.globalMatch(part); m.hasNext();) {
        QString name = m.next().captured(1).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        name = shownName(name.simplified());
        if (!name.contains(" > ")) out.push_back(name);
    }
    return out;
}

// The page names the buttons of the game's error box, which the runner shows, the button of
// the box Create Executable shows once the game is made (its own test sees it), and a tab
// that only advanced mode shows, saying so.
const std::set<QString> kRunnersNames = {"Ignore", "End the game"};
const std::set<QString> kMadeGamesBox = {"Open Folder"};
const std::set<QString> kAdvancedTabs = {"Errors"};

class GettingStartedNames : public testing_support::CEditorProgramTest {
protected:
    bool advancedAtStart() const override { return advanced; }
    bool advanced = false;
};

class GettingStartedAdvancedNames : public GettingStartedNames {
protected:
    GettingStartedAdvancedNames() { advanced = true; }
};

}  // namespace

// Each step of Getting started can be followed in simple mode, the first start's: every name
// of a window's part it gives shows there, and the tab it says advanced mode shows does not.
TEST_F(GettingStartedNames, EveryNameTheStepsGiveIsOneTheSimpleEditorShows)
{
    const std::set<QString> names = editorNames(start());
    const std::vector<QString> named = pageNames(false);
    EXPECT_GT(named.size(), 40u);
    for (const QString& name : named) {
        SCOPED_TRACE(name.toStdString());
        if (kRunnersNames.count(name) || kMadeGamesBox.count(name)) continue;
        EXPECT_EQ(names.count(name), kAdvancedTabs.count(name) ? 0u : 1u);
    }
}

// Its last part, which goes on in advanced mode, names what advanced mode shows.
TEST_F(GettingStartedAdvancedNames, EveryNameOfItsAdvancedPartIsOneTheAdvancedEditorShows)
{
    const std::set<QString> names = editorNames(start());
    const std::vector<QString> named = pageNames(true);
    EXPECT_GT(named.size(), 10u);
    for (const QString& name : named) EXPECT_TRUE(names.count(name)) << name.toStdString();
    for (const QString& name : kAdvancedTabs) EXPECT_TRUE(names.count(name)) << name.toStdString();
}

