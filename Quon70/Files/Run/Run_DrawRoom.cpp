// Run_DrawRoom.cpp: the room's frame: background layers, then tiles, instances and particle
// systems merged by depth, then foregrounds and the cursor, in every visible view.
#include "Run/Run_DrawRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Background/Background_Main.h"
#include "Event/Event_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Display.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Instance/Instance_Class.h"
#include "Object/Object_Main.h"
#include "Particle/Particle_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_Main.h"
#include "Sprite/Sprite_Main.h"

namespace quon {

namespace {

// Draws the running room frame by frame and keeps its views, window caption and window size up to
// date. DRAW_ROOM moves the views, sorts instances and tiles once, then calls DRAWTHEROOM for each
// visible view, or once for the whole room when views are off. DRAWTHEROOM relies on that sorting:
// it walks tiles, instances and particle depths side by side and draws the deepest next.
// CURRENT_VIEW tells Draw events which view is being drawn and is back at 0 after the frame.
constexpr double kNoMoreParticles = -100000000.0;
// Instances are drawn in turn from four cache lines of their own each: those of the one
// this many places ahead are fetched while this one is drawn.
constexpr std::int32_t kFetchAhead = 8;

void fetchAhead(const CRoom& room, std::int32_t i)
{
    // Near the end of the list there is nothing that many places ahead, hence the test. The
    // prefetches are only hints and change no result.
    if (const CInstance* ahead = room.GETINSTANCE(i + kFetchAhead)) {
        __builtin_prefetch(&ahead->I_X);
        __builtin_prefetch(&ahead->I_SPRITEINDEX);
        __builtin_prefetch(&ahead->I_DEPTH);
        __builtin_prefetch(&ahead->I_IMAGEBLEND);
    }
}

void drawLayers(const CRoom& room, bool foreground, double l, double t, double r, double b)
{
    for (const CBack& layer : room.R_BACKGROUND) {
        // One array holds both kinds of layer, so it is walked twice a frame, once for each value
        // of foreground. Layers keep their array order, later ones over earlier ones.
        if (!layer.VISIBLE || layer.FOREGROUND != foreground) continue;
        const CBackground* bg = BACKGROUND_DATA(layer.INDEX);
        if (!bg) continue;
        bg->DRAWTILED(layer.X, layer.Y, layer.XSCALE, layer.YSCALE, layer.HTILED, layer.VTILED, l, t, r - l, b - t,
                      static_cast<common::TGraphicsColor>(layer.BLEND), layer.ALPHA);
    }
}

void drawInstance(CInstance& inst)
{
    // Capped at 11000 to stay in front of the background layers, which are drawn at 12000: an
    // instance of depth 20000 is placed at 11000.
    GR_3D_SET_DEPTH(std::min(inst.I_DEPTH, 11000.0));
    const CObject* object = OBJECT_DATA(inst.I_OBJECTINDEX);
    // A Draw event, inherited ones included, replaces the default drawing completely, so such an
    // instance needs no sprite.
    if (object && object->HASEVENTRECURSIVE(common::EV_DRAW)) {
        PERFORM_EVENT(&inst, &inst, common::EV_DRAW, 0);
        return;
    }
    const CSprite* sprite = SPRITE_DATA(inst.I_SPRITEINDEX);
    if (!sprite) return;
    // Rounds down, so image index 2.9 still shows image 2.
    const auto image = static_cast<std::int32_t>(std::floor(inst.I_IMAGEINDEX));
    // An instance with no scaling, rotation, tint or transparency takes the shorter drawing call.
    if (inst.IMAGESCALEX() == 1 && inst.IMAGESCALEY() == 1 && inst.IMAGEANGLE() == 0 &&
        inst.I_IMAGEBLEND == 0xffffff && inst.I_IMAGEALPHA == 1)
        sprite->DRAWSIMPLE(image, inst.I_X, inst.I_Y);
    else
        sprite->DRAW(image, inst.I_X, inst.I_Y, inst.IMAGESCALEX(), inst.IMAGESCALEY(), inst.IMAGEANGLE(),
                     inst.I_IMAGEBLEND, inst.I_IMAGEALPHA);
}

// Moves one axis of a view toward its instance.
std::int32_t follow(std::int32_t pos, std::int32_t size, std::int32_t border, std::int32_t speed, std::int32_t target,
                    std::int32_t roomSize)
{
    // Borders that fill the view centre it on the target; otherwise it moves just enough to keep
    // the border. With pos 100, size 320, border 50 and target 400, the right edge 420 is short of
    // 450, so v = 400 + 50 - 320 = 130.
    std::int32_t v;
    if (2 * border >= size)
        v = target - size / 2;
    else if (target - border < pos)
        v = target - border;
    else if (pos + size < target + border)
        v = target + border - size;
    else
        v = pos;
    if (v < 0) v = 0;
    // Runs after the clamp at 0 and so has the last word: a view larger than the room gets a
    // negative position.
    if (v + size > roomSize) v = roomSize - size;
    // The speed limit applies last: from 100 toward 130 at speed 8 the view reaches 108. A
    // negative speed means no limit, and 0 holds the view still.
    if (speed >= 0 && std::abs(v - pos) > speed) v = v > pos ? pos + speed : pos - speed;
    return v;
}

// Finds the instance a view follows: by id from 100000 up, else the first unmarked one of the
// object or its descendants. Null leaves the view where it is.
CInstance* followed(const CRoom& room, std::int32_t index)
{
    if (index > 99999) return room.findById(index);
    if (!OBJECT_EXISTS(index)) return nullptr;
    const std::int32_t count = room.OBJ_NUMBER_RECURSIVE(index);
    for (std::int32_t i = 0; i < count; ++i)
        if (CInstance* inst = room.OBJ_INSTANCE_RECURSIVE(index, i); inst && !inst->MARKED()) return inst;
    return nullptr;
}

}  // namespace

std::string ROOM_CAPTION()
{
    std::string caption = RUN_ROOM ? RUN_ROOM->R_CAPTION : std::string();
    // A score of zero or less stays hidden until SCORE_SHOWCAPTIONSET is set.
    if (SCORE_SHOWCAPTION && (SCORE_SHOWCAPTIONSET || SCORE > 0))
        caption += " " + SCORE_CAPTION + std::to_string(SCORE);
    if (LIVES_SHOWCAPTION) caption += " " + LIVES_CAPTION + std::to_string(LIVES);
    // Health is rounded to a whole number first, as to_string on a floating value would print six
    // decimals.
    if (HEALTH_SHOWCAPTION)
        caption += " " + HEALTH_CAPTION + std::to_string(static_cast<long long>(roundEven(HEALTH)));
    return caption;
}

void UPDATEVIEWS()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    if (!room->R_ENABLEVIEWS) {
        // With views off, definitions left from an earlier room or frame are dropped.
        for (std::int32_t v = 0; v < ROOM_VIEWS; ++v) GR_WINDOW_VIEW_UNDEFINE(v);
        return;
    }
    for (CView& view : room->R_VIEW) {
        if (!view.VISIBLE) continue;
        const CInstance* inst = followed(*room, view.INDEX);
        if (!inst) continue;
        // View positions are whole numbers, so the instance position is rounded before follow
        // compares it.
        const auto ix = static_cast<std::int32_t>(roundEven(inst->I_X));
        const auto iy = static_cast<std::int32_t>(roundEven(inst->I_Y));
        view.XVIEW = follow(view.XVIEW, view.WVIEW, view.HBORDER, view.HSPEED, ix, room->R_WIDTH);
        view.YVIEW = follow(view.YVIEW, view.HVIEW, view.VBORDER, view.VSPEED, iy, room->R_HEIGHT);
    }
    for (std::int32_t v = 0; v < ROOM_VIEWS; ++v) {
        // Undefined first in every case, so a view that has just been hidden does not keep its old
        // definition.
        GR_WINDOW_VIEW_UNDEFINE(v);
        const CView& view = room->R_VIEW[v];
        if (view.VISIBLE)
            GR_WINDOW_VIEW_DEFINE(v, view.XPORT, view.YPORT, view.WPORT, view.HPORT, view.XVIEW, view.YVIEW,
                                  view.WVIEW, view.HVIEW, view.ANGLE);
    }
}

void DRAWTHEROOM(double left, double top, double right, double bottom)
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    GR_3D_CLEAR_Z();
    if (room->R_SHOWCOLOR) GR_DRAW_CLEAR(static_cast<common::TGraphicsColor>(room->R_COLOR));
    GR_3D_SET_DEPTH(12000);
    drawLayers(*room, false, left, top, right, bottom);

    // i and t are the next instance and tile to draw. Each round of the loop draws or skips one
    // entry, or draws one particle depth.
    std::int32_t i = 0, t = 0;
    // Particle systems are taken a depth at a time, from the largest down; a value at or below
    // kNoMoreParticles means none are left.
    double pd = PARTICLESYSTEM_LARGESTDEPTH();
    // The instance count is read afresh each round: a Draw event may add instances.
    while (t < room->R_TNUMB() || i < room->R_NUMB() || pd > kNoMoreParticles) {
        const RTile* tile = t < room->R_TNUMB() ? &room->R_TILE[t] : nullptr;
        fetchAhead(*room, i);
        CInstance* inst = i < room->R_NUMB() ? room->GETINSTANCE(i) : nullptr;
        // Skipped before the depths are compared, so that a hidden entry cannot hold back the
        // others.
        if (inst && (inst->MARKED() || !inst->I_VISIBLE)) {
            ++i;
            continue;
        }
        if (tile && !tile->VISIBLE) {
            ++t;
            continue;
        }
        // Particles go first when nothing left lies deeper, ties included, so at equal depth they
        // end up beneath tiles and instances.
        if ((!inst || inst->I_DEPTH <= pd) && (!tile || tile->DEPTH <= pd) && pd > kNoMoreParticles) {
            GR_3D_SET_DEPTH(std::min(pd, 11000.0));
            PARTICLESYSTEM_DRAWDEPTH(pd);
            pd = PARTICLESYSTEM_NEXTDEPTH(pd);
            continue;
        }
        // The tile must be strictly deeper to go first; at equal depth the instance is drawn and
        // then the tile over it.
        if (tile && (!inst || tile->DEPTH > inst->I_DEPTH)) {
            GR_3D_SET_DEPTH(std::min(tile->DEPTH, 11000.0));
            const CBackground* bg = BACKGROUND_DATA(tile->INDEX);
            // Tiles wholly outside the drawn area are left out, with the scaled size giving their
            // far edges.
            if (bg && !(tile->X > right || tile->Y > bottom || tile->X + tile->W * tile->XSCALE < left ||
                        tile->Y + tile->H * tile->YSCALE < top))
                bg->DRAWPART(tile->XO, tile->YO, tile->W, tile->H, tile->X, tile->Y, tile->XSCALE, tile->YSCALE,
                             static_cast<common::TGraphicsColor>(tile->BLEND), tile->ALPHA);
            ++t;
            continue;
        }
        // Reached without an instance only when tiles and particles are used up and the room gave
        // none for i; i would never advance, so the loop has to end here.
        if (!inst) break;
        drawInstance(*inst);
        ++i;
    }

    // The foregrounds and then the cursor get ever smaller depths, which puts the cursor in front
    // of the foregrounds.
    GR_3D_SET_DEPTH(-12000);
    drawLayers(*room, true, left, top, right, bottom);
    GR_3D_SET_DEPTH(-13000);
    if (const CSprite* cursor = SPRITE_DATA(CURSOR_SPRITE))
        cursor->DRAW(CURSOR_SUBIMAGE, GR_WINDOW_VIEWS_MOUSE_GET_X(), GR_WINDOW_VIEWS_MOUSE_GET_Y(), 1, 1, 0, 0xffffff, 1);
}

void DRAW_ROOM()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    // Draw events that read the window see what they have drawn.
    const CFrameDrawing drawing;
    UPDATEVIEWS();
    // Both sorts must come before any drawing, since the merge in DRAWTHEROOM looks only at the
    // next entry of each list.
    room->SORTINSTANCES();
    room->SORTTILES();
    GR_D3D_CLEAR_OUTSIDE_REGION(GR_WINDOW_GET_COLOR());
    if (room->R_ENABLEVIEWS) {
        // Covers the parts of the region that no view port reaches.
        GR_DRAW_CLEAR(GR_WINDOW_GET_COLOR());
        for (std::int32_t v = 0; v < ROOM_VIEWS; ++v) {
            CURRENT_VIEW = v;
            const CView& view = room->R_VIEW[v];
            if (!view.VISIBLE) continue;
            // View ports count y from the top, while the graphics port counts from the bottom: in
            // a region 480 high, a port at 0 with height 240 starts at 240.
            GR_D3D_SET_VIEW_PORT(view.XPORT, GR_WINDOW_GET_REGION_HEIGHT() - view.YPORT - view.HPORT, view.WPORT,
                                 view.HPORT);
            GR_D3D_SET_VIEW_AREA(view.XVIEW, view.YVIEW, view.WVIEW, view.HVIEW, view.ANGLE);
            // A turned view shows room beyond its upright rectangle, so each side grows by half
            // the other dimension, enough for any angle. A 320 by 240 view at (0, 0) draws from
            // (-120, -160) to (440, 400).
            if (std::abs(view.ANGLE) < 0.01)
                DRAWTHEROOM(view.XVIEW, view.YVIEW, view.XVIEW + view.WVIEW, view.YVIEW + view.HVIEW);
            else
                DRAWTHEROOM(view.XVIEW - view.HVIEW / 2, view.YVIEW - view.WVIEW / 2,
                            view.XVIEW + view.WVIEW + view.HVIEW / 2, view.YVIEW + view.HVIEW + view.WVIEW / 2);
        }
        const std::int32_t w = GR_WINDOW_GET_REGION_WIDTH(), h = GR_WINDOW_GET_REGION_HEIGHT();
        // Puts port and area back to the whole region, so later drawing is not confined to the
        // last view.
        GR_D3D_SET_VIEW_PORT(0, 0, w, h);
        GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    } else {
        CURRENT_VIEW = 0;
        GR_D3D_SET_VIEW_PORT(0, 0, room->R_WIDTH, room->R_HEIGHT);
        GR_D3D_SET_VIEW_AREA(0, 0, room->R_WIDTH, room->R_HEIGHT, 0);
        DRAWTHEROOM(0, 0, room->R_WIDTH, room->R_HEIGHT);
    }
    GR_WINDOW_SET_CAPTION(ROOM_CAPTION());
    CURRENT_VIEW = 0;
}

void DRAW_ROOM_SETSIZE()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    std::int32_t w = room->R_WIDTH, h = room->R_HEIGHT;
    if (room->R_ENABLEVIEWS) {
        // The region must reach the right and bottom edge of each visible port; 8 by 8 is the
        // least when none is visible. Ports 320 wide at x = 0 and x = 320 give a width of 640.
        w = h = 8;
        for (const CView& v : room->R_VIEW) {
            if (!v.VISIBLE) continue;
            w = std::max(w, v.XPORT + v.WPORT);
            h = std::max(h, v.YPORT + v.HPORT);
        }
    }
    // The display size is a cap only when it is known, that is above zero.
    if (const std::int32_t dw = GR_DISPLAY_GET_WIDTH(); dw > 0) w = std::min(w, dw);
    if (const std::int32_t dh = GR_DISPLAY_GET_HEIGHT(); dh > 0) h = std::min(h, dh);
    // An unchanged size stops here, so the window is not reset needlessly.
    if (w == GR_WINDOW_GET_REGION_WIDTH() && h == GR_WINDOW_GET_REGION_HEIGHT()) return;
    GR_WINDOW_SET_REGION_SIZE(w, h, true);
    GR_WINDOW_DEFAULT();
    GR_D3D_SET_REGION(w, h);
}

}  // namespace quon
