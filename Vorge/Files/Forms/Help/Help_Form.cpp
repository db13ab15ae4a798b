// Help_Form.cpp: the game information window's rules.
#include "Forms/Help/Help_Form.h"

#include <charconv>

#include "Help/Help_Main.h"
#include "Support/Support_Change.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

RHelpKept HELP_KEEP()
{
    HELP_WRITEBACK();
    return {HELP_TEXT, HELP_COLOR, HELP_CHANGED};
}

void HELP_RESTORE(const RHelpKept& kept)
{
    HELP_TEXT = kept.text;
    HELP_COLOR = kept.color;
    // The information's edits marked the game once; when nothing else marked it since it was
    // clean, taking them back makes it clean again.
    if (HELP_CHANGED && !kept.changed && CHANGES().MARKSSINCECLEAN() == 1) CHANGES().CLEAN();
    HELP_CHANGED = kept.changed;
    if (kept.changed) HELP_CHANGE();
}

THelpClose HELP_CLOSEANSWER(bool closeSaving, bool textChanged)
{
    if (closeSaving || !textChanged) return THelpClose::Keep;
    switch (common::SHOWMESSAGE(HELP_SAVEQUESTION, common::TDialogKind::Confirmation,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL)) {
    case common::TDialogButton::Yes: return THelpClose::Keep;
    case common::TDialogButton::No: return THelpClose::Restore;
    default: return THelpClose::Stay;
    }
}

std::optional<std::int32_t> HELP_ASKLINE(std::int32_t caretLine)
{
    const std::optional<std::string> answer = EDITORDIALOGS().input("Goto Line", "line number:", std::to_string(caretLine));
    if (!answer) return {};
    std::string_view text = *answer;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int32_t line = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return line;
}

std::array<std::string, 3> HELP_STATUSTEXTS(std::int32_t line, std::int32_t column, bool canUndo)
{
    return {std::to_string(line + 1) + ":", std::to_string(column + 1), canUndo ? "Modified" : ""};
}

RHelpOptions HELPOPTIONS_GET()
{
    RHelpOptions o;
    o.separate = !HELPOPT_MIMIC;
    o.caption = HELPOPT_CAPTION;
    o.left = HELPOPT_LEFT;
    o.top = HELPOPT_TOP;
    o.width = HELPOPT_WIDTH;
    o.height = HELPOPT_HEIGHT;
    o.border = HELPOPT_BORDER;
    o.sizeable = HELPOPT_SIZEABLE;
    o.onTop = HELPOPT_ONTOP;
    o.modal = HELPOPT_MODAL;
    return o;
}

void HELPOPTIONS_SET(const RHelpOptions& o)
{
    if (o == HELPOPTIONS_GET()) return;
    HELP_CHANGE();
    HELPOPT_MIMIC = !o.separate;
    HELPOPT_CAPTION = o.caption;
    HELPOPT_LEFT = o.left;
    HELPOPT_TOP = o.top;
    HELPOPT_WIDTH = o.width;
    HELPOPT_HEIGHT = o.height;
    HELPOPT_BORDER = o.border;
    HELPOPT_SIZEABLE = o.sizeable;
    HELPOPT_ONTOP = o.onTop;
    HELPOPT_MODAL = o.modal;
}

}  // namespace vorge
