// Event_Class.cpp: action lists, their record and the skip table.
#include "Event/Event_Class.h"

#include "Code/Face/Code_Error.h"

namespace quon {

void CEvent::CLEAR()
{
    E_ACTIONS.clear();
    skips.clear();
}

void CEvent::ADDCODEACTION(std::string_view text)
{
    E_ACTIONS.push_back(CAction::CREATECODE(text));
}

void CEvent::REQUESTCLEAR()
{
    if (running == 0) {
        CLEAR();
        return;
    }
    // A clear drops what was added before it in the same run as well.
    waiting.clear();
    clearWaits = true;
}

void CEvent::REQUESTADD(std::unique_ptr<CAction> action)
{
    if (running == 0) E_ACTIONS.push_back(std::move(action));
    else waiting.push_back(std::move(action));
}

bool CEvent::ENDRUN()
{
    if (--running > 0 || (!clearWaits && waiting.empty())) return false;
    if (clearWaits) CLEAR();
    clearWaits = false;
    for (auto& action : waiting) E_ACTIONS.push_back(std::move(action));
    waiting.clear();
    return true;
}

bool CEvent::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    common::REventRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CEvent::fromRecord(common::REventRecord&& record)
{
    CLEAR();
    E_ACTIONS.reserve(record.actions.size());
    for (common::RActionRecord& a : record.actions) {
        auto action = std::make_unique<CAction>(ACTION_NORMAL);
        action->fromRecord(std::move(a));
        E_ACTIONS.push_back(std::move(action));
    }
}

bool CEvent::COMPILE()
{
    for (std::int32_t i = 0; i < E_NUMBER(); ++i) {
        ERROR_CONTEXT().CURRENT_ACTION_INDEX = i;
        if (!E_ACTIONS[static_cast<std::size_t>(i)]->COMPILE()) return false;
    }
    return true;
}

std::int32_t CEvent::SKIPACTION(std::int32_t i) const
{
    if (i < 0 || i >= E_NUMBER()) return ACTION_STOP;
    if (skips.size() != E_ACTIONS.size()) buildSkips();
    return skips[static_cast<std::size_t>(i)];
}

// From the last action to the first, so that whatever an action governs is known
// before it: no recursion, however deeply blocks and questions nest.
void CEvent::buildSkips() const
{
    const std::int32_t count = E_NUMBER();
    skips.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const CAction& a = *E_ACTIONS[static_cast<std::size_t>(i)];
        std::int32_t next;
        if (a.ACT_KIND == ACTION_BEGIN) {
            // A block: everything up to its end block, then the action after it.
            std::int32_t j = i + 1;
            while (j < count && E_ACTIONS[static_cast<std::size_t>(j)]->ACT_KIND != ACTION_END) j = SKIPACTION(j);
            next = j + 1;
        } else if (a.ACT_ISQUESTION || a.ACT_KIND == ACTION_REPEAT) {
            next = SKIPACTION(i + 1);
        } else {
            next = i + 1;
        }
        skips[static_cast<std::size_t>(i)] = next;
    }
}

}  // namespace quon
