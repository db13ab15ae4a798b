// ScriptedDialogs.cpp: the scripted dialog fake of the tests.
#include "support/ScriptedDialogs.h"

namespace testing_support {

using common::TDialogButton;

// Answers dialogs from queues that a test fills beforehand, and records what was asked. Messages,
// menus, colours and paths each take the front of their own queue; an empty one gives the default
// button, -1 or an empty path. Open, save and folder dialogs share the path queue, so paths must
// be queued in the order the dialogs will come. The scoped class installs the fake and later hands
// back the previous dialogs.
TDialogButton CScriptedDialogs::messageBox(std::string_view text, common::TDialogKind kind,
                                           common::TDialogButtons buttons)
{
    calls.push_back({RDialogCall::TWhat::Message, std::string(text), kind, buttons});
    if (answers.empty()) return common::DIALOG_DEFAULTBUTTON(buttons);
    const TDialogButton answer = answers.front();
    answers.pop_front();
    return answer;
}

TDialogButton CScriptedDialogs::messageBoxWithDefault(std::string_view text, common::TDialogKind kind,
                                                      common::TDialogButtons buttons, TDialogButton defaultButton)
{
    const TDialogButton answer = messageBox(text, kind, buttons);
    // messageBox has just added this call's entry, so the last one is the one to complete.
    calls.back().defaultButton = defaultButton;
    return answer;
}

std::string CScriptedDialogs::nextPath()
{
    if (paths.empty()) return {};
    std::string path = std::move(paths.front());
    paths.pop_front();
    return path;
}

std::string CScriptedDialogs::openFile(const common::RFileDialog& options)
{
    calls.push_back({RDialogCall::TWhat::Open, options.title});
    fileDialogs.push_back(options);
    return nextPath();
}

std::string CScriptedDialogs::saveFile(const common::RFileDialog& options)
{
    calls.push_back({RDialogCall::TWhat::Save, options.title});
    fileDialogs.push_back(options);
    return nextPath();
}

std::vector<std::string> CScriptedDialogs::openFiles(const common::RFileDialog& options)
{
    calls.push_back({RDialogCall::TWhat::Open, options.title});
    fileDialogs.push_back(options);
    // With no list queued, a single path stands for a selection of one file; an empty path gives
    // an empty list, not a list holding an empty name.
    if (fileLists.empty()) {
        std::string one = nextPath();
        if (one.empty()) return {};
        return {std::move(one)};
    }
    std::vector<std::string> files = std::move(fileLists.front());
    fileLists.pop_front();
    return files;
}

int CScriptedDialogs::popupMenu(const std::vector<std::string>& captions, int, int, bool)
{
    calls.push_back({RDialogCall::TWhat::Menu, {}});
    menus.push_back(captions);
    if (menuChoices.empty()) return -1;
    const std::string choice = std::move(menuChoices.front());
    menuChoices.pop_front();
    // Items count from 0, separators not among them, as a real menu numbers them.
    int index = 0;
    // For captions Cut, -, Paste the choice Paste gives 1, since the separator does not advance
    // index.
    for (const std::string& c : captions) {
        if (c == "-") continue;
        if (c == choice) return index;
        ++index;
    }
    // A choice matching no caption gives -1, as an empty queue does, but it has been used up.
    return -1;
}

std::int64_t CScriptedDialogs::chooseColor(std::uint32_t)
{
    calls.push_back({RDialogCall::TWhat::Color, {}});
    if (colors.empty()) return -1;
    const std::int64_t c = colors.front();
    colors.pop_front();
    return c;
}

std::string CScriptedDialogs::chooseFolder(std::string_view title, std::string_view)
{
    calls.push_back({RDialogCall::TWhat::Folder, std::string(title)});
    return nextPath();
}

bool CScriptedDialogs::showText(const common::RTextWindow& window)
{
    textWindows.push_back(window);
    return showsText;
}

CScopedDialogs::CScopedDialogs()
{
    auto owned = std::make_unique<CScriptedDialogs>();
    // Taken before the move below, which leaves owned null; the pointer does not own the fake.
    fake = owned.get();
    previous = common::DIALOGS_SET(std::move(owned));
}

CScopedDialogs::~CScopedDialogs()
{
    common::DIALOGS_SET(std::move(previous));
}

}  // namespace testing_support
