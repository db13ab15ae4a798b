// TimeLine_Form.h: the time-line editor's rules without its widgets: the time line of a
// slot edited in place with the copy and name kept to put back, emptied moments dropped
// on opening, the moment commands with their value dialogs, and the action list of the
// selected moment, which shares the object editor's clipboard. The window
// (TimeLine_Form_Qt) shows the lists and passes every edit here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Forms/Object/Object_Form.h"

namespace vorge {

inline constexpr const char* TIMELINE_NOMOMENTTEXT = "You need to select or add a moment before you can add actions.";

// "Step " and the moment's step.
std::string TIMELINE_MOMENTTEXT(std::int32_t step);

class CTimeLineProperties {
public:
    // The time line of slot INDEX without its empty moments, with its copy and name
    // kept, and moment 0 selected.
    explicit CTimeLineProperties(std::int32_t index);

    CTimeLine* THEDATA;
    const std::int32_t INDEX;
    // The selected moment's line (-1: none); the action list edits its event.
    std::int32_t SELECTED = -1;
    CActionListRules ACTIONS{TIMELINE_NOMOMENTTEXT};

    bool ISCHANGED() const { return keeper.ISCHANGED; }
    std::int32_t COUNT() const { return THEDATA ? THEDATA->S_COUNT() : 0; }

    // Selects moment line S, the last one when S lies beyond it (-1: none).
    void SELECTMOMENT(std::int32_t s);
    bool NAMECHANGED(std::string_view text);

    // The moment commands with their dialogs; true when the time line or the selection
    // changed and the lists must show it again.
    bool ADDMOMENT();
    bool CHANGEMOMENT();
    bool DUPLICATEMOMENT();
    bool DELETEMOMENT();
    bool SHIFTMOMENTS();
    bool MERGEMOMENTS();
    bool CLEARMOMENTS();

    // Asked before the window closes; false keeps it open.
    bool CLOSEQUERY(bool closedWithOk) { return keeper.CLOSEQUERY(closedWithOk); }

private:
    void change();
    std::int32_t selectedStep() const { return THEDATA->GETSTEP(SELECTED); }
    // Change and Duplicate: a new step for the selected moment.
    bool moveOrCopyMoment(const char* caption, bool copy);
    CPropertiesKeeper<RTimeLineKind> keeper;
};

}  // namespace vorge
