// Room_FormTiles.cpp: the room editor's tiles tab: the tile set and the part of it to place, the
// tile layers, and the tiles placed with the mouse with their popup menu.
#include "Forms/Room/Room_Form.h"

#include <algorithm>

#include "Forms/Room/Room_FormParts.h"
#include "Support/Support_Various.h"

namespace vorge {

using namespace roomparts;

// ---- Tiles tab ----

common::TRect CRoomEditor::TILERECT(std::int32_t i) const
{
    // A failed search's -1 ends here, and MERGERECT can then be given the empty area without a
    // special case.
    if (i < 0 || i >= THEROOM->R_TNUMB) return ROOM_NORECT;
    const RTile& t = THEROOM->R_TILE[std::size_t(i)];
    return common::TRect{t.X, t.Y, clampToInt(std::int64_t(t.X) + t.W), clampToInt(std::int64_t(t.Y) + t.H)};
}

// Loads the picture and grid of the current tile set. The old picture goes first, so a background
// that no longer exists leaves TILESET empty and DRAWTILESET returns nothing.
void CRoomEditor::NEWTILESET()
{
    TILESET.reset();
    const CBackground* back = BACKGROUND_DATA(CURRENTTILESET);
    if (!back) return;
    TILESET = back->GETBITMAPDD();
    if (back->I_ISTILESET) {
        TILEWIDTH = back->I_TILEWIDTH;
        TILEHEIGHT = back->I_TILEHEIGHT;
        TILEXOFF = back->I_TILEXOFF;
        TILEYOFF = back->I_TILEYOFF;
        TILEHSEP = back->I_TILEHSEP;
        TILEVSEP = back->I_TILEVSEP;
    } else {
        // A background that is not a tile set counts as one single tile, as large as the whole
        // image, with no offset or gaps.
        TILEWIDTH = back->W;
        TILEHEIGHT = back->H;
        TILEXOFF = TILEYOFF = TILEHSEP = TILEVSEP = 0;
    }
    // The size to place starts as one whole tile.
    TILEW = TILEWIDTH;
    TILEH = TILEHEIGHT;
}

void CRoomEditor::CHOOSETILESET(std::int32_t background)
{
    if (background == MENU_NOCHOICE || !BACKGROUND_EXISTS(background)) return;
    // The choice must be set before NEWTILESET, which reads the background from CURRENTTILESET.
    CURRENTTILESET = background;
    NEWTILESET();
}

std::string CRoomEditor::TILESETNAME() const
{
    return BACKGROUND_EXISTS(CURRENTTILESET) ? BACKGROUND_NAME(CURRENTTILESET) : RESOURCE_UNDEFINED;
}

TBitmap24 CRoomEditor::DRAWTILESET() const
{
    if (!TILESET) return nullptr;
    // The selection is drawn on a copy, so the stored picture stays unmarked for the next drawing.
    TBitmap24 image = BITMAP24_CREATECOPY(TILESET.get());
    // A pen three pixels wide around the line one pixel outside the selection.
    const std::int64_t l = std::int64_t(TILEXO) - 1, t = std::int64_t(TILEYO) - 1;
    // With TILEXO 32 and TILEW 16, l is 31 and r is 49; the loop then draws three nested frames
    // with left edges 30, 31, 32 and right edges 50, 49, 48.
    const std::int64_t r = std::int64_t(TILEXO) + TILEW + 1, b = std::int64_t(TILEYO) + TILEH + 1;
    for (int d = -1; d <= 1; ++d)
        BITMAP24_XORRECT(*image, clampToInt(l + d), clampToInt(t + d), clampToInt(r - d), clampToInt(b - d), kWhite, false);
    return image;
}

// Chooses the grid for a free selection: the room's snap with ROOM_CMD, single pixels with
// ROOM_ALT, else the tile set's own tiles and offset. ROOM_CMD wins when both are held.
void CRoomEditor::selectionStep(std::uint32_t mods, std::int32_t& sx, std::int32_t& sy, std::int32_t& ox,
                                std::int32_t& oy) const
{
    if ((mods & ROOM_CMD) != 0) {
        sx = THEROOM->R_HSNAP;
        sy = THEROOM->R_VSNAP;
        ox = oy = 0;
    } else if ((mods & ROOM_ALT) != 0) {
        sx = sy = 1;
        ox = oy = 0;
    } else {
        sx = TILEWIDTH;
        sy = TILEHEIGHT;
        ox = TILEXOFF;
        oy = TILEYOFF;
    }
    // A step of nothing would divide by zero.
    sx = atLeastOne(sx);
    sy = atLeastOne(sy);
}

// Without modifiers, a press or drag picks the one whole tile under the mouse. With a modifier,
// the press fixes the top left corner and later moves stretch the size from there, so a press must
// come before the moves.
void CRoomEditor::TILESETMOUSE(bool press, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if ((mods & (ROOM_CMD | ROOM_ALT | ROOM_SHIFT)) == 0) {
        const std::int64_t px = atLeastOne(clampToInt(std::int64_t(TILEWIDTH) + TILEHSEP));
        const std::int64_t py = atLeastOne(clampToInt(std::int64_t(TILEHEIGHT) + TILEVSEP));
        // Rounds down to the start of a tile. With width 16, gap 2 and offset 1 the pitch is 18,
        // so x = 40 gives 39 / 18 = 2 and a left edge of 2 * 18 + 1 = 37.
        TILEXO = clampToInt(((std::int64_t(x) - TILEXOFF) / px) * px + TILEXOFF);
        TILEYO = clampToInt(((std::int64_t(y) - TILEYOFF) / py) * py + TILEYOFF);
        TILEW = TILEWIDTH;
        TILEH = TILEHEIGHT;
        return;
    }
    std::int32_t sx, sy, ox, oy;
    selectionStep(mods, sx, sy, ox, oy);
    if (press) {
        TILEXO = clampToInt(((std::int64_t(x) - ox) / sx) * sx + ox);
        TILEYO = clampToInt(((std::int64_t(y) - oy) / sy) * sy + oy);
        TILEW = sx;
        TILEH = sy;
        return;
    }
    // The width grows in whole steps until it takes in the mouse. From TILEXO 32 with step 16, x =
    // 70 gives 38 / 16 + 1 = 3 steps, so 48 pixels. A mouse left of the corner keeps one step, so
    // the size does not turn negative.
    TILEW = std::int64_t(TILEXO) + sx >= x ? sx : clampToInt(std::int64_t(sx) * ((std::int64_t(x) - TILEXO) / sx + 1));
    TILEH = std::int64_t(TILEYO) + sy >= y ? sy : clampToInt(std::int64_t(sy) * ((std::int64_t(y) - TILEYO) / sy + 1));
}

// Rebuilds the layer list from the depths of the room's tiles. A layer without tiles therefore
// does not survive a rebuild.
void CRoomEditor::TILELAYERS_INIT()
{
    TILELAYERLIST.clear();
    // The loop compares each depth with the last one listed, so tiles of equal depth must stand
    // together first.
    THEROOM->SORTTILES(0, 0);
    for (std::int32_t i = 0; i < THEROOM->R_TNUMB && TILELAYERLIST.size() < ROOM_MOSTLAYERS; ++i) {
        const std::int32_t depth = THEROOM->R_TILE[std::size_t(i)].DEPTH;
        if (TILELAYERLIST.empty() || TILELAYERLIST.back() != depth) TILELAYERLIST.push_back(depth);
    }
    // The list is kept non-empty, since front() here and the size() - 1 in TILELAYERS_DELETE
    // depend on it.
    if (TILELAYERLIST.empty()) TILELAYERLIST.push_back(ROOM_DEFAULTLAYER);
    TILELAYERDEPTH = TILELAYERLIST.front();
}

// Inserts a depth in descending order and selects it. Adding 700 to 1000, 500 stops at 500 and
// gives 1000, 700, 500; a depth already listed is just selected.
void CRoomEditor::TILELAYERS_ADD(std::int32_t depth)
{
    auto at = std::find_if(TILELAYERLIST.begin(), TILELAYERLIST.end(), [depth](std::int32_t d) { return d <= depth; });
    if (at == TILELAYERLIST.end() || *at != depth) {
        // The list is full: the layer cannot be offered.
        if (TILELAYERLIST.size() >= ROOM_MOSTLAYERS) return;
        TILELAYERLIST.insert(at, depth);
    }
    TILELAYERDEPTH = depth;
}

void CRoomEditor::TILELAYERS_DELETE(std::int32_t depth)
{
    THEROOM->DELETEALLTILES(depth);
    auto at = std::find(TILELAYERLIST.begin(), TILELAYERLIST.end(), depth);
    // The place is noted before the erase. Deleting 500 from 1000, 500, 0 leaves place 1, which
    // now holds 0; deleting the last layer falls back to the new last one.
    std::size_t place = std::size_t(at - TILELAYERLIST.begin());
    if (at != TILELAYERLIST.end()) TILELAYERLIST.erase(at);
    if (TILELAYERLIST.empty()) TILELAYERLIST.push_back(ROOM_DEFAULTLAYER);
    SELECTLAYER(std::min(place, TILELAYERLIST.size() - 1));
}

// Moves all tiles of one depth to another. If the new depth is already listed, the two layers
// merge.
void CRoomEditor::TILELAYERS_CHANGE(std::int32_t oldDepth, std::int32_t newDepth)
{
    for (std::int32_t i = 0; i < THEROOM->R_TNUMB; ++i)
        if (THEROOM->R_TILE[std::size_t(i)].DEPTH == oldDepth) THEROOM->R_TILE[std::size_t(i)].DEPTH = newDepth;
    // The old depth leaves before the new one is added, so a full list has space for it.
    std::erase(TILELAYERLIST, oldDepth);
    TILELAYERS_ADD(newDepth);
}

void CRoomEditor::SELECTLAYER(std::size_t place)
{
    if (place < TILELAYERLIST.size()) TILELAYERDEPTH = TILELAYERLIST[place];
}

std::size_t CRoomEditor::layerPlace() const
{
    // A depth missing from the list counts as the first place, so the layer box still gets a valid
    // index.
    const auto at = std::find(TILELAYERLIST.begin(), TILELAYERLIST.end(), TILELAYERDEPTH);
    return at == TILELAYERLIST.end() ? 0 : std::size_t(at - TILELAYERLIST.begin());
}

// There is no undo state and no CHANGE here, because an empty layer lives in TILELAYERLIST alone
// and the room itself is unchanged.
bool CRoomEditor::ADDLAYER()
{
    std::int32_t depth = TILELAYERDEPTH;
    if (!QUERY1VALUE("Add a new tile layer", "Depth:", depth)) return false;
    TILELAYERS_ADD(depth);
    DRAWROOM();
    return true;
}

bool CRoomEditor::DELETELAYER()
{
    if (!common::SHOWQUESTION("Deleting the current layer will remove all tiles on it. Are you sure you want to continue?"))
        return false;
    // Saved after the question and before the deletion, so that a refusal costs nothing and an
    // undo brings the tiles back.
    UNDO_SAVE();
    TILELAYERS_DELETE(TILELAYERDEPTH);
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::CHANGELAYER()
{
    std::int32_t depth = TILELAYERDEPTH;
    // Cancelling and entering the same depth both end before the undo state is saved.
    if (!QUERY1VALUE("Change the depth of a tile layer", "Depth:", depth) || depth == TILELAYERDEPTH) return false;
    UNDO_SAVE();
    TILELAYERS_CHANGE(TILELAYERDEPTH, depth);
    DRAWROOM();
    CHANGE();
    return true;
}

TRoomMouseResult CRoomEditor::HANDLETILEMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    // Runs the same rules as for instances; CTilePlacer limits the search to tiles at
    // TILELAYERDEPTH.
    return placeDown(CTilePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLETILEMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeMove(CTilePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLETILEMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeUp(CTilePlacer(*this), button, mods, x, y);
}

std::vector<RRoomMenuItem> CRoomEditor::TILEMENU()
{
    // Saved here since placedCommand saves none, so undo returns to the state before the menu
    // opened.
    UNDO_SAVE();
    const std::int32_t i = THEROOM->TOPTILEAT(SELECTX, SELECTY, TILELAYERDEPTH);
    std::vector<RRoomMenuItem> items = {{"Delete", TRoomMenuCommand::Delete},
                                        {"Delete All", TRoomMenuCommand::DeleteAll},
                                        {"-"},
                                        {"Change Position...", TRoomMenuCommand::ChangePosition},
                                        {"Snap to Grid", TRoomMenuCommand::SnapToGrid}};
    if (ADVANCED) {
        items.push_back({"-"});
        items.push_back({"Locked", TRoomMenuCommand::Locked, i >= 0 && THEROOM->R_TILE[std::size_t(i)].LOCKED});
    }
    return items;
}

void CRoomEditor::TILEMENUCOMMAND(TRoomMenuCommand command)
{
    // Each command that TILEMENU offers is one placedCommand handles, so its result needs no
    // check.
    placedCommand(CTilePlacer(*this), command);
}

}  // namespace vorge
