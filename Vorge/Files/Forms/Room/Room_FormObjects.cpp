// Room_FormObjects.cpp: the room editor's objects tab: the instances, placed with the mouse, with
// their popup menu and the object to place.
#include "Forms/Room/Room_Form.h"

#include <algorithm>

#include "Forms/Room/Room_FormParts.h"

namespace vorge {

using namespace roomparts;

// ---- Objects tab ----

const RInstance* CRoomEditor::instance(std::int32_t i) const
{
    // The bound is R_NUMB, the room's count. A failed search's -1 gives nullptr, so callers may
    // pass a search result straight in.
    return i >= 0 && i < THEROOM->R_NUMB ? &THEROOM->R_INSTANCE[std::size_t(i)] : nullptr;
}

// Gives the area in room coordinates that an instance covers, used for redrawing. An instance at
// (100, 50) whose sprite is 32 by 32 with origin (16, 16) covers (84, 34) to (116, 66). An index
// out of range or a missing object gives ROOM_NORECT.
common::TRect CRoomEditor::INSTANCERECT(std::int32_t i) const
{
    const RInstance* r = instance(i);
    const CObject* object = r ? OBJECT_DATA(r->INDEX) : nullptr;
    if (object == nullptr) return ROOM_NORECT;
    if (const CSprite* sprite = SPRITE_DATA(object->O_SPRITEINDEX)) {
        // Positions may lie anywhere in the 32-bit range, so the sums are done in 64 bits and
        // clamped instead of overflowing.
        const std::int32_t left = clampToInt(std::int64_t(r->X) - sprite->XORIG);
        const std::int32_t top = clampToInt(std::int64_t(r->Y) - sprite->YORIG);
        return common::TRect{left, top, clampToInt(std::int64_t(left) + sprite->W), clampToInt(std::int64_t(top) + sprite->H)};
    }
    // An object without a sprite still needs an area to redraw, so it counts as 16 by 16 from its
    // position, with no origin taken off.
    return common::TRect{r->X, r->Y, clampToInt(std::int64_t(r->X) + 16), clampToInt(std::int64_t(r->Y) + 16)};
}

TRoomMouseResult CRoomEditor::HANDLEOBJECTMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x,
                                                    std::int32_t y)
{
    // The placer is a temporary, but it holds references to this editor and its room, so what
    // placeDown changes through it lasts.
    return placeDown(CInstancePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLEOBJECTMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeMove(CInstancePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLEOBJECTMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeUp(CInstancePlacer(*this), button, mods, x, y);
}

// Saves the undo state when the menu opens, because neither placedCommand nor OBJECTMENUCOMMAND
// saves one. SELECTX and SELECTY must already hold the clicked point, which placeDown stores
// before it asks for the menu.
std::vector<RRoomMenuItem> CRoomEditor::OBJECTMENU()
{
    UNDO_SAVE();
    const RInstance* r = instance(THEROOM->TOPINSTANCEAT(SELECTX, SELECTY));
    std::vector<RRoomMenuItem> items = {
        {"Delete", TRoomMenuCommand::Delete},        {"Delete All", TRoomMenuCommand::DeleteAll},
        {"-"},                                       {"Change Position...", TRoomMenuCommand::ChangePosition},
        {"Snap to Grid", TRoomMenuCommand::SnapToGrid}, {"-"},
        {"Send to Back", TRoomMenuCommand::SendToBack}, {"Bring to Front", TRoomMenuCommand::BringToFront}};
    if (ADVANCED) {
        items.push_back({"-"});
        items.push_back({"Locked", TRoomMenuCommand::Locked, r != nullptr && r->LOCKED});
        items.push_back({"-"});
        items.push_back({"Creation Code...", TRoomMenuCommand::CreationCode});
    }
    return items;
}

// Offers the command to placedCommand first, which handles deleting, moving, snapping and locking.
// Ordering and creation code exist for instances alone and are handled here.
void CRoomEditor::OBJECTMENUCOMMAND(TRoomMenuCommand command, const TRoomCodeEditor& edit)
{
    if (placedCommand(CInstancePlacer(*this), command)) return;
    // Bring to Front takes the bottom-most, so that using it again cycles through a stack.
    const std::int32_t i = command == TRoomMenuCommand::BringToFront ? THEROOM->BOTTOMINSTANCEAT(SELECTX, SELECTY)
                                                                     : THEROOM->TOPINSTANCEAT(SELECTX, SELECTY);
    if (i < 0) return;
    RInstance& r = THEROOM->R_INSTANCE[std::size_t(i)];
    if (command == TRoomMenuCommand::SendToBack || command == TRoomMenuCommand::BringToFront) {
        if (r.LOCKED) return;
        // The area is taken before the reordering, since afterwards index i may name another
        // instance.
        const common::TRect old = INSTANCERECT(i);
        if (command == TRoomMenuCommand::SendToBack)
            THEROOM->SENDTOBACK(i);
        else
            THEROOM->BRINGTOFRONT(i);
        DRAWROOMPART(old);
        CHANGE();
        return;
    }
    if (command != TRoomMenuCommand::CreationCode) return;
    // The editor works on a copy, and the instance is remembered by id: the reference r and the
    // index i may both be stale once the code window returns.
    std::string text = r.CODE;
    const std::int32_t id = r.ID;
    if (!edit || !edit(text, "Instance Creation Code for Instance of " + OBJECT_NAME(r.INDEX))) return;
    // The code window may have let other windows change the room meanwhile.
    const std::int32_t j = THEROOM->FIND(id);
    // An instance deleted meanwhile is dropped quietly, and unchanged text does not mark the room
    // as changed.
    if (j < 0 || THEROOM->R_INSTANCE[std::size_t(j)].CODE == text) return;
    THEROOM->R_INSTANCE[std::size_t(j)].CODE = text;
    CHANGE();
}

// A dismissed menu or an object that no longer exists leaves the current choice as it was.
void CRoomEditor::CHOOSEOBJECT(std::int32_t object)
{
    if (object != MENU_NOCHOICE && OBJECT_EXISTS(object)) CURRENTOBJECT = object;
}

std::string CRoomEditor::OBJECTNAME() const
{
    return OBJECT_EXISTS(CURRENTOBJECT) ? OBJECT_NAME(CURRENTOBJECT) : RESOURCE_UNDEFINED;
}

TBitmap24 CRoomEditor::OBJECTPREVIEW() const
{
    // Any missing link, be it the object, its sprite or the sprite's first image, gives nullptr,
    // which the window takes as a sign to hide the preview.
    const CObject* object = OBJECT_DATA(CURRENTOBJECT);
    const CSprite* sprite = object ? SPRITE_DATA(object->O_SPRITEINDEX) : nullptr;
    if (!sprite) return nullptr;
    TBitmap24 image = sprite->GETBITMAPDD(0);
    if (!image) return nullptr;
    const int x = sprite->XORIG, y = sprite->YORIG;
    // A cross reaching 32 pixels each way marks the sprite's origin; with origin (16, 16) the
    // horizontal line runs from -16 to 48. XOR with white inverts the pixels beneath it.
    BITMAP24_XORLINE(*image, x - 32, y, x + 32, y, kWhite);
    BITMAP24_XORLINE(*image, x, y - 32, x, y + 32, kWhite);
    return image;
}

}  // namespace vorge
