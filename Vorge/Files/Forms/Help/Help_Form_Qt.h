// Help_Form_Qt.h: the game information window: a rich-text editor over the game's
// information text with its menus, tool bar and status panels, kept in the main window's
// area for the whole run, and the mapping between our rich-text document and the editor's.
#pragma once
#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "Forms/Help/Help_Form.h"
#include "Help/Help_Main.h"
#include "Support/Support_Change.h"

class QAction;
class QFontComboBox;
class QLabel;
class QMdiSubWindow;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;

namespace vorge {

// The editor's document and ours, both ways; our empty font name is the editor's default.
RRtfDocument HELP_FROMQT(const QTextDocument& document);
void HELP_TOQT(const RRtfDocument& rtf, QTextDocument& document);

enum class THelpCommand {
    LoadFile, SaveFile, Options, Print, CloseSaving,
    Undo, Cut, Copy, Paste, SelectAll, GotoLine,
    Font, Bold, Italic, Underline, TextColor, BackgroundColor, AlignLeft, AlignCenter, AlignRight, Bullets
};

class THelpForm final : public QMainWindow {
public:
    // Made hidden once, on the first opening (HELP_SHOWFORM); registers itself as HELPFORM.
    THelpForm();
    ~THelpForm() override;

    // Keeps a copy of the text and colour and shows the window; an open window comes to the front.
    void showForm();
    // A test run hides the window without asking anything.
    void hideForTestRun();
    bool shown() const;

    QTextEdit* editor() const { return edit; }
    QAction* action(THelpCommand command) const { return actions.at(command); }
    std::array<std::string, 3> statusTexts() const;
    bool textChanged() const { return changedMark; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window the main window's area holds this one in, or this one when it stands alone.
    QWidget* frame();
    // Hidden, and out of the area's reach until it is opened again.
    void putAway();
    // The game's text shown and kept for No, with nothing marked changed.
    void prepareShow();
    void makeActions();
    void makeMenus();
    void makeToolBar();
    void run(THelpCommand command);
    // The game's text and colour into the editor; not an edit.
    void showText();
    void showColor();
    void edited();
    // The text shown, written into the game's when an edit has not been yet.
    void writeBack();
    void refresh();
    void applyLook(const std::function<void(QTextCharFormat&)>& change);
    void setBullets(bool on);
    void loadFile();
    void saveFile();
    void gotoLine();

    QMdiSubWindow* sub = nullptr;
    QTextEdit* edit = nullptr;
    QFontComboBox* fontNames = nullptr;
    QSpinBox* fontSize = nullptr;
    std::array<QLabel*, 3> panels{};
    std::map<THelpCommand, QAction*> actions;
    RHelpKept kept;
    bool changedMark = false;
    bool closeSaving = false;
    bool opening = false;
    // While the window fills the editor or its own controls, nothing counts as an edit.
    bool filling = false;
    // An edit shown that the game's text does not hold yet.
    bool unwritten = false;
    std::string lastFile;
    // A new or opened game replaces the text.
    CChangeNotice::CListening listening;
};

// The one window, or none before it is made.
extern THelpForm* HELPFORM;
// The tree's and menu's command: opens the window, made the first time.
void HELP_EDITPROPERTIES();
void HELP_SHOWFORM();

}  // namespace vorge
