// Code_Edit_Qt.cpp: the code control and its highlighter.
#include "Code/Code_Edit_Qt.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#include "Code/Code_Form.h"
#include "Code/Code_Help.h"
#include "Support/Support_OS.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Tabs are typed as spaces up to the next multiple of this.
constexpr int kTabWidth = 4;

// Holds no state of its own: width and painting come from the control, which is also its parent
// and so outlives it. The methods it calls there have to stay public for this.
class CGutter final : public QWidget {
public:
    explicit CGutter(TCodeEdit* edit) : QWidget(edit), edit(edit) {}
    QSize sizeHint() const override { return {edit->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { edit->paintGutter(event); }

private:
    TCodeEdit* edit;
};

// The view points into the string's own buffer, so the string must outlive it and stay unchanged.
// A temporary passed as an argument lasts until the call it is used in returns.
std::u16string_view utf16Of(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

// Preference colours keep red in the lowest byte, the reverse of the usual RGB order: 0xFF8000
// gives red 0, green 128 and blue 255.
QColor preferenceColour(std::int32_t bgr)
{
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

}  // namespace

// ---- the highlighter

CCodeHighlighter::CCodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void CCodeHighlighter::setColouring(bool colour)
{
    // Setting the same state again would colour the whole text anew for nothing. Changed names or
    // preference colours therefore need a call of refresh().
    if (colour == on) return;
    on = colour;
    refresh();
}

void CCodeHighlighter::refresh()
{
    // Names and colours are not taken while colouring is off; switching it on comes through here
    // and takes them then.
    if (on) {
        colours.refreshNames();
        for (int i = 0; i < 16; ++i) formats[i].setForeground(preferenceColour(PREF_COLORS[std::size_t(i)]));
    }
    // Needed when off as well, since this pass is what removes the colours from the text.
    rehighlight();
}

void CCodeHighlighter::highlightBlock(const QString& text)
{
    // With no format set the line falls back to the control's plain look. The state is still set,
    // so none is left over from an earlier coloured pass.
    if (!on) {
        setCurrentBlockState(CODESTATE_CODE);
        return;
    }
    // Qt gives -1 where no line comes before, which counts as plain code. The state stored at the
    // end is what the next line starts from; when it changes, Qt highlights the next line too, so
    // a construct opened here recolours the lines below.
    const int before = previousBlockState();
    const int after = colours.line(utf16Of(text), before < 0 ? CODESTATE_CODE : before, spans);
    // The whole line gets the normal format first, so text that no span covers is coloured too;
    // the spans then overwrite their parts.
    setFormat(0, int(text.size()), formats[CODECOLOUR_NORMAL]);
    for (const RColourSpan& span : spans) setFormat(span.start, span.length, formats[span.colour]);
    setCurrentBlockState(after);
}

// ---- the control

TCodeEdit::TCodeEdit(QWidget* parent) : QPlainTextEdit(parent), colouring(new CCodeHighlighter(document()))
{
    // Unwrapped, a text block is one row on screen, so line numbers and rows agree.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    gutter = new CGutter(this);
    // The margin keeps the text clear of the gutter. It follows the line count because a further
    // digit can widen the gutter.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) { updateGutter(rect, dy); });
    setViewportMargins(gutterWidth(), 0, 0, 0);
    applyPreferenceFont();
}

std::string TCodeEdit::text() const
{
    return toPlainText().toStdString();
}

void TCodeEdit::setText(const std::string& text)
{
    // Line ends are made LF before Qt splits the text into blocks. setPlainText also drops the
    // undo history, so the replaced text cannot be brought back by undo.
    setPlainText(QString::fromStdString(CODE_LFLINES(text)));
}

std::int32_t TCodeEdit::caretLine() const
{
    return textCursor().blockNumber() + 1;
}

std::int32_t TCodeEdit::caretColumn() const
{
    // Counts UTF-16 units, and a tab character as one, so it can differ from the column seen on
    // screen.
    return textCursor().positionInBlock() + 1;
}

std::int32_t TCodeEdit::lineCount() const
{
    return document()->blockCount();
}

void TCodeEdit::gotoLine(std::int32_t line)
{
    line = std::clamp(line, 1, lineCount());
    QTextCursor cursor(document()->findBlockByNumber(line - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TCodeEdit::selectLine(std::int32_t line)
{
    line = std::clamp(line, 1, lineCount());
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    // The selection ends before the line break, so typing over it replaces the line's text without
    // joining the next line to it.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QTextCursor TCodeEdit::wordAtCaret() const
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    // The word's bounds count from the start of the line, while the cursor needs document
    // positions. In a line starting at 20, a word from 3 to 7 is selected as 23 to 27; equal
    // bounds select nothing.
    const RWordPlace place = CODE_WORDAT(utf16Of(block.text()), std::size_t(cursor.positionInBlock()));
    cursor.setPosition(block.position() + int(place.start));
    cursor.setPosition(block.position() + int(place.end), QTextCursor::KeepAnchor);
    return cursor;
}

bool TCodeEdit::canUndo() const
{
    return document()->isUndoAvailable();
}

bool TCodeEdit::canRedo() const
{
    return document()->isRedoAvailable();
}

void TCodeEdit::clearUndo()
{
    document()->clearUndoRedoStacks();
}

void TCodeEdit::deleteSelection()
{
    textCursor().removeSelectedText();
}

void TCodeEdit::pastePlain()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) return;
    // Putting the text back alone drops any rich formats before paste() reads the clipboard. This
    // replaces the clipboard's contents, so the data pointer must not be used afterwards.
    clipboard->setText(data->text());
    paste();
}

void TCodeEdit::applyPreferenceFont()
{
    QFont font(QString::fromStdString(PREF_FONTNAME), PREF_FONTSIZE > 0 ? PREF_FONTSIZE : 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    // Typed tabs become spaces, but tab characters in a loaded text remain; this gives them the
    // same column width.
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * kTabWidth);
}

bool TCodeEdit::fontDiffers() const
{
    return font().family() != QString::fromStdString(PREF_FONTNAME) || font().pointSize() != PREF_FONTSIZE;
}

TCodeEdit::TCommand TCodeEdit::commandOf(const QKeyEvent* event)
{
    struct RBinding {
        int key;
        common::TShiftState shift;
        TCommand command;
    };
    static constexpr RBinding bindings[] = {
        {common::SYS_UNDOKEY, common::SYS_UNDOSHIFT, TCommand::Undo},
        {common::SYS_REDOKEY, common::SYS_REDOSHIFT, TCommand::Redo},
        {common::SYS_CUTKEY, common::SYS_CUTSHIFT, TCommand::Cut},
        {common::SYS_COPYKEY, common::SYS_COPYSHIFT, TCommand::Copy},
        {common::SYS_PASTEKEY, common::SYS_PASTESHIFT, TCommand::Paste},
        {common::SYS_SELECTALL, common::SYS_SELECTALLSHIFT, TCommand::SelectAll},
    };
    // Other flags, such as the keypad's, are masked out so they cannot spoil the comparison. The
    // modifiers must match exactly: a binding with Ctrl alone does not take Ctrl+Shift.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const RBinding& binding : bindings)
        if (event->key() == binding.key && mods == modifiersOf(binding.shift)) return binding.command;
    return TCommand::None;
}

bool TCodeEdit::event(QEvent* event)
{
    // The system keystrokes belong to the text, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && commandOf(static_cast<QKeyEvent*>(event)) != TCommand::None) {
        // Accepting the override makes Qt send the keystroke on as a normal key press, which
        // keyPressEvent then looks up with the same commandOf. Otherwise a window shortcut on the
        // same keys would take it.
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TCodeEdit::keyPressEvent(QKeyEvent* event)
{
    // Handled ahead of the base class, whose own bindings would paste without passing through
    // pastePlain.
    switch (commandOf(event)) {
    case TCommand::Undo: undo(); return;
    case TCommand::Redo: redo(); return;
    case TCommand::Cut: cut(); return;
    case TCommand::Copy: copy(); return;
    case TCommand::Paste: pastePlain(); return;
    case TCommand::SelectAll: selectAll(); return;
    case TCommand::None: break;
    }
    // Shift is left out of the mask, so Shift+Enter also makes an indented new line.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        return;
    }
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        QTextCursor cursor = textCursor();
        const int column = cursor.positionInBlock();
        // Fills up to the next tab stop: at column 6 it inserts 2 spaces, at column 8 a full 4.
        cursor.insertText(QString(kTabWidth - column % kTabWidth, QLatin1Char(' ')));
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // A new line starts where the one before it did.
        QTextCursor cursor = textCursor();
        const QString line = cursor.block().text();
        int indent = 0;
        // Stops at the caret, so blanks after it are not counted twice. With the caret at 2 in a
        // line of six leading blanks, 2 are copied and the 4 behind the caret move down, which
        // keeps the indent at 6.
        while (indent < line.size() && indent < cursor.positionInBlock() && (line[indent] == ' ' || line[indent] == '\t'))
            ++indent;
        cursor.beginEditBlock();
        cursor.insertText(QStringLiteral("\n") + line.left(indent));
        cursor.endEditBlock();
        setTextCursor(cursor);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int TCodeEdit::gutterWidth() const
{
    int digits = 1;
    // 1234 lines give 4 digits. Room for at least 3 is kept, so the width stays the same up to 999
    // lines.
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void TCodeEdit::updateGutter(const QRect& rect, int dy)
{
    // When the text scrolls, the drawn numbers are shifted along and Qt repaints just the
    // uncovered strip; otherwise the rows of the changed area are redrawn.
    if (dy)
        gutter->scroll(0, dy);
    else
        gutter->update(0, rect.y(), gutter->width(), rect.height());
}

void TCodeEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // No layout manages the gutter, so it is placed by hand over the left margin reserved for it.
    gutter->setGeometry(QRect(area.left(), area.top(), gutterWidth(), area.height()));
}

void TCodeEdit::paintGutter(QPaintEvent* event)
{
    QPainter painter(gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // The content offset turns document coordinates into those of the viewport, so each number
    // lines up with its line.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int height = fontMetrics().height();
    // Starting at the first visible block and stopping below the painted area keeps the cost to
    // the rows on screen, however long the text is.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, gutter->width() - 4, height, Qt::AlignRight, QString::number(block.blockNumber() + 1));
        // Hidden or skipped blocks must advance the position too, or the numbers after them would
        // drift from their lines.
        top += qRound(blockBoundingRect(block).height());
        block = block.next();
    }
}

}  // namespace vorge
