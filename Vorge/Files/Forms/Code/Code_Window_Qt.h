// Code_Window_Qt.h: the body both code windows share: the tool bar, the code control
// with the function help list under it, the edit menu (also the text's context menu),
// the status bar, the check, going to a line, find and replace, loading and saving text
// files and the colour coding. The code window and the script window put it in their own
// frames and add what is theirs through the hooks.
#pragma once
#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "Forms/Code/Code_Edit_Qt.h"
#include "Support/Support_Change.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace vorge {

// How long the typing must pause before the code is checked by itself, in milliseconds.
inline constexpr int CODEWINDOW_CHECKPAUSE = 600;

// The dialogs that load code from a file and write it to one.
inline constexpr const char* CODEWINDOW_TEXTFILTER = "Text Files (*.txt);;All Files (*)";

// The find dialog, or with a replacement the replace dialog; neither is modal.
class TCodeSearchDialog final : public QDialog {
public:
    TCodeSearchDialog(QWidget* parent, bool replacing);
    QLineEdit* findText;
    QLineEdit* replaceText = nullptr;
    QCheckBox* matchCase;
    QCheckBox* wholeWords;
    std::function<void()> findNext;
    std::function<void()> replaceOne;
    std::function<void()> replaceAll;
};

class TCodeWindow final : public QWidget {
public:
    // The script window's body has its own hints, the name box and the resource command.
    enum class TKind { Code, Script };
    TCodeWindow(TKind kind, QWidget* parent);

    TCodeEdit* edit() const { return text; }
    QToolBar* toolBar() const { return bar; }
    QMenu* editMenu() const { return menu; }
    QListWidget* helpList() const { return help; }
    QString status(int panel) const;
    // The tool bar button or the menu item with this hint or caption.
    QAction* action(const QString& hintOrCaption) const;

    // Script code is checked and coloured; plain text is neither.
    void setCodeMode(bool on);
    bool codeMode() const { return codeOn; }
    // Fills the window with a new text: the preferences' font, the text with the caret at
    // its start and no undo history, the colour coding from the preferences, the help
    // list emptied and refreshed.
    void fill(const std::string& newText);

    // The window itself is changing the text; the change handling does nothing.
    bool UPDATING = false;
    bool DOCOLOR = false;
    bool OLDCOLORCODE = false;

    // The owner's part of a text change, run before the status and the help list.
    std::function<void()> changed;
    // The OK button.
    std::function<void()> okPressed;
    // Run by the timer every 100 ms after the window's own part.
    std::function<void()> tick;

    // What a change of the text runs; also after the help list replaced a word.
    void textChanged();
    // What the timer runs every 100 ms: the paste button and the insert mode, then TICK.
    void timerTick();
    void showStatus();
    void updateButtons();
    // The check button: the first error's line selected and marked, its place and message
    // in the status bar, or what a clean check says.
    void check();
    // The check once typing pauses: the first error's line marked and its message in the
    // status bar, the caret left where it is; nothing said of a clean text. What a check
    // said stays while the text and the game's names stay as they were: a change of the
    // text takes it away, and a resource made, renamed or removed (or the game's constants
    // changed) has the text checked again once the typing pauses.
    void checkQuietly();
    // The timer that runs checkQuietly once the typing pauses.
    QTimer* checkTimer() const { return checkPause; }
    void gotoLine();
    void openFind();
    void openReplace();
    // Searches for the find dialog's text from the caret downwards, and past the end once
    // more from the start; the status bar says when it went on from the start or found
    // nothing.
    bool searchAgain();
    void loadFromFile();
    void saveToFile();
    void toggleColour();
    // Colours the text by DOCOLOR (in code mode) with the game's current names.
    void refreshColour();
    void INITFUNCTIONHELP();
    void SHOWFUNCTIONHELP();
    void REPLACEFUNCTIONHELP();
    // Closes the find and replace dialogs; every close of the owner does it.
    void closeDialogs();
    // The manual's entry of the built-in name at the caret (F1 and the help button); the
    // contents without a name there, and for any other word the help window's index at the
    // names that start with it.
    void showHelp();
    // The script window's F4 item after Print.
    void addResourceCommand(std::function<void()> open);

private:
    QAction* button(int picture, const char* hint, void (TCodeWindow::*handler)());
    QAction* item(const char* caption, const QKeySequence& shortcut, std::function<void()> handler);
    void buildMenu();
    void prepareMenu();
    // The find dialog, made at first use.
    TCodeSearchDialog& findDialog();
    bool search(const QString& what, bool matchCase, bool wholeWords);
    void replaceOne();
    void replaceAll();
    void takeSelection(TCodeSearchDialog& dialog);
    bool clipboardHasText() const;
    void print();

    TKind kind;
    bool codeOn = true;
    QToolBar* bar;
    TCodeEdit* text;
    QListWidget* help;
    QSplitter* splitter;
    QLabel* panels[3];
    QMenu* menu;
    QTimer* timer;
    QTimer* checkPause;
    TCodeSearchDialog* finder = nullptr;
    TCodeSearchDialog* replacer = nullptr;
    std::string lastFile;

    QAction* okButton;
    QAction* undoButton;
    QAction* redoButton;
    QAction* cutButton;
    QAction* copyButton;
    QAction* pasteButton;
    QAction* checkButton;
    QAction* undoItem;
    QAction* redoItem;
    QAction* cutItem;
    QAction* copyItem;
    QAction* pasteItem;
    QAction* deleteItem;
    QAction* colourItem;
    QAction* resourceSeparator = nullptr;
    CChangeNotice::CListening namesListening;
};

}  // namespace vorge
