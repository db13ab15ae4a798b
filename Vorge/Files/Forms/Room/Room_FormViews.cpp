// Room_FormViews.cpp: the room editor's views tab: the views and the object each follows.
#include "Forms/Room/Room_Form.h"

#include <algorithm>

#include "Forms/Room/Room_FormParts.h"

namespace vorge {

using namespace roomparts;

// ---- Views tab ----

void CRoomEditor::FILLINVIEW(std::int32_t view)
{
    // Clamping keeps CURRENTVIEW a valid index into R_VIEW, which the setters below use unchecked.
    CURRENTVIEW = std::clamp(view, 0, ROOM_VIEWS - 1);
    VIEWINDEX = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)].INDEX;
}

std::string CRoomEditor::VIEWOBJECTNAME() const
{
    return OBJECT_EXISTS(VIEWINDEX) ? OBJECT_NAME(VIEWINDEX) : "<no object>";
}

// Writes an edited copy of the current view back through SETVIEW. The followed object comes from
// VIEWINDEX, not from the copy, so VIEWINDEX must be up to date. It returns true so that setters
// can pass the result on.
bool CRoomEditor::storeView(const RView& view, bool redraw)
{
    RView next = view;
    next.INDEX = VIEWINDEX;
    THEROOM->SETVIEW(CURRENTVIEW, next);
    if (redraw) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETENABLEVIEWS(bool on)
{
    if (THEROOM->R_ENABLEVIEWS == on) return false;
    THEROOM->R_ENABLEVIEWS = on;
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETVIEWVISIBLE(bool on)
{
    RView view = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)];
    if (view.VISIBLE == on) return false;
    view.VISIBLE = on;
    return storeView(view, true);
}

bool CRoomEditor::SETVIEWVALUE(std::int32_t RView::*field, std::int32_t value)
{
    // Sizes below 1 become 1 before the comparison, so entering 0 for a width of 1 counts as no
    // change.
    if (field == &RView::WVIEW || field == &RView::HVIEW || field == &RView::WPORT || field == &RView::HPORT)
        value = std::max(value, 1);
    RView view = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)];
    if (view.*field == value) return false;
    view.*field = value;
    // Changes to the port, borders or speeds are stored without a redraw.
    const bool inRoom =
        field == &RView::XVIEW || field == &RView::YVIEW || field == &RView::WVIEW || field == &RView::HVIEW;
    return storeView(view, inRoom);
}

bool CRoomEditor::CHOOSEVIEWOBJECT(std::int32_t object)
{
    if (object == MENU_NOCHOICE) return false;
    // Any negative choice is folded to -1, so that two ways of saying no object compare equal.
    // MENU_NOCHOICE is tested first, so dismissing the menu keeps the followed object.
    const std::int32_t chosen = object < 0 ? -1 : object;
    if (chosen == VIEWINDEX) return false;
    VIEWINDEX = chosen;
    return storeView(THEROOM->R_VIEW[std::size_t(CURRENTVIEW)], false);
}

}  // namespace vorge
