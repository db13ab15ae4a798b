// Event_Class.h: CEvent, the ordered actions that run when something happens to an
// instance or at a moment of a time line; its editing operations and its record.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Action/Action_Class.h"
#include "Event/Event_Record.h"

namespace vorge {

inline constexpr std::int32_t EVENT_VERSION = common::EVENT_RECORD_VERSION;
inline constexpr std::int64_t EVENT_MIN_BYTES = common::EVENT_RECORD_MIN_BYTES;

class CEvent {
public:
    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    std::int32_t E_NUMBER() const { return static_cast<std::int32_t>(E_ACTIONS.size()); }
    // None outside 0 .. E_NUMBER() - 1.
    CAction* GETACTION(std::int32_t i) const
    {
        return i >= 0 && i < E_NUMBER() ? E_ACTIONS[std::size_t(i)].get() : nullptr;
    }
    void CLEAR() { E_ACTIONS.clear(); }
    void ASSIGN(const CEvent& source);
    void MERGE(const CEvent& source);
    // False for another version, an action record that fails, or damaged data.
    bool LOADFROMSTREAM(common::CStream& in);
    bool SAVETOSTREAM(common::CStream& out) const;
    common::REventRecord gameRecord() const;
    // Library id 0 makes a blank action.
    CAction* ADD(std::int32_t libraryId, std::int32_t actionId);
    // Position 0 .. E_NUMBER(); others append.
    CAction* INSERT(std::int32_t position, std::int32_t libraryId, std::int32_t actionId);
    void DELETE(std::int32_t i);
    // The action at FROM ends up in front of the one that was at TO (last for E_NUMBER()).
    void MOVE(std::int32_t from, std::int32_t to);
    void ADJUST(const RMergeOffsets& offsets);

    std::vector<std::unique_ptr<CAction>> E_ACTIONS;
};

}  // namespace vorge
