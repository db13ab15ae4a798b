// ScriptedDialogs.cpp: the scripted dialog fake of the tests.
#include "support/ScriptedDialogs.h"

namespace testing_support {

using common::TDialogButton;

TDialogButton CScriptedDialogs::messageBox(std::string_view text, common::TDialogKind kind,
                                           common::TDialogButtons buttons)
{
    calls.push_back({RDialogCall::TWhat::Message, std::string(text), kind, buttons});
    if (answers.empty()) return common::DIALOG_DEFAULTBUTTON(buttons);
    const TDialogButton answer = answers.front();
    answers.pop_front();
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
    return nextPath();
}

std::string CScriptedDialogs::saveFile(const common::RFileDialog& options)
{
    calls.push_back({RDialogCall::TWhat::Save, options.title});
    return nextPath();
}

CScopedDialogs::CScopedDialogs()
{
    auto owned = std::make_unique<CScriptedDialogs>();
    fake = owned.get();
    previous = common::DIALOGS_SET(std::move(owned));
}

CScopedDialogs::~CScopedDialogs()
{
    common::DIALOGS_SET(std::move(previous));
}

}  // namespace testing_support
