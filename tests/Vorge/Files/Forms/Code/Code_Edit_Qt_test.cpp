// Code_Edit_Qt_test.cpp: the code control: the caret's place, insert and overwrite, undo
// and redo, the system's editing keystrokes, indenting, the preferences' font and editing,
// and the colour coding as it is drawn.
#include "Forms/Code/Code_Edit_Qt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <functional>

#include "Vorge/Vorge_Preferences.h"
#include "support/CodeCaret.h"
#include "support/CodeGame.h"
#include "support/CodeKeys.h"
#include "support/Kept.h"
#include "support/MouseClicks.h"
#include "support/QtDialogTest.h"

using namespace vorge;
using testing_support::pressKey;
using testing_support::typeText;

namespace {

// Tests the code editor by sending it real keys and clicks and reading back its text, caret, marks
// and drawn pixels. The control is a QScintilla component with rules of its own on top for line
// ends, tabs, undo and change marks. Plain cases use the fixture's control, while two tables run
// each entry on a new one. Preferences are globals read while the control is open, so tests that
// change them keep the old values. Lines count from 1 in gotoLine and the caret calls, but from 0
// in the component's calls and in foldLine, hasMark and changeMarked.
class CodeEdit : public testing_support::CQtAppTest {
protected:
    testing_support::Kept<std::string> fontName{PREF_FONTNAME};
    testing_support::Kept<std::int32_t> fontSize{PREF_FONTSIZE};
    TCodeEdit edit;
};

TEST_F(CodeEdit, TheCaretIsCountedFromOneAndAnyLineEndsAreTaken)
{
    // The three kinds of line end stand side by side; \r\n has to count as one break, or there
    // would be five lines.
    edit.setText("one\r\ntwo\rthree\nfour");
    EXPECT_EQ(edit.text(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(edit.lineCount(), 4);
    edit.gotoLine(3);
    testing_support::moveCaret(edit, testing_support::TCaretMove::Right);
    testing_support::moveCaret(edit, testing_support::TCaretMove::Right);
    EXPECT_EQ(edit.caretLine(), 3);
    // Two steps right from column 1.
    EXPECT_EQ(edit.caretColumn(), 3);
    // Lines past either end go to the first or the last.
    edit.gotoLine(99);
    EXPECT_EQ(edit.caretLine(), 4);
    edit.gotoLine(-5);
    EXPECT_EQ(edit.caretLine(), 1);
    edit.selectLine(2);
    // The selection stops short of the line end.
    EXPECT_EQ(edit.selectedText(), "two");

    // NUL bytes and very long lines are shown and kept.
    const std::string odd = std::string("a\0b\n", 4) + std::string(200000, 'x');
    edit.setText(odd);
    // Compared inside EXPECT_TRUE so that a failure does not print 200,000 characters.
    EXPECT_TRUE(edit.text() == odd);
}

TEST_F(CodeEdit, TheSystemKeystrokesEditAndUndoIsTracked)
{
    edit.setText("");
    // Clearing the history makes the typing below the first thing that can be undone.
    edit.clearUndo();
    EXPECT_FALSE(edit.canUndo());
    typeText(&edit, "abc");
    EXPECT_TRUE(edit.canUndo());
    EXPECT_FALSE(edit.canRedo());

    pressKey(&edit, 'A', Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "abc");
    pressKey(&edit, 'C', Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    pressKey(&edit, 'X', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "");
    // Each paste is an undo step of its own, so a single undo below goes from abcabc back to abc.
    pressKey(&edit, 'V', Qt::ControlModifier);
    pressKey(&edit, 'V', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "abcabc");
    pressKey(&edit, 'Z', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_TRUE(edit.canRedo());
    // Redo is asked for with Ctrl+Shift+Z.
    pressKey(&edit, 'Z', Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "abcabc");

    edit.clearUndo();
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.canRedo());
}

TEST_F(CodeEdit, InsertTogglesOverwriteAndNewLinesKeepTheIndent)
{
    edit.setText("abcd");
    testing_support::moveCaret(edit, testing_support::TCaretMove::Start);
    EXPECT_TRUE(edit.insertMode());
    pressKey(&edit, Qt::Key_Insert);
    EXPECT_FALSE(edit.insertMode());
    typeText(&edit, "XY");
    // In overwrite mode X and Y replace a and b, and the rest stays where it was.
    EXPECT_EQ(edit.text(), "XYcd");
    pressKey(&edit, Qt::Key_Insert);
    EXPECT_TRUE(edit.insertMode());

    edit.setText("  if (a)");
    testing_support::moveCaret(edit, testing_support::TCaretMove::End);
    typeText(&edit, "\n");
    pressKey(&edit, Qt::Key_Tab);
    typeText(&edit, "b");
    // The new line brings the two spaces of the line above, and Tab adds two more. This test sets
    // no preference, so it rests on the indent settings as they stand.
    EXPECT_EQ(edit.text(), "  if (a)\n    b");
}

TEST_F(CodeEdit, TheFontIsThePreferencesOfFixedPitch)
{
    PREF_FONTNAME = "Monospace";
    PREF_FONTSIZE = 13;
    // A changed preference leaves an open control as it is; fontDiffers reports the gap until the
    // font is applied.
    EXPECT_TRUE(edit.fontDiffers());
    edit.applyPreferenceFont();
    EXPECT_FALSE(edit.fontDiffers());
    EXPECT_EQ(edit.font().pointSize(), 13);
    // This is what the font asks for, not what the system found to match it, so the check does not
    // depend on the installed fonts.
    EXPECT_TRUE(edit.font().fixedPitch());
}

// Whether the pixels of the text at byte POSITION show the background of a matched brace.
bool braceLit(TCodeEdit& edit, long position, const QImage& image)
{
    // Scintilla gives the place relative to the text area, so the image has to be a grab of the
    // viewport in its current state.
    const int x = int(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int width = int(edit.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, "("));
    const int height = int(edit.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // Searches the box of one bracket. A single pixel of exactly the background colour is enough,
    // since the glyph covers some of the others.
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (image.pixelColor(x + dx, y + dy) == QColor(0xB0, 0xD8, 0xFF)) return true;
    return false;
}

// The options of the text control, each as a user meets it.
TEST_F(CodeEdit, TheOptionsOfTheTextControl)
{
    // The name labels a failure; the check gets a control made for it alone.
    struct Option {
        const char* name;
        std::function<void(TCodeEdit&)> check;
    };
    const Option options[] = {
        {"brackets are matched both ways",
         [](TCodeEdit& edit) {
             // The opening bracket is byte 4 and the closing one byte 10, so caret 4 stands before
             // the first and caret 11 just after the second. Byte 0 is a plain letter that must
             // stay unlit.
             edit.setText("a = (b + c);");
             // On the opening bracket and just after the closing one, both light up.
             for (const long caret : {4L, 11L}) {
                 SCOPED_TRACE(caret);
                 testing_support::setCaret(edit, caret);
                 // The first drawing finds the brackets, the second shows them.
                 edit.viewport()->grab();
                 const QImage image = edit.viewport()->grab().toImage();
                 EXPECT_TRUE(braceLit(edit, 4, image));
                 EXPECT_TRUE(braceLit(edit, 10, image));
                 EXPECT_FALSE(braceLit(edit, 0, image));
             }
         }},
        {"a fold hides and shows a block",
         [](TCodeEdit& edit) {
             edit.setText("if (a) {\n    b = '{';\n    /* } */ c = 2;\n}\nd = 3;");
             // Scintilla styles text when it is about to show it, so the control is drawn once
             // before the fold is asked for.
             edit.viewport()->grab();
             const auto visible = [&edit](int line) {
                 return edit.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line)) != 0;
             };
             edit.foldLine(0);
             EXPECT_TRUE(visible(0));
             // Braces in strings and comments open and close nothing.
             for (int line : {1, 2, 3}) EXPECT_FALSE(visible(line)) << line;
             EXPECT_TRUE(visible(4));
             // The same call unfolds a folded line.
             edit.foldLine(0);
             for (int line : {1, 2, 3}) EXPECT_TRUE(visible(line)) << line;
         }},
        {"a changed line is marked until an undo takes the change back",
         [](TCodeEdit& edit) {
             edit.setText("a\nb\nc");
             edit.setCursorPosition(1, 1);
             typeText(&edit, "x");
             EXPECT_FALSE(edit.changeMarked(0));
             EXPECT_TRUE(edit.changeMarked(1));
             EXPECT_FALSE(edit.changeMarked(2));
             // A new line is marked, the ones it pushed down are not.
             edit.setCursorPosition(0, 0);
             typeText(&edit, "new\n");
             EXPECT_TRUE(edit.changeMarked(0));
             EXPECT_FALSE(edit.changeMarked(1));
             EXPECT_TRUE(edit.changeMarked(2));
             EXPECT_FALSE(edit.changeMarked(3));
             // Two undos take back both insertions, the typed line and the x, and the marks have
             // to go with them.
             edit.undo();
             edit.undo();
             EXPECT_EQ(edit.text(), "a\nb\nc");
             for (int line : {0, 1, 2}) EXPECT_FALSE(edit.changeMarked(line)) << line;
         }},
        {"text set through the component's own setter is taken as set",
         [](TCodeEdit& edit) {
             edit.setText("a\nb");
             // Through the base type the name lookup starts in QsciScintilla, so the call goes by
             // its setText rather than by a setter of TCodeEdit.
             QsciScintilla& component = edit;
             component.setText("x\r\ny\nz");
             EXPECT_EQ(edit.text(), "x\ny\nz");
             // New text replaces what the marks are measured against, so nothing counts as changed
             // until the next key.
             for (int line : {0, 1, 2}) EXPECT_FALSE(edit.changeMarked(line)) << line;
             edit.setCursorPosition(1, 1);
             typeText(&edit, "!");
             EXPECT_FALSE(edit.changeMarked(0));
             EXPECT_TRUE(edit.changeMarked(1));
         }},
        {"trailing spaces are gone from the text given back",
         [](TCodeEdit& edit) {
             edit.setText("a = 1;   \n\tb = 2;\t \n");
             edit.setCursorPosition(2, 0);
             typeText(&edit, "c  ");
             // Spaces and tabs go from the end of each line, the last one with the caret included;
             // the tab that indents the second line stays.
             EXPECT_EQ(edit.text(), "a = 1;\n\tb = 2;\nc");
         }},
        {"the caret goes on past the end of a line",
         [](TCodeEdit& edit) {
             edit.setText("ab\nabcdef");
             // The caret keeps its place across lines by where it stands on the screen.
             edit.show();
             edit.setCursorPosition(1, 5);
             // Scintilla remembers the horizontal place of the last move by the user and uses it
             // for Up and Down. Left and Right end where they began but set that place.
             pressKey(&edit, Qt::Key_Left);
             pressKey(&edit, Qt::Key_Right);
             pressKey(&edit, Qt::Key_Up);
             EXPECT_EQ(edit.caretLine(), 1);
             EXPECT_EQ(edit.caretColumn(), 6);
             typeText(&edit, "x");
             // The caret stood at index 5 on a line of two characters, so typing fills indexes 2
             // to 4 with spaces before the x.
             EXPECT_EQ(edit.text(), "ab   x\nabcdef");
         }},
        {"a click in the marks margin sets and takes away a mark",
         [](TCodeEdit& edit) {
             edit.setText("a\nb");
             // Asks for the height of the second line in pixels; the click then goes 2 pixels
             // below its top and halfway across margin 1, which begins where margin 0 ends.
             const int y = int(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                                  long(edit.positionFromLineIndex(1, 0))));
             const QPoint at(edit.marginWidth(0) + edit.marginWidth(1) / 2, y + 2);
             testing_support::mouseClick(edit.viewport(), Qt::LeftButton, at);
             EXPECT_TRUE(edit.hasMark(1));
             EXPECT_FALSE(edit.hasMark(0));
             testing_support::mouseClick(edit.viewport(), Qt::LeftButton, at);
             EXPECT_FALSE(edit.hasMark(1));
         }},
    };
    for (const Option& option : options) {
        SCOPED_TRACE(option.name);
        // Hides the fixture's control of the same name, so no text, mark or undo step passes from
        // one option to the next.
        TCodeEdit edit;
        // A fixed size gives the drawing and the margin click a real area to work on.
        edit.resize(400, 200);
        option.check(edit);
    }
}

// The preferences of the Scripts and Code tab, each changed while the control is open:
// the next key follows it.
TEST_F(CodeEdit, TheEditingPreferencesActAtTheNextKey)
{
    // The cases below write these five preferences, which would otherwise carry over into later
    // tests.
    testing_support::Kept<std::int32_t> indent{PREF_INDENTVALUE}, undoValue{PREF_UNDOVALUE};
    testing_support::Kept<bool> autoIndent{PREF_AUTOMATICINDENT}, smartTabs{PREF_SMARTTABS}, group{PREF_GROUPUNDO};
    // The values stand in the order indent, undo, automatic indent, smart tabs, group.
    struct Case {
        const char* name;
        std::int32_t indent, undo;
        bool autoIndent, smartTabs, group;
        std::function<void(TCodeEdit&)> check;
    };
    // Undo pressed N times, as a user presses Ctrl+Z; the text after it.
    const auto undone = [](TCodeEdit& edit, int times) {
        // Pressing on when nothing is left to undo is allowed, and the limit cases rely on it.
        for (int i = 0; i < times; ++i) pressKey(&edit, 'Z', Qt::ControlModifier);
        return edit.text();
    };
    const Case cases[] = {
        {"tab stops lie at multiples of the indent amount", 3, 32, true, false, true,
         [](TCodeEdit& edit) {
             // With stops at multiples of 3, the first Tab goes to column 3, ab ends at 5, and the
             // second Tab needs one space to reach 6.
             edit.setText("        x = 1;\n");
             edit.setCursorPosition(1, 0);
             pressKey(&edit, Qt::Key_Tab);
             typeText(&edit, "ab");
             pressKey(&edit, Qt::Key_Tab);
             typeText(&edit, "c");
             // Without smart tabs the line above does not count.
             EXPECT_EQ(edit.text(), "        x = 1;\n   ab c");
         }},
        {"a smart tab goes to the indent of the line above", 4, 32, true, true, true,
         [](TCodeEdit& edit) {
             edit.setText("        x = 1;\n\n");
             edit.setCursorPosition(2, 0);
             // The empty line between counts for nothing.
             pressKey(&edit, Qt::Key_Tab);
             typeText(&edit, "y");
             // The y stands past the indent of 8, so this Tab falls back to the stops: from column
             // 9 to 12, three spaces.
             pressKey(&edit, Qt::Key_Tab);
             typeText(&edit, "z");
             EXPECT_EQ(edit.text(), "        x = 1;\n\n        y   z");
         }},
        {"a selection is indented by the indent amount", 2, 32, true, false, true,
         [](TCodeEdit& edit) {
             edit.setText("a\nb");
             edit.selectAll();
             pressKey(&edit, Qt::Key_Tab);
             // Tab moves both lines and does not replace the selected text.
             EXPECT_EQ(edit.text(), "  a\n  b");
         }},
        {"automatic indentation keeps the indent on a new line", 4, 32, true, false, true,
         [](TCodeEdit& edit) {
             edit.setText("   if (a)");
             testing_support::moveCaret(edit, testing_support::TCaretMove::End);
             typeText(&edit, "\nb");
             // The three spaces are copied as they are, not rounded to the indent amount of 4.
             EXPECT_EQ(edit.text(), "   if (a)\n   b");
         }},
        {"without automatic indentation a new line starts at the margin", 4, 32, false, false, true,
         [](TCodeEdit& edit) {
             edit.setText("   if (a)");
             testing_support::moveCaret(edit, testing_support::TCaretMove::End);
             typeText(&edit, "\nb");
             EXPECT_EQ(edit.text(), "   if (a)\nb");
         }},
        {"grouped, an undo takes back a typed word", 4, 32, true, false, true,
         [&undone](TCodeEdit& edit) {
             edit.setText("a = ");
             edit.clearUndo();
             testing_support::moveCaret(edit, testing_support::TCaretMove::End);
             typeText(&edit, "word");
             // The whole word goes in one step. The space after the equals sign is still in the
             // control, but the text given back drops it.
             EXPECT_EQ(undone(edit, 1), "a =");
             EXPECT_FALSE(edit.canUndo());
         }},
        {"ungrouped, an undo takes back one key", 4, 32, true, false, false,
         [&undone](TCodeEdit& edit) {
             edit.setText("a = ");
             edit.clearUndo();
             testing_support::moveCaret(edit, testing_support::TCaretMove::End);
             typeText(&edit, "word");
             EXPECT_EQ(undone(edit, 1), "a = wor");
             // Two more presses, three in all, so only the w is left to undo.
             EXPECT_EQ(undone(edit, 2), "a = w");
             EXPECT_TRUE(edit.canUndo());
         }},
        {"undo goes back no more steps than the number of undo", 4, 2, true, false, false,
         [&undone](TCodeEdit& edit) {
             edit.setText("");
             edit.clearUndo();
             typeText(&edit, "abcd");
             // Four keys were typed but only two steps may be taken back, so the last three of the
             // five presses do nothing.
             EXPECT_EQ(undone(edit, 5), "ab");
             EXPECT_FALSE(edit.canUndo());
             // Redo brings the steps back, and they can be undone again.
             edit.redo();
             // The redo gives back c and with it one allowed undo step.
             EXPECT_EQ(edit.text(), "abc");
             // The component's other key for undo counts as well.
             pressKey(&edit, Qt::Key_Backspace, Qt::AltModifier);
             EXPECT_EQ(edit.text(), "ab");
             // Had Alt+Backspace not been counted, another undo would seem to be left here.
             EXPECT_FALSE(edit.canUndo());
         }},
        {"with no undo nothing is taken back", 4, 0, true, false, true,
         [&undone](TCodeEdit& edit) {
             edit.setText("");
             edit.clearUndo();
             typeText(&edit, "ab");
             // With a limit of 0 the control reports nothing to undo, though keys were typed, and
             // Ctrl+Z leaves the text alone.
             EXPECT_FALSE(edit.canUndo());
             EXPECT_EQ(undone(edit, 1), "ab");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control is open before the preferences change.
        TCodeEdit edit;
        edit.resize(400, 200);
        // All five are set for each case, so none depends on the case before it.
        PREF_INDENTVALUE = c.indent;
        PREF_UNDOVALUE = c.undo;
        PREF_AUTOMATICINDENT = c.autoIndent;
        PREF_SMARTTABS = c.smartTabs;
        PREF_GROUPUNDO = c.group;
        c.check(edit);
    }
}

// Looks at the colour coding in the drawn pixels as well as in the style numbers, on top of a code
// game and a running Qt application.
class HighlightDrawn : public testing_support::CWithQtApp<testing_support::CCodeGame> {
protected:
    // Whether any pixel of the text shows mostly the colour of comments (green).
    static bool showsGreen(TCodeEdit& edit)
    {
        const QImage image = edit.viewport()->grab().toImage();
        // Starts right of the gutter, so that its own colours cannot count as text.
        for (int y = 0; y < image.height(); ++y)
            for (int x = edit.gutterWidth(); x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The lead of 60 over red and blue leaves out grey and black text but still takes
                // in pixels blended at the edges of a letter.
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) return true;
            }
        return false;
    }

    testing_support::Kept<std::array<std::int32_t, 16>> colours{PREF_COLORS};
};

TEST_F(HighlightDrawn, CommentsAreDrawnInTheirColourOnlyWhileColouringIsOn)
{
    // Reads as the same green whether red or blue comes first in the number.
    PREF_COLORS[CODECOLOUR_COMMENT] = 0x00C000;
    TCodeEdit edit;
    edit.resize(300, 100);
    edit.setText("x = 1; // WWWWWWWW\n/* MMMM\nMMMM */");
    // A new control starts with colouring off, so the comment colour must not appear yet.
    EXPECT_FALSE(showsGreen(edit));
    edit.highlighter().setColouring(true);
    EXPECT_TRUE(showsGreen(edit));
    // The comment of the second line runs on into the third.
    const long third = edit.positionFromLineIndex(2, 0);
    // Read after the drawing above, which styles the text. The third line has no comment opening
    // of its own, so its style shows that the state was carried over from the line before.
    const int style = int(edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(third)));
    // The style number is the index into PREF_COLORS as well, which is how the highlighter comes
    // by the green set above.
    EXPECT_EQ(style, CODECOLOUR_COMMENT);
    EXPECT_EQ(edit.highlighter().color(style), QColor(0, 0xC0, 0));
    edit.highlighter().setColouring(false);
    // Switching off has to show at the next drawing, with no change to the text.
    EXPECT_FALSE(showsGreen(edit));
}

}  // namespace
