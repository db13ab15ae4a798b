// Code_Edit_Qt.h: the code control of the code windows: a plain text control with line
// numbers, insert and overwrite, the system's editing keystrokes, the preferences' font,
// automatic indenting, tabs typed as spaces, and the code colouring with the preferences'
// colours while it is switched on.
#pragma once
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <cstdint>
#include <string>

#include "Code/Code_Highlight.h"

namespace vorge {

class CCodeHighlighter final : public QSyntaxHighlighter {
public:
    explicit CCodeHighlighter(QTextDocument* document);
    // Off, every line shows as normal text.
    void setColouring(bool on);
    bool colouring() const { return on; }
    // Takes the game's names and the preferences' colours and colours the text anew.
    void refresh();

protected:
    void highlightBlock(const QString& text) override;

private:
    CCodeColouring colours;
    std::vector<RColourSpan> spans;
    QTextCharFormat formats[16];
    bool on = false;
};

class TCodeEdit final : public QPlainTextEdit {
public:
    explicit TCodeEdit(QWidget* parent = nullptr);

    // The text with LF line ends; any line ends are taken.
    std::string text() const;
    void setText(const std::string& text);
    // The caret's line and column, from 1, and the number of lines.
    std::int32_t caretLine() const;
    std::int32_t caretColumn() const;
    std::int32_t lineCount() const;
    // Puts the caret at the start of LINE (from 1, kept within the text).
    void gotoLine(std::int32_t line);
    // Selects the whole line (from 1) and brings it into view.
    void selectLine(std::int32_t line);
    // A cursor selecting the word around the caret, nothing selected when the caret
    // touches none; the caret stays where it is.
    QTextCursor wordAtCaret() const;
    bool insertMode() const { return !overwriteMode(); }
    bool canUndo() const;
    bool canRedo() const;
    void clearUndo();
    bool hasSelection() const { return textCursor().hasSelection(); }
    void deleteSelection();
    // The clipboard's text as plain text, put back there and pasted.
    void pastePlain();
    // The font of the preferences, of fixed pitch.
    void applyPreferenceFont();
    // Whether the font differs from the preferences'.
    bool fontDiffers() const;
    CCodeHighlighter& highlighter() { return *colouring; }

    // The line number column.
    int gutterWidth() const;
    void paintGutter(QPaintEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The editing command a keystroke is bound to, or none.
    enum class TCommand { None, Undo, Redo, Cut, Copy, Paste, SelectAll };
    static TCommand commandOf(const QKeyEvent* event);
    void updateGutter(const QRect& rect, int dy);

    CCodeHighlighter* colouring;
    QWidget* gutter;
};

}  // namespace vorge
