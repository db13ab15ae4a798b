// CodeCaret.h: the caret of the code control moved as the arrow and Home/End keys move it,
// and the place of its selection, for the tests of the code windows.
#pragma once
#include "Forms/Code/Code_Edit_Qt.h"

namespace testing_support {

enum class TCaretMove { Start, End, Left, Right, LineStart };

// Moves the caret; with SELECT the selection grows from where it was.
inline void moveCaret(vorge::TCodeEdit& edit, TCaretMove move, bool select = false)
{
    using B = QsciScintillaBase;
    unsigned int message = 0;
    switch (move) {
    case TCaretMove::Start: message = select ? B::SCI_DOCUMENTSTARTEXTEND : B::SCI_DOCUMENTSTART; break;
    case TCaretMove::End: message = select ? B::SCI_DOCUMENTENDEXTEND : B::SCI_DOCUMENTEND; break;
    case TCaretMove::Left: message = select ? B::SCI_CHARLEFTEXTEND : B::SCI_CHARLEFT; break;
    case TCaretMove::Right: message = select ? B::SCI_CHARRIGHTEXTEND : B::SCI_CHARRIGHT; break;
    case TCaretMove::LineStart: message = select ? B::SCI_HOMEEXTEND : B::SCI_HOME; break;
    }
    edit.SendScintilla(message);
}

// Puts the caret at byte POSITION of the text, nothing selected.
inline void setCaret(vorge::TCodeEdit& edit, long position)
{
    edit.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
}

// Where the selection starts, in bytes from the text's start.
inline long selectionStart(const vorge::TCodeEdit& edit)
{
    return edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

}  // namespace testing_support
