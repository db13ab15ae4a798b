// Code_Window_Qt.cpp: the shared body of the code windows.
#include "Forms/Code/Code_Window_Qt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <Qsci/qsciprinter.h>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Code/Code_Help.h"
#include "Forms/Code/Code_Form.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Manual_Qt.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {


// Ctrl+P is key character 16.
const QKeySequence kHelpReplaceKey(Qt::CTRL | Qt::Key_P);
// The manual's entry of the name at the caret.
const QKeySequence kManualKey(Qt::Key_F1);

}  // namespace

// ---- find and replace dialogs

TCodeSearchDialog::TCodeSearchDialog(QWidget* parent, bool replacing) : QDialog(parent)
{
    // The dialog does no searching itself: its buttons run the functions the window puts in
    // findNext, replaceOne and replaceAll, and those read the fields and check boxes back from
    // here.
    setWindowTitle(replacing ? "Replace" : "Find");
    // Not modal, so the user can go on editing the text while the dialog stays open.
    setModal(false);
    auto* grid = new QGridLayout;
    findText = new QLineEdit;
    grid->addWidget(new QLabel("Find what:"), 0, 0);
    grid->addWidget(findText, 0, 1);
    // Only the replace dialog gets a replaceText field here; code that reads it must work on that
    // dialog, as replaceOne and replaceAll of the window do.
    if (replacing) {
        replaceText = new QLineEdit;
        grid->addWidget(new QLabel("Replace with:"), 1, 0);
        grid->addWidget(replaceText, 1, 1);
    }
    matchCase = new QCheckBox("Match case");
    wholeWords = new QCheckBox("Whole words only");
    grid->addWidget(wholeWords, 2, 0, 1, 2);
    grid->addWidget(matchCase, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    // HANDLER points to the member, not to the function in it, because the window fills those
    // members only after the dialog is built. The click reads the member as it stands then, and an
    // empty one does nothing.
    const auto addButton = [&](const char* caption, std::function<void()> TCodeSearchDialog::*handler) {
        auto* b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            if (this->*handler) (this->*handler)();
        });
        buttons->addWidget(b);
        return b;
    };
    addButton("Find Next", &TCodeSearchDialog::findNext)->setDefault(true);
    if (replacing) {
        addButton("Replace", &TCodeSearchDialog::replaceOne);
        addButton("Replace All", &TCodeSearchDialog::replaceAll);
    }
    auto* cancel = new QPushButton("Cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// ---- the body

TCodeWindow::TCodeWindow(TKind kind, QWidget* parent) : QWidget(parent), kind(kind)
{
    const bool script = kind == TKind::Script;
    bar = new QToolBar;
    bar->setIconSize(QSize(24, 24));
    okButton = button(TOOLBAR_OK, "OK, Save changes", nullptr);
    // okPressed is looked up at each click, so the owner may set it after the window is built;
    // until then the button does nothing.
    connect(okButton, &QAction::triggered, this, [this] {
        if (okPressed) okPressed();
    });
    bar->addSeparator();
    button(TOOLBAR_PRINT, script ? "Print the script" : "Print the code", &TCodeWindow::print);
    bar->addSeparator();
    // Undo, redo, cut, copy and paste get no handler here, since the text control they act on is
    // created further down; they are connected after it.
    undoButton = button(TOOLBAR_UNDO, "Undo the last change", nullptr);
    redoButton = button(TOOLBAR_REDO, "Redo the last undo", nullptr);
    bar->addSeparator();
    cutButton = button(TOOLBAR_CUT, "Cut the selected text to the clipboard", nullptr);
    copyButton = button(TOOLBAR_COPY, "Copy the selected text to the clipboard", nullptr);
    pasteButton = button(TOOLBAR_PASTE, "Paste the text from the clipboard", nullptr);
    bar->addSeparator();
    button(TOOLBAR_FIND, script ? "Search for a particular string" : "Search for a string", &TCodeWindow::openFind);
    button(TOOLBAR_REPLACE, script ? "Replace a string with another string" : "Replace a string by another string",
           &TCodeWindow::openReplace);
    button(TOOLBAR_GOTOLINE, script ? "Go to a given line" : "Go to a particular line", &TCodeWindow::gotoLine);
    bar->addSeparator();
    checkButton = button(TOOLBAR_CHECK, "Check the script for syntax errors", &TCodeWindow::check);
    bar->addSeparator();
    button(TOOLBAR_HELP, "Show the help file", &TCodeWindow::showHelp);

    text = new TCodeEdit;
    help = new QListWidget;
    help->setMinimumHeight(48);
    help->setStyleSheet("QListWidget { background: silver; }");
    splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(text);
    splitter->addWidget(help);
    // The code takes the extra height when the window grows. The calls by index need both panes
    // added first, and neither pane can be dragged shut.
    splitter->setStretchFactor(0, 1);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    splitter->setSizes({400, 60});

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    const int widths[3] = {90, 35, 50};
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel;
        panels[i]->setMinimumWidth(widths[i]);
        // The first two panels stay at 90 and 35 pixels; the third holds the messages of checks
        // and searches and, with stretch 1, takes the rest of the bar.
        if (i < 2) panels[i]->setFixedWidth(widths[i]);
        if (i == 1) panels[i]->setAlignment(Qt::AlignCenter);
        status->addWidget(panels[i], i == 2 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    // Must come after the text control is created, as item() registers each shortcut with it.
    buildMenu();
    // Undo and redo are virtual, so connecting the base class's slots still runs TCodeEdit's own
    // versions, which keep to the preferences' number of undo steps.
    connect(undoButton, &QAction::triggered, text, &QsciScintilla::undo);
    connect(redoButton, &QAction::triggered, text, &QsciScintilla::redo);
    connect(cutButton, &QAction::triggered, text, &QsciScintilla::cut);
    connect(copyButton, &QAction::triggered, text, &QsciScintilla::copy);
    connect(pasteButton, &QAction::triggered, this, [this] {
        text->pastePlain();
        refreshColour();
    });

    text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        prepareMenu();
        menu->exec(text->mapToGlobal(at));
    });
    connect(text, &QsciScintilla::textChanged, this, &TCodeWindow::textChanged);
    connect(text, &QsciScintilla::cursorPositionChanged, this, [this] {
        showStatus();
        updateButtons();
    });
    connect(text, &QsciScintilla::selectionChanged, this, &TCodeWindow::updateButtons);
    connect(help, &QListWidget::itemDoubleClicked, this, [this] { REPLACEFUNCTIONHELP(); });

    auto* helpKey = new QAction(this);
    helpKey->setShortcut(kHelpReplaceKey);
    helpKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    text->leaveKey(kHelpReplaceKey);
    connect(helpKey, &QAction::triggered, this, [this] { REPLACEFUNCTIONHELP(); });
    addAction(helpKey);

    auto* manualKey = new QAction(this);
    manualKey->setShortcut(kManualKey);
    manualKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    text->leaveKey(kManualKey);
    connect(manualKey, &QAction::triggered, this, &TCodeWindow::showHelp);
    addAction(manualKey);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TCodeWindow::timerTick);
    // Ten times a second the tick brings the paste button and the INS/OVR panel up to date, so
    // they follow a clipboard or typing mode that changed without any signal handled here.
    timer->start(100);
    checkPause = new QTimer(this);
    // Starting a running timer begins its interval anew, so a run of keystrokes leads to one check
    // after the last of them, not to one for each key.
    checkPause->setSingleShot(true);
    checkPause->setInterval(CODEWINDOW_CHECKPAUSE);
    connect(checkPause, &QTimer::timeout, this, &TCodeWindow::checkQuietly);
    // A message about a name may no longer hold once the game's names changed.
    namesListening = CHANGES().LISTEN([this](const RChange& change) {
        const bool names = change.what == TChange::Name || change.what == TChange::Added ||
                           change.what == TChange::Deleted || (change.kind == 0 && change.what == TChange::Contents);
        // With an empty panel there is no message to go stale, so no check is started. Going
        // through the pause also gathers a burst of changes into a single check.
        if (names && codeOn && !panels[2]->text().isEmpty()) checkPause->start();
    });
    updateButtons();
}

// Adds a toolbar action whose hint is also the text action() finds it by. A null HANDLER leaves
// the connecting to the caller.
QAction* TCodeWindow::button(int picture, const char* hint, void (TCodeWindow::*handler)())
{
    QAction* a = bar->addAction(TOOLBARICON(picture), hint);
    a->setToolTip(hint);
    if (handler) connect(a, &QAction::triggered, this, handler);
    return a;
}

// Adds a menu item and gives its action to the window as well, so one action serves both the click
// and the shortcut. The menu and the text control must exist already.
QAction* TCodeWindow::item(const char* caption, const QKeySequence& shortcut, std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, std::move(handler));
    // The shortcuts work while the menu is closed, also while the text has the focus.
    addAction(a);
    // While the text has the focus it sees the keys first; this makes it leave the shortcut to the
    // action instead of running a command of its own.
    text->leaveKey(shortcut);
    return a;
}

void TCodeWindow::buildMenu()
{
    menu = new QMenu(this);
    undoItem = item("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { text->undo(); });
    redoItem = item("Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), [this] { text->redo(); });
    menu->addSeparator();
    cutItem = item("Cut", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { text->cut(); });
    copyItem = item("Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { text->copy(); });
    pasteItem = item("Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
        text->pastePlain();
        refreshColour();
    });
    deleteItem = item("Delete", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { text->deleteSelection(); });
    item("Select All", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { text->selectAll(); });
    menu->addSeparator();
    item("Goto Line...", QKeySequence(Qt::CTRL | Qt::Key_L), [this] { gotoLine(); });
    item("Find...", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openFind(); });
    item("Replace...", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { openReplace(); });
    item("Search Again", QKeySequence(Qt::Key_F3), [this] { searchAgain(); });
    menu->addSeparator();
    item("Load from File", {}, [this] { loadFromFile(); });
    item("Save to File", {}, [this] { saveToFile(); });
    item("Print", {}, [this] { print(); });
    // Kept because addResourceCommand inserts its item in front of this separator.
    resourceSeparator = menu->addSeparator();
    colourItem = item("Color Code", QKeySequence(Qt::Key_F12), [this] { toggleColour(); });
    colourItem->setCheckable(true);
    connect(menu, &QMenu::aboutToShow, this, &TCodeWindow::prepareMenu);
    // Closed, the items only serve their shortcuts, which check for themselves.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // A disabled action ignores its shortcut too. Had the menu closed with Paste greyed for an
        // empty clipboard, Ctrl+V would stay dead after text was copied, until the menu was opened
        // again.
        for (QAction* a : {undoItem, redoItem, cutItem, copyItem, pasteItem, deleteItem}) a->setEnabled(true);
    });
}

void TCodeWindow::showHelp()
{
    // The word is read when help is asked for, so F1 and the toolbar button follow the caret; with
    // no word there the general help opens instead of an entry.
    const std::string word = text->wordAtCaret().text;
    if (word.empty())
        CONTENTS1CLICK();
    else
        MANUAL_SHOW_NAME(word);
}

// Puts the item between two separators. Inserting it before resourceSeparator and then a new
// separator before the item gives: Print, separator, Resource Properties, resourceSeparator, Color
// Code. Call it at most once for a window, as each call adds another item and another F4 action.
void TCodeWindow::addResourceCommand(std::function<void()> open)
{
    QAction* a = new QAction("Resource Properties...", menu);
    a->setShortcut(QKeySequence(Qt::Key_F4));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, std::move(open));
    menu->insertAction(resourceSeparator, a);
    QAction* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(a, separator);
    addAction(a);
    text->leaveKey(a->shortcut());
}

// The menu items are set only when the menu opens, unlike the toolbar buttons, which updateButtons
// keeps current at every change of the text, caret or selection.
void TCodeWindow::prepareMenu()
{
    undoItem->setEnabled(text->canUndo());
    redoItem->setEnabled(text->canRedo());
    const bool selected = text->hasSelection();
    cutItem->setEnabled(selected);
    copyItem->setEnabled(selected);
    deleteItem->setEnabled(selected);
    pasteItem->setEnabled(clipboardHasText());
    colourItem->setChecked(DOCOLOR);
}

QString TCodeWindow::status(int panel) const
{
    return panel >= 0 && panel < 3 ? panels[panel]->text() : QString();
}

// Finds a toolbar button by its hint or else a menu item by its caption, both by exact match, so a
// changed wording breaks callers that look it up. The toolbar goes first; nullptr means neither
// has it.
QAction* TCodeWindow::action(const QString& hintOrCaption) const
{
    for (QAction* a : bar->actions())
        if (a->toolTip() == hintOrCaption) return a;
    for (QAction* a : menu->actions())
        if (a->text() == hintOrCaption) return a;
    return nullptr;
}

bool TCodeWindow::clipboardHasText() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Qt may give no clipboard data at all, so the pointer is tested before it is asked for text.
    return data && data->hasText();
}

// Turning code mode off also stops a check already waiting and removes the error mark, as the text
// is no longer to be read as a program. Colouring is not touched here; it follows codeOn at the
// next refreshColour.
void TCodeWindow::setCodeMode(bool on)
{
    codeOn = on;
    checkButton->setVisible(on);
    if (on) return;
    checkPause->stop();
    text->markError(0);
}

void TCodeWindow::fill(const std::string& newText)
{
    // While UPDATING is set, textChanged returns at once, so filling the window does not call
    // changed() and is not taken for an edit by the user.
    UPDATING = true;
    text->applyPreferenceFont();
    // Colouring is switched on once the whole text is in.
    text->highlighter().setColouring(false);
    text->setText(newText);
    // Putting the text in is not a step the user can take back: undo starts from the text as
    // filled.
    text->clearUndo();
    text->setCursorPosition(0, 0);
    UPDATING = false;
    // The new text has not been checked: what a check said of the last one goes.
    checkPause->stop();
    text->markError(0);
    panels[2]->clear();
    updateButtons();
    // Each fill goes back to the preference, so a colouring switched with F12 lasts only until the
    // next text is put in. DOCOLOR must be set before refreshColour, which reads it.
    DOCOLOR = OLDCOLORCODE = PREF_COLORCODE;
    refreshColour();
    // The list has to be emptied first, because SHOWFUNCTIONHELP leaves the old entries standing
    // when it finds none for the word at the caret.
    INITFUNCTIONHELP();
    SHOWFUNCTIONHELP();
}

void TCodeWindow::textChanged()
{
    // Changes the window makes itself under UPDATING stop here; code that sets the flag must do
    // the needed refreshing afterwards, as fill and REPLACEFUNCTIONHELP do.
    if (UPDATING) return;
    if (changed) changed();
    // What the last check said is about a text that is no more; the new one is checked
    // once the typing pauses.
    text->markError(0);
    panels[2]->clear();
    // Outside code mode no check is started, so the message panel just stays empty after an edit.
    if (codeOn) checkPause->start();
    showStatus();
    updateButtons();
    SHOWFUNCTIONHELP();
}

void TCodeWindow::timerTick()
{
    // Another program can fill or empty the clipboard at any time, so the button is set from its
    // present content at every tick.
    pasteButton->setEnabled(clipboardHasText());
    panels[1]->setText(text->insertMode() ? "INS" : "OVR");
    if (tick) tick();
}

void TCodeWindow::showStatus()
{
    panels[0]->setText(QString::fromStdString(CODE_STATUSTEXT(text->caretLine(), text->lineCount(), text->caretColumn())));
    panels[1]->setText(text->insertMode() ? "INS" : "OVR");
}

void TCodeWindow::updateButtons()
{
    undoButton->setEnabled(text->canUndo());
    redoButton->setEnabled(text->canRedo());
    const bool selected = text->hasSelection();
    cutButton->setEnabled(selected);
    copyButton->setEnabled(selected);
    pasteButton->setEnabled(clipboardHasText());
}

void TCodeWindow::check()
{
    // A quiet check still waiting would run after this one and, finding no error, replace the "No
    // syntax errors found." message with an empty text.
    checkPause->stop();
    std::int32_t line = 0;
    const std::string report = CODE_CHECKREPORT(text->text(), line);
    panels[2]->setText(QString::fromStdString(report.empty() ? CODE_CHECKCLEAN : report));
    text->markError(report.empty() ? 0 : line);
    if (report.empty()) return;
    // Only a check the user asked for moves the caret: it selects the faulty line and gives the
    // text the focus, so the error can be corrected at once.
    text->selectLine(line);
    text->setFocus();
}

void TCodeWindow::checkQuietly()
{
    // Code mode is tested again here, since it decides whether the text is a program at all,
    // whatever started the timer.
    if (!codeOn) return;
    std::int32_t line = 0;
    // A valid text gives an empty report, so unlike check() this says nothing on success and just
    // clears the panel.
    const std::string report = CODE_CHECKREPORT(text->text(), line);
    // The caret stays where the user types: the line is marked, not selected.
    panels[2]->setText(QString::fromStdString(report));
    text->markError(report.empty() ? 0 : line);
}

void TCodeWindow::gotoLine()
{
    // The question opens with the caret's present line filled in. A number outside the text does
    // no harm, as the text control keeps the line within its bounds.
    std::int32_t line = text->caretLine();
    if (!QUERY1VALUE("Goto Line", "Line:", line)) return;
    text->setFocus();
    text->gotoLine(line);
}

void TCodeWindow::takeSelection(TCodeSearchDialog& dialog)
{
    // Without a selection the dialog keeps what was searched for last. Raising and activating
    // matter when it is already open behind another window, where show() alone does nothing.
    if (text->hasSelection()) dialog.findText->setText(text->selectedText());
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

TCodeSearchDialog& TCodeWindow::findDialog()
{
    // The find dialog is built on first use and then kept, because its fields are also the memory
    // of the last search, which searchAgain reads.
    if (!finder) {
        finder = new TCodeSearchDialog(this, false);
        finder->findNext = [this] { searchAgain(); };
    }
    return *finder;
}

void TCodeWindow::openFind()
{
    takeSelection(findDialog());
}

void TCodeWindow::openReplace()
{
    if (!replacer) {
        replacer = new TCodeSearchDialog(this, true);
        // Finding from the replace dialog makes its text and options the find dialog's.
        replacer->findNext = [this] {
            // findDialog() builds the find dialog if it was never opened. Copying the settings
            // into it lets F3 repeat the search after the replace dialog is closed.
            TCodeSearchDialog& find = findDialog();
            find.findText->setText(replacer->findText->text());
            find.matchCase->setChecked(replacer->matchCase->isChecked());
            find.wholeWords->setChecked(replacer->wholeWords->isChecked());
            searchAgain();
        };
        replacer->replaceOne = [this] { replaceOne(); };
        replacer->replaceAll = [this] { replaceAll(); };
    }
    takeSelection(*replacer);
}

bool TCodeWindow::search(const QString& what, bool matchCase, bool wholeWords)
{
    // An empty search text ends here without a beep or a message, leaving the panel as it was.
    if (what.isEmpty()) return false;
    // From the caret (the end of the selection) downwards; past the end once more from the
    // start, which the status bar tells, as a user would not see the caret jump back.
    if (text->findFirst(what, false, matchCase, wholeWords, false)) {
        panels[2]->clear();
        return true;
    }
    if (text->findFirst(what, false, matchCase, wholeWords, false, true, 0, 0)) {
        panels[2]->setText(CODE_SEARCHWRAPPED);
        return true;
    }
    panels[2]->setText(QString::fromStdString(CODE_NOTFOUNDTEXT(what.toStdString())));
    QApplication::beep();
    return false;
}

bool TCodeWindow::searchAgain()
{
    // F3 before any search has no dialog to take the text from, so it does nothing.
    if (!finder) return false;
    return search(finder->findText->text(), finder->matchCase->isChecked(), finder->wholeWords->isChecked());
}

void TCodeWindow::replaceOne()
{
    const QString what = replacer->findText->text();
    // The selection is compared under the dialog's own case setting: searching for "hp" with Match
    // case off, a selected "HP" is replaced, and with it on it is left alone.
    const Qt::CaseSensitivity sensitivity = replacer->matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The selection is replaced when it is what is searched for; then the next one is found.
    if (text->hasSelection() && text->selectedText().compare(what, sensitivity) == 0)
        text->replaceSelectedText(replacer->replaceText->text());
    // The search runs whether or not something was replaced, so the first click usually just
    // selects a match and the next click replaces it and moves on.
    search(what, replacer->matchCase->isChecked(), replacer->wholeWords->isChecked());
}

void TCodeWindow::replaceAll()
{
    const QString what = replacer->findText->text();
    if (what.isEmpty()) return;
    // The whole text, wherever the caret stands, as one step of undo. Each search goes on
    // after the last replacement, so a replacement holding WHAT is not replaced again.
    std::int32_t count = 0;
    // Every replacement up to endUndoAction belongs to one undo step, so the two calls must stay
    // paired; the only early return stands before this one.
    text->beginUndoAction();
    for (bool found = text->findFirst(what, false, replacer->matchCase->isChecked(), replacer->wholeWords->isChecked(),
                                      false, true, 0, 0);
         found; found = text->findNext()) {
        text->replace(replacer->replaceText->text());
        ++count;
    }
    text->endUndoAction();
    // Has to come after the replacing, since each replacement sets off textChanged, which clears
    // this panel.
    panels[2]->setText(QString::fromStdString(count > 0 ? CODE_REPLACEDTEXT(count) : CODE_NOTFOUNDTEXT(what.toStdString())));
}

void TCodeWindow::loadFromFile()
{
    common::RFileDialog options{"File to load code from", "", lastFile, CODEWINDOW_TEXTFILTER};
    const std::string path = common::DIALOGS().openFile(options);
    if (path.empty()) return;
    // Remembered before the file is opened, so the next dialog offers this path even if the
    // reading fails.
    lastFile = path;
    // Binary mode passes every byte on unchanged; the line ends are then made LF by CODE_LFLINES,
    // the same way on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        common::SHOWMESSAGE("Failed to read the code file.", common::TDialogKind::Error);
        return;
    }
    // UPDATING is not set for what follows, so a loaded file counts as an edit: the owner hears of
    // it through changed() and, in code mode, a check is started.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole text is replaced as one step, so loading can be undone.
    text->replaceText(CODE_LFLINES(bytes));
    text->setCursorPosition(0, 0);
    refreshColour();
}

void TCodeWindow::saveToFile()
{
    common::RFileDialog options{"File to write code to", "", lastFile, CODEWINDOW_TEXTFILTER, ".txt"};
    std::string path = common::DIALOGS().saveFile(options);
    if (path.empty()) return;
    // Only a name without an extension gets one: "move" becomes "move.txt", while "move.v2" stays
    // as it is.
    if (std::filesystem::path(path).extension().empty()) path += ".txt";
    lastFile = path;
    // What is written is the text as text() gives it, with LF line ends and no trailing spaces. On
    // failure WRITTEN tests false and is handed on to word the message.
    if (const common::RFileWrite written = common::FILE_REPLACE(path, text->text()); !written)
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Failed to save the code file", written), common::TDialogKind::Error);
}

void TCodeWindow::print()
{
    QsciPrinter printer;
    // The dialog writes the user's choices straight into PRINTER, so the same object must do the
    // printing; cancelling prints nothing.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printer.printRange(text);
}

void TCodeWindow::toggleColour()
{
    // Switches this colouring without touching the preference, which the next fill reads again.
    // Outside code mode the flag changes but the text stays plain.
    DOCOLOR = !DOCOLOR;
    refreshColour();
}

void TCodeWindow::refreshColour()
{
    // The earlier value is put back at the end rather than false, so a caller that already has
    // UPDATING set keeps it set after this call.
    const bool wasUpdating = UPDATING;
    UPDATING = true;
    CCodeLexer& colouring = text->highlighter();
    if (DOCOLOR && codeOn) {
        // Already coloured text needs refresh() to take up new names and colours; text shown plain
        // is switched on instead.
        if (colouring.colouring())
            colouring.refresh();
        else
            colouring.setColouring(true);
    } else {
        colouring.setColouring(false);
    }
    UPDATING = wasUpdating;
}

void TCodeWindow::INITFUNCTIONHELP()
{
    help->setVisible(PREF_FUNCTIONHELP);
    help->clear();
}

void TCodeWindow::SHOWFUNCTIONHELP()
{
    help->setVisible(PREF_FUNCTIONHELP);
    if (!PREF_FUNCTIONHELP) return;
    const std::string word = text->wordAtCaret().text;
    // For a word of fewer than two letters the list is left as it was, which keeps the last
    // entries in view while a new word is begun. The same holds below when no entry fits.
    if (word.size() < 2) return;
    std::vector<std::string> lines;
    if (!CODE_HELP_FUNCTIONS(word, lines)) return;
    help->clear();
    for (const std::string& entry : lines) help->addItem(QString::fromStdString(entry));
    // Selecting the first entry gives REPLACEFUNCTIONHELP a current item, so Ctrl+P takes the top
    // one without a click in the list.
    help->setCurrentRow(0);
    help->scrollToTop();
}

void TCodeWindow::REPLACEFUNCTIONHELP()
{
    const QListWidgetItem* chosen = help->currentItem();
    if (!chosen || !PREF_FUNCTIONHELP) return;
    // The replacing may signal more than one change. They are held back here, and the single call
    // of textChanged below does the work once, on the finished text.
    UPDATING = true;
    text->replaceWord(text->wordAtCaret(), CODE_HELP_NAME(chosen->text().toStdString()));
    UPDATING = false;
    // This can clear and refill the help list, which deletes the item CHOSEN points to, so its
    // text has to be read before this call.
    textChanged();
    text->setFocus();
}

void TCodeWindow::closeDialogs()
{
    // Closing only hides the dialogs; they stay with their texts and options for the next opening,
    // and F3 still works from them.
    if (finder) finder->close();
    if (replacer) replacer->close();
}

}  // namespace vorge
