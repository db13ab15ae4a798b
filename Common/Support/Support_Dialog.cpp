// Support_Dialog.cpp: the current dialog implementation and the non-interactive one.
#include "Support/Support_Dialog.h"

#include <cstdlib>

#include "SDL/SDL_Logger.h"

namespace common {

namespace {

// The implementation the program installed, if any (set by the programs' mains and tests).
std::unique_ptr<IDialogs>& installed()
{
    // A function-local static is built on first use, so code that asks for a dialog during static
    // initialization still finds a constructed, empty pointer.
    static std::unique_ptr<IDialogs> dialogs;
    return dialogs;
}

std::string fileDialogText(std::string_view what, const RFileDialog& options)
{
    std::string text(what);
    if (!options.title.empty()) text += " \"" + options.title + "\"";
    text += " cancelled";
    return text;
}

}  // namespace

// The tests run in order of precedence: DB_YES | DB_NO | DB_CANCEL (14) gives Cancel, DB_YES |
// DB_NO (12) gives No. Yes is never returned, so an unattended run agrees to nothing.
TDialogButton DIALOG_DEFAULTBUTTON(TDialogButtons buttons)
{
    if (buttons & DB_CANCEL) return TDialogButton::Cancel;
    if (buttons & DB_NO) return TDialogButton::No;
    return TDialogButton::OK;
}

TDialogButton CNonInteractiveDialogs::messageBox(std::string_view text, TDialogKind, TDialogButtons buttons)
{
    LOGWARNING(text, "MessageBox");
    return DIALOG_DEFAULTBUTTON(buttons);
}

std::string CNonInteractiveDialogs::openFile(const RFileDialog& options)
{
    LOGWARNING(fileDialogText("Open dialog", options), "OpenDialog");
    return {};
}

std::string CNonInteractiveDialogs::saveFile(const RFileDialog& options)
{
    LOGWARNING(fileDialogText("Save dialog", options), "SaveDialog");
    return {};
}

TDialogButton IDialogs::messageBoxWithDefault(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                                              TDialogButton)
{
    return messageBox(text, kind, buttons);
}

// Goes through the virtual openFile, so an implementation that has just that one still works here.
// A cancelled dialog gives an empty list, not a list holding one empty path.
std::vector<std::string> IDialogs::openFiles(const RFileDialog& options)
{
    std::string one = openFile(options);
    if (one.empty()) return {};
    return {std::move(one)};
}

// Where nobody can answer, menus are dismissed and the other dialogs cancelled.
int IDialogs::popupMenu(const std::vector<std::string>&, int, int, bool) { return -1; }
std::int64_t IDialogs::chooseColor(std::uint32_t) { return -1; }
std::string IDialogs::chooseFolder(std::string_view, std::string_view) { return {}; }
bool IDialogs::showText(const RTextWindow&) { return false; }

bool DIALOG_NONINTERACTIVE()
{
    return std::getenv("VELMORA_NONINTERACTIVE") != nullptr;
}

// The fallback lasts as long as the program, but a reference to an installed implementation ends
// with that object, so fetch it anew instead of keeping it across DIALOGS_SET.
IDialogs& DIALOGS()
{
    static CNonInteractiveDialogs fallback;
    IDialogs* current = installed().get();
    return current ? *current : fallback;
}

std::unique_ptr<IDialogs> DIALOGS_SET(std::unique_ptr<IDialogs> dialogs)
{
    // The old pointer is moved out first, because assigning over it would destroy the
    // implementation the caller is to get back.
    std::unique_ptr<IDialogs> previous = std::move(installed());
    installed() = std::move(dialogs);
    return previous;
}

TDialogButton SHOWMESSAGE(std::string_view text, TDialogKind kind, TDialogButtons buttons)
{
    return DIALOGS().messageBox(text, kind, buttons);
}

TDialogButton SHOWMESSAGE(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                          TDialogButton defaultButton)
{
    return DIALOGS().messageBoxWithDefault(text, kind, buttons, defaultButton);
}

bool SHOWQUESTION(std::string_view text)
{
    // Anything but Yes counts as a refusal, so where nobody can answer, the default No makes this
    // false.
    return DIALOGS().messageBox(text, TDialogKind::Confirmation, DB_YES | DB_NO) == TDialogButton::Yes;
}

}  // namespace common
