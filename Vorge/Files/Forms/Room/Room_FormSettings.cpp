// Room_FormSettings.cpp: the room editor's settings tab: name, caption, size, speed, persistence
// and the room's creation code.
#include "Forms/Room/Room_Form.h"

#include <algorithm>

#include "Forms/Room/Room_FormParts.h"

namespace vorge {

using namespace roomparts;

// ---- Settings tab ----

bool CRoomEditor::SETNAME(std::string_view name)
{
    // The name is kept in the resource list under INDEX, not in THEROOM. As in the setters below,
    // an equal value returns false without calling CHANGE, so refilling a field does not mark the
    // room as edited.
    if (name == ROOM_NAME(INDEX)) return false;
    ROOM_SETNAME(INDEX, name);
    CHANGE();
    return true;
}

bool CRoomEditor::SETCAPTION(std::string_view caption)
{
    if (caption == THEROOM->R_CAPTION) return false;
    THEROOM->R_CAPTION = std::string(caption);
    CHANGE();
    return true;
}

bool CRoomEditor::SETWIDTH(std::int32_t w)
{
    // The value is stored as given, with no range check here. A true result tells the window to
    // fit the image and bars to the new size.
    if (w == THEROOM->R_WIDTH) return false;
    THEROOM->R_WIDTH = w;
    CHANGE();
    return true;
}

bool CRoomEditor::SETHEIGHT(std::int32_t h)
{
    if (h == THEROOM->R_HEIGHT) return false;
    THEROOM->R_HEIGHT = h;
    CHANGE();
    return true;
}

bool CRoomEditor::SETSPEED(std::int32_t speed)
{
    if (speed == THEROOM->R_SPEED) return false;
    THEROOM->R_SPEED = speed;
    CHANGE();
    return true;
}

bool CRoomEditor::SETPERSISTENT(bool on)
{
    if (on == THEROOM->R_PERSISTENT) return false;
    THEROOM->R_PERSISTENT = on;
    CHANGE();
    return true;
}

bool CRoomEditor::EDITROOMCODE(const TRoomCodeEditor& edit)
{
    std::string text = THEROOM->R_CODE;
    // The edit runs on a copy, so a missing editor, a cancelled edit or unchanged text all leave
    // the room untouched.
    if (!edit || !edit(text, "Room Creation Code") || text == THEROOM->R_CODE) return false;
    THEROOM->R_CODE = text;
    CHANGE();
    return true;
}

}  // namespace vorge
