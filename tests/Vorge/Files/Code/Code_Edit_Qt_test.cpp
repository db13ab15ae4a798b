// Code_Edit_Qt_test.cpp: the code control: the caret's place, insert and overwrite, undo
// and redo, the system's editing keystrokes, indenting, the preferences' font, and the
// colour coding as it is drawn.
#include "Code/Code_Edit_Qt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>

#include "Vorge/Vorge_Preferences.h"
#include "support/CodeGame.h"
#include "support/CodeKeys.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"

using namespace vorge;
using testing_support::pressKey;
using testing_support::typeText;

namespace {

class CodeEdit : public testing_support::CQtAppTest {
protected:
    // Both preferences are globals shared with other tests, and the font test overwrites them.
    // Being declared before the control, these two members are also destroyed after it.
    testing_support::Kept<std::string> fontName{PREF_FONTNAME};
    testing_support::Kept<std::int32_t> fontSize{PREF_FONTSIZE};
    TCodeEdit edit;
};

TEST_F(CodeEdit, TheCaretIsCountedFromOneAndAnyLineEndsAreTaken)
{
    // The text has each of the three line ends once; all come back as "\n", so reading a text out
    // can differ from what was put in.
    edit.setText("one\r\ntwo\rthree\nfour");
    EXPECT_EQ(edit.text(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(edit.lineCount(), 4);
    // Going to a line puts the caret at its start, column 1, so two steps to the right make column
    // 3.
    edit.gotoLine(3);
    edit.moveCursor(QTextCursor::Right);
    edit.moveCursor(QTextCursor::Right);
    EXPECT_EQ(edit.caretLine(), 3);
    EXPECT_EQ(edit.caretColumn(), 3);
    // Lines past either end go to the first or the last.
    edit.gotoLine(99);
    EXPECT_EQ(edit.caretLine(), 4);
    edit.gotoLine(-5);
    EXPECT_EQ(edit.caretLine(), 1);
    // The selection covers the characters of the line without its line end.
    edit.selectLine(2);
    EXPECT_EQ(edit.textCursor().selectedText(), "two");

    // NUL bytes and very long lines are shown and kept.
    const std::string odd = std::string("a\0b\n", 4) + std::string(200000, 'x');
    edit.setText(odd);
    // Compared inside EXPECT_TRUE so that a failure does not print 200000 characters twice.
    EXPECT_TRUE(edit.text() == odd);
}

TEST_F(CodeEdit, TheSystemKeystrokesEditAndUndoIsTracked)
{
    edit.setText("");
    // Starts from an empty history, so that the undo found after typing can come only from the
    // typing.
    edit.clearUndo();
    EXPECT_FALSE(edit.canUndo());
    typeText(&edit, "abc");
    EXPECT_TRUE(edit.canUndo());
    EXPECT_FALSE(edit.canRedo());

    pressKey(&edit, 'A', Qt::ControlModifier);
    EXPECT_EQ(edit.textCursor().selectedText(), "abc");
    pressKey(&edit, 'C', Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    // Cutting empties the text but leaves "abc" on the clipboard, so the two pastes that follow
    // make "abcabc".
    pressKey(&edit, 'X', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "");
    pressKey(&edit, 'V', Qt::ControlModifier);
    pressKey(&edit, 'V', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "abcabc");
    // Each paste is an undo step of its own: one undo takes back the second and leaves the first.
    pressKey(&edit, 'Z', Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_TRUE(edit.canRedo());
    pressKey(&edit, 'Z', Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "abcabc");

    // Clearing drops the steps in both directions; the text itself is not touched.
    edit.clearUndo();
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.canRedo());
}

TEST_F(CodeEdit, InsertTogglesOverwriteAndNewLinesKeepTheIndent)
{
    edit.setText("abcd");
    edit.moveCursor(QTextCursor::Start);
    EXPECT_TRUE(edit.insertMode());
    pressKey(&edit, Qt::Key_Insert);
    EXPECT_FALSE(edit.insertMode());
    // With the caret at the start, the two letters replace "a" and "b" and the length stays 4.
    typeText(&edit, "XY");
    EXPECT_EQ(edit.text(), "XYcd");
    pressKey(&edit, Qt::Key_Insert);
    EXPECT_TRUE(edit.insertMode());

    edit.setText("  if (a)");
    edit.moveCursor(QTextCursor::End);
    // The new line takes over the two leading spaces of the line above. Tab then adds two more,
    // which puts "b" after four.
    typeText(&edit, "\n");
    pressKey(&edit, Qt::Key_Tab);
    typeText(&edit, "b");
    EXPECT_EQ(edit.text(), "  if (a)\n    b");
}

TEST_F(CodeEdit, TheFontIsThePreferencesOfFixedPitch)
{
    PREF_FONTNAME = "Monospace";
    PREF_FONTSIZE = 13;
    // Changing the preferences does not reach an open control by itself; it differs until
    // applyPreferenceFont is called.
    EXPECT_TRUE(edit.fontDiffers());
    edit.applyPreferenceFont();
    EXPECT_FALSE(edit.fontDiffers());
    EXPECT_EQ(edit.font().pointSize(), 13);
    EXPECT_TRUE(edit.font().fixedPitch());
}

class HighlightDrawn : public testing_support::CWithQtApp<testing_support::CCodeGame> {
protected:
    // Whether any pixel of the text shows mostly the colour of comments (green).
    static bool showsGreen(TCodeEdit& edit)
    {
        // Grabs the control as painted, so the test covers what is seen and not just the formats
        // that were computed.
        const QImage image = edit.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Green must lead both other channels by more than 60. Black, white and grey have
                // equal channels and never match, while a softened edge still does: 0x00C000 mixed
                // half with white is about (127, 223, 127), a lead of 96.
                const QColor c = image.pixelColor(x, y);
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) return true;
            }
        return false;
    }

    testing_support::Kept<std::array<std::int32_t, 16>> colours{PREF_COLORS};
};

TEST_F(HighlightDrawn, CommentsAreDrawnInTheirColourOnlyWhileColouringIsOn)
{
    // This colour reads the same with red and blue exchanged, so the byte order of the preferences
    // plays no part.
    PREF_COLORS[CODECOLOUR_COMMENT] = 0x00C000;
    TCodeEdit edit;
    edit.resize(300, 100);
    edit.setText("x = 1; // WWWWWWWW\n/* MMMM\nMMMM */");
    // A new control starts with colouring off, so no green may appear before setColouring.
    EXPECT_FALSE(showsGreen(edit));
    edit.highlighter().setColouring(true);
    EXPECT_TRUE(showsGreen(edit));
    // The comment of the second line runs on into the third.
    const QTextBlock third = edit.document()->findBlockByNumber(2);
    // An assertion that stops the test, because front() on an empty list is undefined. The third
    // line has no comment opening of its own, so a format here must come from the state carried
    // over from the second.
    ASSERT_FALSE(third.layout()->formats().isEmpty());
    EXPECT_EQ(third.layout()->formats().front().format.foreground().color(), QColor(0, 0xC0, 0));
    // Switching off must also repaint text that is already coloured, without the text being set
    // again.
    edit.highlighter().setColouring(false);
    EXPECT_FALSE(showsGreen(edit));
}

}  // namespace
