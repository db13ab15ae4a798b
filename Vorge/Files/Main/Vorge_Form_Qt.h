// Vorge_Form_Qt.h: the main window: the menus and the tree's popup menu, the tool bar, the
// resource tree with the logo below it, the area that holds the editor windows, the title
// timer, the first show, closing, and files dropped on the window.
#pragma once
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Main/Vorge_Form.h"

class QMdiArea;
class QMenu;
class QToolBar;

namespace vorge {

class TResourceTreeView;
class CLogoPanel;

class TMainForm final : public QMainWindow {
public:
    // The commands of windows made elsewhere; the wiring sets them as the windows arrive.
    // A menu item whose command is missing stays disabled.
    struct RWindowCommands {
        std::function<void()> preferences;
        std::function<void()> objectInformation;
        std::function<void()> showVariables, showFunctions, showExtensionFunctions, showConstants;
        std::function<void()> showResourceNames, checkResourceNames, checkAllScripts;
        std::function<void(const std::string& text)> searchInScripts;
    };

    // The creation: the file-type keys, the bounds from the preferences, old temporary
    // folders cleaned up in advanced mode, and the widgets. ARGUMENTS are the command line's.
    explicit TMainForm(std::vector<std::string> arguments);
    ~TMainForm() override;

    RWindowCommands commands;

    // The application menu ("Velmora": About, a separator, Preferences) made from the Help
    // and File menus' items, which are hidden there, as is Exit.
    void TWEAKMAINMENU();
    // A new item of OWNER doing what SOURCE does, SOURCE hidden.
    QAction* COPYMENUITEM(QMenu* owner, QAction* source);
    // The Help menu's items of the installed packages that have a help file.
    void CREATEEXTENSIONMENUITEMS();
    // The title from the game's state; the timer calls it every 100 ms while shown.
    void CHECKTIMERTIMER();

    // True once a show found the screen too small and the user chose to end.
    bool ending() const { return endRequested; }

    // The parts, for the wiring and the tests.
    TResourceTreeView* resourceTree() const { return tree; }
    QMdiArea* area() const { return mdiArea; }
    QToolBar* toolBar() const { return tools; }
    QWidget* logoPanel() const;
    QMenu* popupMenu() const { return popup; }
    QAction* action(TCommand command) const;
    // The top menu of a caption ("&File"), or none.
    QMenu* menu(const QString& caption) const;

    // Sets the commands' captions and states from the tree's selection and the mode.
    void updateCommands();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPanels();
    QAction* makeAction(const RMenuEntry& entry);
    void run(TCommand command);
    void applyMode();
    void applyModeSwitch();
    void refreshFileMenu();
    void refreshWindowMenu();
    void showPopup(QPoint globalPosition);
    void showAbout();

    std::vector<std::string> arguments;
    std::map<TCommand, QAction*> actions;
    std::map<QAction*, TCommand> commandOf;
    std::map<TCommand, QAction*> separatorAbove;
    std::map<TCommand, QAction*> copies;
    std::vector<std::pair<QAction*, TCommand>> popupSeparators;
    std::vector<std::pair<QAction*, TCommand>> toolButtons;
    std::vector<QAction*> recentItems;
    RResourceCommands state;
    QTimer checkTimer;
    QToolBar* tools = nullptr;
    TResourceTreeView* tree = nullptr;
    CLogoPanel* logo = nullptr;
    QMdiArea* mdiArea = nullptr;
    QMenu* popup = nullptr;
    QMenu* packageMenu = nullptr;
    QMenu* windowMenu = nullptr;
    QMenu* scriptsMenu = nullptr;
    QDialog* about = nullptr;
    bool endRequested = false;
};

}  // namespace vorge
