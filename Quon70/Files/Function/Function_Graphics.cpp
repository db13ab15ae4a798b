// Function_Graphics.cpp: the window, surface, texture and tile built-ins: arguments
// rounded and checked here, the work done by the window settings, the surface and
// texture tables and the running room.
#include "Function/Function_Graphics.h"

#include <cmath>
#include <string>

#include "Background/Background_Main.h"
#include "Code/Code_Error.h"
#include "Function/Function_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Instance/Instance_Class.h"
#include "Option/Option_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_Global.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

#define GRAPHICS_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                      [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

constexpr common::TGraphicsColor kWhite = 0xFFFFFF;

RValue real(double v) { return RValue::real(v); }
common::TGraphicsColor colour(const RValue& v) { return static_cast<common::TGraphicsColor>(ARG_INT(v.VAL)); }

// Window settings.

#define WINDOW_FLAG(SETNAME, GETNAME, SETTER, GETTER)                                     \
    RValue SETNAME(GRAPHICS_ARGS)                                                         \
    {                                                                                     \
        SETTER(ARG_YES(a[0].VAL));                                                        \
        return RValue();                                                                  \
    }                                                                                     \
    RValue GETNAME(GRAPHICS_ARGS) { return RESULT_YESNO(GETTER()); }

WINDOW_FLAG(F_WINDOWSETVISIBLE, F_WINDOWGETVISIBLE, GR_WINDOW_SET_VISIBLE, GR_WINDOW_GET_VISIBLE)
WINDOW_FLAG(F_WINDOWSETFULLSCREEN, F_WINDOWGETFULLSCREEN, GR_WINDOW_SET_FULLSCREEN, GR_WINDOW_GET_FULLSCREEN)
WINDOW_FLAG(F_WINDOWSETSHOWBORDER, F_WINDOWGETSHOWBORDER, GR_WINDOW_SET_SHOWBORDER, GR_WINDOW_GET_SHOWBORDER)
WINDOW_FLAG(F_WINDOWSETSHOWICONS, F_WINDOWGETSHOWICONS, GR_WINDOW_SET_SHOWICONS, GR_WINDOW_GET_SHOWICONS)
WINDOW_FLAG(F_WINDOWSETSTAYONTOP, F_WINDOWGETSTAYONTOP, GR_WINDOW_SET_STAYONTOP, GR_WINDOW_GET_STAYONTOP)
WINDOW_FLAG(F_WINDOWSETSIZEABLE, F_WINDOWGETSIZEABLE, GR_WINDOW_SET_SIZEABLE, GR_WINDOW_GET_SIZEABLE)

RValue F_WINDOWSETCAPTION(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_CAPTION(a[0].STR.str());
    return RValue();
}
RValue F_WINDOWGETCAPTION(GRAPHICS_ARGS) { return RESULT_STRING(GR_WINDOW_GET_CAPTION()); }
RValue F_WINDOWSETCURSOR(GRAPHICS_ARGS)
{
    const std::int32_t cursor = ARG_INT(a[0].VAL);
    GR_WINDOW_SET_CURSOR(cursor);
    // -1 is the cursor constant for none.
    OPTION_SHOWCURSOR = cursor != -1;
    return RValue();
}
RValue F_WINDOWGETCURSOR(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_CURSOR()); }
RValue F_WINDOWSETCOLOR(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_COLOR(colour(a[0]));
    return RValue();
}
RValue F_WINDOWGETCOLOR(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_COLOR()); }
RValue F_WINDOWSETPOSITION(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_POSITION(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_WINDOWSETSIZE(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_SIZE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_WINDOWSETRECTANGLE(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_RECTANGLE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL));
    return RValue();
}
RValue F_WINDOWCENTER(GRAPHICS_ARGS)
{
    GR_WINDOW_CENTER();
    return RValue();
}
RValue F_WINDOWDEFAULT(GRAPHICS_ARGS)
{
    GR_WINDOW_DEFAULT();
    return RValue();
}
RValue F_WINDOWGETX(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_X()); }
RValue F_WINDOWGETY(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_Y()); }
RValue F_WINDOWGETWIDTH(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_WIDTH()); }
RValue F_WINDOWGETHEIGHT(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_HEIGHT()); }

// The region and the mouse through it and the views.

RValue F_WINDOWSETREGIONSIZE(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_REGION_SIZE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_YES(a[2].VAL));
    return RValue();
}
RValue F_WINDOWGETREGIONWIDTH(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_REGION_WIDTH()); }
RValue F_WINDOWGETREGIONHEIGHT(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_REGION_HEIGHT()); }
RValue F_WINDOWSETREGIONSCALE(GRAPHICS_ARGS)
{
    GR_WINDOW_SET_REGION_SCALE(a[0].VAL, ARG_YES(a[1].VAL));
    return RValue();
}
RValue F_WINDOWGETREGIONSCALE(GRAPHICS_ARGS) { return real(GR_WINDOW_GET_REGION_SCALE()); }
RValue F_WINDOWMOUSEGETX(GRAPHICS_ARGS) { return real(GR_WINDOW_MOUSE_GET_X()); }
RValue F_WINDOWMOUSEGETY(GRAPHICS_ARGS) { return real(GR_WINDOW_MOUSE_GET_Y()); }
RValue F_WINDOWMOUSESET(GRAPHICS_ARGS)
{
    GR_WINDOW_MOUSE_SET(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_WINDOWVIEWMOUSEGETX(GRAPHICS_ARGS) { return real(GR_WINDOW_VIEW_MOUSE_GET_X(ARG_INT(a[0].VAL))); }
RValue F_WINDOWVIEWMOUSEGETY(GRAPHICS_ARGS) { return real(GR_WINDOW_VIEW_MOUSE_GET_Y(ARG_INT(a[0].VAL))); }
RValue F_WINDOWVIEWMOUSESET(GRAPHICS_ARGS)
{
    GR_WINDOW_VIEW_MOUSE_SET(ARG_INT(a[0].VAL), a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_WINDOWVIEWSMOUSEGETX(GRAPHICS_ARGS) { return real(GR_WINDOW_VIEWS_MOUSE_GET_X()); }
RValue F_WINDOWVIEWSMOUSEGETY(GRAPHICS_ARGS) { return real(GR_WINDOW_VIEWS_MOUSE_GET_Y()); }
RValue F_WINDOWVIEWSMOUSESET(GRAPHICS_ARGS)
{
    GR_WINDOW_VIEWS_MOUSE_SET(a[0].VAL, a[1].VAL);
    return RValue();
}

// Surfaces. An id that is no surface answers what the table answers, without a message.

RValue F_SURFACECREATE(GRAPHICS_ARGS) { return real(GR_SURFACE_CREATE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL))); }
RValue F_SURFACEFREE(GRAPHICS_ARGS)
{
    GR_SURFACE_FREE(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_SURFACEEXISTS(GRAPHICS_ARGS) { return RESULT_YESNO(GR_SURFACE_EXISTS(ARG_INT(a[0].VAL))); }
RValue F_SURFACEGETWIDTH(GRAPHICS_ARGS) { return real(GR_SURFACE_GET_WIDTH(ARG_INT(a[0].VAL))); }
RValue F_SURFACEGETHEIGHT(GRAPHICS_ARGS) { return real(GR_SURFACE_GET_HEIGHT(ARG_INT(a[0].VAL))); }
RValue F_SURFACEGETTEXTURE(GRAPHICS_ARGS) { return real(GR_SURFACE_GET_TEXTURE(ARG_INT(a[0].VAL))); }
RValue F_SURFACESETTARGET(GRAPHICS_ARGS) { return RESULT_YESNO(GR_SURFACE_SET_TARGET(ARG_INT(a[0].VAL))); }
RValue F_SURFACERESETTARGET(GRAPHICS_ARGS) { return RESULT_YESNO(GR_SURFACE_RESET_TARGET()); }

// The id of argument INDEX when it names a surface; reports otherwise.
bool surfaceArgument(const RValue* a, int index, std::int32_t& id)
{
    id = ARG_INT(a[index].VAL);
    if (GR_SURFACE_EXISTS(id)) return true;
    ERROR_SHOW_ACTION("Trying to use non-existing surface.", false);
    return false;
}

double roomWidth() { return RUN_ROOM ? RUN_ROOM->R_WIDTH : 0; }
double roomHeight() { return RUN_ROOM ? RUN_ROOM->R_HEIGHT : 0; }

RValue F_DRAWSURFACE(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id)) GR_SURFACE_DRAWSIMPLE(id, a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_DRAWSURFACEEXT(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAW(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, colour(a[6]), a[7].VAL);
    return RValue();
}
RValue F_DRAWSURFACESTRETCHED(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWSTRETCHED(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, kWhite, 1);
    return RValue();
}
RValue F_DRAWSURFACESTRETCHEDEXT(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWSTRETCHED(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, colour(a[5]), a[6].VAL);
    return RValue();
}
RValue F_DRAWSURFACEPART(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWPART(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, 1, 1, kWhite, 1);
    return RValue();
}
RValue F_DRAWSURFACEPARTEXT(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWPART(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL,
                            colour(a[9]), a[10].VAL);
    return RValue();
}
RValue F_DRAWSURFACEGENERAL(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWGENERAL(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL,
                               a[9].VAL, colour(a[10]), colour(a[11]), colour(a[12]), colour(a[13]), a[14].VAL);
    return RValue();
}
RValue F_DRAWSURFACETILED(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWTILED(id, a[1].VAL, a[2].VAL, 1, 1, true, true, 0, 0, roomWidth(), roomHeight(), kWhite, 1);
    return RValue();
}
RValue F_DRAWSURFACETILEDEXT(GRAPHICS_ARGS)
{
    if (std::int32_t id; surfaceArgument(a, 0, id))
        GR_SURFACE_DRAWTILED(id, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, true, true, 0, 0, roomWidth(), roomHeight(),
                             colour(a[5]), a[6].VAL);
    return RValue();
}

// The surface part (whole when W < 0) is written as a bitmap file whatever the name's
// extension; a failed write says nothing.
void saveSurface(const RValue* a, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    std::int32_t id;
    if (!surfaceArgument(a, 0, id)) return;
    const std::string fileName = a[1].STR.str();
    if (fileName.empty()) {
        ERROR_SHOW_ACTION("Trying to save surface to empty image file name.", false);
        return;
    }
    // Saving is held to the game's own folder as the screenshot is.
    if (SECURE_MODE_REFUSES(fileName)) {
        ERROR_SHOW_ACTION("In secure mode you cannot write file " + fileName, false);
        return;
    }
    const auto picture = w < 0 ? GR_SURFACE_SCREENSHOT_FULL(id) : GR_SURFACE_SCREENSHOT_PART(id, x, y, w, h);
    if (picture) common::CStream(picture->saveBMP()).saveToFile(fileName);
}

RValue F_SURFACESAVE(GRAPHICS_ARGS)
{
    saveSurface(a, 0, 0, -1, -1);
    return RValue();
}
RValue F_SURFACESAVEPART(GRAPHICS_ARGS)
{
    // A negative width asks for no picture, never for the whole surface.
    const std::int32_t w = ARG_INT(a[4].VAL);
    saveSurface(a, ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), w < 0 ? 0 : w, ARG_INT(a[5].VAL));
    return RValue();
}
RValue F_SURFACEGETPIXEL(GRAPHICS_ARGS)
{
    std::int32_t id;
    if (!surfaceArgument(a, 0, id)) return RValue();
    return real(GR_SURFACE_GETPIXEL(id, ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)));
}
RValue F_SURFACECOPY(GRAPHICS_ARGS)
{
    std::int32_t destination, source;
    if (surfaceArgument(a, 0, destination) && surfaceArgument(a, 3, source))
        GR_SURFACE_COPY(destination, a[1].VAL, a[2].VAL, source);
    return RValue();
}
RValue F_SURFACECOPYPART(GRAPHICS_ARGS)
{
    std::int32_t destination, source;
    if (surfaceArgument(a, 0, destination) && surfaceArgument(a, 3, source))
        GR_SURFACE_COPY_PART(destination, a[1].VAL, a[2].VAL, source, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL);
    return RValue();
}


// Texture ids and settings, and the running room's tiles.

// A sub-image as the sprite draws take it: a negative one is the instance's own.
std::int32_t subImage(const CInstance* self, double value)
{
    const std::int32_t index = ARG_INT(value);
    if (index >= 0 || !self) return index;
    return ARG_INT(std::floor(self->I_IMAGEINDEX));
}

RValue F_SPRITEGETTEXTURE(GRAPHICS_ARGS)
{
    const std::int32_t sprite = ARG_INT(a[0].VAL);
    if (!SPRITE_EXISTS(sprite)) {
        ERROR_SHOW_ACTION("Trying to get texture from non-existing sprite.", false);
        return RValue();
    }
    return real(SPRITE_DATA(sprite)->GETTEXTURE(subImage(self, a[1].VAL)));
}
RValue F_BACKGROUNDGETTEXTURE(GRAPHICS_ARGS)
{
    const std::int32_t back = ARG_INT(a[0].VAL);
    if (!BACKGROUND_EXISTS(back)) {
        ERROR_SHOW_ACTION("Trying to get texture from non-existing background.", false);
        return RValue();
    }
    return real(BACKGROUND_DATA(back)->GETTEXTURE());
}
RValue F_TEXTUREEXISTS(GRAPHICS_ARGS) { return RESULT_YESNO(GR_TEXTURE_EXISTS(ARG_INT(a[0].VAL))); }
RValue F_TEXTUREGETWIDTH(GRAPHICS_ARGS) { return real(GR_TEXTURE_GET_WIDTH(ARG_INT(a[0].VAL))); }
RValue F_TEXTUREGETHEIGHT(GRAPHICS_ARGS) { return real(GR_TEXTURE_GET_HEIGHT(ARG_INT(a[0].VAL))); }
RValue F_TEXTUREPRELOAD(GRAPHICS_ARGS)
{
    GR_TEXTURE_PRELOAD(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_TEXTURESETPRIORITY(GRAPHICS_ARGS)
{
    GR_TEXTURE_SET_PRIORITY(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_TEXTURESETINTERPOLATION(GRAPHICS_ARGS)
{
    GR_D3D_SET_TEXTURE_INTERPOLATION(ARG_YES(a[0].VAL));
    return RValue();
}
RValue F_TEXTURESETBLENDING(GRAPHICS_ARGS)
{
    GR_D3D_SET_TEXTURE_BLENDING(ARG_YES(a[0].VAL));
    return RValue();
}
RValue F_TEXTURESETREPEAT(GRAPHICS_ARGS)
{
    GR_D3D_SET_TEXTURE_REPEAT(ARG_YES(a[0].VAL));
    return RValue();
}

// The index in the running room's tile array of the tile with argument 0 as its id;
// reports and gives -1 when there is none.
std::int32_t tileArgument(const RValue* a)
{
    const std::int32_t index = RUN_ROOM ? RUN_ROOM->FINDTILE(ARG_INT(a[0].VAL)) : -1;
    if (index < 0) ERROR_SHOW_ACTION("Tile does not exist.", false);
    return index;
}

// A getter answers FAILED when the tile is missing.
template <auto FIELD, int FAILED = 0>
RValue tileGetter(GRAPHICS_ARGS)
{
    const std::int32_t index = tileArgument(a);
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return real(FAILED);
    return real(static_cast<double>(tile.*FIELD));
}

// Changes a copy of the tile and writes it back in its place.
template <typename TChange>
void changeTile(const RValue* a, TChange change)
{
    const std::int32_t index = tileArgument(a);
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return;
    if (change(tile)) RUN_ROOM->SETTILE(index, tile);
}

RValue F_TILESETVISIBLE(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.VISIBLE = ARG_YES(a[1].VAL), true; });
    return RValue();
}
RValue F_TILESETBACKGROUND(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) {
        const std::int32_t back = ARG_INT(a[1].VAL);
        if (!BACKGROUND_EXISTS(back)) {
            ERROR_SHOW_ACTION("Background does not exist.", false);
            return false;
        }
        t.INDEX = back;
        return true;
    });
    return RValue();
}
RValue F_TILESETREGION(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) {
        t.XO = ARG_INT(a[1].VAL);
        t.YO = ARG_INT(a[2].VAL);
        t.W = ARG_INT(a[3].VAL);
        t.H = ARG_INT(a[4].VAL);
        return true;
    });
    return RValue();
}
RValue F_TILESETPOSITION(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.X = a[1].VAL, t.Y = a[2].VAL, true; });
    return RValue();
}
RValue F_TILESETDEPTH(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.DEPTH = a[1].VAL, true; });
    return RValue();
}
RValue F_TILESETSCALE(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.XSCALE = a[1].VAL, t.YSCALE = a[2].VAL, true; });
    return RValue();
}
RValue F_TILESETBLEND(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.BLEND = ARG_INT(a[1].VAL), true; });
    return RValue();
}
RValue F_TILESETALPHA(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) { return t.ALPHA = a[1].VAL, true; });
    return RValue();
}

RValue F_TILEADD(GRAPHICS_ARGS)
{
    const std::int32_t back = ARG_INT(a[0].VAL);
    if (!BACKGROUND_EXISTS(back)) {
        ERROR_SHOW_ACTION("Background does not exist.", false);
        return real(-1);
    }
    if (!RUN_ROOM) return real(-1);
    RTile tile;
    tile.INDEX = back;
    tile.XO = ARG_INT(a[1].VAL);
    tile.YO = ARG_INT(a[2].VAL);
    tile.W = ARG_INT(a[3].VAL);
    tile.H = ARG_INT(a[4].VAL);
    tile.X = a[5].VAL;
    tile.Y = a[6].VAL;
    tile.DEPTH = a[7].VAL;
    const std::int32_t index = RUN_ROOM->ADDTILE(tile);
    RTile added;
    if (index < 0 || !RUN_ROOM->GETTILE(index, added)) return real(-1);
    return real(added.ID);
}
RValue F_TILEEXISTS(GRAPHICS_ARGS)
{
    return RESULT_YESNO(RUN_ROOM && RUN_ROOM->FINDTILE(ARG_INT(a[0].VAL)) >= 0);
}
RValue F_TILEDELETE(GRAPHICS_ARGS)
{
    if (const std::int32_t index = tileArgument(a); index >= 0) RUN_ROOM->DELETETILE(index);
    return RValue();
}
// The id of the tile at INDEX of the running room, or -1.
RValue tileIdAt(std::int32_t index)
{
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return real(-1);
    return real(tile.ID);
}
RValue F_TILEFIND(GRAPHICS_ARGS)
{
    if (!RUN_ROOM) return real(-1);
    return tileIdAt(RUN_ROOM->FINDTILEAT(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_YES(a[2].VAL)));
}
RValue F_TILEDELETEAT(GRAPHICS_ARGS)
{
    if (RUN_ROOM) RUN_ROOM->DELETETILESAT(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_YES(a[2].VAL));
    return RValue();
}

// A layer is the tiles at exactly the depth given, unrounded.
template <void (CRoom::*LAYER)(double)>
RValue tileLayer(GRAPHICS_ARGS)
{
    if (RUN_ROOM) (RUN_ROOM->*LAYER)(a[0].VAL);
    return RValue();
}
RValue F_TILELAYERSHIFT(GRAPHICS_ARGS)
{
    if (RUN_ROOM) RUN_ROOM->SHIFTTILESDEPTH(a[0].VAL, a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_TILELAYERFIND(GRAPHICS_ARGS)
{
    if (!RUN_ROOM) return real(-1);
    return tileIdAt(RUN_ROOM->FINDTILEATDEPTH(a[0].VAL, a[1].VAL, a[2].VAL));
}
RValue F_TILELAYERDELETEAT(GRAPHICS_ARGS)
{
    if (RUN_ROOM) RUN_ROOM->DELETETILESATDEPTH(a[0].VAL, a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_TILELAYERDEPTH(GRAPHICS_ARGS)
{
    if (RUN_ROOM) RUN_ROOM->CHANGETILESDEPTH(a[0].VAL, a[1].VAL);
    return RValue();
}

}  // namespace

TROUTINE GRAPHICS_ROUTINE(std::string_view name)
{
    struct RHandler {
        std::string_view name;
        TROUTINE routine;
    };
    static const RHandler handlers[] = {
        {"window_set_visible", F_WINDOWSETVISIBLE},
        {"window_get_visible", F_WINDOWGETVISIBLE},
        {"window_set_fullscreen", F_WINDOWSETFULLSCREEN},
        {"window_get_fullscreen", F_WINDOWGETFULLSCREEN},
        {"window_set_showborder", F_WINDOWSETSHOWBORDER},
        {"window_get_showborder", F_WINDOWGETSHOWBORDER},
        {"window_set_showicons", F_WINDOWSETSHOWICONS},
        {"window_get_showicons", F_WINDOWGETSHOWICONS},
        {"window_set_stayontop", F_WINDOWSETSTAYONTOP},
        {"window_get_stayontop", F_WINDOWGETSTAYONTOP},
        {"window_set_sizeable", F_WINDOWSETSIZEABLE},
        {"window_get_sizeable", F_WINDOWGETSIZEABLE},
        {"window_set_caption", F_WINDOWSETCAPTION},
        {"window_get_caption", F_WINDOWGETCAPTION},
        {"window_set_cursor", F_WINDOWSETCURSOR},
        {"window_get_cursor", F_WINDOWGETCURSOR},
        {"window_set_color", F_WINDOWSETCOLOR},
        {"window_get_color", F_WINDOWGETCOLOR},
        {"window_set_position", F_WINDOWSETPOSITION},
        {"window_set_size", F_WINDOWSETSIZE},
        {"window_set_rectangle", F_WINDOWSETRECTANGLE},
        {"window_center", F_WINDOWCENTER},
        {"window_default", F_WINDOWDEFAULT},
        {"window_get_x", F_WINDOWGETX},
        {"window_get_y", F_WINDOWGETY},
        {"window_get_width", F_WINDOWGETWIDTH},
        {"window_get_height", F_WINDOWGETHEIGHT},
        {"window_set_region_size", F_WINDOWSETREGIONSIZE},
        {"window_get_region_width", F_WINDOWGETREGIONWIDTH},
        {"window_get_region_height", F_WINDOWGETREGIONHEIGHT},
        {"window_set_region_scale", F_WINDOWSETREGIONSCALE},
        {"window_get_region_scale", F_WINDOWGETREGIONSCALE},
        {"window_mouse_get_x", F_WINDOWMOUSEGETX},
        {"window_mouse_get_y", F_WINDOWMOUSEGETY},
        {"window_mouse_set", F_WINDOWMOUSESET},
        {"window_view_mouse_get_x", F_WINDOWVIEWMOUSEGETX},
        {"window_view_mouse_get_y", F_WINDOWVIEWMOUSEGETY},
        {"window_view_mouse_set", F_WINDOWVIEWMOUSESET},
        {"window_views_mouse_get_x", F_WINDOWVIEWSMOUSEGETX},
        {"window_views_mouse_get_y", F_WINDOWVIEWSMOUSEGETY},
        {"window_views_mouse_set", F_WINDOWVIEWSMOUSESET},
        {"surface_create", F_SURFACECREATE},
        {"surface_free", F_SURFACEFREE},
        {"surface_exists", F_SURFACEEXISTS},
        {"surface_get_width", F_SURFACEGETWIDTH},
        {"surface_get_height", F_SURFACEGETHEIGHT},
        {"surface_get_texture", F_SURFACEGETTEXTURE},
        {"surface_set_target", F_SURFACESETTARGET},
        {"surface_reset_target", F_SURFACERESETTARGET},
        {"draw_surface", F_DRAWSURFACE},
        {"draw_surface_ext", F_DRAWSURFACEEXT},
        {"draw_surface_stretched", F_DRAWSURFACESTRETCHED},
        {"draw_surface_stretched_ext", F_DRAWSURFACESTRETCHEDEXT},
        {"draw_surface_part", F_DRAWSURFACEPART},
        {"draw_surface_part_ext", F_DRAWSURFACEPARTEXT},
        {"draw_surface_general", F_DRAWSURFACEGENERAL},
        {"draw_surface_tiled", F_DRAWSURFACETILED},
        {"draw_surface_tiled_ext", F_DRAWSURFACETILEDEXT},
        {"surface_save", F_SURFACESAVE},
        {"surface_save_part", F_SURFACESAVEPART},
        {"surface_getpixel", F_SURFACEGETPIXEL},
        {"surface_copy", F_SURFACECOPY},
        {"surface_copy_part", F_SURFACECOPYPART},
        {"sprite_get_texture", F_SPRITEGETTEXTURE},
        {"background_get_texture", F_BACKGROUNDGETTEXTURE},
        {"texture_exists", F_TEXTUREEXISTS},
        {"texture_set_interpolation", F_TEXTURESETINTERPOLATION},
        {"texture_set_blending", F_TEXTURESETBLENDING},
        {"texture_set_repeat", F_TEXTURESETREPEAT},
        {"texture_get_width", F_TEXTUREGETWIDTH},
        {"texture_get_height", F_TEXTUREGETHEIGHT},
        {"texture_preload", F_TEXTUREPRELOAD},
        {"texture_set_priority", F_TEXTURESETPRIORITY},
        {"tile_get_x", tileGetter<&RTile::X>},
        {"tile_get_y", tileGetter<&RTile::Y>},
        {"tile_get_left", tileGetter<&RTile::XO>},
        {"tile_get_top", tileGetter<&RTile::YO>},
        {"tile_get_width", tileGetter<&RTile::W>},
        {"tile_get_height", tileGetter<&RTile::H>},
        {"tile_get_depth", tileGetter<&RTile::DEPTH>},
        {"tile_get_visible", tileGetter<&RTile::VISIBLE>},
        {"tile_get_xscale", tileGetter<&RTile::XSCALE>},
        {"tile_get_yscale", tileGetter<&RTile::YSCALE>},
        {"tile_get_blend", tileGetter<&RTile::BLEND>},
        {"tile_get_alpha", tileGetter<&RTile::ALPHA>},
        {"tile_get_background", tileGetter<&RTile::INDEX, -1>},
        {"tile_set_visible", F_TILESETVISIBLE},
        {"tile_set_background", F_TILESETBACKGROUND},
        {"tile_set_region", F_TILESETREGION},
        {"tile_set_position", F_TILESETPOSITION},
        {"tile_set_depth", F_TILESETDEPTH},
        {"tile_set_scale", F_TILESETSCALE},
        {"tile_set_blend", F_TILESETBLEND},
        {"tile_set_alpha", F_TILESETALPHA},
        {"tile_add", F_TILEADD},
        {"tile_find", F_TILEFIND},
        {"tile_exists", F_TILEEXISTS},
        {"tile_delete", F_TILEDELETE},
        {"tile_delete_at", F_TILEDELETEAT},
        {"tile_layer_hide", tileLayer<&CRoom::HIDETILESDEPTH>},
        {"tile_layer_show", tileLayer<&CRoom::SHOWTILESDEPTH>},
        {"tile_layer_delete", tileLayer<&CRoom::DELETETILESDEPTH>},
        {"tile_layer_shift", F_TILELAYERSHIFT},
        {"tile_layer_find", F_TILELAYERFIND},
        {"tile_layer_delete_at", F_TILELAYERDELETEAT},
        {"tile_layer_depth", F_TILELAYERDEPTH},
    };
    for (const RHandler& h : handlers)
        if (h.name == name) return h.routine;
    return nullptr;
}

}  // namespace quon
