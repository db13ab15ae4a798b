// TimeLine_Form.cpp: the time-line editor's moment commands and its action list.
#include "Forms/TimeLine/TimeLine_Form.h"

#include <algorithm>

#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

// Moments without actions are dropped before the copy to put back is taken.
CTimeLine* withoutEmptyMoments(CTimeLine* data)
{
    if (data) data->CLEANUP();
    return data;
}

// It tells the user itself, so callers just give up on true. Zero is a valid moment.
bool negative(std::int32_t value)
{
    if (value >= 0) return false;
    common::SHOWMESSAGE("Moments cannot be negative.");
    return true;
}

// Any answer other than Yes counts as a refusal.
bool confirmed(std::string_view question)
{
    return common::SHOWMESSAGE(question, common::TDialogKind::Confirmation, common::DB_YES | common::DB_NO) ==
           common::TDialogButton::Yes;
}

}  // namespace

std::string TIMELINE_MOMENTTEXT(std::int32_t step)
{
    return "Step " + std::to_string(step);
}

// Members are initialised in the order the class declares them, THEDATA before keeper. That order
// is what makes the clean-up run before the keeper starts, so keep it in the header.
CTimeLineProperties::CTimeLineProperties(std::int32_t index)
    : THEDATA(withoutEmptyMoments(TIMELINE_DATA(index))), INDEX(index), keeper(TIMELINES, index)
{
    // The lambda holds this, so the object must stay at its address.
    ACTIONS.CHANGED = [this] { change(); };
    SELECTMOMENT(0);
}

void CTimeLineProperties::change()
{
    keeper.CHANGE();
}

void CTimeLineProperties::SELECTMOMENT(std::int32_t s)
{
    if (s >= COUNT()) s = COUNT() - 1;
    SELECTED = s < 0 ? -1 : s;
    ACTIONS.THEEVENT = THEDATA ? THEDATA->GETEVENT(SELECTED) : nullptr;
}

bool CTimeLineProperties::NAMECHANGED(std::string_view text)
{
    if (!THEDATA || text == TIMELINE_NAME(INDEX)) return false;
    TIMELINE_SETNAME(INDEX, text);
    change();
    return true;
}

bool CTimeLineProperties::ADDMOMENT()
{
    if (!THEDATA) return false;
    // The dialog proposes the step after the selected one, 11 after 10, or 0 without a selection.
    std::int32_t step = SELECTED >= 0 ? selectedStep() + 1 : 0;
    if (!QUERY1VALUE("Adding a Moment", "Indicate the moment:", step) || negative(step)) return false;
    // A moment that is there already is only selected; an empty new one is no change yet.
    SELECTMOMENT(THEDATA->ADD(step));
    return true;
}

bool CTimeLineProperties::moveOrCopyMoment(const char* caption, bool copy)
{
    if (!THEDATA || !ACTIONS.THEEVENT) return false;
    const std::int32_t old = selectedStep();
    std::int32_t step = old;
    // Cancelling, a negative step and the old step all end here with nothing changed.
    if (!QUERY1VALUE(caption, "Indicate new moment:", step) || negative(step) || step == old) return false;
    // Both calls return the moment's line, or a negative number when the new step is taken. Only
    // success reaches change.
    const std::int32_t at = copy ? THEDATA->DUPLICATE(old, step) : THEDATA->CHANGE(old, step);
    if (at < 0) {
        common::SHOWMESSAGE("New moment already exists.");
        return false;
    }
    SELECTMOMENT(at);
    change();
    return true;
}

bool CTimeLineProperties::CHANGEMOMENT()
{
    return moveOrCopyMoment("Changing a Moment", false);
}

bool CTimeLineProperties::DUPLICATEMOMENT()
{
    return moveOrCopyMoment("Duplicating a Moment", true);
}

bool CTimeLineProperties::DELETEMOMENT()
{
    if (!THEDATA || !ACTIONS.THEEVENT) return false;
    // A moment without actions goes without a question.
    if (ACTIONS.THEEVENT->E_NUMBER() > 0 &&
        !confirmed("Are you sure you want to remove the moment with all its actions?"))
        return false;
    // The line number is kept, so the moment that followed is selected next, or the new last one
    // if the deleted line was the last.
    const std::int32_t line = SELECTED;
    THEDATA->DELETE(selectedStep());
    SELECTMOMENT(line);
    change();
    return true;
}

bool CTimeLineProperties::SHIFTMOMENTS()
{
    if (!THEDATA || !ACTIONS.THEEVENT) return false;
    std::int32_t from = selectedStep(), till = from, amount = 1;
    if (!QUERY3VALUES("Shift Moments", "From moment:", from, "Till moment:", till, "By amount:", amount)) return false;
    from = std::max(from, 0);
    // SHIFT takes a start and a length: from 10 till 30 passes 10 and 20. A negative start was
    // raised to 0 first, so -5 till 10 passes 0 and 10.
    THEDATA->SHIFT(from, till - from, amount);
    SELECTMOMENT(SELECTED);
    change();
    return true;
}

bool CTimeLineProperties::MERGEMOMENTS()
{
    if (!THEDATA || !ACTIONS.THEEVENT) return false;
    std::int32_t from = selectedStep(), till = from;
    if (!QUERY2VALUES("Merging Moments", "From moment:", from, "Till moment:", till)) return false;
    from = std::max(from, 0);
    THEDATA->MERGE(from, till - from);
    // Merging can change the line numbers, so the selection is looked up by step.
    SELECTMOMENT(THEDATA->FIND(from));
    change();
    return true;
}

bool CTimeLineProperties::CLEARMOMENTS()
{
    // This command needs no selected moment, only a time line.
    if (!THEDATA || !confirmed("Are you sure you want to remove all moments?")) return false;
    THEDATA->CLEAR();
    SELECTMOMENT(-1);
    change();
    return true;
}

}  // namespace vorge
