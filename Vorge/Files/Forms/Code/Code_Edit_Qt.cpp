// Code_Edit_Qt.cpp: the code control and its lexer.
#include "Forms/Code/Code_Edit_Qt.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

#include "Code/Code_Changes.h"
#include "Forms/Code/Code_Form.h"
#include "Code/Code_Help.h"
#include "Support/Support_OS.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

using TBase = QsciScintillaBase;

// The indent amount of the preferences; a tab stop of no width would not move the caret.
int indentAmount()
{
    // tab() divides by this amount too, so it must never be 0.
    return std::max(1, PREF_INDENTVALUE);
}

// The margins of the gutter, left to right, and the markers of the middle two.
enum TMargin : int { MARGIN_NUMBERS = 0, MARGIN_MARKS = 1, MARGIN_CHANGES = 2, MARGIN_FOLDS = 3, MARGIN_COUNT = 4 };
// Marker numbers are bit positions in the margin masks and in what markersAtLine returns, hence
// the 1 << kMarkMarker below.
constexpr int kMarkMarker = 0;
constexpr int kChangeMarker = 1;
// The line of the first error the check found, shown by its background.
constexpr int kErrorMarker = 2;

// A block this deep or deeper folds as one of this depth.
constexpr int kMaxFoldDepth = TBase::SC_FOLDLEVELNUMBERMASK - TBase::SC_FOLDLEVELBASE;

QColor preferenceColour(std::int32_t bgr)
{
    // The preferences keep red in the lowest byte and blue in the third: 0xFF8000 is red 0, green
    // 0x80, blue 0xFF.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::KeyboardModifiers modifiersOf(common::TShiftState shift)
{
    Qt::KeyboardModifiers out;
    if (shift & common::SS_SHIFT) out |= Qt::ShiftModifier;
    if (shift & common::SS_ALT) out |= Qt::AltModifier;
    if (shift & common::SS_CTRL) out |= Qt::ControlModifier;
    if (shift & common::SS_META) out |= Qt::MetaModifier;
    return out;
}

// The system's editing keystrokes and the commands of the component they stand for.
struct RSystemKey {
    QsciCommand::Command command;
    int key;
    common::TShiftState shift;
};
constexpr RSystemKey kSystemKeys[] = {
    {QsciCommand::Undo, common::SYS_UNDOKEY, common::SYS_UNDOSHIFT},
    {QsciCommand::Redo, common::SYS_REDOKEY, common::SYS_REDOSHIFT},
    {QsciCommand::SelectionCut, common::SYS_CUTKEY, common::SYS_CUTSHIFT},
    {QsciCommand::SelectionCopy, common::SYS_COPYKEY, common::SYS_COPYSHIFT},
    {QsciCommand::Paste, common::SYS_PASTEKEY, common::SYS_PASTESHIFT},
    {QsciCommand::SelectAll, common::SYS_SELECTALL, common::SYS_SELECTALLSHIFT},
};

// The system keystroke's command of a key press, if it is one.
const RSystemKey* systemKeyOf(const QKeyEvent* event)
{
    // Only these four modifiers count. The keypad flag does not prevent a match, while an extra
    // Shift does, since the comparison is exact.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const RSystemKey& key : kSystemKeys)
        if (event->key() == key.key && mods == modifiersOf(key.shift)) return &key;
    return nullptr;
}

// The line end state the lexer keeps per line: where the line ended (in code, a comment or
// a string) and the depth of blocks after it.
int packState(int state, int depth)
{
    // The state must fit in the two low bits, 0 to 3. State 2 at depth 3 packs to 14, and
    // styleText takes it apart again as 14 & 3 = 2 and 14 >> 2 = 3.
    return state | (depth << 2);
}

}  // namespace

// ---- the lexer

CCodeLexer::CCodeLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString CCodeLexer::description(int style) const
{
    // The names are indexed by style number, so their order must follow the colour numbers; an
    // empty description tells the component that a style does not exist.
    static const char* const names[] = {"Normal",     "Keyword", "Comment",  "Object", "Room",     "Sprite",
                                        "Sound",      "Background", "Script", "Local",  "Global",   "Function",
                                        "Constant",   "Path",    "Font",     "Time line", "Plain"};
    return style >= 0 && style <= kPlainStyle ? QString(names[style]) : QString();
}

QColor CCodeLexer::defaultColor(int style) const
{
    // The plain style has no entry in the preferences and takes the text colour of the
    // application's palette.
    if (style >= 0 && style < kPlainStyle) return preferenceColour(PREF_COLORS[std::size_t(style)]);
    return QApplication::palette().color(QPalette::Text);
}

void CCodeLexer::setColouring(bool colour)
{
    if (colour == on) return;
    on = colour;
    refresh();
}

void CCodeLexer::refresh()
{
    // With colouring off, names and colours need no update, but the text is still restyled, so
    // that turning colouring off takes effect at once.
    if (on) {
        colours.refreshNames();
        for (int i = 0; i < kPlainStyle; ++i) setColor(preferenceColour(PREF_COLORS[std::size_t(i)]), i);
    }
    restyle();
}

void CCodeLexer::setTextFont(const QFont& font)
{
    setDefaultFont(font);
    // A style of -1 means all styles.
    setFont(font, -1);
}

void CCodeLexer::restyle()
{
    // Styles from 0 to the end of the document, which makes the component call styleText. Before
    // the lexer is attached there is no editor and nothing to do.
    if (QsciScintilla* e = editor()) e->SendScintilla(TBase::SCI_COLOURISE, 0L, -1L);
}

// Styles whole lines, carrying the lexical state and the block depth from each line to the next,
// and sets the fold levels on the way.
void CCodeLexer::styleText(int start, int end)
{
    QsciScintilla* e = editor();
    if (!e || end <= start) return;
    // The asked range may begin or end inside a line, but colour spans and line states belong to
    // whole lines, so it is widened to them.
    const long firstLine = e->SendScintilla(TBase::SCI_LINEFROMPOSITION, long(start));
    // Taking the last byte of the range, not the one after it, keeps a range that ends at a line
    // start from pulling in the next line.
    const long lastLine = e->SendScintilla(TBase::SCI_LINEFROMPOSITION, long(end - 1));
    const long from = e->SendScintilla(TBase::SCI_POSITIONFROMLINE, firstLine);
    const long to = lastLine + 1 < e->SendScintilla(TBase::SCI_GETLINECOUNT)
                        ? e->SendScintilla(TBase::SCI_POSITIONFROMLINE, lastLine + 1)
                        : e->SendScintilla(TBase::SCI_GETLENGTH);
    // This points into the component's own buffer, not a copy, so the text must not change while
    // the loop reads it.
    const auto* bytes = reinterpret_cast<const char*>(e->SendScintilla(TBase::SCI_GETRANGEPOINTER, from, to - from));
    if (!bytes) return;
    const std::string_view text(bytes, std::size_t(to - from));

    // Work resumes from what was stored for the line above; the first line starts in state 0 at
    // depth 0.
    const int before = firstLine > 0 ? int(e->SendScintilla(TBase::SCI_GETLINESTATE, firstLine - 1)) : 0;
    int state = before & 3;
    int depth = before >> 2;
    // One style byte per byte of text, so spans are placed by byte offset. What no span covers
    // keeps this style.
    styles.assign(text.size(), char(on ? CODECOLOUR_NORMAL : kPlainStyle));
    std::size_t lineStart = 0;
    for (long line = firstLine; line <= lastLine; ++line) {
        // The last line may have no line feed; find then returns npos, and the minimum turns it
        // into the end of the text.
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view content = text.substr(lineStart, lineEnd - lineStart);
        std::int32_t braces = 0;
        // Runs even with colouring off, because folding needs the brace count and the next line
        // needs the state.
        const int after = colours.line(content, state, spans, &braces);
        if (on)
            for (const RColourSpan& span : spans)
                std::fill_n(styles.begin() + std::ptrdiff_t(lineStart + std::size_t(span.start)), span.length,
                            char(span.colour));
        // A line's fold level is the depth it starts at; it heads a fold when it opens more
        // blocks than it closes.
        const int next = std::clamp(depth + braces, 0, kMaxFoldDepth);
        // A line at depth 1 that opens one more block gets base + 1 and the header flag, and the
        // next line gets base + 2. The clamp above keeps surplus closing braces from taking the
        // depth below 0.
        int level = TBase::SC_FOLDLEVELBASE + depth;
        if (next > depth) level |= TBase::SC_FOLDLEVELHEADERFLAG;
        if (e->SendScintilla(TBase::SCI_GETFOLDLEVEL, line) != level) e->SendScintilla(TBase::SCI_SETFOLDLEVEL, line, long(level));
        // A later call that starts on the following line reads this instead of going through the
        // text from the top.
        e->SendScintilla(TBase::SCI_SETLINESTATE, line, long(packState(after, next)));
        state = after;
        depth = next;
        lineStart = lineEnd + 1;
    }
    // Styling begins at the start of the first whole line, where the styles buffer begins, not at
    // the position asked for.
    startStyling(int(from));
    e->SendScintilla(TBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
}

// ---- the control

TCodeEdit::TCodeEdit(QWidget* parent) : QsciScintilla(parent), colouring(new CCodeLexer(this))
{
    // The document is held as UTF-8, so positions and lengths exchanged with the component are
    // bytes, not characters.
    setUtf8(true);
    setEolMode(EolUnix);
    setLexer(colouring);
    setIndentationsUseTabs(false);
    followPreferences();
    setBraceMatching(SloppyBraceMatch);
    setMatchedBraceBackgroundColor(QColor(0xB0, 0xD8, 0xFF));
    setUnmatchedBraceForegroundColor(Qt::red);
    // The caret goes on past the end of a line; typing there fills the gap with spaces.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, static_cast<unsigned long>(SCVS_USERACCESSIBLE));
    // The scroll width starts at 1 pixel and grows with the widest line shown; the component's
    // large default would allow scrolling over empty space.
    setScrollWidth(1);
    setScrollWidthTracking(true);

    setMargins(MARGIN_COUNT);
    setMarginType(MARGIN_NUMBERS, NumberMargin);
    setMarginLineNumbers(MARGIN_NUMBERS, true);
    // An empty mask keeps all markers out of the number margin.
    setMarginMarkerMask(MARGIN_NUMBERS, 0);
    setMarginType(MARGIN_MARKS, SymbolMargin);
    setMarginMarkerMask(MARGIN_MARKS, 1 << kMarkMarker);
    setMarginSensitivity(MARGIN_MARKS, true);
    setMarginWidth(MARGIN_MARKS, 14);
    markerDefine(Bookmark, kMarkMarker);
    setMarkerBackgroundColor(QColor(0x30, 0x60, 0xC0), kMarkMarker);
    setMarginType(MARGIN_CHANGES, SymbolMargin);
    setMarginMarkerMask(MARGIN_CHANGES, 1 << kChangeMarker);
    setMarginWidth(MARGIN_CHANGES, 4);
    markerDefine(FullRectangle, kChangeMarker);
    setMarkerBackgroundColor(QColor(0xF0, 0xC0, 0x00), kChangeMarker);
    // No margin's mask includes this marker, so it shows as the background of the line itself.
    markerDefine(Background, kErrorMarker);
    setMarkerBackgroundColor(CODEEDIT_ERRORCOLOUR, kErrorMarker);
    setFolding(BoxedTreeFoldStyle, MARGIN_FOLDS);
    // A little room between the gutter and the first letter of a line.
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 4L);

    bindSystemKeystrokes();
    connect(this, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == MARGIN_MARKS) toggleMark(line);
    });
    connect(this, &QsciScintilla::linesChanged, this, &TCodeEdit::fitNumberMargin);
    connect(this, &QsciScintilla::textChanged, this, &TCodeEdit::changesPending);
    // Of the ten values of this signal only the modification type matters for counting undo steps.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int modificationType, const char*, int, int, int, int, int, int, int) {
                noteModified(modificationType);
            });
    applyPreferenceFont();
    // Makes the empty text the base that later changes are compared with.
    setText(std::string());
}

// Returns the text with the spaces and tabs at the end of each line left out, and the document
// itself unchanged: "a  \nb\t" comes back as "a\nb". A final line feed is kept.
std::string TCodeEdit::text() const
{
    const long size = SendScintilla(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const std::string_view all(bytes ? bytes : "", bytes ? std::size_t(size) : 0);
    std::string out;
    out.reserve(all.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t end = std::min(all.find('\n', from), all.size());
        std::size_t kept = end;
        while (kept > from && (all[kept - 1] == ' ' || all[kept - 1] == '\t')) --kept;
        out.append(all, from, kept - from);
        if (end == all.size()) break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

// Loads a text and makes it the base for the change marks. The replacement itself can still be
// undone until clearUndo is called.
void TCodeEdit::setText(const std::string& text)
{
    replaceText(CODE_LFLINES(text));
    const long size = SendScintilla(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    // The base is read back from the component, so that it matches exactly what later comparisons
    // will read there.
    original.assign(bytes ? bytes : "", bytes ? std::size_t(size) : 0);
    // These lines are views into original, so the two must always be renewed together.
    originalLines = CODE_SPLITLINES(original);
    markerDeleteAll(kChangeMarker);
    // The replacement above may have queued a comparison; with the flag cleared, the queued call
    // does nothing.
    marksPending = false;
}

void TCodeEdit::setText(const QString& text) { setText(text.toStdString()); }

void TCodeEdit::replaceText(std::string_view bytes)
{
    SendScintilla(SCI_SETTARGETSTART, 0UL);
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)));
    // The length is passed along, so the bytes need no terminating zero.
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
}

// Lines and columns count from 1 for callers and from 0 in the component.
std::int32_t TCodeEdit::caretLine() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

// With the caret 3 places past the end of a line of 5 characters, the result is 5 + 1 + 3 = 9.
std::int32_t TCodeEdit::caretColumn() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    // Past the line's end the caret stands in virtual space.
    return index + 1 + std::int32_t(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
}

std::int32_t TCodeEdit::lineCount() const
{
    return lines();
}

void TCodeEdit::gotoLine(std::int32_t line)
{
    line = std::clamp(line, 1, lineCount());
    setCursorPosition(line - 1, 0);
    // Opens any fold that hides the line.
    ensureLineVisible(line - 1);
    reportCaret();
}

void TCodeEdit::selectLine(std::int32_t line)
{
    line = std::clamp(line, 1, lineCount());
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line - 1));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(line - 1));
    // The selection leaves out the line end and puts the caret at the end of the text.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
    ensureLineVisible(line - 1);
    reportCaret();
}

RCaretWord TCodeEdit::wordAtCaret() const
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    const std::string_view content(bytes ? bytes : "", bytes ? std::size_t(end - start) : 0);
    // CODE_WORDAT works with offsets in the line, while the result holds positions in the
    // document: a word at 4 to 9 of a line that starts at 40 is returned as 44 to 49. They hold
    // only until the text changes.
    const RWordPlace place = CODE_WORDAT(content, std::size_t(caret - start));
    return {int(start + long(place.start)), int(start + long(place.end)),
            std::string(content.substr(place.start, place.end - place.start))};
}

void TCodeEdit::replaceWord(const RCaretWord& word, const std::string& text)
{
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(word.start));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(word.end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
    // The caret goes behind the new text: 8 bytes put in at position 44 leave it at 52.
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(word.start + int(text.size())));
    reportCaret();
}

void TCodeEdit::clearUndo()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // The count must be reset together with the component's history, which it describes.
    undoSteps = 0;
}

void TCodeEdit::undo()
{
    // The component's history has no limit of its own, so this count applies the one in the
    // preferences. A limit lowered since takes effect here: 30 counted steps with a limit of 20
    // become 20, and a negative limit counts as 0.
    undoSteps = std::min(undoSteps, std::max(0, PREF_UNDOVALUE));
    if (!canUndo()) return;
    QsciScintilla::undo();
    // Undoing is not reported as a user's change, so noteModified does not see it and the step is
    // taken off here; redo gives it back in the same way.
    --undoSteps;
    reportCaret();
}

void TCodeEdit::redo()
{
    if (!canRedo()) return;
    QsciScintilla::redo();
    undoSteps = std::min(undoSteps + 1, std::max(0, PREF_UNDOVALUE));
    reportCaret();
}

// Counts undo steps, not single changes: the component sets SC_STARTACTION only on the first
// change of a step, so letters typed in one run count once.
void TCodeEdit::noteModified(int modificationType)
{
    // Undo and redo themselves start no step; a change of the user's after an undo starts
    // one, and the component then forgets what could be redone.
    if ((modificationType & SC_PERFORMED_USER) && (modificationType & SC_STARTACTION))
        undoSteps = std::min(undoSteps + 1, std::max(0, PREF_UNDOVALUE));
}

// Runs at every key press, so changed preferences reach an open editor with the next key; each
// setter is called only when its value differs.
void TCodeEdit::followPreferences()
{
    const int width = indentAmount();
    if (tabWidth() != width) setTabWidth(width);
    if (indentationWidth() != width) setIndentationWidth(width);
    if (autoIndent() != PREF_AUTOMATICINDENT) setAutoIndent(PREF_AUTOMATICINDENT);
}

void TCodeEdit::pastePlain()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) return;
    // The clipboard itself is rewritten as plain text, because paste() reads from it; formatted
    // content it held is gone afterwards.
    clipboard->setText(data->text());
    paste();
}

void TCodeEdit::applyPreferenceFont()
{
    QFont font(QString::fromStdString(PREF_FONTNAME), PREF_FONTSIZE > 0 ? PREF_FONTSIZE : 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The widget keeps the font under the name in the preferences, because fontDiffers compares
    // with that name; the family actually found goes only to the component's styles.
    QWidget::setFont(font);
    // The component makes its fonts from a family name alone, so it is given the family
    // the preferences' name found among the fixed-pitch ones: a name the system lacks would
    // otherwise fall back to a proportional font.
    QFont shown(font);
    shown.setFamily(QFontInfo(font).family());
    colouring->setTextFont(shown);
    // The styles outside the lexer's take the font too: the empty space past the line
    // ends is measured in the default style, and a lit bracket keeps its width.
    const QByteArray family = shown.family().toUtf8();
    for (const unsigned long style : {STYLE_DEFAULT, STYLE_BRACELIGHT, STYLE_BRACEBAD, STYLE_CONTROLCHAR}) {
        SendScintilla(SCI_STYLESETFONT, style, family.constData());
        // The component takes this size in hundredths of a point: 10 points are passed as 1000.
        SendScintilla(SCI_STYLESETSIZEFRACTIONAL, style, long(font.pointSizeF() * int(SC_FONT_SIZE_MULTIPLIER)));
    }
    setMarginsFont(shown);
    // The margin's width is measured in its font, so it is fitted after the font is set.
    fitNumberMargin();
}

bool TCodeEdit::fontDiffers() const
{
    return font().family() != QString::fromStdString(PREF_FONTNAME) || font().pointSize() != PREF_FONTSIZE;
}

// Frees a key for a shortcut of the window by unbinding it from the component's commands. The
// system's editing commands are passed over and keep their keys. Only the first keystroke of a
// sequence is looked at.
void TCodeEdit::leaveKey(const QKeySequence& key)
{
    if (key.isEmpty()) return;
    const int combined = key[0].toCombined();
    for (QsciCommand* command : standardCommands()->commands()) {
        if (std::any_of(std::begin(kSystemKeys), std::end(kSystemKeys),
                        [command](const RSystemKey& key) { return key.command == command->command(); }))
            continue;
        if (command->key() == combined) command->setKey(0);
        if (command->alternateKey() == combined) command->setAlternateKey(0);
    }
}

int TCodeEdit::gutterWidth() const
{
    int width = 0;
    for (int margin = 0; margin < MARGIN_COUNT; ++margin) width += marginWidth(margin);
    return width;
}

bool TCodeEdit::hasMark(int line) const
{
    return markersAtLine(line) & (1u << kMarkMarker);
}

// Takes a line counted from 0, as the margin click gives it, unlike markError, which counts from
// 1.
void TCodeEdit::toggleMark(int line)
{
    if (hasMark(line))
        markerDelete(line, kMarkMarker);
    else
        markerAdd(line, kMarkMarker);
}

void TCodeEdit::markError(std::int32_t line)
{
    // At most one line carries the error marker. A line outside the text, such as 0, just removes
    // it, and errorLine then returns 0.
    markerDeleteAll(kErrorMarker);
    if (line >= 1 && line <= lineCount()) markerAdd(line - 1, kErrorMarker);
}

std::int32_t TCodeEdit::errorLine() const
{
    const int line = markerFindNext(0, 1u << kErrorMarker);
    return line < 0 ? 0 : line + 1;
}

bool TCodeEdit::changeMarked(int line)
{
    // A comparison still waiting in the event queue is done now, so that the answer fits the
    // current text.
    if (marksPending) markChanges();
    return markersAtLine(line) & (1u << kChangeMarker);
}

void TCodeEdit::changesPending()
{
    // A run of changes (a replace-all, a paste of many lines) is compared once, after it.
    if (marksPending) return;
    marksPending = true;
    // The flag is tested again when the queued call runs, because setText or changeMarked may have
    // settled the matter in between. Qt drops the call if the control is destroyed first.
    QMetaObject::invokeMethod(this, [this] { if (marksPending) markChanges(); }, Qt::QueuedConnection);
}

void TCodeEdit::markChanges()
{
    marksPending = false;
    const long size = SendScintilla(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    // These lines are views into the component's buffer; the marker calls below do not alter the
    // text.
    const std::vector<std::string_view> now = CODE_SPLITLINES({bytes ? bytes : "", bytes ? std::size_t(size) : 0});
    const std::vector<bool> changed = CODE_CHANGEDLINES(originalLines, now);
    // Only lines whose mark is wrong are touched, so an edit does not remove and set again every
    // marker.
    for (std::size_t line = 0; line < changed.size(); ++line) {
        const bool marked = markersAtLine(int(line)) & (1u << kChangeMarker);
        if (changed[line] && !marked)
            markerAdd(int(line), kChangeMarker);
        else if (!changed[line] && marked)
            markerDelete(int(line), kChangeMarker);
    }
}

void TCodeEdit::fitNumberMargin()
{
    int digits = 1;
    for (int n = std::max(1, lines()); n >= 10; n /= 10) ++digits;
    // There is room for one digit more than needed and for at least four: 8 lines give max(1, 3) +
    // 1 = 4 and 1250 lines give 5. The gutter thus keeps its width up to 999 lines.
    setMarginWidth(MARGIN_NUMBERS, QString(std::max(digits, 3) + 1, QLatin1Char('9')));
}

void TCodeEdit::bindSystemKeystrokes()
{
    for (const RSystemKey& binding : kSystemKeys) {
        const int key = binding.key | int(modifiersOf(binding.shift));
        // The keystroke leaves any other command it was bound to.
        if (QsciCommand* other = standardCommands()->boundTo(key); other && other->command() != binding.command) {
            if (other->key() == key) other->setKey(0);
            if (other->alternateKey() == key) other->setAlternateKey(0);
        }
        // Only the main key is replaced; an alternate key of the command goes on working, which is
        // why keyPressEvent also looks up the component's bindings.
        if (QsciCommand* command = standardCommands()->find(binding.command)) command->setKey(key);
    }
}

bool TCodeEdit::event(QEvent* event)
{
    // The system keystrokes belong to the text, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && systemKeyOf(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the keystroke to this control as an ordinary key
        // press, which keyPressEvent then handles.
        event->accept();
        return true;
    }
    return QsciScintilla::event(event);
}

void TCodeEdit::keyPressEvent(QKeyEvent* event)
{
    followPreferences();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const RSystemKey* system = systemKeyOf(event);
    // Undo and redo must pass through this class's own methods, which keep undoSteps right;
    // handled by the component, they would leave the count behind. Command 0 matches no case and
    // falls to the default.
    QsciCommand::Command command = system ? system->command : QsciCommand::Command(0);
    // The component's other keys for undo and redo count the steps too.
    if (!system)
        if (const QsciCommand* bound = standardCommands()->boundTo(event->key() | int(mods));
            bound && (bound->command() == QsciCommand::Undo || bound->command() == QsciCommand::Redo))
            command = bound->command();
    switch (command) {
    case QsciCommand::Undo: undo(); break;
    case QsciCommand::Redo: redo(); break;
    case QsciCommand::SelectionCut: cut(); break;
    case QsciCommand::SelectionCopy: copy(); break;
    // Pasted text comes as plain text.
    case QsciCommand::Paste: pastePlain(); break;
    case QsciCommand::SelectAll: selectAll(); break;
    default:
        // Tab with a selection is left to the component; without one, tab() works out the spaces.
        if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier && !hasSelectedText())
            tab();
        else
            QsciScintilla::keyPressEvent(event);
        // Ungrouped, what this key changed is a step of undo of its own: the next change
        // may not join it.
        if (!PREF_GROUPUNDO) {
            SendScintilla(SCI_BEGINUNDOACTION);
            SendScintilla(SCI_ENDUNDOACTION);
        }
        break;
    }
    reportCaret();
}

void TCodeEdit::reportCaret()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // Remembering the last position keeps calls that did not move the caret from sending the
    // signal again.
    if (caret == reportedCaret) return;
    reportedCaret = caret;
    int line = 0, index = 0;
    lineIndexFromPosition(int(caret), &line, &index);
    emit cursorPositionChanged(line, index);
}

void TCodeEdit::tab()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL);
    // The column the user sees, including places past the line's end that hold no characters yet.
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(caret)) + virtualSpace;
    const long width = indentAmount();
    // The next multiple of the width, always past the caret: with a width of 4, column 5 goes to 8
    // and column 8 to 12.
    long target = (column / width + 1) * width;
    // The nearest line above with text; empty lines count for nothing.
    for (long line = SendScintilla(SCI_LINEFROMPOSITION, caret) - 1; PREF_SMARTTABS && line >= 0; --line) {
        // A line of only blanks has its indentation end at the line's end, so it counts as empty
        // too.
        if (SendScintilla(SCI_GETLINEINDENTPOSITION, line) == SendScintilla(SCI_GETLINEENDPOSITION, line)) continue;
        const long indent = SendScintilla(SCI_GETLINEINDENTATION, line);
        // With the caret at column 2 and that line indented by 7, the target is 7 rather than the
        // usual stop. An indentation at or before the caret leaves the usual stop in place.
        if (indent > column) target = indent;
        // Only the nearest line with text decides, even when its indentation was of no use.
        break;
    }
    // The gap in virtual space has to be filled as well: a caret at column 8, 3 places past the
    // line's end, with target 12 needs 12 - 8 + 3 = 7 spaces.
    const std::string spaces(std::size_t(target - column + virtualSpace), ' ');
    // Puts the caret back at the real end of the text, without virtual space, so the gap is filled
    // only by the spaces counted above.
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    SendScintilla(SCI_REPLACESEL, spaces.c_str());
}

}  // namespace vorge
