// TimeLine_Class.cpp: the time-line record and the moment operations.
#include "TimeLine/TimeLine_Class.h"

#include "Code/Face/Code_Error.h"
#include "Event/Event_Name.h"

namespace quon {

// Keeps moments in two parallel vectors joined by index, with S_COUNT bounding every search.
// Loading replaces them all in the record's order without sorting, while adding and deleting
// change both vectors at the same index. The searches by position and the edits count on ascending
// steps.
void CTimeLine::CLEAR()
{
    S_EVENT.clear();
    S_STEP.clear();
    S_COUNT = 0;
}

bool CTimeLine::LOADFROMSTREAM(common::CStream& in)
{
    // Cleared before reading, so a refused record leaves the time line empty.
    CLEAR();
    common::RTimeLineRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CTimeLine::fromRecord(common::RTimeLineRecord&& record)
{
    CLEAR();
    for (auto& [step, event] : record.moments) {
        S_STEP.push_back(step);
        S_EVENT.push_back(std::make_unique<CEvent>());
        S_EVENT.back()->fromRecord(std::move(event));
    }
    S_COUNT = static_cast<std::int32_t>(S_STEP.size());
}

bool CTimeLine::COMPILE()
{
    RErrorContext& context = ERROR_CONTEXT();
    context.CURRENT_EVENT_TYPE = common::EV_TIMELINE;
    for (std::int32_t i = 0; i < S_COUNT; ++i) {
        context.CURRENT_EVENT_NUMBER = S_STEP[i];
        if (!S_EVENT[i]->COMPILE()) return false;
    }
    return true;
}

CEvent* CTimeLine::GETEVENT(std::int32_t index) const
{
    return index >= 0 && index < S_COUNT ? S_EVENT[index].get() : nullptr;
}

std::int32_t CTimeLine::GETSTEP(std::int32_t index) const
{
    return index >= 0 && index < S_COUNT ? S_STEP[index] : 0;
}

std::int32_t CTimeLine::FIND(std::int32_t step) const
{
    for (std::int32_t i = 0; i < S_COUNT; ++i)
        if (S_STEP[i] == step) return i;
    return -1;
}

std::int32_t CTimeLine::FINDLARGER(double position) const
{
    if (S_COUNT == 0) return 0;
    // Past this test some step is at least POSITION, which ends the scan below inside the array.
    // With steps 10 and 20, position 10 gives 0, 10.5 gives 1 and 21 gives 2.
    if (position > S_STEP[S_COUNT - 1]) return S_COUNT;
    std::int32_t i = 0;
    while (position > S_STEP[i]) ++i;
    return i;
}

bool CTimeLine::RUNNING() const
{
    for (std::int32_t i = 0; i < S_COUNT; ++i)
        if (S_EVENT[i] && S_EVENT[i]->RUNNING()) return true;
    return false;
}

void CTimeLine::ADDMOMENT(std::int32_t step)
{
    std::int32_t i = 0;
    while (i < S_COUNT && S_STEP[i] < step) ++i;
    // A moment already at this step keeps its actions.
    if (i < S_COUNT && S_STEP[i] == step) return;
    // Entries past S_COUNT (left by a record cut short) go first.
    S_EVENT.resize(static_cast<std::size_t>(S_COUNT));
    S_STEP.resize(static_cast<std::size_t>(S_COUNT));
    // Adding 20 to steps 10 and 30 inserts at 1 in both vectors.
    S_EVENT.insert(S_EVENT.begin() + i, std::make_unique<CEvent>());
    S_STEP.insert(S_STEP.begin() + i, step);
    ++S_COUNT;
}

void CTimeLine::DELETEMOMENT(std::int32_t step)
{
    if (S_COUNT == 0) return;
    // Stops at the last moment at the latest, so the comparison below has a valid index.
    std::int32_t i = 0;
    while (i < S_COUNT - 1 && S_STEP[i] < step) ++i;
    if (S_STEP[i] != step) return;
    // Destroys the event, so a pointer GETEVENT gave for it ends here.
    S_EVENT.erase(S_EVENT.begin() + i);
    S_STEP.erase(S_STEP.begin() + i);
    --S_COUNT;
}

}  // namespace quon
