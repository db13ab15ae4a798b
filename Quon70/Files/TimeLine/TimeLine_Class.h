// TimeLine_Class.h: CTimeLine, moments sorted by step, each with the actions it runs.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Event/Event_Class.h"
#include "TimeLine/TimeLine_Record.h"

namespace quon {

class CTimeLine {
public:
    // Frees every moment.
    void CLEAR();
    // Reads the record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // The record's moments, in its order.
    void fromRecord(common::RTimeLineRecord&& record);
    // Compiles the moments in order, each named by its step in the error context; false
    // at the first that fails.
    bool COMPILE();
    // The actions of moment INDEX; null out of range.
    CEvent* GETEVENT(std::int32_t index) const;
    // The step of moment INDEX; 0 out of range.
    std::int32_t GETSTEP(std::int32_t index) const;
    // The moment at exactly this step, or -1.
    std::int32_t FIND(std::int32_t step) const;
    // The first moment whose step is at least POSITION; S_COUNT when there is none.
    std::int32_t FINDLARGER(double position) const;
    // Whether one of its moments is running.
    bool RUNNING() const;
    // Makes sure a moment exists at this step, keeping the order.
    void ADDMOMENT(std::int32_t step);
    // Removes the moment at exactly this step.
    void DELETEMOMENT(std::int32_t step);

    // Parallel arrays; only the first S_COUNT entries are moments.
    std::vector<std::unique_ptr<CEvent>> S_EVENT;
    std::vector<std::int32_t> S_STEP;
    std::int32_t S_COUNT = 0;
};

}  // namespace quon
