// EventLabels.h: an event's actions told apart in tests by a letter in their first
// argument, so that moves, copies and pastes read as a word.
// Header only: only the editor's test programs link the editor's core.
#pragma once
#include <string>

#include "Event/Event_Class.h"

namespace testing_support {

// Appends an action of KIND labelled LABEL.
inline void addLabelledAction(vorge::CEvent& event, const std::string& label, std::int32_t kind = 0)
{
    vorge::CAction* action = event.ADD(0, 0);
    action->ACT_KIND = kind;
    action->ACT_ARGSTRING[0] = label;
}

// The labels of the actions in order.
inline std::string labels(const vorge::CEvent& event)
{
    std::string out;
    for (std::int32_t i = 0; i < event.E_NUMBER(); ++i) out += event.GETACTION(i)->ACT_ARGSTRING[0];
    return out;
}

}  // namespace testing_support
