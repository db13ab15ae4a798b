// Help_Form_Qt.cpp: the game information window.
#include "Forms/Help/Help_Form_Qt.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Help/Help_Main.h"
#include "Forms/Help/Help_Options_Qt.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"

namespace vorge {

// Runs the rich text editor for the game information. HELP_SETTINGS.text holds the stored bytes;
// showText turns them into a Qt document by way of RRtfDocument, and writeBack turns the document
// into bytes again, but only when an edit is pending. Each opening takes a copy that closing with
// No restores. Three flags steer this: filling tells the form's own changes from the user's,
// unwritten marks an edit not yet stored, and changedMark says whether closing must ask. The
// single form is made on first use and afterwards only hidden and shown.
THelpForm* HELPFORM = nullptr;

namespace {

QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// 0x00BBGGRR as the platform stores colours, and the system colours (high bit set) as the
// palette shows them.
QColor colorOf(std::int32_t stored, const QPalette& palette)
{
    // The cast makes the sign bit testable as an ordinary bit; a system colour is a negative
    // number here.
    if (static_cast<std::uint32_t>(stored) & 0x80000000u) return palette.color(QPalette::ToolTipBase);
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

std::int32_t storedOf(const QColor& color)
{
    // The reverse of colorOf for plain colours: red 1, green 2, blue 3 give 0x030201. Runs of a
    // document keep their colours the other way round, with red highest, so the two kinds must not
    // be mixed.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TRtfAlign alignOf(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return TRtfAlign::Center;
    if (horizontal & Qt::AlignJustify) return TRtfAlign::Justify;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) return TRtfAlign::Right;
    // Left is also the answer when no horizontal flag is set.
    return TRtfAlign::Left;
}

Qt::Alignment alignmentOf(TRtfAlign align)
{
    switch (align) {
    case TRtfAlign::Center: return Qt::AlignHCenter;
    // AlignAbsolute keeps left and right from being swapped in right-to-left text.
    case TRtfAlign::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case TRtfAlign::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft | Qt::AlignAbsolute;
    }
}

QTextCharFormat formatOf(const RRtfRun& run)
{
    QTextCharFormat format;
    if (!run.font.empty()) format.setFontFamilies(QStringList{toQt(run.font)});
    // Runs count sizes in half points, so 21 becomes 10.5 points.
    format.setFontPointSize(run.size / 2.0);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    // A negative colour means none was set; the format then leaves it open and the editor's own
    // colour shows.
    if (run.color >= 0) format.setForeground(QColor::fromRgb(static_cast<QRgb>(run.color)));
    if (run.background >= 0) format.setBackground(QColor::fromRgb(static_cast<QRgb>(run.background)));
    return format;
}

// Reads a format back into a run, the reverse of formatOf. What the format leaves open is filled
// from the standard font, so that the run names a font and a size; unset colours keep the run's
// default.
RRtfRun lookOf(const QTextCharFormat& format, const QFont& standard)
{
    RRtfRun run;
    const QStringList families = format.fontFamilies().toStringList();
    run.font = (families.isEmpty() ? standard.family() : families.front()).toStdString();
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : standard.pointSizeF();
    // Rounded to the nearest half point: 10.5 points are stored as 21.
    run.size = static_cast<std::int32_t>(std::lround(points * 2));
    run.bold = format.fontWeight() >= QFont::Bold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    if (format.foreground().style() != Qt::NoBrush)
        run.color = static_cast<std::int32_t>(format.foreground().color().rgb() & 0xFFFFFF);
    if (format.background().style() != Qt::NoBrush)
        run.background = static_cast<std::int32_t>(format.background().color().rgb() & 0xFFFFFF);
    return run;
}

}  // namespace

RRtfDocument HELP_FROMQT(const QTextDocument& document)
{
    RRtfDocument rtf;
    const QFont standard = document.defaultFont();
    // Each block becomes one paragraph. A block without fragments still adds an empty one, so
    // blank lines survive the way there and back.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RRtfParagraph paragraph;
        paragraph.align = alignOf(block.blockFormat().alignment());
        paragraph.bullet = block.textList() != nullptr;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                RTF_APPEND(paragraph, lookOf(fragment.charFormat(), standard), fragment.text().toStdString());
        }
        rtf.paragraphs.push_back(std::move(paragraph));
    }
    return rtf;
}

void HELP_TOQT(const RRtfDocument& rtf, QTextDocument& document)
{
    document.clear();
    QTextCursor cursor(&document);
    // The list that the next bulleted paragraph joins. A plain paragraph resets it, so bullet,
    // bullet, plain, bullet makes two lists, the first with two items.
    QTextList* list = nullptr;
    bool first = true;
    for (const RRtfParagraph& paragraph : rtf.paragraphs) {
        QTextBlockFormat format;
        format.setAlignment(alignmentOf(paragraph.align));
        // A cleared document still has one empty block, which the first paragraph takes over;
        // inserting a block for it too would leave an empty line at the top.
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format, QTextCharFormat());
        first = false;
        if (!paragraph.bullet)
            list = nullptr;
        else if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(QTextListFormat::ListDisc);
        for (const RRtfRun& run : paragraph.runs) cursor.insertText(toQt(run.text), formatOf(run));
    }
    // Without this, Undo could take back the filling itself and bring up an empty or former text.
    document.clearUndoRedoStacks();
    document.setModified(false);
}

THelpForm::THelpForm()
{
    setWindowTitle(HELP_CAPTION);
    edit = new QTextEdit(this);
    setCentralWidget(edit);
    // The menus and tool bars take their entries from the actions map, so makeActions has to fill
    // it first.
    makeActions();
    makeMenus();
    makeToolBar();
    for (QLabel*& panel : panels) {
        panel = new QLabel(this);
        panel->setMinimumWidth(60);
        statusBar()->addWidget(panel);
    }
    // Fires for the form's own filling as well as for typing; edited tells them apart by the
    // filling flag.
    connect(edit->document(), &QTextDocument::contentsChanged, this, [this] { edited(); });
    for (auto signal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
        connect(edit, signal, this, [this] { refresh(); });
    connect(edit, &QTextEdit::currentCharFormatChanged, this, [this] { refresh(); });
    connect(edit, &QTextEdit::undoAvailable, this, [this] { refresh(); });
    // Paste depends on what the clipboard holds, which other programs can change at any time.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { refresh(); });
    resize(600, 420);

    sub = SHELL_ADDWINDOW(this);
    // The window lives for the whole run; closing only hides it.
    if (sub) sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // Watches the outer window, whose Show event can come from the area as well as from showForm.
    frame()->installEventFilter(this);
    putAway();
    HELPFORM = this;
    // From here on HELP_WRITEBACK reaches this form, so code that reads the text can first fetch a
    // pending edit.
    HELP_SETWRITEBACK([this] { writeBack(); });
    // A new or opened game replaces the text: an open window shows it and keeps it for No;
    // an edit not written yet goes with the old one.
    listening = CHANGES().LISTEN([this](const RChange& change) {
        if (change.what != TChange::Project) return;
        unwritten = false;
        if (!shown()) return;
        showText();
        kept = HELP_KEEP();
        changedMark = false;
    });
}

THelpForm::~THelpForm()
{
    // The last chance to store a pending edit, while the editor still exists. The hook and the
    // listener hold this pointer, so both are taken away before the form is gone.
    writeBack();
    HELP_SETWRITEBACK({});
    listening.stop();
    if (HELPFORM == this) HELPFORM = nullptr;
}

void THelpForm::makeActions()
{
    struct RItem {
        THelpCommand command;
        const char* caption;
        QKeySequence keys;
        bool checkable;
    };
    const RItem items[] = {
        {THelpCommand::LoadFile, "&Load from a file...", {}, false},
        {THelpCommand::SaveFile, "&Save to a file...", {}, false},
        {THelpCommand::Options, "&Options...", {}, false},
        {THelpCommand::Print, "&Print...", QKeySequence::Print, false},
        {THelpCommand::CloseSaving, "Close saving changes", {}, false},
        {THelpCommand::Undo, "&Undo", QKeySequence::Undo, false},
        {THelpCommand::Cut, "Cu&t", QKeySequence::Cut, false},
        {THelpCommand::Copy, "&Copy", QKeySequence::Copy, false},
        {THelpCommand::Paste, "&Paste", QKeySequence::Paste, false},
        {THelpCommand::SelectAll, "Select &all", QKeySequence::SelectAll, false},
        {THelpCommand::GotoLine, "&Goto line", QKeySequence(Qt::CTRL | Qt::Key_G), false},
        {THelpCommand::Font, "&Font...", {}, false},
        {THelpCommand::Bold, "&Bold", QKeySequence::Bold, true},
        {THelpCommand::Italic, "&Italic", QKeySequence::Italic, true},
        {THelpCommand::Underline, "&Underline", QKeySequence::Underline, true},
        {THelpCommand::TextColor, "Text C&olor...", {}, false},
        {THelpCommand::BackgroundColor, "B&ackground Color...", {}, false},
        {THelpCommand::AlignLeft, "Align &Left", {}, true},
        {THelpCommand::AlignCenter, "Align &Center", {}, true},
        {THelpCommand::AlignRight, "Align &Right", {}, true},
        {THelpCommand::Bullets, "Bulleted Li&st", {}, true},
    };
    for (const RItem& item : items) {
        auto* act = new QAction(item.caption, this);
        act->setShortcut(item.keys);
        // The window's keys act while it has the focus, never on the main window's.
        act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        act->setCheckable(item.checkable);
        // Adding the action to the window itself makes the window the widget that the shortcut's
        // context is measured from.
        addAction(act);
        const THelpCommand command = item.command;
        // Qt sends triggered when the user picks an action, not when setChecked changes it, so
        // refresh can set the check marks without running commands. The command is captured by
        // value because the table ends with this method.
        connect(act, &QAction::triggered, this, [this, command] { run(command); });
        actions[command] = act;
    }
}

void THelpForm::makeMenus()
{
    const auto add = [this](QMenu* menu, std::initializer_list<THelpCommand> commands) {
        for (const THelpCommand command : commands) menu->addAction(actions[command]);
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, {THelpCommand::LoadFile, THelpCommand::SaveFile});
    file->addSeparator();
    add(file, {THelpCommand::Options, THelpCommand::Print});
    file->addSeparator();
    add(file, {THelpCommand::CloseSaving});
    QMenu* editMenu = menuBar()->addMenu("&Edit");
    add(editMenu, {THelpCommand::Undo});
    editMenu->addSeparator();
    add(editMenu, {THelpCommand::Cut, THelpCommand::Copy, THelpCommand::Paste, THelpCommand::SelectAll});
    editMenu->addSeparator();
    add(editMenu, {THelpCommand::GotoLine});
    QMenu* format = menuBar()->addMenu("F&ormat");
    add(format, {THelpCommand::Font, THelpCommand::Bold, THelpCommand::Italic, THelpCommand::Underline});
    format->addSeparator();
    add(format, {THelpCommand::TextColor, THelpCommand::BackgroundColor});
    format->addSeparator();
    add(format, {THelpCommand::AlignLeft, THelpCommand::AlignCenter, THelpCommand::AlignRight, THelpCommand::Bullets});
}

void THelpForm::makeToolBar()
{
    QToolBar* bar = addToolBar("Format");
    bar->setMovable(false);
    actions[THelpCommand::CloseSaving]->setToolTip("Close saving changes");
    bar->addAction(actions[THelpCommand::CloseSaving]);
    bar->addSeparator();
    bar->addAction(actions[THelpCommand::Options]);
    bar->addAction(actions[THelpCommand::Print]);
    // The font, the style and the paragraph buttons go on rows of their own, so that a
    // narrow window hides none of them.
    addToolBarBreak();
    bar = addToolBar("Format");
    bar->setMovable(false);
    fontNames = new QFontComboBox(bar);
    SHELL_FONTBOX(fontNames, 14);
    bar->addWidget(fontNames);
    fontSize = new QSpinBox(bar);
    fontSize->setRange(1, 1638);
    bar->addWidget(fontSize);
    // Each inner list becomes a tool bar on a row of its own.
    for (const auto& row : {std::initializer_list<THelpCommand>{THelpCommand::Bold, THelpCommand::Italic,
                                                                 THelpCommand::Underline, THelpCommand::TextColor,
                                                                 THelpCommand::BackgroundColor},
                             std::initializer_list<THelpCommand>{THelpCommand::AlignLeft, THelpCommand::AlignCenter,
                                                                 THelpCommand::AlignRight, THelpCommand::Bullets}}) {
        addToolBarBreak();
        QToolBar* more = addToolBar("Format");
        more->setMovable(false);
        for (const THelpCommand command : row) more->addAction(actions[command]);
    }
    connect(fontNames, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // refresh also sets this box, to show the font at the caret; without the test that would
        // apply the font to the text as if the user had chosen it.
        if (filling) return;
        applyLook([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{font.family()}); });
    });
    connect(fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        // The box shows whole points: text of 10.5 points appears as 10. Without this test, merely
        // placing the caret there would resize the text to 10.
        if (filling) return;
        applyLook([&](QTextCharFormat& f) { f.setFontPointSize(size); });
    });
}

// The window to show, hide, enable or close: the area's sub-window when there is one, else the
// form itself.
QWidget* THelpForm::frame()
{
    return sub ? static_cast<QWidget*>(sub) : this;
}

bool THelpForm::shown() const
{
    return sub ? sub->isVisible() : isVisible();
}

void THelpForm::putAway()
{
    frame()->hide();
    // The area activates (and, after a maximised window, maximises and shows) a window it
    // holds; a disabled one it leaves alone, so the hidden window comes back only here.
    frame()->setEnabled(false);
}

void THelpForm::prepareShow()
{
    // A window hidden by a test run shows its edits again.
    writeBack();
    showText();
    // Taken anew at each opening and after the pending edit was stored, so No returns to the text
    // this opening began with.
    kept = HELP_KEEP();
    changedMark = false;
    closeSaving = false;
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event)
{
    // Shown by anything else, the window still shows the game's text, never a stale one
    // that a close with saving would write back.
    if (watched == frame() && event->type() == QEvent::Show && !opening) prepareShow();
    // The event is only observed; it goes on to its usual handling.
    return QMainWindow::eventFilter(watched, event);
}

void THelpForm::showForm()
{
    if (!shown()) {
        // Keeps the Show event raised below from making eventFilter prepare the window a second
        // time.
        opening = true;
        prepareShow();
        // putAway disabled the frame, so it has to be enabled again before the user can work in
        // it.
        frame()->setEnabled(true);
        frame()->show();
        // When the frame is a sub-window, this makes sure that the form inside it is visible as
        // well.
        show();
        opening = false;
        CORRECTMDIPOSITION(this);
    }
    frame()->raise();
    if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    edit->setFocus();
    // The refresh inside prepareShow did nothing because the window was still hidden, so the
    // buttons and panels are brought up to date here.
    refresh();
}

// Hides without closing: no question is asked and the kept copy is not dropped. A pending edit
// stays in the editor until HELP_WRITEBACK or the next showing stores it.
void THelpForm::hideForTestRun()
{
    putAway();
}

void THelpForm::showText()
{
    // Holds back edited, so that putting the stored text on screen neither marks the game changed
    // nor schedules a write over the stored bytes.
    filling = true;
    RRtfDocument rtf;
    // A text that cannot be read shows empty; its bytes stay until the text is edited.
    RTF_READ(HELP_SETTINGS.text, rtf);
    HELP_TOQT(rtf, *edit->document());
    edit->moveCursor(QTextCursor::Start);
    showColor();
    filling = false;
    // Has to follow the reset of filling, since refresh returns at once while it is set.
    refresh();
}

void THelpForm::showColor()
{
    QPalette palette = edit->palette();
    // Only the Base colour is replaced. A system colour is looked up under ToolTipBase, which
    // stays as it was, so repeated calls give the same result.
    palette.setColor(QPalette::Base, colorOf(HELP_SETTINGS.color, palette));
    edit->setPalette(palette);
}

void THelpForm::edited()
{
    if (filling) return;
    // Converting the whole document at every key would make typing in a long text slow:
    // the text is written when something reads it (HELP_WRITEBACK), so that a save or
    // build at any moment still takes what is shown.
    unwritten = true;
    HELP_CHANGE();
    // Counts for this opening only, unlike HELP_CHANGED, which may already have been set before
    // the window opened.
    changedMark = true;
    refresh();
}

void THelpForm::writeBack()
{
    // With no edit pending the stored bytes stay exactly as they are; a text that was only looked
    // at is not converted and written anew.
    if (!unwritten) return;
    unwritten = false;
    HELP_SETTINGS.text = RTF_WRITE(HELP_FROMQT(*edit->document()));
}

void THelpForm::refresh()
{
    // The flag also stops recursion: setting the boxes below raises signals that could lead back
    // here.
    if (!shown() || filling) return;
    filling = true;
    const QTextCharFormat look = edit->currentCharFormat();
    actions[THelpCommand::Bold]->setChecked(look.fontWeight() >= QFont::Bold);
    actions[THelpCommand::Italic]->setChecked(look.fontItalic());
    actions[THelpCommand::Underline]->setChecked(look.fontUnderline());
    const RRtfRun run = lookOf(look, edit->document()->defaultFont());
    // Half points to whole ones, rounded down: 21 shows as 10. A run of half a point would give 0,
    // below the box's range, so 1 is the least.
    fontSize->setValue(std::max(1, run.size / 2));
    fontNames->setCurrentFont(QFont(toQt(run.font)));
    const QTextCursor cursor = edit->textCursor();
    const TRtfAlign align = alignOf(edit->alignment());
    // There is no button for justified text, so it shows as left aligned.
    actions[THelpCommand::AlignLeft]->setChecked(align == TRtfAlign::Left || align == TRtfAlign::Justify);
    actions[THelpCommand::AlignCenter]->setChecked(align == TRtfAlign::Center);
    actions[THelpCommand::AlignRight]->setChecked(align == TRtfAlign::Right);
    actions[THelpCommand::Bullets]->setChecked(cursor.currentList() != nullptr);
    actions[THelpCommand::Copy]->setEnabled(cursor.hasSelection());
    actions[THelpCommand::Cut]->setEnabled(cursor.hasSelection());
    // Only text counts: a clipboard holding just a picture leaves Paste disabled.
    actions[THelpCommand::Paste]->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    const bool canUndo = edit->document()->isUndoAvailable();
    actions[THelpCommand::Undo]->setEnabled(canUndo);
    // Both numbers count from 0, and the line is the paragraph's number, so a long paragraph
    // wrapped over several rows is still one line.
    const std::array<std::string, 3> texts = HELP_STATUSTEXTS(cursor.blockNumber(), cursor.positionInBlock(), canUndo);
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setText(toQt(texts[i]));
    filling = false;
}

std::array<std::string, 3> THelpForm::statusTexts() const
{
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < panels.size(); ++i) texts[i] = panels[i]->text().toStdString();
    return texts;
}

void THelpForm::applyLook(const std::function<void(QTextCharFormat&)>& change)
{
    // Starts from the look at the caret, so what the change does not touch stays. Qt applies the
    // result to the selection, or, without one, to what is typed next.
    QTextCharFormat look = edit->currentCharFormat();
    change(look);
    edit->setCurrentCharFormat(look);
    refresh();
}

void THelpForm::setBullets(bool on)
{
    QTextCursor cursor = edit->textCursor();
    // Groups the steps over all paragraphs, so that one Undo takes them back together.
    cursor.beginEditBlock();
    if (on) {
        // A caret already in a list leaves that list alone instead of starting another.
        if (!cursor.currentList()) cursor.createList(QTextListFormat::ListDisc);
    } else {
        QTextDocument* document = edit->document();
        // Walks from the paragraph where the selection starts to the one where it ends, both
        // included; without a selection they are the same paragraph.
        QTextBlock block = document->findBlock(cursor.selectionStart());
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        for (;; block = block.next()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor at(block);
                // Read after the removal, because taking a block out of its list gives it the
                // list's indent. Setting that to 0 brings the text back to the margin.
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                at.setBlockFormat(format);
            }
            if (block == last || !block.isValid()) break;
        }
    }
    cursor.endEditBlock();
    refresh();
}

void THelpForm::run(THelpCommand command)
{
    switch (command) {
    case THelpCommand::LoadFile: loadFile(); break;
    case THelpCommand::SaveFile: saveFile(); break;
    case THelpCommand::Options: HELP_SHOWOPTIONS(); break;
    case THelpCommand::Print: break;
    case THelpCommand::CloseSaving:
        // close calls closeEvent before it returns, so the flag must be set first. It is cleared
        // again if the window refuses to close, so that a later ordinary close still asks.
        closeSaving = true;
        if (!frame()->close()) closeSaving = false;
        break;
    case THelpCommand::Undo: edit->undo(); break;
    case THelpCommand::Cut: edit->cut(); break;
    case THelpCommand::Copy: edit->copy(); break;
    case THelpCommand::Paste: edit->paste(); break;
    case THelpCommand::SelectAll: edit->selectAll(); break;
    case THelpCommand::GotoLine: gotoLine(); break;
    case THelpCommand::Font: {
        const RRtfRun run = lookOf(edit->currentCharFormat(), edit->document()->defaultFont());
        RTextFont font;
        font.name = run.font;
        // The font dialog takes whole points, so a run size of 21 is offered as 10.
        font.size = run.size / 2;
        font.color = run.color >= 0 ? storedOf(QColor::fromRgb(static_cast<QRgb>(run.color))) : 0;
        font.bold = run.bold;
        font.italic = run.italic;
        font.underline = run.underline;
        const std::optional<std::string> chosen = EDITORDIALOGS().font(FONTTOSTRING(font));
        if (!chosen) break;
        const RTextFont picked = STRINGTOFONT(*chosen);
        applyLook([&](QTextCharFormat& f) {
            f.setFontFamilies(QStringList{toQt(picked.name)});
            // A size of 0 or less leaves the present size alone.
            if (picked.size > 0) f.setFontPointSize(picked.size);
            f.setFontWeight(picked.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(picked.italic);
            f.setFontUnderline(picked.underline);
            // The mask drops the high bit, so that colorOf takes the value as a plain colour and
            // not as a system one.
            f.setForeground(colorOf(picked.color & 0xFFFFFF, edit->palette()));
        });
        break;
    }
    case THelpCommand::Bold: {
        // Qt has already toggled the action when triggered arrives, so isChecked is the state the
        // user wants.
        const bool on = actions[command]->isChecked();
        applyLook([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
        break;
    }
    case THelpCommand::Italic: {
        const bool on = actions[command]->isChecked();
        applyLook([&](QTextCharFormat& f) { f.setFontItalic(on); });
        break;
    }
    case THelpCommand::Underline: {
        const bool on = actions[command]->isChecked();
        applyLook([&](QTextCharFormat& f) { f.setFontUnderline(on); });
        break;
    }
    case THelpCommand::TextColor: {
        const QTextCharFormat look = edit->currentCharFormat();
        // Text without a colour of its own is drawn in the palette's text colour, so the dialog
        // starts with that.
        const QColor now = look.foreground().style() != Qt::NoBrush ? look.foreground().color() : edit->palette().color(QPalette::Text);
        const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(storedOf(now));
        if (!chosen) break;
        applyLook([&](QTextCharFormat& f) { f.setForeground(colorOf(*chosen & 0xFFFFFF, edit->palette())); });
        break;
    }
    case THelpCommand::BackgroundColor: {
        const std::optional<std::int32_t> chosen =
            EDITORDIALOGS().colour(storedOf(colorOf(HELP_SETTINGS.color, edit->palette())));
        if (!chosen) break;
        // This is the colour of the whole window, not of the selected text, and is stored outside
        // the document. edited therefore never sees it, and the change has to be marked here by
        // hand.
        HELP_SETTINGS.color = *chosen & 0xFFFFFF;
        HELP_CHANGE();
        changedMark = true;
        showColor();
        break;
    }
    // Clicking an align button that is already checked toggles it off; refresh checks it again
    // from the text's real alignment.
    case THelpCommand::AlignLeft: edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); refresh(); break;
    case THelpCommand::AlignCenter: edit->setAlignment(Qt::AlignHCenter); refresh(); break;
    case THelpCommand::AlignRight: edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); refresh(); break;
    case THelpCommand::Bullets: setBullets(actions[command]->isChecked()); break;
    }
}

void THelpForm::loadFile()
{
    common::RFileDialog options;
    options.title = "File to load information from";
    options.filter = HELP_FILEFILTER;
    options.defaultExtension = ".rtf";
    const std::string file = common::DIALOGS().openFile(options);
    if (file.empty()) return;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RRtfDocument rtf;
    // A file that could not be opened leaves the stream failed but not at its end, and loading
    // stops here.
    if (!in.good() && !in.eof()) return;
    // Read into a separate document first, so that an unreadable file leaves the editor and the
    // stored text untouched.
    if (!RTF_READ(bytes, rtf)) {
        common::SHOWMESSAGE("Cannot read " + file + " as Rich Text.", common::TDialogKind::Error);
        return;
    }
    // Offered as the file name by the next save.
    lastFile = file;
    filling = true;
    HELP_TOQT(rtf, *edit->document());
    filling = false;
    // The file's own bytes, until the text is edited.
    unwritten = false;
    HELP_SETTINGS.text = bytes;
    // Filling kept edited from running, so both marks are set here; closing then asks about the
    // loaded text too.
    HELP_CHANGE();
    changedMark = true;
    refresh();
}

void THelpForm::saveFile()
{
    common::RFileDialog options;
    options.title = "File to write information to";
    options.filter = HELP_FILEFILTER;
    options.defaultExtension = ".rtf";
    options.fileName = lastFile;
    std::string file = common::DIALOGS().saveFile(options);
    if (file.empty()) return;
    // A name without an extension gets one: "notes" becomes "notes.rtf", while "notes.txt" stays.
    if (std::filesystem::path(file).extension().empty()) file += ".rtf";
    // Stores a pending edit first, so that the file gets the text as shown.
    writeBack();
    if (const common::RFileWrite written = common::FILE_REPLACE(file, HELP_SETTINGS.text); !written)
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Cannot write " + file, written), common::TDialogKind::Error);
}

void THelpForm::gotoLine()
{
    QTextCursor cursor = edit->textCursor();
    const std::optional<std::int32_t> line = HELP_ASKLINE(cursor.blockNumber());
    if (!line) return;
    const int last = edit->document()->blockCount() - 1;
    // Of ten paragraphs, 25 goes to the last, number 9, and -3 to number 0.
    const QTextBlock block = edit->document()->findBlockByNumber(std::clamp(*line, 0, last));
    // Moves the anchor along with the caret, so an earlier selection is dropped.
    cursor.setPosition(block.position());
    edit->setTextCursor(cursor);
    refresh();
}

void THelpForm::closeEvent(QCloseEvent* event)
{
    const THelpClose answer = HELP_CLOSEANSWER(closeSaving, changedMark);
    // Holds for one attempt only, whatever the answer.
    closeSaving = false;
    if (answer == THelpClose::Stay) {
        event->ignore();
        return;
    }
    if (answer == THelpClose::Restore) {
        // The dropped edit must no longer count as pending, or a write-back would put it over the
        // restored text.
        unwritten = false;
        HELP_RESTORE(kept);
        showText();
    }
    // Stores the edit when the answer was Keep; after a restore nothing is pending and this does
    // nothing.
    writeBack();
    kept = {};
    changedMark = false;
    event->accept();
    // As in putAway, a disabled sub-window is left alone by the area until showForm enables it.
    if (sub) sub->setEnabled(false);
}

void HELP_SHOWFORM()
{
    // Made on its first opening, so that the editor's start does not build it hidden.
    if (!HELPFORM) new THelpForm();
    // The constructor has set HELPFORM itself, so the pointer is valid here on the first call too.
    HELPFORM->showForm();
}

void HELP_EDITPROPERTIES()
{
    HELP_SHOWFORM();
}

}  // namespace vorge
