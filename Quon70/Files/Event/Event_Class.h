// Event_Class.h: CEvent, the ordered action list of one object event or one time-line
// moment, with its game-file record.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "Event/Action_Class.h"
#include "Event/Event_Record.h"

namespace quon {

class CEvent {
public:
    // Action I, or null outside 0 .. E_NUMBER() - 1.
    CAction* GETACTION(std::int32_t i) const
    {
        return i >= 0 && i < E_NUMBER() ? E_ACTIONS[static_cast<std::size_t>(i)].get() : nullptr;
    }
    std::int32_t E_NUMBER() const { return static_cast<std::int32_t>(E_ACTIONS.size()); }
    // Frees every action.
    void CLEAR();
    // Appends an uncompiled code action; the caller compiles it through GETACTION.
    void ADDCODEACTION(std::string_view text);
    // Reads the record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // The record's actions, in order.
    void fromRecord(common::REventRecord&& record);
    // Compiles the actions in order, naming each in the error context; false at the first
    // that fails.
    bool COMPILE();

    // The index after action I and everything it governs (a block, or the action a
    // question or repeat governs), without running anything; the stop value when I is
    // not below E_NUMBER(). Taken from a table made again whenever the number of actions
    // changes.
    std::int32_t SKIPACTION(std::int32_t i) const;

    std::vector<std::unique_ptr<CAction>> E_ACTIONS;

    // Changes a script asks for while the event's own actions run wait until its
    // outermost run returns: freeing or appending under the running loop would pull the
    // running action away or run the new one at once. Outside a run they act at once.
    void REQUESTCLEAR();
    void REQUESTADD(std::unique_ptr<CAction> action);
    bool RUNNING() const { return running > 0; }
    // Brackets a run; the end of the outermost run carries out what waited and says
    // whether anything changed.
    void BEGINRUN() { ++running; }
    bool ENDRUN();

private:
    void buildSkips() const;
    mutable std::vector<std::int32_t> skips;
    std::int32_t running = 0;
    bool clearWaits = false;
    std::vector<std::unique_ptr<CAction>> waiting;
};

// Compiles every object or time line of REGISTRY in slot order, each named in the error
// context as the running object; false at the first that fails.
template <class Registry>
bool COMPILE_EACH(Registry& registry)
{
    for (std::int32_t i = 0; i < registry.NUMBER(); ++i) {
        auto* item = registry.DATA(i);
        if (!item) continue;
        ERROR_CONTEXT().CURRENT_OBJECT = i;
        if (!item->COMPILE()) return false;
    }
    return true;
}

// What every interpreter routine returns when the event ends.
inline constexpr std::int32_t ACTION_STOP = 10000000;

}  // namespace quon
