// Support_Keys_Qt.h: the keys every editor window answers as a desktop program's windows
// do: Alt with the marked letter of a caption reaches that control of the window with the
// focus before any menu of the main window, and Return presses a window's default button.
#pragma once
#include <QChar>
#include <vector>

class QObject;
class QWidget;

namespace vorge {

// A control a marked letter reaches: a button, a label's field, a group box, tab TAB of a
// tab bar, or menu TAB of the menu bar of an editor window in the main window's area.
struct RMnemonicControl {
    QWidget* widget = nullptr;
    int tab = -1;
    QChar letter;
    bool operator==(const RMnemonicControl&) const = default;
};

// The window a key pressed in WIDGET belongs to: its editor window in the main window's
// area, else its own window.
QWidget* KEYS_WINDOWOF(QWidget* widget);
// The controls of WINDOW whose captions mark a letter, shown and usable now, in the order
// of the window's children; the editor windows inside it, and the windows of their own it
// owns (the help window), are left out.
std::vector<RMnemonicControl> KEYS_MNEMONICS(QWidget* window);
// Does what the marked letter of CONTROL promises: presses a button, toggles a checkable
// group box, puts the focus into a label's field or a group box, shows a tab, opens a menu.
void KEYS_ACTIVATE(const RMnemonicControl& control);
// Alt with a letter, pressed anywhere in the program, goes to the one control of the
// focused window that marks the letter; when none or several do, the keys work as they
// would without. Installed once, for the life of OWNER.
void KEYS_START(QObject* owner);
// Return and Enter in WINDOW, an editor window in the main window's area, that its focused
// control leaves alone press the focused push button, else the window's default button.
void KEYS_DEFAULTBUTTON(QWidget* window);

}  // namespace vorge
