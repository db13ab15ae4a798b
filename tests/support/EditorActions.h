// EditorActions.h: actions made for tests as the code window makes them.
#pragma once
#include <string>

#include "Event/Event_Class.h"

namespace testing_support {

// A code action holding TEXT, applied to the instance itself, at the end of EVENT.
inline vorge::CAction* addCodeAction(vorge::CEvent& event, const std::string& text)
{
    vorge::CAction* action = event.ADD(0, 0);
    action->ACT_EXETYPE = 2;
    action->ACT_CODESTRING = text;
    action->ACT_WHO = -1;
    return action;
}

}  // namespace testing_support
