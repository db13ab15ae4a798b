// Support_OS.h: the system shortcuts of the editing commands, each a key code with the
// modifiers that go with it. Ctrl is the command modifier on this platform.
#pragma once

namespace common {

// Modifier bits of a shortcut.
using TShiftState = unsigned;
constexpr TShiftState SS_SHIFT = 1;
constexpr TShiftState SS_ALT = 2;
constexpr TShiftState SS_CTRL = 4;
constexpr TShiftState SS_META = 8;
constexpr TShiftState SS_COMMAND = SS_CTRL;

// Key codes of letters are their upper-case character codes, the same numbers the widget
// toolkit and the virtual key codes use.
constexpr int SYS_UNDOKEY = 'Z';
constexpr TShiftState SYS_UNDOSHIFT = SS_COMMAND;
constexpr int SYS_REDOKEY = 'Z';
constexpr TShiftState SYS_REDOSHIFT = SS_COMMAND | SS_SHIFT;
constexpr int SYS_CUTKEY = 'X';
constexpr TShiftState SYS_CUTSHIFT = SS_COMMAND;
constexpr int SYS_COPYKEY = 'C';
constexpr TShiftState SYS_COPYSHIFT = SS_COMMAND;
constexpr int SYS_PASTEKEY = 'V';
constexpr TShiftState SYS_PASTESHIFT = SS_COMMAND;
constexpr int SYS_SELECTALL = 'A';
constexpr TShiftState SYS_SELECTALLSHIFT = SS_COMMAND;

}  // namespace common
