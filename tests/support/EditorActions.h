// EditorActions.h: actions made for tests as the code window makes them, and the small
// game of the tests that run one.
#pragma once
#include <string>

#include "Event/Event_Class.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"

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

// Gives the open game, still empty, an object in a room whose creation asks for room 99,
// which does not exist, and whose first step ends the game: a run of it writes the error
// to the runner's log and ends by itself.
inline void addMissingRoomGame()
{
    vorge::RESOURCETREE_ADD(vorge::OBJECTROOT, vorge::RTYPE_ITEM, vorge::KIND_OBJECT);
    vorge::RESOURCETREE_ADD(vorge::ROOMROOT, vorge::RTYPE_ITEM, vorge::KIND_ROOM);
    addCodeAction(*vorge::OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "room = 99;");
    addCodeAction(*vorge::OBJECT_DATA(0)->GETEVENTDIRECT(3, 0), "game_end();");
    vorge::ROOM_DATA(0)->ADD(16, 16, 0);
}

}  // namespace testing_support
