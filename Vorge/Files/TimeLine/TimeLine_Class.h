// TimeLine_Class.h: CTimeLine, the moments of a time line (a step and the event that runs
// at it, sorted by step); their editing operations, the record and merge renumbering.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Event/Event_Class.h"
#include "TimeLine/TimeLine_Record.h"

namespace vorge {

inline constexpr std::int32_t TIMELINE_VERSION = common::TIMELINE_RECORD_VERSION;

class CTimeLine {
public:
    CTimeLine() = default;
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    std::int32_t S_COUNT() const { return static_cast<std::int32_t>(S_STEP.size()); }
    // None, and 0, outside the moments.
    CEvent* GETEVENT(std::int32_t i) const
    {
        return i >= 0 && i < S_COUNT() ? S_EVENT[std::size_t(i)].get() : nullptr;
    }
    std::int32_t GETSTEP(std::int32_t i) const { return i >= 0 && i < S_COUNT() ? S_STEP[std::size_t(i)] : 0; }

    void CLEAR();
    void ASSIGN(const CTimeLine& source);
    // False for another version, an event record that fails, or damaged data (a count
    // the bytes left cannot hold among it).
    bool LOADFROMSTREAM(common::CStream& in);
    bool SAVETOSTREAM(common::CStream& out) const;
    common::RTimeLineRecord gameRecord() const;
    // Project and game data hold the same bytes.
    bool SAVETOSTREAM(common::CStream& out, bool) const { return SAVETOSTREAM(out); }
    void SORT();
    void CLEANUP();
    std::int32_t FIND(std::int32_t step) const;
    std::int32_t ADD(std::int32_t step);
    bool DELETE(std::int32_t step);
    std::int32_t DUPLICATE(std::int32_t STEP, std::int32_t NEWSTEP);
    std::int32_t CHANGE(std::int32_t OLDSTEP, std::int32_t NEWSTEP);
    void SHIFT(std::int32_t START, std::int32_t NUMB, std::int32_t AMOUNT);
    void MERGE(std::int32_t START, std::int32_t NUMB);
    void ADJUST(const RMergeOffsets& offsets);

    std::vector<std::unique_ptr<CEvent>> S_EVENT;
    std::vector<std::int32_t> S_STEP;
};

}  // namespace vorge
