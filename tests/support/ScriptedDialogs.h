// ScriptedDialogs.h: a dialog implementation for tests that records every box with its
// exact text and answers from a script (the default answer once the script runs out).
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Support/Support_Dialog.h"

namespace testing_support {

struct RDialogCall {
    enum class TWhat { Message, Open, Save, Menu, Color, Folder } what;
    std::string text;  // the message, or the file dialog's title
    common::TDialogKind kind = common::TDialogKind::Information;
    common::TDialogButtons buttons = 0;
    common::TDialogButton defaultButton = common::TDialogButton::None;  // the one Return presses
};

class CScriptedDialogs final : public common::IDialogs {
public:
    common::TDialogButton messageBox(std::string_view text, common::TDialogKind kind,
                                     common::TDialogButtons buttons) override;
    common::TDialogButton messageBoxWithDefault(std::string_view text, common::TDialogKind kind,
                                                common::TDialogButtons buttons,
                                                common::TDialogButton defaultButton) override;
    std::string openFile(const common::RFileDialog& options) override;
    std::string saveFile(const common::RFileDialog& options) override;
    // The next list of FILELISTS; once they run out, one path of PATHS (none when empty).
    std::vector<std::string> openFiles(const common::RFileDialog& options) override;
    int popupMenu(const std::vector<std::string>& captions, int x, int y, bool atMouse) override;
    std::int64_t chooseColor(std::uint32_t initial) override;
    std::string chooseFolder(std::string_view title, std::string_view folder) override;
    // Keeps the window and answers by SHOWSTEXT.
    bool showText(const common::RTextWindow& window) override;

    std::deque<common::TDialogButton> answers;  // for message boxes, in order
    // For menus: the caption to choose (none there: dismissed); for colours, in order.
    std::deque<std::string> menuChoices;
    std::deque<std::int64_t> colors;
    std::vector<std::vector<std::string>> menus;  // the captions each menu offered
    std::deque<std::string> paths;              // for file dialogs, in order
    std::deque<std::vector<std::string>> fileLists;  // for dialogs of several files
    std::vector<common::RFileDialog> fileDialogs;  // what each file dialog started with
    std::vector<RDialogCall> calls;
    // The text windows shown, and whether a window can be shown at all.
    std::vector<common::RTextWindow> textWindows;
    bool showsText = true;
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> out;
        for (const RDialogCall& call : calls)
            if (call.what == RDialogCall::TWhat::Message) out.push_back(call.text);
        return out;
    }

private:
    std::string nextPath();
};

// Installs a CScriptedDialogs for one test and puts the previous implementation back.
class CScopedDialogs {
public:
    CScopedDialogs();
    ~CScopedDialogs();
    CScopedDialogs(const CScopedDialogs&) = delete;
    CScopedDialogs& operator=(const CScopedDialogs&) = delete;
    CScriptedDialogs& operator*() { return *fake; }
    CScriptedDialogs* operator->() { return fake; }

private:
    CScriptedDialogs* fake;  // owned by the dialog registry while installed
    std::unique_ptr<common::IDialogs> previous;
};

}  // namespace testing_support
