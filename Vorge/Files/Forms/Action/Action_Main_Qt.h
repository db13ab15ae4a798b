// Action_Main_Qt.h: drawing an action's line in an action list: its picture and its list
// text in the style its template asks for.
#pragma once
#include <cstdint>

class QFont;
class QPainter;

namespace vorge {

class CAction;

// The list text ("Unknown Action" without the definition) at (X, Y) in one line, in the
// painter's font made bold and italic as the template says.
void ACTION_DRAWLISTTEXT(const CAction& action, QPainter& canvas, int x, int y);
// The width that text takes, drawn from LISTFONT.
int ACTION_LISTTEXTWIDTH(const CAction& action, const QFont& listFont);
// The definition's picture at (X, Y); nothing without the definition.
void ACTION_DRAWIMAGE(const CAction& action, QPainter& canvas, int x, int y);

}  // namespace vorge
