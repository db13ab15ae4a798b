// Function_Graphics.cpp: the drawing built-ins: arguments rounded and checked here, the
// work done by the render state, the shape and text drawers, the resources' own drawing,
// the window settings, the surface and texture tables and the running room's tiles.
#include "Function/Function_Graphics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Font/Graphics_Text.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Display.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Instance/Instance_Class.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_Command.h"
#include "Run/Run_DrawRoom.h"
#include "Run/Run_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Answers the script functions for windows, the display, drawing, text, surfaces, textures and
// tiles by passing their arguments to the engine's graphics modules or to the running room.
// Handlers are reached through kFunctions, which GRAPHICS_FUNCTIONS hands out, and share the
// signature in this macro. They read arguments by position from a without looking at n, so the
// array must hold as many values as the handler indexes. Helpers such as spriteArgument,
// surfaceArgument and tileArgument turn an id into something usable, or report an error so that
// the handler gives up. RUN_ROOM may be null, so room work tests it first.
#define GRAPHICS_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                      [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

// Red, green and blue at 255 each. The short drawing forms pass it with an alpha of 1 where the
// longer forms take a colour and an alpha from the script.
constexpr common::TGraphicsColor kWhite = 0xFFFFFF;

// Script numbers are doubles, so integer results widen on the way in. A 32-bit id or size fits a
// double exactly and comes back from the script unchanged.
RValue real(double v) { return RValue::real(v); }
// Without a running room the size is 0, so the tiled drawing forms that use it as their area can
// be called before a room exists without touching a null pointer.
double roomWidth() { return RUN_ROOM ? RUN_ROOM->R_WIDTH : 0; }
double roomHeight() { return RUN_ROOM ? RUN_ROOM->R_HEIGHT : 0; }
// The number becomes an integer before the cast and nothing limits it to 24 bits, so a value above
// 0xFFFFFF is passed on with its high bits still set.
common::TGraphicsColor colour(const RValue& v) { return static_cast<common::TGraphicsColor>(ARG_INT(v.VAL)); }

// Window settings.

#define WINDOW_FLAG(SETNAME, GETNAME, SETTER, GETTER)                                     \
    RValue SETNAME(GRAPHICS_ARGS)                                                         \
    {                                                                                     \
        SETTER(ARG_YES(a[0].VAL));                                                        \
        return RValue();                                                                  \
    }                                                                                     \
    RValue GETNAME(GRAPHICS_ARGS) { return RESULT_YESNO(GETTER()); }

// Each line defines two handlers, a setter that reads its argument with ARG_YES and a getter that
// answers yes or no. The names the table refers to are defined only through these lines. A new
// flag needs a line here and two entries in kFunctions, placed where the name table has them.
WINDOW_FLAG(F_WINDOWSETVISIBLE, F_WINDOWGETVISIBLE, GR_WINDOW_SET_VISIBLE, GR_WINDOW_GET_VISIBLE)
WINDOW_FLAG(F_WINDOWSETFULLSCREEN, F_WINDOWGETFULLSCREEN, GR_WINDOW_SET_FULLSCREEN, GR_WINDOW_GET_FULLSCREEN)
WINDOW_FLAG(F_WINDOWSETSHOWBORDER, F_WINDOWGETSHOWBORDER, GR_WINDOW_SET_SHOWBORDER, GR_WINDOW_GET_SHOWBORDER)
WINDOW_FLAG(F_WINDOWSETSHOWICONS, F_WINDOWGETSHOWICONS, GR_WINDOW_SET_SHOWICONS, GR_WINDOW_GET_SHOWICONS)
WINDOW_FLAG(F_WINDOWSETSTAYONTOP, F_WINDOWGETSTAYONTOP, GR_WINDOW_SET_STAYONTOP, GR_WINDOW_GET_STAYONTOP)
WINDOW_FLAG(F_WINDOWSETSIZEABLE, F_WINDOWGETSIZEABLE, GR_WINDOW_SET_SIZEABLE, GR_WINDOW_GET_SIZEABLE)

RValue F_WINDOWSETCAPTION(GRAPHICS_ARGS)
{
    // Only the string part is read. A number given as the caption is not written out as digits,
    // unlike in draw_text, where CDrawnText does that.
    GR_WINDOW_SET_CAPTION(a[0].STR.str());
    return RValue();
}
RValue F_WINDOWGETCAPTION(GRAPHICS_ARGS) { return RESULT_STRING(GR_WINDOW_GET_CAPTION()); }
RValue F_WINDOWSETCURSOR(GRAPHICS_ARGS)
{
    // Converted once, so that the window and the option flag below are set from the same number.
    const std::int32_t cursor = ARG_INT(a[0].VAL);
    // The window's cursor and OPTION_SHOWCURSOR are changed together, so the flag follows the last
    // cursor set: 0 leaves it true, -1 makes it false. Setting one without the other would let
    // them disagree.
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
    // Window positions and sizes are whole numbers, so each argument goes through ARG_INT; the
    // getters below widen the stored integers again.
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
    // The scale is passed as a double, where the region size above is made whole: 1.5 arrives as
    // 1.5. Rounding it would lose the fractional scales.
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
    // Only the view number is made whole. The position stays a double, while window_mouse_set
    // turns its two coordinates into integers.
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

// Display. Every change of mode puts the render state back, whether it worked or not.

RValue F_DISPLAYGETWIDTH(GRAPHICS_ARGS) { return real(GR_DISPLAY_GET_WIDTH()); }
RValue F_DISPLAYGETHEIGHT(GRAPHICS_ARGS) { return real(GR_DISPLAY_GET_HEIGHT()); }
RValue F_DISPLAYGETCOLORDEPTH(GRAPHICS_ARGS) { return real(GR_DISPLAY_GET_COLORDEPTH()); }
RValue F_DISPLAYGETFREQUENCY(GRAPHICS_ARGS) { return real(GR_DISPLAY_GET_FREQUENCY()); }
// The argument is evaluated before the body runs, so the mode change has already been tried when
// the render state is reset. The outcome is held in done, and the reset does not alter what the
// script is told.
RValue displayChanged(bool done)
{
    GR_D3D_RESET();
    return RESULT_YESNO(done);
}
RValue F_DISPLAYSETSIZE(GRAPHICS_ARGS)
{
    return displayChanged(GR_DISPLAY_SET_SIZE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL)));
}
RValue F_DISPLAYSETCOLORDEPTH(GRAPHICS_ARGS) { return displayChanged(GR_DISPLAY_SET_COLORDEPTH(ARG_INT(a[0].VAL))); }
RValue F_DISPLAYSETFREQUENCY(GRAPHICS_ARGS) { return displayChanged(GR_DISPLAY_SET_FREQUENCY(ARG_INT(a[0].VAL))); }
RValue F_DISPLAYSETALL(GRAPHICS_ARGS)
{
    // The four numbers are passed in the script's order, and the answer goes through
    // displayChanged as for the single settings, so one call costs one reset instead of one for
    // each setting.
    return displayChanged(
        GR_DISPLAY_SET_ALL(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL)));
}
RValue F_DISPLAYTESTALL(GRAPHICS_ARGS)
{
    GR_DISPLAY_TEST_ALL(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL));
    return real(1);
}
RValue F_DISPLAYRESET(GRAPHICS_ARGS)
{
    // The same two steps as in displayChanged, mode first and render state second, written out
    // because there is no outcome to hand back. Resetting the render state first would set it up
    // for the mode that is about to go.
    GR_DISPLAY_RESET();
    GR_D3D_RESET();
    return RValue();
}
RValue F_DISPLAYMOUSEGETX(GRAPHICS_ARGS) { return real(GR_DISPLAY_MOUSE_GET_X()); }
RValue F_DISPLAYMOUSEGETY(GRAPHICS_ARGS) { return real(GR_DISPLAY_MOUSE_GET_Y()); }
RValue F_DISPLAYMOUSESET(GRAPHICS_ARGS)
{
    GR_DISPLAY_MOUSE_SET(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}

// The screen: automatic drawing on or off, drawing the room now, synchronisation.

RValue F_SETAUTOMATICDRAW(GRAPHICS_ARGS)
{
    // Only stores the flag and draws nothing. F_SCREENREDRAW calls DRAW_ROOM without testing it,
    // so a script can turn automatic drawing off and still ask for a redraw itself.
    DRAW_AUTOMATIC = ARG_YES(a[0].VAL);
    return RValue();
}

// Relies on a frame being open already: the room is drawn into that one, which is then finished,
// and a new one is started at once. The last call matters because the script may go on drawing
// after this returns, and that drawing needs an open frame.
RValue F_SCREENREDRAW(GRAPHICS_ARGS)
{
    DRAW_ROOM();
    GR_D3D_FINISH_FRAME();
    GR_D3D_START_FRAME();
    return RValue();
}

RValue F_SETSYNCHRONIZATION(GRAPHICS_ARGS)
{
    GR_D3D_SET_SYNCHRONIZATION(ARG_YES(a[0].VAL));
    return RValue();
}
RValue F_SCREENREFRESH(GRAPHICS_ARGS)
{
    GR_D3D_REFRESH();
    return RValue();
}
RValue F_SCREENWAITVSYNC(GRAPHICS_ARGS)
{
    GR_WAITFORBLANK();
    return RValue();
}
constexpr std::string_view kEmptyScreenName = "Trying to save screen to empty image file name.";
RValue F_SCREENSAVE(GRAPHICS_ARGS)
{
    // The screenshot is passed as a function, not as a finished picture, so that
    // GRAPHICS_SAVE_PICTURE can deal with the file name before any pixels are fetched.
    GRAPHICS_SAVE_PICTURE(a[0].STR.str(), kEmptyScreenName, GR_D3D_SCREENSHOT_FULL);
    return RValue();
}
RValue F_SCREENSAVEPART(GRAPHICS_ARGS)
{
    // The file name is argument 0, so the rectangle starts at argument 1. The numbers are
    // converted here and copied into the lambda, which then takes no arguments, just like the full
    // screenshot.
    const std::int32_t x = ARG_INT(a[1].VAL), y = ARG_INT(a[2].VAL), w = ARG_INT(a[3].VAL), h = ARG_INT(a[4].VAL);
    GRAPHICS_SAVE_PICTURE(a[0].STR.str(), kEmptyScreenName, [=] { return GR_D3D_SCREENSHOT_PART(x, y, w, h); });
    return RValue();
}
RValue F_DRAWGETPIXEL(GRAPHICS_ARGS)
{
    std::int32_t x = 0, y = 0;
    // The script gives a position in the room, but the pixel is read at a position on the drawn
    // picture. The conversion uses CURRENT_VIEW and fills x and y, so the same room position can
    // give another pixel when another view is being drawn.
    GR_WINDOW_VIEW_CONVERT_WORLD(CURRENT_VIEW, a[0].VAL, a[1].VAL, x, y);
    return real(GR_D3D_GETPIXEL(x, y));
}

// Colours and blending. Colour parts are taken in 64 bits without clamping, so a colour
// out of range keeps its excess and a negative one gives negative parts.

RValue F_DRAWSETCOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_SET_COLOR(colour(a[0]));
    return RValue();
}
RValue F_DRAWSETALPHA(GRAPHICS_ARGS)
{
    // The alpha is passed on as given, with no clamping to the range 0 to 1 at this point.
    GR_DRAW_SET_ALPHA(a[0].VAL);
    return RValue();
}
RValue F_DRAWGETCOLOR(GRAPHICS_ARGS) { return real(GR_DRAW_GET_COLOR()); }
RValue F_DRAWGETALPHA(GRAPHICS_ARGS) { return real(GR_DRAW_GET_ALPHA()); }
RValue F_MAKECOLOR(GRAPHICS_ARGS)
{
    // Red is the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. The parts are widened to
    // 64 bits before multiplying, since a blue of 40000 gives 2621440000, more than a signed
    // 32-bit integer holds. A red of 300 is not cut to 255 and spills over: the result reads back
    // as red 44 and green 1.
    const std::int64_t r = ARG_INT(a[0].VAL), g = ARG_INT(a[1].VAL), b = ARG_INT(a[2].VAL);
    return real(double(r + g * 256 + b * 65536));
}
RValue F_MAKECOLORHSV(GRAPHICS_ARGS)
{
    // Hue, saturation and value are each made whole before the conversion, so a fraction in them
    // is lost. The answer has the same number form as make_color's.
    return real(common::COLOR_HSVTOCOLOR(common::COLOR_HSV(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL))));
}
// Dividing moves the wanted part down to the lowest byte and the remainder cuts off what lies
// above. For 33023 the divisor 256 gives 128, the green part. C++ division truncates toward zero
// and the remainder takes the sign of the dividend, so -300 gives red -44 and green -1, not a
// wrapped byte.
RValue colourPart(const RValue& v, std::int64_t divisor) { return real(double(ARG_INT64(v.VAL) / divisor % 256)); }
RValue F_COLORGETRED(GRAPHICS_ARGS) { return colourPart(a[0], 1); }
RValue F_COLORGETGREEN(GRAPHICS_ARGS) { return colourPart(a[0], 256); }
RValue F_COLORGETBLUE(GRAPHICS_ARGS) { return colourPart(a[0], 65536); }
// The whole colour is converted and one part is kept, here and in the two getters below. A script
// that asks for all three converts the same colour three times.
RValue F_COLORGETHUE(GRAPHICS_ARGS) { return real(common::COLOR_COLORTOHSV(colour(a[0])).H); }
RValue F_COLORGETSATURATION(GRAPHICS_ARGS) { return real(common::COLOR_COLORTOHSV(colour(a[0])).S); }
RValue F_COLORGETVALUE(GRAPHICS_ARGS) { return real(common::COLOR_COLORTOHSV(colour(a[0])).V); }
// The amount stays a double, since it is a fraction between the two colours; turned into an
// integer it could pick only one end or the other.
RValue F_MERGECOLOR(GRAPHICS_ARGS) { return real(common::COLOR_MERGE(colour(a[0]), colour(a[1]), a[2].VAL)); }
RValue F_DRAWSETBLENDMODE(GRAPHICS_ARGS)
{
    GR_D3D_SET_BLEND(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_DRAWSETBLENDMODEEXT(GRAPHICS_ARGS)
{
    GR_D3D_SET_BLEND_EXT(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_DRAWCLEAR(GRAPHICS_ARGS)
{
    GR_DRAW_CLEAR(colour(a[0]));
    return RValue();
}
RValue F_DRAWCLEARALPHA(GRAPHICS_ARGS)
{
    // The colour is converted like any other, and the alpha is passed separately as a double, so
    // it does not travel in the colour's upper bits.
    GR_DRAW_CLEAR_ALPHA(colour(a[0]), a[1].VAL);
    return RValue();
}

// Shapes. Rounded rectangles always ask for 10 x 10 corners; the drawer shrinks them to
// small boxes.

constexpr double kCorner = 10;

RValue F_DRAWPOINT(GRAPHICS_ARGS)
{
    // The shape handlers pass coordinates and sizes on as doubles, so a point at 10.5 reaches the
    // drawer as 10.5. Only colours, flags and a few whole-number settings are converted here.
    GR_DRAW_POINT(a[0].VAL, a[1].VAL);
    return RValue();
}
RValue F_DRAWLINE(GRAPHICS_ARGS)
{
    GR_DRAW_LINE(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL);
    return RValue();
}
RValue F_DRAWLINEWIDTH(GRAPHICS_ARGS)
{
    GR_DRAW_LINE_WIDTH(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL);
    return RValue();
}
RValue F_DRAWRECTANGLE(GRAPHICS_ARGS)
{
    // The last argument is a yes/no flag in this and the other closed shapes. It follows the
    // coordinates, so its index depends on their number: 4 here, 6 for the triangle, 3 for the
    // circle.
    GR_DRAW_RECTANGLE(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, ARG_YES(a[4].VAL));
    return RValue();
}
RValue F_DRAWROUNDRECT(GRAPHICS_ARGS)
{
    GR_DRAW_ROUNDRECT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, kCorner, kCorner, ARG_YES(a[4].VAL));
    return RValue();
}
RValue F_DRAWTRIANGLE(GRAPHICS_ARGS)
{
    GR_DRAW_TRIANGLE(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, ARG_YES(a[6].VAL));
    return RValue();
}
RValue F_DRAWCIRCLE(GRAPHICS_ARGS)
{
    GR_DRAW_CIRCLE(a[0].VAL, a[1].VAL, a[2].VAL, ARG_YES(a[3].VAL));
    return RValue();
}
RValue F_DRAWELLIPSE(GRAPHICS_ARGS)
{
    GR_DRAW_ELLIPSE(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, ARG_YES(a[4].VAL));
    return RValue();
}
RValue F_DRAWARROW(GRAPHICS_ARGS)
{
    GR_DRAW_ARROW(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL);
    return RValue();
}
RValue F_DRAWBUTTON(GRAPHICS_ARGS)
{
    GR_DRAW_BUTTON(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, ARG_YES(a[4].VAL));
    return RValue();
}
RValue F_DRAWHEALTHBAR(GRAPHICS_ARGS)
{
    // The script gives only the two end colours, while the drawer takes three, so the middle one
    // is merged halfway between them. With low 255 (pure red) and high 65280 (pure green) it holds
    // about half of each. Argument 5 is a separate colour that takes no part in the merge.
    const common::TGraphicsColor low = colour(a[6]), high = colour(a[7]);
    GR_DRAW_HEALTHBAR(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, colour(a[5]), low,
                      common::COLOR_MERGE(low, high, 0.5), high, ARG_INT(a[8].VAL), ARG_YES(a[9].VAL),
                      ARG_YES(a[10].VAL));
    return RValue();
}
RValue F_DRAWPOINTCOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_POINT_EXT(a[0].VAL, a[1].VAL, colour(a[2]));
    return RValue();
}
RValue F_DRAWLINECOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_LINE_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, colour(a[4]), colour(a[5]));
    return RValue();
}
RValue F_DRAWLINEWIDTHCOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_LINE_WIDTH_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, colour(a[5]), colour(a[6]));
    return RValue();
}
RValue F_DRAWRECTANGLECOLOR(GRAPHICS_ARGS)
{
    // Four colours follow the four coordinates, which puts the flag at argument 8. The plain form
    // above has no colour arguments and calls another drawer function, so the two do not share a
    // code path here.
    GR_DRAW_RECTANGLE_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, colour(a[4]), colour(a[5]), colour(a[6]),
                          colour(a[7]), ARG_YES(a[8].VAL));
    return RValue();
}
RValue F_DRAWROUNDRECTCOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_ROUNDRECT_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, kCorner, kCorner, colour(a[4]), colour(a[5]),
                          ARG_YES(a[6].VAL));
    return RValue();
}
RValue F_DRAWTRIANGLECOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_TRIANGLE_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, colour(a[6]), colour(a[7]),
                         colour(a[8]), ARG_YES(a[9].VAL));
    return RValue();
}
RValue F_DRAWCIRCLECOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_CIRCLE_EXT(a[0].VAL, a[1].VAL, a[2].VAL, colour(a[3]), colour(a[4]), ARG_YES(a[5].VAL));
    return RValue();
}
RValue F_DRAWELLIPSECOLOR(GRAPHICS_ARGS)
{
    GR_DRAW_ELLIPSE_EXT(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, colour(a[4]), colour(a[5]), ARG_YES(a[6].VAL));
    return RValue();
}
RValue F_DRAWSETCIRCLEPRECISION(GRAPHICS_ARGS)
{
    GR_DRAW_CIRCLE_PRECISION(ARG_INT(a[0].VAL));
    return RValue();
}

// Paths and primitives.

RValue F_DRAWPATH(GRAPHICS_ARGS)
{
    // The number is tested before PATH_DATA is asked for it, because the answer is dereferenced at
    // once below.
    const std::int32_t path = ARG_INT(a[0].VAL);
    if (!PATH_EXISTS(path)) {
        ERROR_SHOW_ACTION("Trying to drawn non-existing path.", false);
        return RValue();
    }
    // When argument 3 is yes, arguments 1 and 2 are ignored: the drawer gets 0, 0 and true.
    // Otherwise it gets the position and false. A script that passes a position of 100, 50
    // together with a yes therefore sees no effect from it.
    if (ARG_YES(a[3].VAL))
        PATH_DRAW(*PATH_DATA(path), 0, 0, true);
    else
        PATH_DRAW(*PATH_DATA(path), a[1].VAL, a[2].VAL, false);
    return RValue();
}
RValue F_DRAWPRIMITIVEBEGIN(GRAPHICS_ARGS)
{
    // The -1 stands where the textured form below passes a texture id, and so means no texture.
    // Vertices are collected between this call and draw_primitive_end by the drawer; the handlers
    // themselves keep nothing and do not check that the calls come in that order.
    GR_DRAW_PRIMITIVE_BEGIN(ARG_INT(a[0].VAL), -1);
    return RValue();
}
RValue F_DRAWPRIMITIVEBEGINTEXTURE(GRAPHICS_ARGS)
{
    GR_DRAW_PRIMITIVE_BEGIN(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_DRAWPRIMITIVEEND(GRAPHICS_ARGS)
{
    GR_DRAW_PRIMITIVE_END();
    return RValue();
}
RValue F_DRAWVERTEX(GRAPHICS_ARGS)
{
    GR_DRAW_VERTEX(a[0].VAL, a[1].VAL);
    return RValue();
}
RValue F_DRAWVERTEXCOLOR(GRAPHICS_ARGS)
{
    // This form carries its own colour and alpha for the vertex; draw_vertex passes a position
    // alone.
    GR_DRAW_VERTEX_COLOR(a[0].VAL, a[1].VAL, colour(a[2]), a[3].VAL);
    return RValue();
}
RValue F_DRAWVERTEXTEXTURE(GRAPHICS_ARGS)
{
    GR_DRAW_VERTEX_TEXTURE(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL);
    return RValue();
}
RValue F_DRAWVERTEXTEXTURECOLOR(GRAPHICS_ARGS)
{
    // Position comes first, then the texture position, then colour and alpha. The colour is
    // therefore argument 4 here and argument 2 in draw_vertex_color.
    GR_DRAW_VERTEX_TEXTURE_COLOR(a[0].VAL, a[1].VAL, a[2].VAL, a[3].VAL, colour(a[4]), a[5].VAL);
    return RValue();
}

// Sprites. A negative sub-image is the drawing instance's own; the sprite reduces any
// sub-image to its count.

const CSprite* spriteArgument(const RValue* a)
{
    // The existence test must come before SPRITE_DATA. A null answer means that the error has been
    // reported, so callers only skip their drawing and add no message. The pointer is used within
    // the handler that asked for it and is not kept.
    const std::int32_t index = ARG_INT(a[0].VAL);
    if (SPRITE_EXISTS(index)) return SPRITE_DATA(index);
    ERROR_SHOW_ACTION("Trying to draw non-existing sprite.", false);
    return nullptr;
}
// Without an instance a negative sub-image goes to the sprite, which counts it from
// the end.
std::int32_t subImage(const CInstance* self, double value)
{
    // Zero is a real sub-image and is kept; only numbers below zero mean the instance's own.
    const std::int32_t index = ARG_INT(value);
    if (index >= 0 || !self) return index;
    // The image index can hold a fraction while an animation runs. Flooring it first keeps image 3
    // showing at 3.7; rounding directly would move on to image 4 too early.
    return ARG_INT(std::floor(self->I_IMAGEINDEX));
}

RValue F_DRAWSPRITE(GRAPHICS_ARGS)
{
    // A missing sprite still ends in an ordinary empty result, so as far as this handler goes the
    // script carries on after the message.
    if (const CSprite* s = spriteArgument(a)) s->DRAWSIMPLE(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL);
    return RValue();
}
RValue F_DRAWSPRITEEXT(GRAPHICS_ARGS)
{
    // The sub-image is argument 1, so the position starts at argument 2. Scales, angle and alpha
    // stay doubles; only the colour and the sub-image become integers.
    if (const CSprite* s = spriteArgument(a))
        s->DRAW(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, colour(a[7]), a[8].VAL);
    return RValue();
}
RValue F_DRAWSPRITESTRETCHED(GRAPHICS_ARGS)
{
    // The same sprite method as in the longer form below, with kWhite and 1 in place of the colour
    // and alpha the script does not give. A change to one of the two calls usually belongs in the
    // other as well.
    if (const CSprite* s = spriteArgument(a))
        s->DRAWSTRETCHED(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, kWhite, 1);
    return RValue();
}
RValue F_DRAWSPRITESTRETCHEDEXT(GRAPHICS_ARGS)
{
    if (const CSprite* s = spriteArgument(a))
        s->DRAWSTRETCHED(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, colour(a[6]), a[7].VAL);
    return RValue();
}
RValue F_DRAWSPRITEPART(GRAPHICS_ARGS)
{
    // Scales of 1 and 1, white and an alpha of 1 fill the places that draw_sprite_part_ext takes
    // from arguments 8 to 11.
    if (const CSprite* s = spriteArgument(a))
        s->DRAWPART(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, 1, 1, kWhite,
                    1);
    return RValue();
}
RValue F_DRAWSPRITEPARTEXT(GRAPHICS_ARGS)
{
    if (const CSprite* s = spriteArgument(a))
        s->DRAWPART(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL,
                    a[9].VAL, colour(a[10]), a[11].VAL);
    return RValue();
}
RValue F_DRAWSPRITEGENERAL(GRAPHICS_ARGS)
{
    // The longest of the sprite calls, reading arguments 0 to 15. It takes four colours, arguments
    // 11 to 14, where draw_sprite_ext takes one.
    if (const CSprite* s = spriteArgument(a))
        s->DRAWGENERAL(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL,
                       a[9].VAL, a[10].VAL, colour(a[11]), colour(a[12]), colour(a[13]), colour(a[14]), a[15].VAL);
    return RValue();
}
// Tiling always covers the running room, whatever part of it a view shows.
RValue F_DRAWSPRITETILED(GRAPHICS_ARGS)
{
    // The area handed over starts at 0, 0 and has the room's size: for a room of 640 by 480 the
    // four numbers are 0, 0, 640, 480. With no running room it is empty.
    if (const CSprite* s = spriteArgument(a))
        s->DRAWTILED(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, 1, 1, true, true, 0, 0, roomWidth(), roomHeight(),
                     kWhite, 1);
    return RValue();
}
RValue F_DRAWSPRITETILEDEXT(GRAPHICS_ARGS)
{
    if (const CSprite* s = spriteArgument(a))
        s->DRAWTILED(subImage(self, a[1].VAL), a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, true, true, 0, 0, roomWidth(),
                     roomHeight(), colour(a[6]), a[7].VAL);
    return RValue();
}

// Backgrounds: the sprite forms without the sub-image.

const CBackground* backgroundArgument(const RValue* a)
{
    // Works as spriteArgument does: test, then fetch, with null once the error is reported.
    const std::int32_t index = ARG_INT(a[0].VAL);
    if (BACKGROUND_EXISTS(index)) return BACKGROUND_DATA(index);
    ERROR_SHOW_ACTION("Trying to draw non-existing background.", false);
    return nullptr;
}

RValue F_DRAWBACKGROUND(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a)) b->DRAWSIMPLE(a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_DRAWBACKGROUNDEXT(GRAPHICS_ARGS)
{
    // With no sub-image the arguments sit one place lower than in the matching sprite handler: the
    // alpha is argument 7 here and 8 in draw_sprite_ext. Code copied between the two families
    // needs its indexes moved.
    if (const CBackground* b = backgroundArgument(a))
        b->DRAW(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, colour(a[6]), a[7].VAL);
    return RValue();
}
RValue F_DRAWBACKGROUNDSTRETCHED(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a)) b->DRAWSTRETCHED(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, kWhite, 1);
    return RValue();
}
RValue F_DRAWBACKGROUNDSTRETCHEDEXT(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWSTRETCHED(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, colour(a[5]), a[6].VAL);
    return RValue();
}
RValue F_DRAWBACKGROUNDPART(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWPART(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, 1, 1, kWhite, 1);
    return RValue();
}
RValue F_DRAWBACKGROUNDPARTEXT(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWPART(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL, colour(a[9]),
                    a[10].VAL);
    return RValue();
}
RValue F_DRAWBACKGROUNDGENERAL(GRAPHICS_ARGS)
{
    // Arguments 0 to 14 are read, with the four colours at 10 to 13, each one place below
    // draw_sprite_general.
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWGENERAL(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL, a[8].VAL, a[9].VAL,
                       colour(a[10]), colour(a[11]), colour(a[12]), colour(a[13]), a[14].VAL);
    return RValue();
}
RValue F_DRAWBACKGROUNDTILED(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWTILED(a[1].VAL, a[2].VAL, 1, 1, true, true, 0, 0, roomWidth(), roomHeight(), kWhite, 1);
    return RValue();
}
RValue F_DRAWBACKGROUNDTILEDEXT(GRAPHICS_ARGS)
{
    if (const CBackground* b = backgroundArgument(a))
        b->DRAWTILED(a[1].VAL, a[2].VAL, a[3].VAL, a[4].VAL, true, true, 0, 0, roomWidth(), roomHeight(),
                     colour(a[5]), a[6].VAL);
    return RValue();
}

// Text: the font and alignment, measuring and drawing.

RValue F_DRAWSETFONT(GRAPHICS_ARGS)
{
    // The font is handed over by number without a test here, and so are the two alignments below.
    // They are settings of the text drawer and stay in force for later text calls until changed.
    GR_TEXT_SET_FONT(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_DRAWSETHALIGN(GRAPHICS_ARGS)
{
    GR_TEXT_SET_HALIGN(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_DRAWSETVALIGN(GRAPHICS_ARGS)
{
    GR_TEXT_SET_VALIGN(ARG_INT(a[0].VAL));
    return RValue();
}
// Measuring takes the string part as it is: a number measures as the empty text.
RValue F_STRINGWIDTH(GRAPHICS_ARGS) { return real(GR_TEXT_WIDTH(a[0].STR.view(), -1, -1)); }
RValue F_STRINGHEIGHT(GRAPHICS_ARGS) { return real(GR_TEXT_HEIGHT(a[0].STR.view(), -1, -1)); }
RValue F_STRINGWIDTHEXT(GRAPHICS_ARGS)
{
    // The short forms above send -1 for both of these numbers, so a script that passes -1 and -1
    // here gets the same measure as from string_width.
    return real(GR_TEXT_WIDTH(a[0].STR.view(), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)));
}
RValue F_STRINGHEIGHTEXT(GRAPHICS_ARGS)
{
    return real(GR_TEXT_HEIGHT(a[0].STR.view(), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)));
}

// Holds the text of a drawn value: the string itself, or the number written as players
// read it (whole numbers plainly; others to 10 significant digits shown with two
// decimals, never with an exponent).
class CDrawnText {
public:
    // The text member is a view, either into the string of v or into this object's own number, so
    // both must live as long as the view is used. The handlers build it as a temporary inside the
    // drawing call, which keeps it alive until that call returns. A copy's view would still point
    // into the first object, so it should not be copied or stored.
    explicit CDrawnText(const RValue& v)
    {
        // A string is shown as it stands, without a copy, and number stays empty.
        if (v.isString()) {
            text = v.STR.view();
            return;
        }
        // The test for finite numbers comes first because infinity equals its own rounding and
        // would otherwise pass as a whole number. NaN and infinity go to the other branch.
        if (std::isfinite(v.VAL) && std::nearbyint(v.VAL) == v.VAL) {
            // The limit is 2 to the power 63, where signed 64-bit integers end. Below it 5 is
            // written as 5; from there on, REALTOFIXED with no decimals writes a value such as
            // 1e20 out in full.
            number = std::fabs(v.VAL) < 9223372036854775808.0 ? REALTOSTRING(v.VAL) : REALTOFIXED(v.VAL, 0);
        } else {
            // Ten significant digits first, then two decimals of what is left.
            char digits[40];
            // One digit before the point and nine after it make ten: 12345678901.25 becomes
            // 1.234567890e+10 and is shown as 12345678900.00. The longest finite result takes 17
            // characters, well inside the buffer. No terminating zero is written, so written.ptr
            // marks the end for the reading step.
            const auto written = std::to_chars(digits, digits + sizeof digits, v.VAL, std::chars_format::scientific, 9);
            // Starts as the original number because from_chars leaves its target alone when it
            // cannot produce a value.
            double rounded = v.VAL;
            std::from_chars(digits, written.ptr, rounded);
            // A number that is whole only after the rounding still gets its decimals, since the
            // whole-number test looked at the original: 2.9999999999999 is shown as 3.00, while 3
            // is shown as 3.
            number = REALTOFIXED(rounded, 2);
        }
        // Taken last, when number has its final contents. A view made before the assignment would
        // not follow the new text.
        text = number;
    }
    std::string_view text;

private:
    // Backs the view when the value was a number; nothing outside reads it directly.
    std::string number;
};

RValue F_DRAWTEXT(GRAPHICS_ARGS)
{
    // Any value can be drawn, as CDrawnText turns numbers into text. The two -1 values fill the
    // places that draw_text_ext takes from arguments 3 and 4.
    GR_TEXT_DRAW(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, -1, -1);
    return RValue();
}
RValue F_DRAWTEXTEXT(GRAPHICS_ARGS)
{
    GR_TEXT_DRAW(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, ARG_INT(a[3].VAL), ARG_INT(a[4].VAL));
    return RValue();
}
RValue F_DRAWTEXTTRANSFORMED(GRAPHICS_ARGS)
{
    // The three transforming numbers stay doubles, so fractional scales and angles are kept. In
    // the ext form below they start at argument 5, because the two extra layout numbers come
    // before them.
    GR_TEXT_DRAW_TRANSFORMED(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, -1, -1, a[3].VAL, a[4].VAL, a[5].VAL);
    return RValue();
}
RValue F_DRAWTEXTEXTTRANSFORMED(GRAPHICS_ARGS)
{
    GR_TEXT_DRAW_TRANSFORMED(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, ARG_INT(a[3].VAL), ARG_INT(a[4].VAL),
                             a[5].VAL, a[6].VAL, a[7].VAL);
    return RValue();
}
RValue F_DRAWTEXTCOLOR(GRAPHICS_ARGS)
{
    // Four colours are passed, arguments 3 to 6, and then the alpha. The current drawing colour is
    // not read here.
    GR_TEXT_DRAW_COLOR(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, -1, -1, colour(a[3]), colour(a[4]), colour(a[5]),
                       colour(a[6]), a[7].VAL);
    return RValue();
}
RValue F_DRAWTEXTEXTCOLOR(GRAPHICS_ARGS)
{
    GR_TEXT_DRAW_COLOR(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, ARG_INT(a[3].VAL), ARG_INT(a[4].VAL),
                       colour(a[5]), colour(a[6]), colour(a[7]), colour(a[8]), a[9].VAL);
    return RValue();
}
RValue F_DRAWTEXTTRANSFORMEDCOLOR(GRAPHICS_ARGS)
{
    GR_TEXT_DRAW_TRANSFORMED_COLOR(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, -1, -1, a[3].VAL, a[4].VAL, a[5].VAL,
                                   colour(a[6]), colour(a[7]), colour(a[8]), colour(a[9]), a[10].VAL);
    return RValue();
}
RValue F_DRAWTEXTEXTTRANSFORMEDCOLOR(GRAPHICS_ARGS)
{
    // The two layout numbers at arguments 3 and 4 push the rest up by two compared with the
    // handler above: the colours start at 8 instead of 6, and the alpha is argument 12 instead of
    // 10.
    GR_TEXT_DRAW_TRANSFORMED_COLOR(a[0].VAL, a[1].VAL, CDrawnText(a[2]).text, ARG_INT(a[3].VAL), ARG_INT(a[4].VAL),
                                   a[5].VAL, a[6].VAL, a[7].VAL, colour(a[8]), colour(a[9]), colour(a[10]),
                                   colour(a[11]), a[12].VAL);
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
// The yes or no comes straight from the surface table, for setting and for resetting the target.
// It is the script's only sign that a call did not work.
RValue F_SURFACESETTARGET(GRAPHICS_ARGS) { return RESULT_YESNO(GR_SURFACE_SET_TARGET(ARG_INT(a[0].VAL))); }
RValue F_SURFACERESETTARGET(GRAPHICS_ARGS) { return RESULT_YESNO(GR_SURFACE_RESET_TARGET()); }

// The id of argument INDEX when it names a surface; reports otherwise.
bool surfaceArgument(const RValue* a, int index, std::int32_t& id)
{
    // The id is written even when the test fails, so callers may use it only after a true answer.
    // The index is a parameter because the copying handlers name a second surface at argument 3.
    id = ARG_INT(a[index].VAL);
    if (GR_SURFACE_EXISTS(id)) return true;
    ERROR_SHOW_ACTION("Trying to use non-existing surface.", false);
    return false;
}

RValue F_DRAWSURFACE(GRAPHICS_ARGS)
{
    // The id has no value until surfaceArgument sets it, which happens before the condition is
    // decided. Declaring it in the if keeps it out of reach where the test has failed.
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
    // As with sprites, the short form fills in scales of 1, white and an alpha of 1. Surfaces have
    // no sub-image, so their argument numbers match those of the background handlers.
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
    // The tiled area is the room's size even while another surface is the drawing target.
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

// The surface part (whole when W < 0) is written as a bitmap file.
void saveSurface(const RValue* a, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    std::int32_t id;
    // The surface is tested before the file name is looked at, so a call with both wrong reports
    // the surface alone.
    if (!surfaceArgument(a, 0, id)) return;
    // The lambda refers to this function's locals, so it may be called only while
    // GRAPHICS_SAVE_PICTURE is running and must not be kept for later.
    GRAPHICS_SAVE_PICTURE(a[1].STR.str(), "Trying to save surface to empty image file name.", [&] {
        // Only the width decides between the whole surface and a part; the height is not looked at
        // for that choice.
        return w < 0 ? GR_SURFACE_SCREENSHOT_FULL(id) : GR_SURFACE_SCREENSHOT_PART(id, x, y, w, h);
    });
}

RValue F_SURFACESAVE(GRAPHICS_ARGS)
{
    // The width of -1 selects the whole surface, and the position and height then go unused.
    saveSurface(a, 0, 0, -1, -1);
    return RValue();
}
RValue F_SURFACESAVEPART(GRAPHICS_ARGS)
{
    // A negative width asks for no picture, never for the whole surface.
    const std::int32_t w = ARG_INT(a[4].VAL);
    // A width of -5 becomes 0 and so takes the part branch in saveSurface. Without this the
    // script's number would be read as the marker for the whole surface. The height is passed on
    // unchanged.
    saveSurface(a, ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), w < 0 ? 0 : w, ARG_INT(a[5].VAL));
    return RValue();
}
RValue F_SURFACEGETPIXEL(GRAPHICS_ARGS)
{
    std::int32_t id;
    // An unknown surface gives an empty value after the message, where surface_get_width hands
    // back the table's answer in silence.
    if (!surfaceArgument(a, 0, id)) return RValue();
    return real(GR_SURFACE_GETPIXEL(id, ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)));
}
RValue F_SURFACECOPY(GRAPHICS_ARGS)
{
    std::int32_t destination, source;
    // Argument 3 is the source because the target position takes 1 and 2. The tests run from left
    // to right and stop at the first failure, so two bad ids give one message, about the
    // destination.
    if (surfaceArgument(a, 0, destination) && surfaceArgument(a, 3, source))
        GR_SURFACE_COPY(destination, a[1].VAL, a[2].VAL, source);
    return RValue();
}
RValue F_SURFACECOPYPART(GRAPHICS_ARGS)
{
    std::int32_t destination, source;
    // The same two tests as above; the four numbers after the source id describe the part of it to
    // copy.
    if (surfaceArgument(a, 0, destination) && surfaceArgument(a, 3, source))
        GR_SURFACE_COPY_PART(destination, a[1].VAL, a[2].VAL, source, a[4].VAL, a[5].VAL, a[6].VAL, a[7].VAL);
    return RValue();
}


// Texture ids and settings, and the running room's tiles.


RValue F_SPRITEGETTEXTURE(GRAPHICS_ARGS)
{
    // Tests the sprite itself, not through spriteArgument, since the message speaks of a texture.
    // The number goes through subImage below, so a negative one means the calling instance's own
    // image, just as in drawing.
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
    // A background has no sub-images, so the texture needs no further number.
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
    // This and the next two settings take no texture id: they change the render state, not a
    // single texture.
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
    // No running room and no such tile both end as -1 with the same message. An index of 0 or more
    // therefore proves that RUN_ROOM is set, and the callers use RUN_ROOM on the strength of that.
    // The index is a place in the array, while scripts hold ids, so it is looked up afresh on each
    // call.
    const std::int32_t index = RUN_ROOM ? RUN_ROOM->FINDTILE(ARG_INT(a[0].VAL)) : -1;
    if (index < 0) ERROR_SHOW_ACTION("Tile does not exist.", false);
    return index;
}

// A getter answers FAILED when the tile is missing.
template <auto FIELD, int FAILED = 0>
RValue tileGetter(GRAPHICS_ARGS)
{
    // One template serves the tile getters: the table picks the field, and its value is widened to
    // double whatever its type. Only tile_get_background sets FAILED to -1, since a plain 0 there
    // would look like an answer naming background 0.
    const std::int32_t index = tileArgument(a);
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return real(FAILED);
    return real(static_cast<double>(tile.*FIELD));
}

// Changes a copy of the tile and writes it back in its place.
template <typename TChange>
void changeTile(const RValue* a, TChange change)
{
    // GETTILE fills a local copy, so the room's tile stays as it was until SETTILE. The callback
    // decides by its result: true stores the copy, false drops it along with whatever was changed
    // in it.
    const std::int32_t index = tileArgument(a);
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return;
    if (change(tile)) RUN_ROOM->SETTILE(index, tile);
}

RValue F_TILESETVISIBLE(GRAPHICS_ARGS)
{
    // The comma operator makes the assignment first and then yields true, which changeTile takes
    // as permission to store. Without the final true, hiding a tile would answer false and the
    // change would be lost.
    changeTile(a, [&](RTile& t) { return t.VISIBLE = ARG_YES(a[1].VAL), true; });
    return RValue();
}
RValue F_TILESETBACKGROUND(GRAPHICS_ARGS)
{
    changeTile(a, [&](RTile& t) {
        // The background is tested only once the tile has been found, so a call with both wrong
        // reports the tile alone. Returning false leaves the tile with its old background.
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
        // The region is whole numbers, while position, depth, scale and alpha in the neighbouring
        // setters stay doubles.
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
    // Kept unrounded because the layer functions compare depths exactly: a tile put at 10.5
    // belongs to layer 10.5 and not to layer 10.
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
    // The background is tested before the room, so a bad one is reported even when no room is
    // running. A missing room alone gives -1 without a message.
    const std::int32_t back = ARG_INT(a[0].VAL);
    if (!BACKGROUND_EXISTS(back)) {
        ERROR_SHOW_ACTION("Background does not exist.", false);
        return real(-1);
    }
    if (!RUN_ROOM) return real(-1);
    // Scale, blend, alpha and visibility are not set below and keep the values an RTile starts
    // with; the script changes them afterwards with the tile_set functions.
    RTile tile;
    tile.INDEX = back;
    tile.XO = ARG_INT(a[1].VAL);
    tile.YO = ARG_INT(a[2].VAL);
    tile.W = ARG_INT(a[3].VAL);
    tile.H = ARG_INT(a[4].VAL);
    tile.X = a[5].VAL;
    tile.Y = a[6].VAL;
    tile.DEPTH = a[7].VAL;
    // ADDTILE answers a place in the array, but scripts need the id. The tile is therefore read
    // back and its ID returned; handing out the index would give a number the other tile functions
    // cannot look up.
    const std::int32_t index = RUN_ROOM->ADDTILE(tile);
    RTile added;
    if (index < 0 || !RUN_ROOM->GETTILE(index, added)) return real(-1);
    return real(added.ID);
}
RValue F_TILEEXISTS(GRAPHICS_ARGS)
{
    // Asks FINDTILE directly and not through tileArgument, because a missing tile is an ordinary
    // answer here and must not raise a message.
    return RESULT_YESNO(RUN_ROOM && RUN_ROOM->FINDTILE(ARG_INT(a[0].VAL)) >= 0);
}
RValue F_TILEDELETE(GRAPHICS_ARGS)
{
    // The id is first turned into an index, which is what DELETETILE takes. The test for 0 or more
    // also covers the case without a running room.
    if (const std::int32_t index = tileArgument(a); index >= 0) RUN_ROOM->DELETETILE(index);
    return RValue();
}
// The id of the tile at INDEX of the running room, or -1.
RValue tileIdAt(std::int32_t index)
{
    // Callers must make sure that RUN_ROOM is set before they pass an index of 0 or more. Nothing
    // found, index -1, becomes -1 for the script.
    RTile tile;
    if (index < 0 || !RUN_ROOM->GETTILE(index, tile)) return real(-1);
    return real(tile.ID);
}
RValue F_TILEFIND(GRAPHICS_ARGS)
{
    if (!RUN_ROOM) return real(-1);
    // The position is made whole here, while tile_layer_find passes its position as doubles. The
    // room is tested first because FINDTILEAT is called on it before tileIdAt runs.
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
    // The table fills in the room's method, so hiding, showing and deleting a layer share this
    // body. With no running room the call does nothing and gives no message.
    if (RUN_ROOM) (RUN_ROOM->*LAYER)(a[0].VAL);
    return RValue();
}
RValue F_TILELAYERSHIFT(GRAPHICS_ARGS)
{
    // The depth comes first and then the two distances. The depth is compared as given, so the
    // number must equal the tiles' own depth.
    if (RUN_ROOM) RUN_ROOM->SHIFTTILESDEPTH(a[0].VAL, a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_TILELAYERFIND(GRAPHICS_ARGS)
{
    if (!RUN_ROOM) return real(-1);
    // Here the depth is the first argument and the position follows, whereas tile_find begins with
    // the position.
    return tileIdAt(RUN_ROOM->FINDTILEATDEPTH(a[0].VAL, a[1].VAL, a[2].VAL));
}
RValue F_TILELAYERDELETEAT(GRAPHICS_ARGS)
{
    if (RUN_ROOM) RUN_ROOM->DELETETILESATDEPTH(a[0].VAL, a[1].VAL, a[2].VAL);
    return RValue();
}
RValue F_TILELAYERDEPTH(GRAPHICS_ARGS)
{
    // The first number picks the layer and the second is the depth its tiles get.
    if (RUN_ROOM) RUN_ROOM->CHANGETILESDEPTH(a[0].VAL, a[1].VAL);
    return RValue();
}

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"display_get_width", F_DISPLAYGETWIDTH},
    {"display_get_height", F_DISPLAYGETHEIGHT},
    {"display_get_colordepth", F_DISPLAYGETCOLORDEPTH},
    {"display_get_frequency", F_DISPLAYGETFREQUENCY},
    {"display_set_size", F_DISPLAYSETSIZE},
    {"display_set_colordepth", F_DISPLAYSETCOLORDEPTH},
    {"display_set_frequency", F_DISPLAYSETFREQUENCY},
    {"display_set_all", F_DISPLAYSETALL},
    {"display_test_all", F_DISPLAYTESTALL},
    {"display_reset", F_DISPLAYRESET},
    {"display_mouse_get_x", F_DISPLAYMOUSEGETX},
    {"display_mouse_get_y", F_DISPLAYMOUSEGETY},
    {"display_mouse_set", F_DISPLAYMOUSESET},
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
    {"set_synchronization", F_SETSYNCHRONIZATION},
    {"set_automatic_draw", F_SETAUTOMATICDRAW},
    {"screen_redraw", F_SCREENREDRAW},
    {"screen_refresh", F_SCREENREFRESH},
    {"screen_wait_vsync", F_SCREENWAITVSYNC},
    {"screen_save", F_SCREENSAVE},
    {"screen_save_part", F_SCREENSAVEPART},
    {"draw_getpixel", F_DRAWGETPIXEL},
    {"draw_set_color", F_DRAWSETCOLOR},
    {"draw_set_alpha", F_DRAWSETALPHA},
    {"draw_get_color", F_DRAWGETCOLOR},
    {"draw_get_alpha", F_DRAWGETALPHA},
    {"make_color", F_MAKECOLOR},
    {"make_color_rgb", F_MAKECOLOR},
    {"make_color_hsv", F_MAKECOLORHSV},
    {"color_get_red", F_COLORGETRED},
    {"color_get_green", F_COLORGETGREEN},
    {"color_get_blue", F_COLORGETBLUE},
    {"color_get_hue", F_COLORGETHUE},
    {"color_get_saturation", F_COLORGETSATURATION},
    {"color_get_value", F_COLORGETVALUE},
    {"merge_color", F_MERGECOLOR},
    {"draw_set_blend_mode", F_DRAWSETBLENDMODE},
    {"draw_set_blend_mode_ext", F_DRAWSETBLENDMODEEXT},
    {"draw_clear", F_DRAWCLEAR},
    {"draw_clear_alpha", F_DRAWCLEARALPHA},
    {"draw_point", F_DRAWPOINT},
    {"draw_line", F_DRAWLINE},
    {"draw_line_width", F_DRAWLINEWIDTH},
    {"draw_rectangle", F_DRAWRECTANGLE},
    {"draw_roundrect", F_DRAWROUNDRECT},
    {"draw_triangle", F_DRAWTRIANGLE},
    {"draw_circle", F_DRAWCIRCLE},
    {"draw_ellipse", F_DRAWELLIPSE},
    {"draw_arrow", F_DRAWARROW},
    {"draw_button", F_DRAWBUTTON},
    {"draw_healthbar", F_DRAWHEALTHBAR},
    {"draw_path", F_DRAWPATH},
    {"draw_point_color", F_DRAWPOINTCOLOR},
    {"draw_line_color", F_DRAWLINECOLOR},
    {"draw_line_width_color", F_DRAWLINEWIDTHCOLOR},
    {"draw_rectangle_color", F_DRAWRECTANGLECOLOR},
    {"draw_roundrect_color", F_DRAWROUNDRECTCOLOR},
    {"draw_triangle_color", F_DRAWTRIANGLECOLOR},
    {"draw_circle_color", F_DRAWCIRCLECOLOR},
    {"draw_ellipse_color", F_DRAWELLIPSECOLOR},
    {"draw_set_circle_precision", F_DRAWSETCIRCLEPRECISION},
    {"draw_primitive_begin", F_DRAWPRIMITIVEBEGIN},
    {"draw_primitive_begin_texture", F_DRAWPRIMITIVEBEGINTEXTURE},
    {"draw_primitive_end", F_DRAWPRIMITIVEEND},
    {"draw_vertex", F_DRAWVERTEX},
    {"draw_vertex_color", F_DRAWVERTEXCOLOR},
    {"draw_vertex_texture", F_DRAWVERTEXTEXTURE},
    {"draw_vertex_texture_color", F_DRAWVERTEXTEXTURECOLOR},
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
    {"draw_set_font", F_DRAWSETFONT},
    {"draw_set_halign", F_DRAWSETHALIGN},
    {"draw_set_valign", F_DRAWSETVALIGN},
    {"string_width", F_STRINGWIDTH},
    {"string_height", F_STRINGHEIGHT},
    {"string_width_ext", F_STRINGWIDTHEXT},
    {"string_height_ext", F_STRINGHEIGHTEXT},
    {"draw_text", F_DRAWTEXT},
    {"draw_text_ext", F_DRAWTEXTEXT},
    {"draw_text_transformed", F_DRAWTEXTTRANSFORMED},
    {"draw_text_ext_transformed", F_DRAWTEXTEXTTRANSFORMED},
    {"draw_text_color", F_DRAWTEXTCOLOR},
    {"draw_text_transformed_color", F_DRAWTEXTTRANSFORMEDCOLOR},
    {"draw_text_ext_color", F_DRAWTEXTEXTCOLOR},
    {"draw_text_ext_transformed_color", F_DRAWTEXTEXTTRANSFORMEDCOLOR},
    {"draw_sprite", F_DRAWSPRITE},
    {"draw_sprite_ext", F_DRAWSPRITEEXT},
    {"draw_sprite_stretched", F_DRAWSPRITESTRETCHED},
    {"draw_sprite_stretched_ext", F_DRAWSPRITESTRETCHEDEXT},
    {"draw_sprite_part", F_DRAWSPRITEPART},
    {"draw_sprite_part_ext", F_DRAWSPRITEPARTEXT},
    {"draw_sprite_general", F_DRAWSPRITEGENERAL},
    {"draw_sprite_tiled", F_DRAWSPRITETILED},
    {"draw_sprite_tiled_ext", F_DRAWSPRITETILEDEXT},
    {"draw_background", F_DRAWBACKGROUND},
    {"draw_background_ext", F_DRAWBACKGROUNDEXT},
    {"draw_background_stretched", F_DRAWBACKGROUNDSTRETCHED},
    {"draw_background_stretched_ext", F_DRAWBACKGROUNDSTRETCHEDEXT},
    {"draw_background_part", F_DRAWBACKGROUNDPART},
    {"draw_background_part_ext", F_DRAWBACKGROUNDPARTEXT},
    {"draw_background_general", F_DRAWBACKGROUNDGENERAL},
    {"draw_background_tiled", F_DRAWBACKGROUNDTILED},
    {"draw_background_tiled_ext", F_DRAWBACKGROUNDTILEDEXT},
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
// Checked while compiling, so an entry added, removed or moved out of step with the name table
// stops the build. The order is that table's and not alphabetical, as display comes before window
// and draw. Two names may share a handler, as make_color and make_color_rgb do.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span points at the constant table itself, without a copy, and stays valid for the whole run.
// The table and its handlers sit in an unnamed namespace, so other source files reach them through
// this function.
std::span<const RBuiltinHandler> GRAPHICS_FUNCTIONS() { return kFunctions; }

}  // namespace quon
