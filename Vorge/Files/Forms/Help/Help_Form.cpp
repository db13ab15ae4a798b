// Help_Form.cpp: the game information window's rules.
#include "Forms/Help/Help_Form.h"

#include <charconv>

#include "Help/Help_Main.h"
#include "Support/Support_Change.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

// Decides what the game information window does, without touching a widget. HELP_KEEP copies text,
// colour and changed mark at opening, and HELP_RESTORE puts them back when closing ends in
// Restore. The options travel as one value, read and written against HELP_SETTINGS.
RHelpKept HELP_KEEP()
{
    // Edits still waiting in the window go into HELP_SETTINGS first; otherwise the copy would hold
    // an older text.
    HELP_WRITEBACK();
    return {HELP_SETTINGS.text, HELP_SETTINGS.color, HELP_CHANGED};
}

void HELP_RESTORE(const RHelpKept& kept)
{
    HELP_SETTINGS.text = kept.text;
    HELP_SETTINGS.color = kept.color;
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
    // Cancel, like any answer other than Yes and No, leaves the window open.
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
    // The whole trimmed answer must be a number: "12a" stops at the a and gives none, as does a
    // number too large for 32 bits. "-3" is accepted, so the caller has to clamp.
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
    o.separate = !HELP_SETTINGS.mimic;
    o.caption = HELP_SETTINGS.caption;
    o.left = HELP_SETTINGS.left;
    o.top = HELP_SETTINGS.top;
    o.width = HELP_SETTINGS.width;
    o.height = HELP_SETTINGS.height;
    o.border = HELP_SETTINGS.border;
    o.sizeable = HELP_SETTINGS.sizeable;
    o.onTop = HELP_SETTINGS.onTop;
    o.modal = HELP_SETTINGS.modal;
    return o;
}

void HELPOPTIONS_SET(const RHelpOptions& o)
{
    // Compared before HELP_CHANGE, so confirming the dialog without a change does not mark the
    // game.
    if (o == HELPOPTIONS_GET()) return;
    HELP_CHANGE();
    HELP_SETTINGS.mimic = !o.separate;
    HELP_SETTINGS.caption = o.caption;
    HELP_SETTINGS.left = o.left;
    HELP_SETTINGS.top = o.top;
    HELP_SETTINGS.width = o.width;
    HELP_SETTINGS.height = o.height;
    HELP_SETTINGS.border = o.border;
    HELP_SETTINGS.sizeable = o.sizeable;
    HELP_SETTINGS.onTop = o.onTop;
    HELP_SETTINGS.modal = o.modal;
}

}  // namespace vorge
