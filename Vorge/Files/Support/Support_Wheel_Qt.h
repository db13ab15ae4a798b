// Support_Wheel_Qt.h: the mouse wheel in every editor window. It changes the value of a spin
// box, a combo box or a slider only while that control has the keyboard focus; over one
// without it, the wheel goes on to what lies below, and a panel that scrolls scrolls. A user
// who turns the wheel to scroll a page of fields changes none that passes under the pointer.
#pragma once

class QObject;
class QWidget;

namespace vorge {

// Whether the wheel changes the value WIDGET shows: a spin box, a combo box or a slider (a
// scroll bar only scrolls).
bool WHEEL_CHANGESVALUE(const QWidget* widget);
// From now on, for the life of OWNER: the wheel over such a control that does not have the
// focus passes on to its parents, and the wheel gives none of them the focus (a click or Tab
// does).
void WHEEL_START(QObject* owner);

}  // namespace vorge
