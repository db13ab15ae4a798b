// Event_Class.cpp: events: editing the action list, deep copies and the record.
#include "Event/Event_Class.h"

namespace vorge {

void CEvent::ASSIGN(const CEvent& source)
{
    if (&source == this) return;
    CLEAR();
    MERGE(source);
}

void CEvent::MERGE(const CEvent& source)
{
    // Merging an event into itself copies what it held before.
    const std::int32_t n = source.E_NUMBER();
    for (std::int32_t i = 0; i < n; ++i) ADD(0, 0)->ASSIGN(*source.E_ACTIONS[std::size_t(i)]);
}

bool CEvent::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    if (in.READINTEGER() != EVENT_VERSION) return false;
    const std::int32_t count = in.readCount(ACTION_MIN_BYTES);
    for (std::int32_t i = 0; i < count; ++i) {
        // Past a record that fails the stream no longer lines up with the fields.
        if (!ADD(0, 0)->LOADFROMSTREAM(in)) return false;
    }
    return !in.failed();
}

bool CEvent::SAVETOSTREAM(common::CStream& out) const
{
    common::writeGameRecord(out, gameRecord());
    return true;
}

common::REventRecord CEvent::gameRecord() const
{
    common::REventRecord record;
    record.actions.reserve(E_ACTIONS.size());
    for (const auto& action : E_ACTIONS) record.actions.push_back(action->gameRecord());
    return record;
}

CAction* CEvent::ADD(std::int32_t libraryId, std::int32_t actionId)
{
    // Events are edited an action at a time; five more at once spare most copies.
    if (E_ACTIONS.size() == E_ACTIONS.capacity()) E_ACTIONS.reserve(E_ACTIONS.size() + 5);
    if (libraryId == 0)
        E_ACTIONS.push_back(std::make_unique<CAction>());
    else
        E_ACTIONS.push_back(std::make_unique<CAction>(libraryId, actionId));
    return E_ACTIONS.back().get();
}

CAction* CEvent::INSERT(std::int32_t position, std::int32_t libraryId, std::int32_t actionId)
{
    CAction* action = ADD(libraryId, actionId);
    if (position < 0 || position >= E_NUMBER() - 1) return action;
    std::unique_ptr<CAction> moved = std::move(E_ACTIONS.back());
    E_ACTIONS.pop_back();
    E_ACTIONS.insert(E_ACTIONS.begin() + position, std::move(moved));
    return action;
}

void CEvent::DELETE(std::int32_t i)
{
    if (i < 0 || i >= E_NUMBER()) return;
    E_ACTIONS.erase(E_ACTIONS.begin() + i);
}

void CEvent::MOVE(std::int32_t from, std::int32_t to)
{
    if (from < 0 || from >= E_NUMBER() || to < 0 || to > E_NUMBER()) return;
    INSERT(to, 0, 0)->ASSIGN(*E_ACTIONS[std::size_t(from <= to ? from : from + 1)]);
    DELETE(from <= to ? from : from + 1);
}

void CEvent::ADJUST(const RMergeOffsets& offsets)
{
    for (const auto& action : E_ACTIONS) action->ADJUST(offsets);
}

}  // namespace vorge
