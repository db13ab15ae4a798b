// Support_Dialog.h: the one interface through which both programs show message boxes,
// questions, file dialogs and windows of text. The programs install a windowed implementation; without one,
// or when VELMORA_NONINTERACTIVE is set, every box is logged and answered by its default.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class TDialogKind { Information, Warning, Error, Confirmation };

enum class TDialogButton : unsigned { None = 0, OK = 1, Cancel = 2, Yes = 4, No = 8 };

// A set of buttons, e.g. DB_YES | DB_NO.
using TDialogButtons = unsigned;
constexpr TDialogButtons DB_OK = static_cast<unsigned>(TDialogButton::OK);
constexpr TDialogButtons DB_CANCEL = static_cast<unsigned>(TDialogButton::Cancel);
constexpr TDialogButtons DB_YES = static_cast<unsigned>(TDialogButton::Yes);
constexpr TDialogButtons DB_NO = static_cast<unsigned>(TDialogButton::No);

// The answer a box gets when nobody can press a button: Cancel when the box has one,
// else No, else OK (a box without buttons counts as an OK box).
TDialogButton DIALOG_DEFAULTBUTTON(TDialogButtons buttons);

// What an open or save dialog starts with. The filter uses the toolkit's form,
// "Images (*.png *.bmp);;All files (*)", or the form of descriptions and patterns in turn,
// "Images|*.png;*.bmp|All files|*.*", which the dialogs convert. A save dialog adds the default extension (".vlk")
// to a name typed without one before it asks about overwriting; callers still add it
// themselves, as not every dialog does.
struct RFileDialog {
    std::string title;
    std::string folder;
    std::string fileName;
    std::string filter;
    std::string defaultExtension = {};
    // A save dialog for bundles: a folder whose name ends in the default extension is chosen
    // as the file it stands for (after the replace question) instead of being opened.
    bool bundles = false;
};

// A window of formatted text the caller waits on until the user closes it (the game
// information): its caption, its text as an HTML page, its place and size, its look.
struct RTextWindow {
    std::string caption;
    std::string html;
    // -1 centres the window on that axis.
    std::int32_t left = -1, top = -1;
    std::int32_t width = 600, height = 400;
    // 0xBBGGRR, as games keep colours.
    std::int32_t background = 0xFFFFFF;
    bool border = true, sizeable = true, onTop = false;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Shows text with the given buttons and returns the button pressed.
    virtual TDialogButton messageBox(std::string_view text, TDialogKind kind, TDialogButtons buttons) = 0;
    // The same box with Return pressing DEFAULTBUTTON, for a question whose text advises
    // one answer; by default the plain box.
    virtual TDialogButton messageBoxWithDefault(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                                                TDialogButton defaultButton);
    // Return the chosen path, or empty when the dialog was cancelled.
    virtual std::string openFile(const RFileDialog& options) = 0;
    virtual std::string saveFile(const RFileDialog& options) = 0;
    // An open dialog that lets the user choose several existing files: the chosen paths in
    // the order given, or none when it was cancelled. By default it asks for one file.
    virtual std::vector<std::string> openFiles(const RFileDialog& options);
    // A popup menu at screen position (x, y), or at the mouse when atMouse. A caption
    // "-" is a separator line; the others count from 0. The chosen index, or -1.
    virtual int popupMenu(const std::vector<std::string>& captions, int x, int y, bool atMouse);
    // A colour dialog preset to the colour (red in the low byte); the chosen colour, or -1.
    virtual std::int64_t chooseColor(std::uint32_t initial);
    // A folder selection starting at the folder; the chosen folder, or empty.
    virtual std::string chooseFolder(std::string_view title, std::string_view folder);
    // Shows the text window until it is closed; false when no window could show it (so by
    // default), and the caller finds another way.
    virtual bool showText(const RTextWindow& window);
};

// Logs each box as a warning and answers it with its default; file dialogs are cancelled.
class CNonInteractiveDialogs final : public IDialogs {
public:
    TDialogButton messageBox(std::string_view text, TDialogKind kind, TDialogButtons buttons) override;
    std::string openFile(const RFileDialog& options) override;
    std::string saveFile(const RFileDialog& options) override;
};

// True when VELMORA_NONINTERACTIVE is set (to anything, even empty).
bool DIALOG_NONINTERACTIVE();

// The current implementation: the installed one, else the non-interactive one.
IDialogs& DIALOGS();
// Installs an implementation (none: back to the non-interactive one) and returns the
// one it replaces, so a caller can put it back.
std::unique_ptr<IDialogs> DIALOGS_SET(std::unique_ptr<IDialogs> dialogs);

// Shorthands for the common boxes through the current implementation.
TDialogButton SHOWMESSAGE(std::string_view text, TDialogKind kind = TDialogKind::Information,
                          TDialogButtons buttons = DB_OK);
TDialogButton SHOWMESSAGE(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                          TDialogButton defaultButton);
bool SHOWQUESTION(std::string_view text);  // Yes and No; true on Yes

}  // namespace common
