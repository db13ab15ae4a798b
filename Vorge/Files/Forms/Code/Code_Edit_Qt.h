// Code_Edit_Qt.h: the code control of the code windows, on the QScintilla code-editor
// component. The component gives the editing: drag-and-drop of selections, undo that takes
// back a run of typing at once, the caret past the line end, insert and overwrite, bracket
// highlighting on both brackets, folding, and a gutter of margins. On top of it stand the
// system's editing keystrokes, the preferences' font and editing (indent amount, automatic
// indentation, smart tabs, grouped undo and the number of undo steps), tabs typed as
// spaces, the text given back without trailing spaces, the marks and change markers of the
// gutter, and our own colouring as the component's lexer, which also gives the folds by the
// braces.
#pragma once
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Code_Highlight.h"

namespace vorge {

// The background of the line that holds the first error the check found.
inline const QColor CODEEDIT_ERRORCOLOUR{0xFF, 0xC8, 0xC8};

// Colours the text line by line with the game's names and the preferences' colours while
// colouring is on, and as plain text while it is off; either way it sets the fold levels
// by the depth of braces outside comments and strings.
class CCodeLexer final : public QsciLexerCustom {
public:
    explicit CCodeLexer(QObject* parent);
    // The style of text while colouring is off; the code colours are styles 0 to 15.
    static constexpr int kPlainStyle = 16;

    const char* language() const override { return "Code"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

    // Off, every line shows as plain text.
    void setColouring(bool on);
    bool colouring() const { return on; }
    // Takes the game's names and the preferences' colours and styles the text anew.
    void refresh();
    void setTextFont(const QFont& font);

private:
    void restyle();

    CCodeColouring colours;
    std::vector<RColourSpan> spans;
    std::string styles;
    bool on = false;
};

// The word around the caret: its byte positions in the text and its letters.
struct RCaretWord {
    int start = 0;
    int end = 0;
    std::string text;
};

class TCodeEdit final : public QsciScintilla {
public:
    explicit TCodeEdit(QWidget* parent = nullptr);

    // The text with LF line ends and no spaces or tabs at the ends of lines.
    std::string text() const;
    // Any line ends are taken. The text counts as unchanged for the change markers, also
    // where it comes through the component's own setter.
    void setText(const std::string& text);
    void setText(const char* text) { setText(std::string(text)); }
    void setText(const QString& text) override;
    // Replaces the whole text as one step of undo; NUL bytes are kept.
    void replaceText(std::string_view bytes);
    // The caret's line and column, from 1, and the number of lines.
    std::int32_t caretLine() const;
    std::int32_t caretColumn() const;
    std::int32_t lineCount() const;
    // Puts the caret at the start of LINE (from 1, kept within the text).
    void gotoLine(std::int32_t line);
    // Selects the whole line (from 1) and brings it into view.
    void selectLine(std::int32_t line);
    RCaretWord wordAtCaret() const;
    // Puts TEXT in place of WORD and the caret after it.
    void replaceWord(const RCaretWord& word, const std::string& text);
    bool insertMode() const { return !overwriteMode(); }
    // Undo goes back as many steps as the preferences' number of undo allows; with undo
    // grouped off, each key's change is a step of its own.
    void undo() override;
    void redo() override;
    bool canUndo() const { return undoSteps > 0 && isUndoAvailable(); }
    bool canRedo() const { return isRedoAvailable(); }
    void clearUndo();
    bool hasSelection() const { return hasSelectedText(); }
    void deleteSelection() { removeSelectedText(); }
    // The clipboard's text as plain text, put back there and pasted.
    void pastePlain();
    // The font of the preferences, of fixed pitch.
    void applyPreferenceFont();
    // Whether the font differs from the preferences'.
    bool fontDiffers() const;
    CCodeLexer& highlighter() { return *colouring; }
    // A keystroke the window's menu uses goes to the menu rather than to a command of the
    // component; the system keystrokes stay the text's.
    void leaveKey(const QKeySequence& key);

    // The gutter: its width in pixels, the marks a click in their margin sets and takes
    // away (lines from 0), and whether a line changed since the text was set.
    int gutterWidth() const;
    bool hasMark(int line) const;
    void toggleMark(int line);
    bool changeMarked(int line);
    // Marks LINE (from 1) as the one with the first error, in place of any marked before;
    // 0 takes the mark away. The line the mark stands on, 0 for none; it moves with the
    // text.
    void markError(std::int32_t line);
    std::int32_t errorLine() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bindSystemKeystrokes();
    // The indent amount and automatic indentation as the preferences hold them now: read
    // at every key, so each open code window follows a change of the preferences at once.
    void followPreferences();
    // Tab without a selection: with smart tabs to the indent of the line above where that
    // lies further right, else to the next multiple of the indent amount; in spaces.
    void tab();
    // Counts the steps of undo as the component starts them.
    void noteModified(int modificationType);
    void fitNumberMargin();
    void changesPending();
    void markChanges();
    // Tells at once where a key or a command put the caret; the component itself tells
    // only when it next draws.
    void reportCaret();

    CCodeLexer* colouring;
    // The text as it was set, which the change markers compare with.
    std::string original;
    std::vector<std::string_view> originalLines;
    bool marksPending = false;
    long reportedCaret = -1;
    // The steps an undo may still take back: one more with each new step, at most the
    // preferences' number; one less with each undo.
    int undoSteps = 0;
};

}  // namespace vorge
