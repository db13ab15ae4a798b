// Vorge_Form_Qt_test.cpp: the editor built by its wiring, offscreen: start-up and shut-down,
// the menus, the simple mode, the tree's drawing, renaming and dragging, the popup states,
// drops and closing. A test run, which needs the runner's window, is tested with the
// stand-alone games.
#include "Main/Vorge_Form_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "Forms/Code/Code_Window_Qt.h"
#include "Forms/DataFile/DataFile_Form.h"
#include "Forms/Extension/Extension_Form.h"
#include "Forms/Help/Help_Form.h"
#include "Forms/Help/Help_Form_Qt.h"
#include "Help/Help_Main.h"
#include "Forms/Object/Object_Form_Qt.h"
#include "Forms/Object/Object_Info_Qt.h"
#include "Forms/Path/Path_Form_Qt.h"
#include "Forms/Room/Room_Form_Qt.h"
#include "Object/Object_Main.h"
#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"
#include "Forms/Option/Option_Form.h"
#include "Forms/Resource/Resource_Tree_Qt.h"
#include "Forms/Script/Script_Info_Qt.h"
#include "Forms/Sound/Sound_Form.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Dialog_Qt.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"
#include "Main/Vorge_About_Qt.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_Main_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "Forms/Vorge/Vorge_PreferencesForm.h"
#include "Main/Vorge_StandAlone.h"
#include "support/EditorProgram.h"
#include "support/Kept.h"

using namespace vorge;
using common::TDialogButton;
namespace fs = std::filesystem;

namespace {

using Editor = testing_support::CEditorProgramTest;

// The start-up and shut-down marks are read from the settings with defaults opposite to what is
// expected: false while "true" is awaited, true while "false" is. A key that was never written
// therefore fails the test instead of passing by its default.
TEST_F(Editor, StartsMarkedAsRunningAndEndsUnmarked)
{
    TMainForm& form = start();
    EXPECT_TRUE(REG_READBOOLEAN("VorgeRunning", false));
    // The folder is asserted non-empty before back() looks at its last character, because back()
    // on an empty string is undefined.
    const std::string folder = REG_READSTRING("Directory", "");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(form.windowTitle(), "Velmora for Mac OS X: <new game>");
    EXPECT_EQ(MAINFORM(), &form);
    EXPECT_TRUE(messages().empty());
    // The new width goes in before the shut-down, which is what writes FormWidth. 700 differs from
    // the default 0 of the later read, so the value can only come from the settings.
    form.resize(700, 500);
    // Destroying the program is the shut-down under test. What follows reads the settings and
    // MAINFORM(), and leaves the form reference alone, since the window goes with the program.
    program.reset();
    EXPECT_FALSE(REG_READBOOLEAN("VorgeRunning", true));
    EXPECT_EQ(REG_READINTEGER("FormWidth", 0), 700);
    EXPECT_EQ(MAINFORM(), nullptr);
}

TEST_F(Editor, ANarrowScreenAndNoEndTheProgramBeforeAnyGame)
{
    // The width has to be set before the editor is built and started. 640 lies under the required
    // 800, so one question comes up, and the single prepared No answers it. The program is made by
    // hand here instead of through start(), because start-up is expected to return false.
    editor.system().width = 640;
    boxes->answers = {TDialogButton::No};
    program = std::make_unique<CEditor>(std::vector<std::string>{});
    EXPECT_FALSE(program->start());
    EXPECT_TRUE(program->mainForm().ending());
    EXPECT_TRUE(FIRSTSHOW);
    ASSERT_EQ(messages().size(), 1u);
    // rfind with position 0 can match only at the very beginning, so this is a prefix test and the
    // rest of the message stays free. The count asserted above makes the index 0 valid.
    EXPECT_EQ(messages()[0].rfind("Velmora requires a screen resolution of at least 800x600.", 0), 0u);
}

// The captions a menu draws, in order, separators as "-": hidden items left out, and
// separators at either end or after another collapsed as the menu collapses them.
std::vector<std::string> shown(const QMenu* menu)
{
    std::vector<std::string> out;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        // A separator is dropped while nothing has been listed yet or when the last entry is one
        // already. With A, separator, a hidden item, separator, B, separator, the list grows to A,
        // "-", B, "-", and the final step takes the last "-" off.
        if (a->isSeparator() && (out.empty() || out.back() == "-")) continue;
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    }
    // One pop is enough, since the loop never lets two separators stand next to each other.
    if (!out.empty() && out.back() == "-") out.pop_back();
    return out;
}

// The menus are checked against MAINFORM_MENU() itself: for each entry the action found by its
// command must be the very object that sits in the entry's menu. A new table entry is covered
// without touching the loop; the fixed lists of top menus, the application menu and the popup are
// not.
TEST_F(Editor, TheMenusFollowTheTableAndTheApplicationMenuComesFirst)
{
    TMainForm& form = start();
    std::vector<std::string> tops;
    for (const QAction* a : form.menuBar()->actions()) tops.push_back(a->text().toStdString());
    EXPECT_EQ(tops, (std::vector<std::string>{"Velmora", "&File", "&Edit", "&Resources", "&Scripts", "R&un", "&Window",
                                              "&Help"}));
    EXPECT_EQ(shown(form.menu("Velmora")),
              (std::vector<std::string>{"&About Velmora...", "-", "&Preferences...", "-", "Quit Velmora"}));
    // Quitting and the preferences have their place in the application menu, checked just above,
    // so the File menu must not show them a second time.
    const std::vector<std::string> file = shown(form.menu("&File"));
    EXPECT_EQ(std::count(file.begin(), file.end(), "E&xit"), 0);
    EXPECT_EQ(std::count(file.begin(), file.end(), "&Preferences..."), 0);

    for (const RMenuEntry& entry : MAINFORM_MENU()) {
        SCOPED_TRACE(entry.caption);
        QAction* a = form.action(entry.command);
        ASSERT_NE(a, nullptr);
        // Create is left out because its text changes with the selected node: it reads "Create
        // Room" on the rooms' root and "Insert Room" once a room has been made.
        if (entry.command != TCommand::Create) {
            EXPECT_EQ(a->text().toStdString(), entry.caption);
        }
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(entry.shortcut)));
        // An entry without a key has an empty string in the table and must give an empty key
        // sequence. The context matters only where there is a key: application-wide, it also fires
        // while another window of the editor has the focus.
        if (entry.shortcut[0] != '\0') {
            EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
        }
        // The item sits in its menu, with a separator above it exactly when the table says.
        const QMenu* menu = form.menu(QString::fromUtf8(entry.menu));
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(a);
        ASSERT_GE(at, 0);
        // The test for at > 0 keeps the first item from looking at index -1. For that item the
        // left side is false, so the table must not ask for a separator above a menu's first
        // entry.
        EXPECT_EQ(at > 0 && items[at - 1]->isSeparator(), entry.separatorBefore);
    }
    EXPECT_EQ(form.action(TCommand::Save)->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(form.action(TCommand::Run)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form.action(TCommand::Properties)->shortcut(), QKeySequence("Alt+Return"));

    // The popup holds the Edit menu's twins and its own two items.
    std::vector<std::string> popup;
    // The popup's actions are taken raw, not through shown(), so hidden items count here and
    // separators aren't collapsed.
    for (const QAction* a : form.popupMenu()->actions())
        popup.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(popup, (std::vector<std::string>{"&Create", "D&uplicate", "-", "Export...", "-", "Create &Group", "-",
                                               "Sort by Name", "-", "&Delete", "-", "&Rename", "-", "&Properties..."}));
}

TEST_F(Editor, GlobalGameSettingsOfferOnlyProperties)
{
    TMainForm& form = start();
    // Selecting a node is all that is done before the states are read: no menu is opened, so the
    // actions have to be updated by the selection itself.
    form.resourceTree()->select(OPTIONSNODE);
    const std::pair<TCommand, bool> rows[] = {
        {TCommand::Create, false},    {TCommand::Duplicate, false}, {TCommand::CreateGroup, false},
        {TCommand::Delete, false},    {TCommand::Rename, false},    {TCommand::Properties, true},
        {TCommand::SortByName, false},
    };
    for (const auto& [command, enabled] : rows) EXPECT_EQ(form.action(command)->isEnabled(), enabled);
    form.resourceTree()->select(ROOMROOT);
    EXPECT_EQ(form.action(TCommand::Create)->text(), "Create Room");
    // One action has two texts. With the root selected it reads "Create Room"; after it has made a
    // room it reads "Insert Room", although the test makes no select call in between. The asterisk
    // in the title shows that the creation counts as a change to the game.
    form.action(TCommand::Create)->trigger();
    ASSERT_EQ(ROOMROOT->children.size(), 1u);
    EXPECT_EQ(form.action(TCommand::Create)->text(), "Insert Room");
    EXPECT_EQ(form.windowTitle(), "Velmora for Mac OS X: <new game>*");
}

// Same set-up as the other editor tests, except that the hook answers false, so start() brings the
// editor up in simple mode.
class SimpleEditor : public Editor {
protected:
    bool advancedAtStart() const override { return false; }
};

TEST_F(SimpleEditor, SimpleModeHidesTheAdvancedPartsUntilTheSwitch)
{
    TMainForm& form = start();
    EXPECT_EQ(form.windowTitle(), "Velmora for Mac OS X (Simple Mode): <new game>");
    int hiddenButtons = 0;
    // The condition is a bool and adds 0 or 1 for each action. Separators are skipped, so the sum
    // counts hidden buttons alone: 6 in simple mode, and 1 after the switch below.
    for (QAction* a : form.toolBar()->actions()) hiddenButtons += !a->isSeparator() && !a->isVisible();
    EXPECT_EQ(hiddenButtons, 6);
    for (TCommand c : {TCommand::CreatePath, TCommand::CreateScript, TCommand::CreateFont, TCommand::CreateTimeLine,
                       TCommand::ExtensionPackages, TCommand::Publish, TCommand::Merge, TCommand::FindResource,
                       TCommand::ObjectInformation, TCommand::CreateGroup, TCommand::SortByName})
        EXPECT_FALSE(form.action(c)->isVisible()) << static_cast<int>(c);
    // Scripts belong to advanced mode from the first start on.
    EXPECT_FALSE(form.menu("&Scripts")->menuAction()->isVisible());
    std::vector<std::string> entries;
    // The order is compared as well as the names. Simple mode has these 7 top entries; the switch
    // rebuilds the tree with 12.
    for (const auto& top : THETREE.top) entries.push_back(top->caption);
    EXPECT_EQ(entries, (std::vector<std::string>{"Sprites", "Sounds", "Backgrounds", "Objects", "Rooms",
                                                 "Game Information", "Global Game Settings"}));

    form.action(TCommand::AdvancedMode)->trigger();
    EXPECT_TRUE(PREF_ADVANCED);
    EXPECT_TRUE(form.action(TCommand::AdvancedMode)->isChecked());
    // Every button but Publish, which has no page to open.
    int hiddenInAdvanced = 0;
    for (QAction* a : form.toolBar()->actions()) hiddenInAdvanced += !a->isSeparator() && !a->isVisible();
    EXPECT_EQ(hiddenInAdvanced, 1);
    EXPECT_FALSE(form.action(TCommand::Publish)->isVisible());
    EXPECT_TRUE(form.action(TCommand::CreatePath)->isVisible());
    EXPECT_EQ(THETREE.top.size(), 12u);
    EXPECT_TRUE(form.menu("&Scripts")->menuAction()->isVisible());
    // The same action switches back, so the Scripts menu must go again. The empty message list
    // then shows that neither switch put up a question.
    form.action(TCommand::AdvancedMode)->trigger();
    EXPECT_FALSE(form.menu("&Scripts")->menuAction()->isVisible());
    EXPECT_TRUE(messages().empty());
}

// The drawing is checked by single pixels of a grabbed picture. Row n begins at y = n * h and each
// level moves the drawing right by INDENT, so the sprite in row 1, one level in, has its box
// corner at (INDENT + 4, h + 4) and the middle of the box at (INDENT + 8, h + 8).
TEST_F(Editor, TheTreeDrawsItsBoxesIconsAndSelection)
{
    TMainForm& form = start();
    TResourceTreeView* tree = form.resourceTree();
    tree->resize(240, 300);
    // The sound comes first and its root is closed by hand, which leaves a closed entry with a
    // child for row 2. The sprite has to be added last, so that it is the selected node when the
    // picture is taken. The flag is written straight into the node, hence refresh() before the
    // grab.
    RESOURCETREE_ADD(SOUNDROOT, RTYPE_ITEM, KIND_SOUND);
    SOUNDROOT->expanded = false;
    RTreeNode* sprite = RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);  // expands Sprites, selects the sprite
    tree->refresh();
    const QImage image = tree->viewport()->grab().toImage();
    const QColor highlight = tree->palette().color(QPalette::Highlight);
    const int h = tree->rowHeight(), indent = TResourceTreeView::INDENT;
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    // Row 0: Sprites, open: a black box with a red minus.
    EXPECT_EQ(at(4, 4), QColor(Qt::black));
    EXPECT_EQ(at(8, 8), QColor(255, 0, 0));
    // Two pixels above the middle tells the signs apart. A minus leaves that spot in the colour of
    // the box's inside, as here; a plus has its upright there, as row 2 shows with green at the
    // same offset.
    EXPECT_EQ(at(8, 6), highlight);
    // Row 1: the sprite, one level in: a grey box without a sign, then its icon and its
    // caption on the highlight.
    EXPECT_EQ(at(indent + 4, h + 4), QColor(128, 128, 128));
    EXPECT_EQ(at(indent + 8, h + 8), highlight);
    // The sprite's box takes the column from INDENT and its icon the one from 2 * INDENT. Two
    // pixels past the icon's width the caption's ground begins, and that must carry the highlight.
    EXPECT_EQ(at(2 * indent + RESOURCE_ICON_SIZE + 2, h + 4), highlight);
    // Row 2: Sounds, closed with a child: a green plus.
    EXPECT_EQ(at(8, 2 * h + 8), QColor(0, 128, 0));
    EXPECT_EQ(at(8, 2 * h + 6), QColor(0, 128, 0));
    EXPECT_EQ(at(6, 2 * h + 6), highlight);
    // Row 3: Backgrounds, empty: a grey box.
    EXPECT_EQ(at(4, 3 * h + 4), QColor(128, 128, 128));
    // The open folder's icon stands beside the Sprites entry.
    const common::CBitmap32& folder = RESOURCE_ICON(ICON_FOLDEROPEN);
    const QRgb expected = folder.PIXEL(8, 10);
    // The chosen icon pixel must be fully opaque. A translucent one would be blended with the
    // ground behind it, and the exact comparison below would fail for no fault in the drawing. The
    // icon begins at x = INDENT in row 0, so its pixel (8, 10) lands at (INDENT + 8, 10).
    ASSERT_EQ(qAlpha(expected), 255);
    EXPECT_EQ(image.pixel(indent + 8, 10), expected);
    EXPECT_EQ(THETREE.selected, sprite);
}

// The caption editor the tree shows now (an ended one may wait for its deletion).
QLineEdit* captionEditor(TResourceTreeView* tree)
{
    for (QLineEdit* edit : tree->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit;
    // Null means that no caption is being edited, so callers assert the result before they use it.
    return nullptr;
}

TEST_F(Editor, RenamingInPlaceRenamesTheResource)
{
    TMainForm& form = start();
    RTreeNode* sprite = RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    TResourceTreeView* tree = form.resourceTree();
    form.action(TCommand::Rename)->trigger();
    ASSERT_TRUE(tree->renaming());
    QLineEdit* edit = captionEditor(tree);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "sprite0");
    edit->setText("hero");
    // sendEvent() delivers at once and doesn't take the event over, so the event can live on the
    // stack, and the rename has been carried out by the time the next line runs.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(tree->renaming());
    EXPECT_EQ(SPRITE_NAME(0), "hero");
    EXPECT_EQ(sprite->caption, "hero");

    // Escape drops the edit; the top entries are never edited.
    tree->startRename();
    // The editor is looked up again for the second rename. The pointer from the first one belongs
    // to an edit that has ended and must not be used any more.
    edit = captionEditor(tree);
    ASSERT_NE(edit, nullptr);
    edit->setText("villain");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &escape);
    EXPECT_EQ(SPRITE_NAME(0), "hero");
    tree->select(SPRITEROOT);
    tree->startRename();
    EXPECT_FALSE(tree->renaming());
}

// Right after a create the new resource's window has the focus: the resource keys act on
// the selected resource all the same, as the other menu keys do.
TEST_F(Editor, TheResourceKeysActWhileAResourceWindowHasTheFocus)
{
    TMainForm& form = start();
    // Focus belongs to the active window, so the form is activated first. Without that,
    // focusWidget() below could answer null and the key presses would have no window to act in.
    QApplication::setActiveWindow(&form);
    form.action(TCommand::CreateSprite)->trigger();
    ASSERT_TRUE(SPRITE_EXISTS(0));
    QWidget* name = QApplication::focusWidget();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(form.area()->isAncestorOf(name));
    RTreeNode* sprite = SPRITEROOT->children[0].get();
    // The tree's selection, not the focused window, decides what the keys act on, so it is set
    // explicitly before the first key and again after a second sprite has been made.
    form.resourceTree()->select(sprite);
    // Shift with Insert and Delete pastes and cuts in a text field: those two go from a button.
    QWidget* button = nullptr;
    // window() of a widget inside the area is the main window, so the search also finds buttons of
    // other windows. The check against the active sub-window keeps the OK button that belongs to
    // the sprite just created.
    for (QAbstractButton* b : name->window()->findChildren<QAbstractButton*>())
        if (b->text() == "&OK" && form.area()->activeSubWindow()->isAncestorOf(b)) button = b;
    ASSERT_NE(button, nullptr);

    QTest::keyClick(name, Qt::Key_F2);
    EXPECT_TRUE(form.resourceTree()->renaming());
    QLineEdit* caption = captionEditor(form.resourceTree());
    ASSERT_NE(caption, nullptr);
    // The caption editor has to be closed before the next key, or it would hold the focus and
    // receive that key itself.
    QTest::keyClick(caption, Qt::Key_Escape);
    EXPECT_FALSE(form.resourceTree()->renaming());

    name->setFocus();
    QTest::keyClick(name, Qt::Key_Insert, Qt::AltModifier);
    EXPECT_TRUE(SPRITE_EXISTS(1));
    // Alt+Insert has made sprite 1. Selecting the first sprite again makes the question below name
    // sprite0.
    form.resourceTree()->select(sprite);

    button->setFocus();
    // An empty optional stands for an input dialog left without an answer. The key's effect is
    // seen in the one recorded call, so nothing has to be created in the tree.
    editor->texts = {std::nullopt};
    QTest::keyClick(button, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(editor->calls[0].what, testing_support::REditorDialogCall::TWhat::Input);

    // No keeps the sprite. messages() is compared as a whole list, which also shows that none of
    // the earlier keys put up a message.
    boxes->answers = {TDialogButton::No};
    QTest::keyClick(button, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(messages(), std::vector<std::string>{"You are about to delete sprite0. This will be permanent. Continue?"});
    EXPECT_TRUE(SPRITE_EXISTS(0));

    // Alt+Return brings the selected sprite's window back to the front.
    QTest::keyClick(button, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(form.area()->activeSubWindow()->isAncestorOf(button));
}

// Sends one mouse event straight to the widget, handled before the call returns. A move has no
// button that caused it, so it gets NoButton; a press or release gets the left one. The last
// parameter is the state after the event, which is why callers pass LeftButton for a press and
// NoButton for a release.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(Editor, ARoomDraggedOntoTheLowerHalfOfAnotherGoesAfterIt)
{
    TMainForm& form = start();
    TResourceTreeView* tree = form.resourceTree();
    tree->resize(240, 400);
    RTreeNode* first = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    RTreeNode* second = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    RTreeNode* third = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    // The row rectangles are taken before the drag, while the rooms still stand in their old
    // order. A null rectangle would mean that the row isn't shown, and the points computed from it
    // would be worthless.
    const QRect from = tree->rowRect(first), onto = tree->rowRect(third);
    ASSERT_FALSE(from.isNull());
    QWidget* view = tree->viewport();
    mouse(view, QEvent::MouseButtonPress, from.center(), Qt::LeftButton);
    // The drag moves in two steps: 10 pixels off the pressed spot, then to 2 pixels above the
    // bottom of the third row. That is the row's lower half, so the order first, second, third
    // becomes second, third, first.
    mouse(view, QEvent::MouseMove, from.center() + QPoint(0, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, QPoint(60, onto.bottom() - 2), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, QPoint(60, onto.bottom() - 2), Qt::NoButton);
    ASSERT_EQ(ROOMROOT->children.size(), 3u);
    EXPECT_EQ(ROOMROOT->children[0].get(), second);
    EXPECT_EQ(ROOMROOT->children[1].get(), third);
    EXPECT_EQ(ROOMROOT->children[2].get(), first);
    EXPECT_TRUE(RESOURCETREE_CHANGED);

    // A room dropped on a sprite stays where it was.
    RTreeNode* sprite = RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    // Both rectangles are measured after the sprite was added. Its new row lies above the rooms
    // and pushes them down, so the earlier values no longer fit.
    const QRect spriteRow = tree->rowRect(sprite), roomRow = tree->rowRect(second);
    mouse(view, QEvent::MouseButtonPress, roomRow.center(), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, roomRow.center() - QPoint(0, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, spriteRow.center(), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, spriteRow.center(), Qt::NoButton);
    EXPECT_EQ(ROOMROOT->children[0].get(), second);
    EXPECT_EQ(SPRITEROOT->children.size(), 1u);
}

TEST_F(Editor, FilesDroppedOnTheWindowBecomeResources)
{
    TMainForm& form = start();
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before its address goes into the drag.
    std::ofstream(root / "explosion.wav") << "x";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(root / "explosion.wav"))});
    // The window takes the drag first, then the drop, as the window system hands them over.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    // The enter event must be accepted, since a window system sends no drop to a window that
    // refused the drag.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // The new name joins the default name and the file's base name: "sound0", an underscore and
    // "explosion".
    EXPECT_EQ(SOUND_NAME(0), "sound0_explosion");
    EXPECT_EQ(form.windowTitle(), "Velmora for Mac OS X: <new game>*");
}

TEST_F(Editor, ClosingAsksAboutChangesAndCancelKeepsTheEditor)
{
    TMainForm& form = start();
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    // The answers are used up in order, one for each close. Cancel leaves the window open, No lets
    // it go without saving, and the two equal messages show that the question was asked anew the
    // second time.
    boxes->answers = {TDialogButton::Cancel, TDialogButton::No};
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages(), (std::vector<std::string>{"Game has been changed. Save Changes?",
                                                    "Game has been changed. Save Changes?"}));
}

// The application menu's last item quits with the platform's key, asking as closing does.
TEST_F(Editor, QuitAsksAboutChangesAndCancelKeepsTheEditor)
{
    TMainForm& form = start();
    QAction* quit = form.menu("Velmora")->actions().back();
    EXPECT_EQ(quit->text(), "Quit Velmora");
    // The platform's quit key, Ctrl+Q where the platform names none.
    const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Quit);
    EXPECT_EQ(quit->shortcut(), platform.isEmpty() ? QKeySequence("Ctrl+Q") : platform.front());
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
    // trigger() does nothing on a disabled action. Without this check a disabled item would look
    // the same as a quit that was cancelled, because the window stays visible in both cases.
    EXPECT_TRUE(quit->isEnabled());
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    boxes->answers = {TDialogButton::Cancel, TDialogButton::No};
    quit->trigger();
    EXPECT_TRUE(form.isVisible());
    quit->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages(), (std::vector<std::string>{"Game has been changed. Save Changes?",
                                                    "Game has been changed. Save Changes?"}));
}

TEST_F(Editor, TheRecentGamesShowInTheFileMenuOnlyWhenThePreferenceSaysSo)
{
    TMainForm& form = start();
    testing_support::Kept<bool> showRecent{PREF_SHOWRECENT};
    testing_support::Kept<std::array<std::string, PREF_RECENTCOUNT>> recent{PREF_RECENTFILES};
    PREF_RECENTFILES[0] = root / "First.vlk";
    QMenu* file = form.menu("&File");
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        PREF_SHOWRECENT = show;
        // The menu isn't really opened, so its signal is sent by hand; the visibility of "Open
        // Recent" is brought up to date there. The round with true comes last, which leaves the
        // preference on for the submenu read below.
        emit file->aboutToShow();
        const std::vector<std::string> items = shown(file);
        EXPECT_EQ(std::count(items.begin(), items.end(), "Open &Recent"), show ? 1 : 0);
    }
    const QMenu* games = form.action(TCommand::Recent)->menu();
    ASSERT_NE(games, nullptr);
    // A recent game shows as its number, with the mnemonic on the digit, and the file name without
    // its folder. The slots left empty give no items.
    EXPECT_EQ(shown(games), std::vector<std::string>{"&1 First.vlk"});
}

TEST_F(Editor, TheWindowMenuListsTheOpenWindows)
{
    TMainForm& form = start();
    auto* page = new QWidget;
    page->setWindowTitle("Sprite Properties");
    QMdiSubWindow* sub = SHELL_ADDWINDOW(page);
    ASSERT_NE(sub, nullptr);
    sub->show();
    // The entry of the active sub-window is the one that gets the check mark, so the page is
    // activated before the menu's signal makes the list.
    form.area()->setActiveSubWindow(sub);
    QMenu* windows = form.menu("&Window");
    emit windows->aboutToShow();
    std::vector<std::string> captions;
    std::vector<bool> checked;
    for (const QAction* a : windows->actions()) {
        captions.push_back(a->text().toStdString());
        checked.push_back(a->isChecked());
    }
    // The list holds exactly the main window, under its full title, and then the page. The count
    // is asserted first because both captions are read by index.
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], form.windowTitle().toStdString());
    EXPECT_EQ(captions[1], "Sprite Properties");
    EXPECT_EQ(checked, (std::vector<bool>{false, true}));
}

TEST_F(Editor, TheScriptsMenuOpensTheInformationListsInTheArea)
{
    TMainForm& form = start();
    const std::int32_t script = SCRIPT_ADD();
    // The text serves two commands: the assignment lacks its value, for the script check, and the
    // "a" gives both searches something to find.
    SCRIPTS.DATA(script)->S_TEXT = "a = ;";
    // SearchInScripts stands twice in the list below and asks for a string each time, so two
    // answers are prepared.
    editor->texts = {"a", "a"};
    const TCommand commands[] = {TCommand::ShowResourceNames, TCommand::CheckResourceNames, TCommand::CheckAllScripts,
                                 TCommand::ShowVariables,     TCommand::ShowFunctions,      TCommand::ShowConstants,
                                 TCommand::ShowExtensionFunctions, TCommand::SearchInScripts, TCommand::SearchInScripts,
                                 TCommand::CheckAllScripts};
    // Ten commands leave nine windows. The second CheckAllScripts uses its existing window again,
    // while the second search opens another one beside the first, even for the same string. The
    // area lists windows in the order they were created, so the reused one stays in third place.
    for (const TCommand c : commands) {
        EXPECT_TRUE(form.action(c)->isEnabled()) << static_cast<int>(c);
        form.action(c)->trigger();
    }
    std::vector<std::string> captions;
    for (const QMdiSubWindow* sub : form.area()->subWindowList())
        if (sub->isVisible()) captions.push_back(sub->windowTitle().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"All Resource Names", "Checking Resource Names",
                                                  "Checking All Scripts", "All Built-In Variables",
                                                  "All Built-In Functions", "All Constants",
                                                  "Functions and Constants from Extension Packages",
                                                  "Searching Scripts for \"a\"", "Searching Scripts for \"a\""}));
    ASSERT_EQ(editor->calls.size(), 2u);
    EXPECT_EQ(editor->calls[0].caption, "Search in All Scripts");
    EXPECT_EQ(editor->calls[0].text, "Search String:");
    // A repeated request brings the list's window to the front.
    ASSERT_NE(form.area()->activeSubWindow(), nullptr);
    EXPECT_EQ(form.area()->activeSubWindow()->windowTitle().toStdString(), "Checking All Scripts");
}

TEST_F(Editor, ShowObjectInformationReportsOnAllObjectsAndFollowsChanges)
{
    TMainForm& form = start();
    const std::int32_t id = OBJECT_ADD();
    form.action(TCommand::ObjectInformation)->trigger();
    TObjectInformationForm* info = OBJECTINFORMATIONFORM();
    ASSERT_NE(info, nullptr);
    QMdiSubWindow* sub = form.area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget(), info);
    EXPECT_EQ(sub->windowTitle(), "Information about all Objects");
    EXPECT_TRUE(info->TEXTOBJ()->toPlainText().contains("Solid: false"));

    // Another window in front, a change, then the report again: rebuilt a moment later.
    SCRIPTINFO_SHOWALLCONSTANTS();
    ASSERT_NE(form.area()->activeSubWindow(), sub);
    // The timer is stopped so that its running later can only come from activating the window. The
    // object's field is then written directly, without telling anyone, and the report has to catch
    // up by itself.
    info->REFRESHTIMER().stop();
    OBJECT_DATA(id)->O_SOLID = true;
    form.area()->setActiveSubWindow(sub);
    EXPECT_TRUE(info->REFRESHTIMER().isActive());
    // The timer's handler is called directly, so the test doesn't wait for the delay to run out.
    info->REFRESHTIMERTIMER();
    EXPECT_TRUE(info->TEXTOBJ()->toPlainText().contains("Solid: true"));
}

// The files a dialog opened with FILTER lists under any of its entries, as the dialog's
// own file model matches names.
std::vector<std::string> listedByDialog(const std::string& filter, const std::vector<std::string>& names)
{
    std::vector<std::string> listed;
    // The callback has to be set before openFile(), which doesn't return while the dialog is open.
    // It may hold listed by reference because it runs inside that call.
    testing_support::whenOpen([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        const QFileSystemModel* model = dialog->findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        for (const QString& entry : dialog->nameFilters()) {
            // Choosing an entry changes the name filters of the dialog's file model, and these are
            // what the names are matched against. QDir::match ignores case, so "a.WAV" passes a
            // pattern written in small letters. A name listed under several entries is kept once,
            // at its first place.
            dialog->selectNameFilter(entry);
            for (const std::string& name : names)
                if (model && QDir::match(model->nameFilters(), QString::fromStdString(name)) &&
                    std::find(listed.begin(), listed.end(), name) == listed.end())
                    listed.push_back(name);
        }
        // Rejecting closes the dialog with no file chosen and lets openFile() return.
        dialog->reject();
    });
    common::CQtDialogs().openFile({"Open", "", "", filter});
    return listed;
}

using FileDialogs = testing_support::CQtAppTest;

TEST_F(FileDialogs, EveryFilterTheEditorPassesListsItsFiles)
{
    // With the variable unset, openFile() puts up a real dialog, which whenOpen() can then
    // inspect.
    testing_support::CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    // Each filter with files of its kinds, and whether it also lists every other file.
    const struct {
        std::string filter;
        std::vector<std::string> files;
        bool everyFile;
    } cases[] = {
        {MAINFORM_OPENFILTER, {"a.vl6", "a.vlk", "a.vld", "a.vb1", "a.vb9"}, false},
        {MAINFORM_SAVEFILTER, {"a.vlk"}, false},
        {MAINFORM_MERGEFILTER, {"a.vl6", "a.vlk"}, false},
        {MAINFORM_SCRIPTFILTER, {"a.vll"}, false},
        {SOUND_OPENFILTER, {"a.wav", "a.mid", "a.mp3", "a.WAV"}, true},
        {SOUND_SAVEFILTER(".wav").filter, {"a.wav"}, false},
        {SOUND_SAVEFILTER(".mid").filter, {"a.mid"}, false},
        {SOUND_SAVEFILTER(".mp3").filter, {"a.mp3"}, false},
        {SOUND_SAVEFILTER("").filter, {"a.wav"}, true},
        {EXTENSION_PACKAGEFILTER, {"a.vex"}, false},
        {BITMAP24_PICTUREFILTER, {"a.png", "a.bmp", "a.gif", "a.jpg", "a.ico", "a.xpm"}, true},
        {BITMAP24_PICTURETYPESFILTER, {"a.png", "a.jpeg", "a.pbm", "a.pgm", "a.ppm"}, true},
        {BITMAP24_BMPFILTER, {"a.bmp"}, false},
        {REPORT_FILTER, {"a.rtf", "a.txt"}, false},
        {CODEWINDOW_TEXTFILTER, {"a.txt"}, true},
        {DATAFILE_FILTER, {"a.dat"}, true},
        {STANDALONE_FILTER, {"a.app"}, false},
        {PREFERENCES_PROGRAMFILTER, {"a.app"}, true},
        {HELP_FILEFILTER, {"a.rtf"}, true},
        {OPTION_PICTUREFILTER, {"a.png", "a.jpg", "a.bmp", "a.gif"}, true},
        {OPTION_ICONFILTER, {"a.icns"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // The lists are compared in order. A row's files must therefore stand in the order in
        // which the filter's entries first list them, not merely be the right set.
        EXPECT_EQ(listedByDialog(c.filter, c.files), c.files);
        // README has no extension, so only an entry for all files can list it. One name goes in,
        // so a size of 1 means that it was listed.
        EXPECT_EQ(listedByDialog(c.filter, {"README"}).size() == 1, c.everyFile);
    }
}

// A window maximised and closed leaves the area maximising the next window it activates;
// the test run hides and shows the main window, and the game information, never opened,
// must stay hidden with its text, and show the game's text whenever it opens.
TEST_F(Editor, ATestRunAfterAMaximisedWindowLeavesTheGameInformationAlone)
{
    TMainForm& form = start();
    const std::string story = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 The story.\\par}";
    HELP_SETTINGS.text = story;
    for (int twice = 0; twice < 2; ++twice) {
        OBJECT_EDITPROPERTIES(OBJECT_ADD());
        QMdiSubWindow* sub = form.area()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        sub->showMaximized();
        // The cast is unchecked. It holds because the active sub-window is the one just opened for
        // the new object, whose form derives from TPropertiesForm.
        static_cast<TPropertiesForm*>(sub->widget())->OKBTNCLICK();
        // Deferred deletions wait for an event loop, which the test doesn't run. Sending them here
        // makes the closed window really disappear before the next round or the hide and show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const RTestRunWindows run = STANDALONE_TESTRUNWINDOWS();
    ASSERT_TRUE(run.hide && run.show);
    // The two steps that surround a test run are called on their own, without starting a game
    // between them.
    run.hide();
    run.show();
    // Never opened, the window may not have been made yet.
    EXPECT_TRUE(!HELPFORM || !HELPFORM->shown());
    EXPECT_EQ(HELP_SETTINGS.text, story);

    HELP_EDITPROPERTIES();
    ASSERT_NE(HELPFORM, nullptr);
    EXPECT_EQ(HELPFORM->editor()->toPlainText(), "The story.");
    HELPFORM->action(THelpCommand::CloseSaving)->trigger();
    EXPECT_FALSE(HELPFORM->shown());
    // Closing with saving but without an edit must give back the stored text character for
    // character, not a version rewritten by the editor.
    EXPECT_EQ(HELP_SETTINGS.text, story);
}

TEST_F(Editor, WithoutPackageHelpTheHelpMenuShowsNoPackageItemAndNoItemWithoutAPage)
{
    TMainForm& form = start();
    EXPECT_FALSE(form.action(TCommand::PackageHelp)->isVisible());
    std::vector<std::string> help = shown(form.menu("&Help"));
    // shown() leaves hidden items out and folds the separators around them, so the expected list
    // has a single "-" although the package item exists in the menu.
    EXPECT_EQ(help, (std::vector<std::string>{"&Contents", "&Online Help...", "-", "&Website..."}));
}

TEST_F(Editor, TheAboutBoxClosesOnAKey)
{
    TMainForm& form = start();
    // The checks sit in a callback, and if the box never opened they would be skipped in silence.
    // The flag turns that case into a failure. It is read right after trigger(), so the box must
    // open and be handled within that call.
    bool seen = false;
    testing_support::whenOpen([&seen](QWidget* w) {
        auto* about = qobject_cast<QDialog*>(w);
        ASSERT_NE(dynamic_cast<TAboutDialog*>(w), nullptr);
        EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
        seen = true;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(about, &key);
    });
    QAction* about = form.menu("Velmora")->actions().front();
    EXPECT_TRUE(about->isEnabled());
    about->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(Editor, AResourceMenuShowsTheTreesIcons)
{
    start();
    testing_support::CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    // Qt's own dialogs take the place of the recording ones, with the tree's icon function handed
    // to them, so that a real menu opens for the callback to look at.
    EDITORDIALOGS_SET(std::make_unique<CQtEditorDialogs>(RESOURCETREE_ICON));
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    // The second sprite goes into a group, which gives the menu its third item: one with a
    // submenu, after the entry for no sprite and the loose sprite.
    RESOURCETREE_ADD(RESOURCETREE_ADDGROUP(SPRITEROOT, "walls"), RTYPE_ITEM, KIND_SPRITE);
    struct Row {
        bool chooseExtra;
        std::int32_t want;
    };
    // The two rows keep two results apart. Picking the extra entry returns -1, a valid choice of
    // no sprite, whereas closing the menu without picking returns MENU_NOCHOICE.
    for (const Row row : {Row{true, -1}, Row{false, MENU_NOCHOICE}}) {
        testing_support::whenOpen([row](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr);
            const QList<QAction*> items = menu->actions();
            ASSERT_EQ(items.size(), 3);
            EXPECT_EQ(items[0]->text(), "<no sprite>");
            EXPECT_TRUE(items[0]->icon().isNull());
            EXPECT_FALSE(items[1]->icon().isNull());
            EXPECT_FALSE(items[2]->icon().isNull());
            ASSERT_NE(items[2]->menu(), nullptr);
            if (row.chooseExtra) items[0]->trigger();
            menu->close();
        });
        EXPECT_EQ(RESOURCETREE_SHOWPOPUPMENU(KIND_SPRITE, "<no sprite>"), row.want);
    }
}

}  // namespace

namespace {

// The window the list opened for a resource, as its kind's window.
template <class TForm> TForm& openedIn(TMainForm& form)
{
    // The cast is unchecked, and so is the active sub-window. Call this directly after opening a
    // window of the kind TForm; the reference lasts as long as that window does.
    return *static_cast<TForm*>(form.area()->activeSubWindow()->widget());
}

}  // namespace

TEST_F(Editor, OpenWindowsFollowARenameAndADeleteInTheTree)
{
    TMainForm& form = start();
    RTreeNode* wall = RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    const std::int32_t wallId = RESOURCETREE_INDEX(wall);
    const std::int32_t player = OBJECT_ADD();
    // An action in the player's collision event with the wall makes the event exist, so the object
    // window's list has one entry, which depends on wallId for its caption.
    OBJECT_DATA(player)->GETEVENTDIRECT(common::EV_COLLISION, wallId)->ADD(0, 0);
    OBJECT_EDITPROPERTIES(player);
    TObjectForm& object = openedIn<TObjectForm>(form);
    ASSERT_EQ(object.EVENTLIST->count(), 1);
    const std::int32_t room = ROOM_ADD();
    ROOM_EDITPROPERTIES(room);
    TRoomForm& roomForm = openedIn<TRoomForm>(form);
    roomForm.editor().CURRENTOBJECT = wallId;

    // Rename and Delete act on the tree's selection, so the wall is selected before each of them,
    // whatever the windows opened in between have done to it.
    form.resourceTree()->select(wall);
    form.action(TCommand::Rename)->trigger();
    QLineEdit* edit = captionEditor(form.resourceTree());
    ASSERT_NE(edit, nullptr);
    edit->setText("wall");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(object.EVENTLIST->item(0)->text(), "wall");

    form.resourceTree()->select(wall);
    boxes->answers = {TDialogButton::Yes};
    form.action(TCommand::Delete)->trigger();
    ASSERT_FALSE(OBJECT_EXISTS(wallId));
    // Deleting the wall takes the player's collision event with it, and the list empties in the
    // window that is already open. The room window drops its current object to -1 instead of
    // keeping an index that no longer exists.
    EXPECT_EQ(object.EVENTLIST->count(), 0);
    EXPECT_EQ(roomForm.editor().CURRENTOBJECT, -1);
}

TEST_F(Editor, ThePathWindowFollowsAnUndoInTheRoomWindow)
{
    TMainForm& form = start();
    const std::int32_t room = ROOM_ADD();
    ROOM_DATA(room)->R_COLOR = 0x0000FF;
    const std::int32_t path = PATH_ADD();
    // The path's window draws this room behind the path, which ties its picture to the room's
    // colour setting.
    PATH_DATA(path)->I_BACKROOM = room;
    PATH_EDITPROPERTIES(path);
    TPathForm& pathForm = openedIn<TPathForm>(form);
    // Each call grabs the picture anew and reads the same pixel, so the values before, during and
    // after the change can be compared.
    const auto shown = [&] { return pathForm.PATHIMAGE->grab().toImage().pixel(60, 30); };
    const QRgb coloured = shown();
    ROOM_EDITPROPERTIES(room);
    TRoomForm& roomForm = openedIn<TRoomForm>(form);

    // The state has to be saved before the change, because UNDO() returns to what was saved.
    // Nothing refreshes the path window by hand: both the change and the undo must reach it by
    // themselves.
    roomForm.editor().UNDO_SAVE();
    roomForm.editor().SETSHOWCOLOR(false);
    const QRgb plain = shown();
    EXPECT_NE(plain, coloured);
    roomForm.UNDO();
    EXPECT_EQ(shown(), coloured);
}

TEST_F(Editor, TheObjectInformationFollowsAMerge)
{
    TMainForm& form = start();
    const std::int32_t rock = OBJECT_ADD();
    const std::string file = root / "rock.vl6";
    ASSERT_TRUE(RESOURCE_SAVE(file));
    // The object lives on in the file alone, so the report starts empty and anything it lists
    // later must have come in through the merge.
    OBJECT_DELETE(rock);
    form.action(TCommand::ObjectInformation)->trigger();
    TObjectInformationForm* info = OBJECTINFORMATIONFORM();
    ASSERT_NE(info, nullptr);
    info->REFRESHTIMERTIMER();
    EXPECT_FALSE(info->TEXTOBJ()->toPlainText().contains("Solid:"));

    ASSERT_TRUE(RESOURCE_MERGE(file));
    EXPECT_TRUE(info->REFRESHTIMER().isActive());
    info->REFRESHTIMERTIMER();
    EXPECT_TRUE(info->TEXTOBJ()->toPlainText().contains("Solid: false"));
}

// A rename made in the object window reaches the room window that places that object, and
// the title marks the game until it is saved.
TEST_F(Editor, TheRoomWindowAndTheTitleFollowARenameInTheObjectWindow)
{
    TMainForm& form = start();
    const std::int32_t wall = OBJECT_ADD();
    const std::int32_t room = ROOM_ADD();
    const std::string file = root / "walls.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(file));
    // The game is saved and given its file name first. That makes it count as unchanged, so the
    // first check finds a title without the asterisk.
    GAMEFILENAME = file;
    ROOM_EDITPROPERTIES(room);
    TRoomForm& roomForm = openedIn<TRoomForm>(form);
    roomForm.editor().CURRENTOBJECT = wall;
    // The field is found by its tooltip. If no field matches, the empty string makes the
    // comparison with the new name fail.
    const auto placed = [&] {
        for (QLineEdit* field : roomForm.findChildren<QLineEdit*>())
            if (field->toolTip() == "Current object to be added to the room") return field->text();
        return QString();
    };
    OBJECT_EDITPROPERTIES(wall);
    TObjectForm& object = openedIn<TObjectForm>(form);
    form.CHECKTIMERTIMER();
    EXPECT_FALSE(form.windowTitle().endsWith('*'));

    // Setting the text is the whole rename: no OK is pressed. The room window must show the new
    // name at once, while the title follows only when the check timer's handler runs, which the
    // test calls by hand.
    object.NAMEEDIT->setText("obj_brick");
    EXPECT_EQ(placed(), "obj_brick");
    form.CHECKTIMERTIMER();
    EXPECT_TRUE(form.windowTitle().endsWith("walls.vlk*"));
    ASSERT_TRUE(RESOURCE_SAVE(file));
    form.CHECKTIMERTIMER();
    EXPECT_TRUE(form.windowTitle().endsWith("walls.vlk"));
}
