// Vorge_Form_Qt.cpp: the main window's widgets and the menu and tool bar commands.
#include "Main/Vorge_Form_Qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include "Forms/Extension/Extension_Form.h"
#include "Extension/Extension_Main.h"
#include "Main/Resource_Main.h"
#include "Forms/Resource/Resource_Tree_Qt.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Manual_Qt.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"
#include "Main/Vorge_About_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "Main/Vorge_StandAlone.h"

namespace vorge {

// The logo below the tree, centred across the panel; a click opens the web site.
class CLogoPanel final : public QWidget {
public:
    explicit CLogoPanel(QWidget* parent) : QWidget(parent), logo(SHELL_PICTURE(PICTURES_LOGO))
    {
        // The fixed height leaves the rest of the column to the tree.
        setFixedHeight(32);
        setCursor(Qt::PointingHandCursor);
    }
    // Half the spare width: a logo 180 wide in a panel 240 wide starts at 30. In a panel narrower
    // than the logo the result is negative, so both edges are cut off evenly.
    int imageLeft() const { return (width() - logo.width()) / 2; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(imageLeft(), 0, logo);
    }
    void mousePressEvent(QMouseEvent*) override { MANUAL_SHOW(TManualPage::Website); }

private:
    QPixmap logo;
};

namespace {

QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The tool bar: its buttons in order with their hints and images; an entry without a hint
// is a separator. Simple mode hides the buttons of the commands it hides in the menus.
struct RToolButton {
    TCommand command;
    const char* hint;
    int image;
};
// The command here is only a filler. buildToolBar tests the hint first and skips the rest, so a
// separator does not reach toolButtons and keeps its place in both modes.
constexpr RToolButton kSeparator{TCommand::New, nullptr, -1};
constexpr RToolButton kToolButtons[] = {
    {TCommand::New, "Create a new game", TOOLBAR_NEW},
    {TCommand::Open, "Open an existing game", TOOLBAR_OPEN},
    {TCommand::Save, "Save the game", TOOLBAR_SAVE},
    kSeparator,
    {TCommand::CreateExecutable, "Create a stand-alone executable for your game", TOOLBAR_EXECUTABLE},
    {TCommand::Publish, "Publish your finished game on the website ", TOOLBAR_PUBLISH},
    kSeparator,
    {TCommand::Run, "Run the game", TOOLBAR_RUN},
    {TCommand::RunDebug, "Run game in debug mode", TOOLBAR_RUNDEBUG},
    kSeparator,
    {TCommand::CreateSprite, "Create a sprite", TOOLBAR_SPRITE},
    {TCommand::CreateSound, "Create a sound", TOOLBAR_SOUND},
    {TCommand::CreateBackground, "Create a background", TOOLBAR_BACKGROUND},
    {TCommand::CreatePath, "Create a path", TOOLBAR_PATH},
    {TCommand::CreateScript, "Create a script", TOOLBAR_SCRIPT},
    {TCommand::CreateFont, "Create a font", TOOLBAR_FONT},
    {TCommand::CreateTimeLine, "Create a time line", TOOLBAR_TIMELINE},
    {TCommand::CreateObject, "Create an object", TOOLBAR_OBJECT},
    {TCommand::CreateRoom, "Create a room", TOOLBAR_ROOM},
    kSeparator,
    {TCommand::GameInformation, "Change the game information", TOOLBAR_INFORMATION},
    {TCommand::GlobalSettings, "Change the global game settings", TOOLBAR_SETTINGS},
    {TCommand::ExtensionPackages, "Select the extension packages used", TOOLBAR_EXTENSIONS},
    kSeparator,
    {TCommand::Contents, "Show help on Velmora", TOOLBAR_HELP},
};

// Whether the main loop runs, so that ending it means something.
bool looping()
{
    // The level is 0 until exec() starts and above 0 inside it, nested dialog loops included.
    // QCoreApplication::exit does nothing before that, which is why showEvent also sets
    // endRequested.
    return QThread::currentThread()->loopLevel() > 0;
}

}  // namespace

// The order of the build calls matters: updateCommands and applyMode use the actions, the Scripts
// menu and the tool buttons without null checks, so they may run only after all three. Inside this
// body the name arguments means the parameter, already moved from; showEvent reads the member.
TMainForm::TMainForm(std::vector<std::string> arguments) : arguments(std::move(arguments))
{
    setObjectName("MainForm");
    ASSOCIATEFILE(QCoreApplication::applicationFilePath().toStdString());
    // The bounds are set before the maximised state so that the window has a normal size to return
    // to, and before buildPanels, which divides the splitter by width().
    move(PREF_FORMLEFT, PREF_FORMTOP);
    resize(PREF_FORMWIDTH, PREF_FORMHEIGHT);
    if (PREF_FORMMAXIMIZED) setWindowState(windowState() | Qt::WindowMaximized);
    if (PREF_ADVANCED && PREF_REMOVETEMP) common::FILE_REMOVETEMPDIRS();

    buildPanels();
    buildMenus();
    buildToolBar();
    setAcceptDrops(true);
    // Only the interval is set here; showEvent starts the timer and hideEvent stops it.
    checkTimer.setInterval(100);
    connect(&checkTimer, &QTimer::timeout, this, [this] { CHECKTIMERTIMER(); });
    // The shell gets pointers into this window and a callback that captures it, so the destructor
    // has to take them back.
    SHELL_SETMAINFORM(this, mdiArea, tree->parentWidget(), [this] { CREATEEXTENSIONMENUITEMS(); });
    updateCommands();
    CHECKTIMERTIMER();
}

TMainForm::~TMainForm()
{
    // The bounds go back to the preferences, the size a maximised window had before.
    const QRect bounds = isMaximized() ? normalGeometry() : geometry();
    PREF_FORMMAXIMIZED = isMaximized();
    // For a window that is not maximised, x() and y() give the corner of the frame, which is also
    // what move() in the constructor expects. The position inside the frame would push the window
    // down by its title bar at each start.
    PREF_FORMLEFT = isMaximized() ? bounds.x() : x();
    PREF_FORMTOP = isMaximized() ? bounds.y() : y();
    PREF_FORMWIDTH = bounds.width();
    PREF_FORMHEIGHT = bounds.height();
    SHELL_SETMAINFORM(nullptr, nullptr, nullptr, {});
}

void TMainForm::buildPanels()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(5);
    // Together with the minimum width of the left panel, this keeps the tree from being dragged
    // shut.
    splitter->setChildrenCollapsible(false);
    auto* left = new QWidget(splitter);
    left->setMinimumWidth(32);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tree = new TResourceTreeView(left);
    logo = new CLogoPanel(left);
    column->addWidget(tree);
    column->addWidget(logo);
    mdiArea = new QMdiArea(splitter);
    // Adding the panels in this order makes the tree side index 0 and the window area index 1,
    // which the stretch factor and the sizes below count on.
    splitter->addWidget(left);
    splitter->addWidget(mdiArea);
    // The extra width of a growing window goes to the editor area, and the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    // 240 for the tree and 5 for the handle leave the rest: a window 1000 wide gives the area 755.
    // A window narrower than 246 would give zero or less, so the area gets at least 1.
    splitter->setSizes({240, std::max(1, width() - 245)});
    setCentralWidget(splitter);
    tree->onSelectionChanged = [this] { updateCommands(); };
    // The node is not needed, because the popup's commands read THETREE.selected when they run.
    tree->onContextMenu = [this](RTreeNode*, QPoint at) { showPopup(at); };
    tree->onActivated = [this](RTreeNode* node) {
        resourceProperties(node);
        updateCommands();
    };
}

// Makes the one action of a command and enters it in both maps: actions finds it by command,
// commandOf finds the command for applyMode and COPYMENUITEM. A second call for the same command
// would replace the entry in actions, and updateCommands would lose sight of the first item.
QAction* TMainForm::makeAction(const RMenuEntry& entry)
{
    auto* made = new QAction(QString::fromUtf8(entry.caption), this);
    // An item without a shortcut has an empty text in the table, not a null pointer, since the
    // first character is read unchecked.
    if (entry.shortcut[0] != '\0') made->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
    // Every key acts from any window of the editor: the resource commands on the tree's
    // selection also while one of the resource windows has the focus.
    made->setShortcutContext(Qt::ApplicationShortcut);
    // Copied out so that the handler holds the value and not a reference to the table row.
    const TCommand command = entry.command;
    connect(made, &QAction::triggered, this, [this, command] { run(command); });
    actions[command] = made;
    commandOf[made] = command;
    return made;
}

void TMainForm::buildMenus()
{
    QMenu* current = nullptr;
    QString currentCaption;
    for (const RMenuEntry& entry : MAINFORM_MENU()) {
        const QString caption = QString::fromUtf8(entry.menu);
        // A new menu starts whenever the caption differs from that of the row before, so the rows
        // of one menu must stand together in the table; split rows would make two menus of the
        // same name.
        if (!current || caption != currentCaption) {
            current = menuBar()->addMenu(caption);
            current->setObjectName(caption);
            currentCaption = caption;
            // The Window menu stands between Run and Help and lists the open windows.
            if (caption == "&Help") {
                windowMenu = new QMenu("&Window", this);
                windowMenu->setObjectName("&Window");
                menuBar()->insertMenu(current->menuAction(), windowMenu);
                connect(windowMenu, &QMenu::aboutToShow, this, [this] { refreshWindowMenu(); });
            }
            // The connection at the end of this method and applyMode use this pointer unchecked,
            // so the table must keep a menu with exactly this caption.
            if (caption == "&Scripts") scriptsMenu = current;
        }
        // The separator is filed under the command below it, so that applyMode can hide the two
        // together.
        if (entry.separatorBefore) separatorAbove[entry.command] = current->addSeparator();
        // Recent is a submenu with a fixed number of items, item i standing for recent file i;
        // refreshFileMenu sets their texts and hides the unused ones. Its action goes into actions
        // but not into commandOf, so applyMode leaves its visibility alone.
        if (entry.command == TCommand::Recent) {
            QMenu* recent = current->addMenu(QString::fromUtf8(entry.caption));
            actions[TCommand::Recent] = recent->menuAction();
            for (int i = 0; i < PREF_RECENTCOUNT; ++i) {
                QAction* item = recent->addAction("Recent");
                connect(item, &QAction::triggered, this, [this, i] {
                    openRecent(i);
                    updateCommands();
                });
                recentItems.push_back(item);
            }
            continue;
        }
        // This submenu stays empty until CREATEEXTENSIONMENUITEMS fills it. That method also
        // decides whether it shows, as the action is not in commandOf.
        if (entry.command == TCommand::PackageHelp) {
            packageMenu = current->addMenu(QString::fromUtf8(entry.caption));
            actions[TCommand::PackageHelp] = packageMenu->menuAction();
            continue;
        }
        current->addAction(makeAction(entry));
    }
    // Qt flips the check mark on the click itself, before the mode has changed. The applyMode at
    // the end of run sets it back to PREF_ADVANCED, so a refused switch does not leave a wrong
    // mark.
    actions[TCommand::AdvancedMode]->setCheckable(true);

    popup = new QMenu(this);
    for (const RMenuEntry& entry : MAINFORM_POPUP()) {
        // Kept apart from separatorAbove, which holds one line per command: the same command may
        // have a separator in the main menu and another here.
        if (entry.separatorBefore) popupSeparators.push_back({popup->addSeparator(), entry.command});
        // The twins of the Edit menu's items are the same commands.
        const auto known = actions.find(entry.command);
        // Sharing the action gives both menus the same caption and state. A second action with the
        // same application-wide shortcut would make the key ambiguous, and Qt would then trigger
        // neither.
        popup->addAction(known != actions.end() ? known->second : makeAction(entry));
    }

    QMenu* file = menu("&File");
    connect(file, &QMenu::aboutToShow, this, [this] { refreshFileMenu(); });
    connect(menu("&Edit"), &QMenu::aboutToShow, this, [this] { updateCommands(); });
    connect(menu("&Resources"), &QMenu::aboutToShow, this, [this] { applyMode(); });
    connect(scriptsMenu, &QMenu::aboutToShow, this, [this] {
        actions[TCommand::ExportScripts]->setText(toQt(scriptsExportCaption(THETREE.selected)));
    });
}

void TMainForm::buildToolBar()
{
    tools = addToolBar("Tools");
    tools->setObjectName("ToolBar");
    tools->setMovable(false);
    tools->setFloatable(false);
    tools->setIconSize(QSize(16, 16));
    tools->setFixedHeight(26);
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const RToolButton& button : kToolButtons) {
        if (!button.hint) {
            tools->addSeparator();
            continue;
        }
        // These are actions of their own that share only the command with the menu items. They go
        // into toolButtons and not into actions, so updateCommands does not enable or disable
        // them, and action() still returns the menu's item.
        QAction* made = tools->addAction(TOOLBARICON(button.image), QString::fromUtf8(button.hint));
        made->setToolTip(QString::fromUtf8(button.hint));
        const TCommand command = button.command;
        connect(made, &QAction::triggered, this, [this, command] { run(command); });
        toolButtons.push_back({made, command});
    }
}

QAction* TMainForm::action(TCommand command) const
{
    // Gives null for a command without an item. updateCommands uses the result unchecked, so every
    // command it sets must stand in the menu or popup table.
    const auto found = actions.find(command);
    return found == actions.end() ? nullptr : found->second;
}

QMenu* TMainForm::menu(const QString& caption) const
{
    // The title is compared with its ampersand: "&File" finds the menu, "File" does not.
    for (QAction* top : menuBar()->actions())
        if (top->menu() && top->menu()->title() == caption) return top->menu();
    return nullptr;
}

QWidget* TMainForm::logoPanel() const
{
    // Defined here because the header only declares CLogoPanel, and the conversion to QWidget
    // needs the full class.
    return logo;
}

// The one way in for menu items, tool buttons and copied items. After the command, the captions,
// states and title are brought up to date, so the single cases need not do it.
void TMainForm::run(TCommand command)
{
    RTreeNode* selected = THETREE.selected;
    // The functions in commands may still be empty, and calling an empty std::function throws;
    // this skips them.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    switch (command) {
    case TCommand::New: newGame(); break;
    case TCommand::Open: openGame(); break;
    case TCommand::Save: saveGame(); break;
    case TCommand::SaveAs: saveGameAs(); break;
    case TCommand::CreateExecutable: createExecutable(); break;
    case TCommand::Publish: WEBPAGE_OPEN(TWebPage::Publish); break;
    case TCommand::Merge: mergeGame(); break;
    case TCommand::AdvancedMode:
        if (switchMode()) applyModeSwitch();
        break;
    case TCommand::Preferences:
        call(commands.preferences);
        // The preferences may just have changed, so the logo follows at once instead of at the
        // next show.
        logo->setVisible(!PREF_NOWEBSITE);
        break;
    // Closing goes through closeEvent, which asks about unsaved changes and can refuse.
    case TCommand::Exit: close(); break;
    case TCommand::Create: createResource(selected); break;
    case TCommand::Duplicate: duplicateResource(selected); break;
    case TCommand::CreateGroup: createGroup(selected); break;
    case TCommand::Delete: deleteResource(selected); break;
    case TCommand::Rename: tree->startRename(); break;
    case TCommand::Properties: resourceProperties(selected); break;
    case TCommand::FindResource: findResource(); break;
    case TCommand::ExpandTree: RESOURCETREE_EXPAND(); break;
    case TCommand::CollapseTree: RESOURCETREE_COLLAPSE(); break;
    case TCommand::ObjectInformation: call(commands.objectInformation); break;
    case TCommand::GameInformation: RESOURCETREE_PROPERTIES(HELPNODE); break;
    case TCommand::GlobalSettings: RESOURCETREE_PROPERTIES(OPTIONSNODE); break;
    case TCommand::ExtensionPackages: RESOURCETREE_PROPERTIES(EXTENSIONSNODE); break;
    case TCommand::ImportScripts: IMPORTSCRIPTS1CLICK(); break;
    case TCommand::ExportScripts:
    case TCommand::ExportPopup: EXPORTSCRIPTS1CLICK(selected); break;
    case TCommand::ShowVariables: call(commands.showVariables); break;
    case TCommand::ShowFunctions: call(commands.showFunctions); break;
    case TCommand::ShowExtensionFunctions: call(commands.showExtensionFunctions); break;
    case TCommand::ShowConstants: call(commands.showConstants); break;
    case TCommand::ShowResourceNames: call(commands.showResourceNames); break;
    case TCommand::SearchInScripts:
        // Tested before the box opens, so that the user is not asked for a text that nothing would
        // search for.
        if (!commands.searchInScripts) break;
        if (const std::optional<std::string> text = searchInScriptsText()) commands.searchInScripts(*text);
        break;
    case TCommand::CheckResourceNames: call(commands.checkResourceNames); break;
    case TCommand::CheckAllScripts: call(commands.checkAllScripts); break;
    case TCommand::Run: RUNGAME(false); break;
    case TCommand::RunDebug: RUNGAME(true); break;
    case TCommand::Contents: CONTENTS1CLICK(); break;
    case TCommand::OnlineHelp: MANUAL_SHOW(TManualPage::Contents); break;
    case TCommand::Book: WEBPAGE_OPEN(TWebPage::Book); break;
    case TCommand::Website: MANUAL_SHOW(TManualPage::Website); break;
    case TCommand::Forums: WEBPAGE_OPEN(TWebPage::Forums); break;
    case TCommand::About: showAbout(); break;
    case TCommand::SortByName: sortByName(selected); break;
    // Both are submenus whose items have handlers of their own.
    case TCommand::Recent:
    case TCommand::PackageHelp: break;
    default:
        // The commands that create a resource of a fixed kind end up here; a negative kind means
        // the command makes none, and nothing happens.
        if (const std::int32_t kind = commandKind(command); kind >= 0) createResourceOfKind(kind);
        break;
    }
    updateCommands();
    CHECKTIMERTIMER();
}

void TMainForm::updateCommands()
{
    RTreeNode* selected = THETREE.selected;
    // The state is a member, not a local, because with nothing selected the captions must keep
    // their earlier texts.
    resourceCommandState(selected, state);
    const bool any = selected != nullptr;
    // An empty caption leaves the item's text as it is. Without a selection each item set here is
    // disabled, whatever the state says.
    const auto set = [&](TCommand command, const std::string& caption, bool enabled) {
        QAction* a = action(command);
        if (!caption.empty()) a->setText(toQt(caption));
        a->setEnabled(enabled && any);
    };
    set(TCommand::Create, state.createCaption, state.create);
    set(TCommand::Duplicate, "", state.duplicate);
    set(TCommand::CreateGroup, state.groupCaption, state.group);
    set(TCommand::Delete, "", state.remove);
    set(TCommand::Rename, "", state.rename);
    set(TCommand::Properties, "", state.properties);
    set(TCommand::SortByName, "", state.sort);
    QAction* exportItem = action(TCommand::ExportPopup);
    exportItem->setText(toQt(state.exportCaption));
    exportItem->setVisible(state.exportShown);
    // Filling a member of commands has no effect on its item by itself; the item is enabled by the
    // next updateCommands.
    const auto wired = [&](TCommand command, bool set) { action(command)->setEnabled(set); };
    wired(TCommand::Preferences, bool(commands.preferences));
    wired(TCommand::ObjectInformation, bool(commands.objectInformation));
    wired(TCommand::ShowVariables, bool(commands.showVariables));
    wired(TCommand::ShowFunctions, bool(commands.showFunctions));
    wired(TCommand::ShowExtensionFunctions, bool(commands.showExtensionFunctions));
    wired(TCommand::ShowConstants, bool(commands.showConstants));
    wired(TCommand::ShowResourceNames, bool(commands.showResourceNames));
    wired(TCommand::SearchInScripts, bool(commands.searchInScripts));
    wired(TCommand::CheckResourceNames, bool(commands.checkResourceNames));
    wired(TCommand::CheckAllScripts, bool(commands.checkAllScripts));
    // A hidden item counts as disabled: the copies take the state the command gives.
    for (const auto& [command, copy] : copies)
        copy->setEnabled(command != TCommand::Preferences || bool(commands.preferences));
    applyMode();
}

void TMainForm::applyMode()
{
    for (const auto& [act, command] : commandOf) {
        if (!commandOffered(command)) act->setVisible(false);
        // An item that is offered and not limited to advanced mode keeps the visibility it was
        // given elsewhere, for example by COPYMENUITEM.
        if (!commandOffered(command) || !commandAdvancedOnly(command)) continue;
        act->setVisible(PREF_ADVANCED);
    }
    for (const auto& [command, line] : separatorAbove)
        if (commandAdvancedOnly(command)) line->setVisible(PREF_ADVANCED);
    for (const auto& [line, command] : popupSeparators)
        if (commandAdvancedOnly(command)) line->setVisible(PREF_ADVANCED);
    for (const auto& [button, command] : toolButtons)
        if (commandAdvancedOnly(command)) button->setVisible(PREF_ADVANCED && commandOffered(command));
    // Scripts belong to advanced mode, from the first start on as after a switch.
    scriptsMenu->menuAction()->setVisible(PREF_ADVANCED);
    // setChecked emits toggled but not triggered, so this does not start run again.
    actions[TCommand::AdvancedMode]->setChecked(PREF_ADVANCED);
}

void TMainForm::applyModeSwitch()
{
    applyMode();
    // applyMode does not touch the package submenu, whose visibility depends on the mode as well
    // as on the packages.
    CREATEEXTENSIONMENUITEMS();
}

void TMainForm::refreshFileMenu()
{
    applyMode();
    // With the recent games not shown the menu holds no item for them at all.
    actions[TCommand::Recent]->setVisible(PREF_SHOWRECENT);
    for (int i = 0; i < static_cast<int>(recentItems.size()); ++i) {
        const std::string caption = recentCaption(i);
        recentItems[static_cast<std::size_t>(i)]->setVisible(!caption.empty());
        if (!caption.empty()) recentItems[static_cast<std::size_t>(i)]->setText(toQt(caption));
    }
}

void TMainForm::refreshWindowMenu()
{
    // The list is built anew at each opening, so that it shows the present windows and titles.
    // Clearing deletes the old items, which belong to the menu.
    windowMenu->clear();
    QMdiSubWindow* activeSub = mdiArea->activeSubWindow();
    const auto addItem = [&](QWidget* window, bool active, std::function<void()> bring) {
        QAction* item = windowMenu->addAction(window->windowTitle());
        item->setCheckable(true);
        item->setChecked(active);
        connect(item, &QAction::triggered, this, std::move(bring));
    };
    // The main window is ticked only when no editor window inside it is active; otherwise that one
    // has the tick.
    addItem(this, !activeSub && QApplication::activeWindow() == this, [this] {
        raise();
        activateWindow();
    });
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->isVisible())
            addItem(sub, sub == activeSub, [this, sub] {
                mdiArea->setActiveSubWindow(sub);
                sub->raise();
            });
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The main window already heads the list; hidden windows and open menus, which are
        // top-level widgets too, do not belong in it.
        if (window == this || !window->isVisible() || qobject_cast<QMenu*>(window)) continue;
        const Qt::WindowType type = window->windowType();
        // Leaves out other top-level kinds such as tool tips, popups and splash screens.
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        addItem(window, QApplication::activeWindow() == window, [window] {
            window->raise();
            window->activateWindow();
        });
    }
}

void TMainForm::showPopup(QPoint globalPosition)
{
    // The shared actions must match the present selection before the menu opens; exec returns only
    // when it has closed.
    updateCommands();
    popup->exec(globalPosition);
}

void TMainForm::showAbout()
{
    // Made at first use and kept.
    if (!about) about = new TAboutDialog(this);
    about->exec();
}

void TMainForm::CREATEEXTENSIONMENUITEMS()
{
    // Makes repeated calls possible: the items are owned by the menu and deleted here, so a mode
    // switch or a new package list does not double them.
    packageMenu->clear();
    std::vector<std::int32_t> packages;
    EXTENSION_HELPFILES(packages);
    if (packages.empty()) {
        // With no help files the submenu is hidden in advanced mode too.
        packageMenu->menuAction()->setVisible(false);
        return;
    }
    packageMenu->menuAction()->setVisible(PREF_ADVANCED);
    for (std::int32_t id : packages) {
        auto* item = new QAction(toQt(EXTENSION_NAME(id)), packageMenu);
        // The handler keeps its own copy of the name, as it runs long after this loop.
        const std::string helpFile = EXTENSION_HELPFILE(id);
        connect(item, &QAction::triggered, this, [helpFile] { EXTENSION_OPENHELPFILE(helpFile); });
        const QList<QAction*> present = packageMenu->actions();
        // Each item goes in front of those already there, so packages 1, 2, 3 are listed as 3, 2,
        // 1. A null position appends, which serves the first item.
        packageMenu->insertAction(present.isEmpty() ? nullptr : present.front(), item);
    }
}

void TMainForm::CHECKTIMERTIMER()
{
    const QString caption = toQt(MAINFORM_CAPTION());
    // The timer comes by ten times a second, so the title is set only when it differs.
    if (windowTitle() != caption) setWindowTitle(caption);
}

void TMainForm::TWEAKMAINMENU()
{
    actions[TCommand::Exit]->setVisible(false);
    auto* application = new QMenu("Velmora", this);
    application->setObjectName("Velmora");
    // The application menu goes in front of the first one, so the menu bar must already be filled.
    // Each call adds another such menu.
    menuBar()->insertMenu(menuBar()->actions().front(), application);
    application->addAction(COPYMENUITEM(application, actions[TCommand::About]));
    application->addSeparator();
    application->addAction(COPYMENUITEM(application, actions[TCommand::Preferences]));
    application->addSeparator();
    // Quitting closes the main window, which asks about unsaved changes first.
    QAction* quit = COPYMENUITEM(application, actions[TCommand::Exit]);
    quit->setText("Quit Velmora");
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    // The platform's own key for quitting is used where there is one; the list is empty on a
    // platform that defines none, and front() may not be called then.
    quit->setShortcut(quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys.front());
    quit->setShortcutContext(Qt::ApplicationShortcut);
    application->addAction(quit);
}

QAction* TMainForm::COPYMENUITEM(QMenu* owner, QAction* source)
{
    // Only the text is taken over. A shortcut has to be set by the caller, as TWEAKMAINMENU does
    // for quitting.
    auto* copy = new QAction(source->text(), owner);
    const auto found = commandOf.find(source);
    // A source that makeAction did not make, such as a submenu's action, has no command here, and
    // its copy does nothing when chosen.
    if (found != commandOf.end()) {
        const TCommand command = found->second;
        connect(copy, &QAction::triggered, this, [this, command] { run(command); });
        copies[command] = copy;
    }
    source->setVisible(false);
    // Gives the new copy its enabled state at once.
    updateCommands();
    return copy;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the check and the start below are for shows made by the program.
    if (event->spontaneous()) return;
    if (!MAINFORM_SCREENCHECK()) {
        // When the window is shown before the main loop runs, there is nothing to exit yet, so the
        // flag lets the caller see through ending() that it should not go on. The first-show steps
        // are left undone.
        endRequested = true;
        if (looping()) QCoreApplication::exit(0);
        return;
    }
    applyMode();
    logo->setVisible(!PREF_NOWEBSITE);
    checkTimer.start();
    if (FIRSTSHOW) {
        // The packages are read before their menu is filled and before the first project loads.
        // FIRSTSHOW stays true until that load is over, and being global it allows these steps
        // once per program, not per window.
        EXTENSION_READ();
        CREATEEXTENSIONMENUITEMS();
        MAINFORM_OPENFIRSTGAME(arguments);
        FIRSTSHOW = false;
        updateCommands();
    }
    VELMORALAUNCHED = true;
    CHECKTIMERTIMER();
}

void TMainForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimising arrives as a spontaneous hide and leaves the timer running, since restoring the
    // window would not start it again in showEvent.
    if (!event->spontaneous()) checkTimer.stop();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!CHECKCHANGED()) {
        // An ignored event keeps the window open, and with it the program.
        event->ignore();
        return;
    }
    event->accept();
    // Ends the main loop even while other top-level windows are still open, which would otherwise
    // keep the program running.
    if (looping()) QCoreApplication::exit(0);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Anything with URLs is let in here; dropEvent sorts out which of them are files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files;
    // Web links are passed over and the local files keep their order. A drop with links alone
    // hands on an empty list.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    FORMDROPFILES(files);
    updateCommands();
    CHECKTIMERTIMER();
}

}  // namespace vorge
