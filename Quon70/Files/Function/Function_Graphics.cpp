// Function_Graphics.cpp: the window and surface built-ins: arguments rounded and checked
// here, the work done by the window settings and the surface table.
#include "Function/Function_Graphics.h"

#include <string>

#include "Code/Code_Error.h"
#include "Function/Function_Main.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Option/Option_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_Global.h"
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
    };
    for (const RHandler& h : handlers)
        if (h.name == name) return h.routine;
    return nullptr;
}

}  // namespace quon
