// Room_FormBackgrounds.cpp: the room editor's backgrounds tab: the background colour and the
// background layers.
#include "Forms/Room/Room_Form.h"

#include <algorithm>
#include <optional>

#include "Forms/Room/Room_FormParts.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

using namespace roomparts;

// ---- Backgrounds tab ----

void CRoomEditor::FILLINBACKGROUND(std::int32_t layer)
{
    CURRENTBACKGROUND = std::clamp(layer, 0, ROOM_LAYERS - 1);
    BACKGROUNDINDEX = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)].INDEX;
}

std::string CRoomEditor::BACKGROUNDNAME() const
{
    return BACKGROUND_EXISTS(BACKGROUNDINDEX) ? BACKGROUND_NAME(BACKGROUNDINDEX) : "<no background>";
}

bool CRoomEditor::storeBackground(const RBackground& layer, bool redraw)
{
    RBackground next = layer;
    next.INDEX = BACKGROUNDINDEX;
    THEROOM->SETBACKGROUND(CURRENTBACKGROUND, next);
    if (redraw) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETBACKGROUNDFLAG(bool RBackground::*field, bool on)
{
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (layer.*field == on) return false;
    layer.*field = on;
    return storeBackground(layer, true);
}

bool CRoomEditor::SETBACKGROUNDVALUE(std::int32_t RBackground::*field, std::int32_t value)
{
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (layer.*field == value) return false;
    layer.*field = value;
    // The speeds show only in the game.
    return storeBackground(layer, field != &RBackground::HSPEED && field != &RBackground::VSPEED);
}

bool CRoomEditor::CHOOSEBACKGROUND(std::int32_t background)
{
    if (background == MENU_NOCHOICE || background == BACKGROUNDINDEX) return false;
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (!BACKGROUND_EXISTS(BACKGROUNDINDEX)) layer.VISIBLE = true;
    BACKGROUNDINDEX = background < 0 ? -1 : background;
    return storeBackground(layer, true);
}

bool CRoomEditor::CHOOSECOLOR()
{
    const std::optional<std::int32_t> colour = EDITORDIALOGS().colour(THEROOM->R_COLOR);
    if (!colour) return false;
    THEROOM->R_COLOR = std::max(*colour, 0);
    if (THEROOM->R_SHOWCOLOR) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETSHOWCOLOR(bool on)
{
    if (THEROOM->R_SHOWCOLOR == on) return false;
    THEROOM->R_SHOWCOLOR = on;
    DRAWROOM();
    CHANGE();
    return true;
}

}  // namespace vorge
