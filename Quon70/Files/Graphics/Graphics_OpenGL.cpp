// Graphics_OpenGL.cpp: the stored render settings and how each one reaches GL.
#include "Graphics/Graphics_OpenGL.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Display.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_WindowSettings.h"

namespace quon {

namespace {

// Each setter below stores its value here, even where GL is not touched yet, so that
// GR_D3D_SETTINGS_INIT can send the values again.
RRenderSettings settings;
// True while a CFrameDrawing is alive.
bool drawingFrame = false;

// What decides whether a room pixel is one pixel of the target.
struct RPixelMapping {
    // The size of the view in room units, from the last GR_D3D_SET_VIEW_AREA.
    double viewW = 0, viewH = 0;
    // The size of the port in target pixels, after any scaling to the window.
    std::int32_t portW = 0, portH = 0;
    bool viewPlain = false, ownCamera = false, worldPlain = true;
    // Kept ready because points and thin lines ask for it shape by shape; call update() after
    // changing a field above.
    bool oneToOne = false;

    void update()
    {
        // A 640 by 480 view in a 640 by 480 port passes; the same view in a port scaled to 1280 by
        // 960 does not.
        oneToOne = viewPlain && !ownCamera && worldPlain && viewW == portW && viewH == portH;
    }
};
RPixelMapping mapping;

// GL's blend factor numbers in script order, found at the script number less one: factor 5 is at
// index 4, which is 770, GL's SRC_ALPHA.
constexpr std::int32_t kScriptFactors[] = {0,   1,   768, 769, 770, 771,
                                          772, 773, 774, 775, 776};

// GL keeps the filter with each texture, so this changes the one bound now; the last call tells
// the texture code which filter that one has.
void applyTextureParams()
{
    CRenderContext& ctx = GR_CONTEXT();
    const int filter = settings.SET_TEXLINEAR ? gl::LINEAR : gl::NEAREST;
    ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    GR_TEXTURE_NOTE_BOUND_FILTER(settings.SET_TEXLINEAR);
}

// Like the filter, the wrap mode belongs to the bound texture, not to GL as a whole.
void applyRepeat()
{
    CRenderContext& ctx = GR_CONTEXT();
    const int wrap = settings.SET_TEXREPEAT ? gl::REPEAT : gl::CLAMP_TO_EDGE;
    ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, wrap);
    ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, wrap);
}

// Replaces the matrix of the mode selected at the moment, so matrixMode has to come first.
void loadMatrix(const TMATRIX& m)
{
    const TGLMATRIX g = CREATEGLMATRIX(m);
    GR_CONTEXT().device().loadMatrix(g.data());
}

}  // namespace

const RRenderSettings& GR_D3D_SETTINGS() { return settings; }

// Resets the stored values without a GL call. The fresh mapping is not one to one until a view
// area has been set.
void GR_D3D_DEFAULTS()
{
    settings = RRenderSettings{};
    drawingFrame = false;
    mapping = RPixelMapping{};
}

std::int32_t VLTOGL(std::int32_t scriptFactor)
{
    // Factors outside 1 to 11 become SRC_ALPHA instead of reading past the table.
    if (scriptFactor < 1 || scriptFactor > 11) return gl::SRC_ALPHA;
    return kScriptFactors[scriptFactor - 1];
}


bool GR_D3D_INIT(std::uint32_t, std::int32_t width, std::int32_t height, bool sync)
{
    settings.SET_SYNC = sync;
    // The region has to be stored before the view port is set below, which reads it to work out
    // its scale.
    settings.REGION_WIDTH = std::min(width, GR_DISPLAY_GET_WIDTH());
    settings.REGION_HEIGHT = std::min(height, GR_DISPLAY_GET_HEIGHT());
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    dev.clearColor(0, 0, 0, 0);
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    ctx.enable(gl::CULL_FACE);
    dev.frontFace(gl::CW);
    GR_D3D_SET_VIEW_PORT(0, 0, settings.REGION_WIDTH, settings.REGION_HEIGHT);
    GR_D3D_SET_VIEW_AREA(0, 0, settings.REGION_WIDTH, settings.REGION_HEIGHT, 0);
    GR_TEXTURE_INIT();
    // Comes after the direct GL calls above, so the stored culling setting has the last word over
    // the enable.
    GR_D3D_SETTINGS_INIT();
    return true;
}

bool GR_D3D_RESET()
{
    // Surfaces do not outlive the render state they were made in.
    GR_SURFACE_FREEALL();
    // Turned off in the settings first, so that the resend below switches it off in GL as well.
    settings.SET_FOG = false;
    CGraphicsDevice& dev = GR_CONTEXT().device();
    dev.clearColor(0, 0, 0, 0);
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    GR_D3D_SETTINGS_INIT();
    return true;
}

// Hands each setter its own stored value, which changes no setting but brings GL back into line
// with them.
void GR_D3D_SETTINGS_INIT()
{
    GR_CONTEXT().enable(gl::BLEND);
    GR_D3D_SET_CULLING(settings.SET_CULL);
    GR_D3D_SET_BLEND_EXTINT(settings.SET_SBLEND, settings.SET_DBLEND);
    GR_D3D_SET_LIGHTING(settings.SET_LIGHTING);
    GR_D3D_SET_SHADING(settings.SET_SMOOTH);
    GR_D3D_SET_ZBUFFER(settings.SET_ZBUFFER);
    GR_D3D_SET_FOG(settings.SET_FOG, settings.SET_FOG_COLOR, settings.SET_FOG_NEAR, settings.SET_FOG_FAR);
    GR_D3D_SET_TEXTURE_INTERPOLATION(settings.SET_TEXLINEAR);
    GR_D3D_SET_TEXTURE_BLENDING(settings.SET_TEXBLEND);
    GR_D3D_SET_TEXTURE_REPEAT(settings.SET_TEXREPEAT);
}

void GR_D3D_SET_SYNCHRONIZATION(bool sync) { settings.SET_SYNC = sync; }

// Takes effect at the next GR_D3D_SET_VIEW_AREA, which picks the projection by it.
void GR_D3D_SET_PERSPECTIVE(bool perspective) { settings.SET_PERSPECTIVE = perspective; }

void GR_D3D_SET_ZBUFFER(bool on)
{
    settings.SET_ZBUFFER = on;
    CRenderContext& ctx = GR_CONTEXT();
    // Outside 3D mode the wish is stored but both tests stay off. The alpha test goes with the
    // depth test so that fully transparent pixels are dropped and leave no depth behind to hide
    // what is drawn later.
    if (GR_3DMODE && on) {
        ctx.enable(gl::DEPTH_TEST);
        ctx.enable(gl::ALPHA_TEST);
        ctx.device().alphaFunc(gl::GREATER, 0.0f);
    } else {
        ctx.disable(gl::DEPTH_TEST);
        ctx.disable(gl::ALPHA_TEST);
    }
}

void GR_D3D_SET_LIGHTING(bool on)
{
    settings.SET_LIGHTING = on;
    if (on)
        GR_CONTEXT().enable(gl::LIGHTING);
    else
        GR_CONTEXT().disable(gl::LIGHTING);
}

void GR_D3D_SET_SHADING(bool smooth)
{
    settings.SET_SMOOTH = smooth;
    GR_CONTEXT().shadeModel(smooth ? gl::SMOOTH : gl::FLAT);
}

void GR_D3D_SET_FOG(bool on, common::TGraphicsColor colour, float nearDistance, float farDistance)
{
    // Stored before the early return, so the colour and distances are kept while fog is off.
    settings.SET_FOG = on;
    settings.SET_FOG_COLOR = colour;
    settings.SET_FOG_NEAR = nearDistance;
    settings.SET_FOG_FAR = farDistance;
    CRenderContext& ctx = GR_CONTEXT();
    if (!on) {
        ctx.disable(gl::FOG);
        return;
    }
    // Red is the lowest byte of a colour value: 0x0000FF gives 1, 0, 0.
    const std::uint32_t c = static_cast<std::uint32_t>(colour);
    const float rgba[4] = {(c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f,
                           (c >> 24 & 0xFF) / 255.0f};
    CGraphicsDevice& dev = ctx.device();
    dev.fogi(gl::FOG_MODE, gl::EXP);
    // GR_D3D_CAP_FOG answers 2, so LINEAR replaces the EXP set above. GL then works from the start
    // and end distances and does not use the density.
    switch (GR_D3D_CAP_FOG()) {
    case 1: dev.fogi(gl::FOG_MODE, gl::EXP2); break;
    case 2: dev.fogi(gl::FOG_MODE, gl::LINEAR); break;
    default: break;
    }
    dev.fogColor(rgba);
    dev.fogf(gl::FOG_DENSITY, 0.015f);
    dev.hint(gl::FOG_HINT, gl::DONT_CARE);
    dev.fogf(gl::FOG_START, nearDistance);
    dev.fogf(gl::FOG_END, farDistance);
    ctx.enable(gl::FOG);
}

void GR_D3D_SET_CULLING(bool on)
{
    settings.SET_CULL = on;
    CRenderContext& ctx = GR_CONTEXT();
    if (on) {
        ctx.enable(gl::CULL_FACE);
        ctx.device().frontFace(gl::CW);
    } else {
        ctx.disable(gl::CULL_FACE);
    }
}

void GR_D3D_SET_TEXTURE_INTERPOLATION(bool linear)
{
    settings.SET_TEXLINEAR = linear;
    applyTextureParams();
}

void GR_D3D_SET_TEXTURE_BLENDING(bool on)
{
    settings.SET_TEXBLEND = on;
    if (on)
        GR_CONTEXT().enable(gl::TEXTURE_2D);
    else
        GR_CONTEXT().disable(gl::TEXTURE_2D);
}

void GR_D3D_SET_TEXTURE_REPEAT(bool on)
{
    settings.SET_TEXREPEAT = on;
    applyRepeat();
}

bool GR_D3D_GET_TEXTURE_REPEAT() { return settings.SET_TEXREPEAT; }

bool GR_D3D_GET_TEXTURE_INTERPOLATION() { return settings.SET_TEXLINEAR; }

void GR_D3D_GET_REGION(std::int32_t& width, std::int32_t& height)
{
    width = settings.REGION_WIDTH;
    height = settings.REGION_HEIGHT;
}

// Mode 0 and unknown modes fall to the default, ordinary alpha blending.
void GR_D3D_SET_BLEND(std::int32_t mode)
{
    switch (mode) {
    case 1: GR_D3D_SET_BLEND_EXTINT(gl::SRC_ALPHA, gl::ONE); break;
    case 2: GR_D3D_SET_BLEND_EXTINT(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_COLOR); break;
    case 3: GR_D3D_SET_BLEND_EXTINT(gl::ZERO, gl::ONE_MINUS_SRC_COLOR); break;
    case 4: GR_D3D_SET_BLEND_EXTINT(gl::SRC_ALPHA, gl::SRC_COLOR); break;
    default: GR_D3D_SET_BLEND_EXTINT(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA); break;
    }
}

// Takes script factors from 1 to 11; GR_D3D_SET_BLEND_EXTINT takes GL's own numbers.
void GR_D3D_SET_BLEND_EXT(std::int32_t source, std::int32_t destination)
{
    GR_D3D_SET_BLEND_EXTINT(VLTOGL(source), VLTOGL(destination));
}

void GR_D3D_SET_BLEND_EXTINT(std::int32_t source, std::int32_t destination)
{
    settings.SET_SBLEND = source;
    settings.SET_DBLEND = destination;
    CRenderContext& ctx = GR_CONTEXT();
    ctx.blendFunc(static_cast<unsigned>(source), static_cast<unsigned>(destination));
    ctx.enable(gl::BLEND);
}

void GR_D3D_SET_REGION(std::int32_t width, std::int32_t height)
{
    // Limited before the comparison, so asking again for a size too large for the display counts
    // as no change and leaves the current view alone.
    width = std::min(width, GR_DISPLAY_GET_WIDTH());
    height = std::min(height, GR_DISPLAY_GET_HEIGHT());
    if (width == settings.REGION_WIDTH && height == settings.REGION_HEIGHT) return;
    settings.REGION_WIDTH = width;
    settings.REGION_HEIGHT = height;
    GR_D3D_SET_VIEW_PORT(0, 0, width, height);
    GR_D3D_SET_VIEW_AREA(0, 0, width, height, 0);
}

void GR_D3D_SET_VIEW_PORT(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    CGraphicsDevice& dev = GR_CONTEXT().device();
    // The region drawn into, which the room sets together with the window's.
    const std::int32_t rw = settings.REGION_WIDTH, rh = settings.REGION_HEIGHT;
    const std::int32_t wh = GR_WINDOW_GET_HEIGHT();
    const RRegionPlace place = GR_WINDOW_REGION_PLACE(rw, rh);
    // A surface's rectangles are its own; the region's go where the window shows it.
    if (CURRENTTARGET() < 0 && place.w > 0 && place.h > 0) {
        // A 640 by 480 region shown at 1280 by 960 has a scale of 2, so a port with x 100 and
        // width 200 runs from 200 to 600, counted from the region's left edge.
        const double sx = place.w / rw, sy = place.h / rh;
        // GL counts rows from the bottom of the window, while the place is given from the top: in
        // a window 1080 high, a place at y 60 and 960 high has its bottom at 60.
        const double bottom = wh - place.y - place.h;
        const auto edge = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
        // The edges are rounded, not the sizes, so ports that share an edge meet without a gap or
        // overlap. At scale 1.5 an edge at 101 becomes 152 for both neighbours.
        const std::int32_t x0 = edge(place.x + x * sx), x1 = edge(place.x + (x + w) * sx);
        const std::int32_t y0 = edge(bottom + y * sy), y1 = edge(bottom + (y + h) * sy);
        x = x0;
        y = y0;
        w = x1 - x0;
        h = y1 - y0;
    }
    dev.viewport(x, y, w, h);
    // The scissor follows the port, so clears during a frame stay inside it as well.
    dev.scissor(x, y, w, h);
    mapping.portW = w;
    mapping.portH = h;
    mapping.update();
}

void GR_D3D_CLEAR_OUTSIDE_REGION(std::int32_t colour)
{
    const std::int32_t ww = GR_WINDOW_GET_WIDTH(), wh = GR_WINDOW_GET_HEIGHT();
    const RRegionPlace place = GR_WINDOW_REGION_PLACE(settings.REGION_WIDTH, settings.REGION_HEIGHT);
    // Nothing to do while a surface is the target or the window has no area; the next test leaves
    // when the region covers the whole window.
    if (CURRENTTARGET() >= 0 || ww <= 0 || wh <= 0) return;
    if (place.x <= 0 && place.y <= 0 && place.x + place.w >= ww && place.y + place.h >= wh) return;
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    // The scissor would keep the clear inside the port. With it off the whole window is wiped, the
    // region included, so this has to run before the frame's drawing.
    const bool scissor = ctx.isEnabled(gl::SCISSOR_TEST);
    if (scissor) ctx.disable(gl::SCISSOR_TEST);
    const std::uint32_t c = static_cast<std::uint32_t>(colour);
    dev.clearColor((c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, 0);
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    if (scissor) ctx.enable(gl::SCISSOR_TEST);
}

void GR_D3D_SET_VIEW_AREA(double x, double y, double w, double h, double angle)
{
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    const float cx = float(x + w / 2), cy = float(y + h / 2);
    // Degrees to radians, turned the other way: angle 0 gives the up vector (0, 1, 0), angle 90
    // gives (-1, 0, 0).
    const double rad = -angle * M_PI / 180;
    const TVECTOR up = VECTOR(float(std::sin(rad)), float(std::cos(rad)), 0);
    const bool perspective = GR_3DMODE && settings.SET_PERSPECTIVE;
    ctx.enable(gl::TEXTURE_2D);
    if (!perspective) ctx.shadeModel(gl::SMOOTH);
    dev.clearColor(0, 0, 0, 0);
    dev.clearDepth(1.0);
    if (perspective) {
        dev.depthFunc(gl::LEQUAL);
        ctx.enable(gl::BLEND);
        ctx.enable(gl::DEPTH_TEST);
        dev.hint(gl::PERSPECTIVE_CORRECTION_HINT, gl::NICEST);
        dev.matrixMode(gl::PROJECTION);
        dev.loadIdentity();
        // The near plane is 1 by h / w at distance 1. The eye below stands w in front of the plane
        // z = 0, so it sees an area of w by h there.
        PROJECTION = BUILDPROJECTIONMATRIXPERSPECTIVELH(1.0f, float(h / w), 1.0f, 32000.0f);
        loadMatrix(PROJECTION);
        dev.matrixMode(gl::MODELVIEW);
        VIEW = BUILDLOOKATMATRIXLH(VECTOR(cx, cy, float(-w)), VECTOR(cx, cy, 0), up);
    } else {
        dev.matrixMode(gl::PROJECTION);
        dev.loadIdentity();
        ctx.enable(gl::DEPTH_TEST);
        dev.depthFunc(gl::LEQUAL);
        ctx.enable(gl::BLEND);
        // The negative height turns the y axis over, so that y grows down the screen. With the eye
        // at -16000 and a range of 1 to 32000, depths from -15999 to 16000 are visible.
        PROJECTION = BUILDORTHOGRAPHICMATRIXLH(float(w), float(-h), 1.0f, 32000.0f);
        loadMatrix(PROJECTION);
        dev.matrixMode(gl::MODELVIEW);
        VIEW = BUILDLOOKATMATRIXLH(VECTOR(cx, cy, -16000), VECTOR(cx, cy, 0), up);
    }
    // A new view drops any world transform. GL has one matrix for view and world, so their product
    // is loaded.
    WORLD = IDENTITYMATRIX;
    loadMatrix(MATRIXMULTIPLY(VIEW, WORLD));
    // GL transforms a light's position by the modelview matrix in force when it is given, so this
    // has to follow the load.
    GR_3D_PLACE_LIGHTS();
    mapping.viewW = w;
    mapping.viewH = h;
    // A turned or perspective view does not line up with the pixel grid. Setting the view also
    // forgets an own camera and world transform noted before.
    mapping.viewPlain = angle == 0 && !perspective;
    mapping.ownCamera = false;
    mapping.worldPlain = true;
    mapping.update();
}

// The 3D mode is asked for at each call, since it is not part of the mapping and update() does not
// see it change.
bool GR_D3D_PIXELS_ONE_TO_ONE() { return mapping.oneToOne && !GR_3DMODE; }

// Holds until the next GR_D3D_SET_VIEW_AREA, which puts the ordinary view back.
void GR_D3D_NOTE_CAMERA()
{
    mapping.ownCamera = true;
    mapping.update();
}

void GR_D3D_NOTE_WORLD(bool worldPlain)
{
    mapping.worldPlain = worldPlain;
    mapping.update();
}

bool GR_D3D_START_FRAME()
{
    CRenderContext& ctx = GR_CONTEXT();
    // On from here to GR_D3D_FINISH_FRAME, so that drawing keeps to the port.
    ctx.enable(gl::SCISSOR_TEST);
    CGraphicsDevice& dev = ctx.device();
    dev.matrixMode(gl::MODELVIEW);
    dev.loadIdentity();
    return true;
}

bool GR_D3D_FINISH_FRAME()
{
    GR_CONTEXT().disable(gl::SCISSOR_TEST);
    GRAPHICS_FLIP_SDL();
    return true;
}

bool GR_D3D_REFRESH()
{
    GRAPHICS_FLIP_SDL();
    return true;
}

// Drawing to a surface counts as being in a frame too.
bool GR_D3D_IN_FRAME() { return drawingFrame || CURRENTTARGET() >= 0; }

// Remembers the flag it found, so nested objects work: the end of an inner one puts back true, and
// the outermost restores the value from before.
CFrameDrawing::CFrameDrawing() : outer(drawingFrame) { drawingFrame = true; }

CFrameDrawing::~CFrameDrawing() { drawingFrame = outer; }

std::unique_ptr<common::CBitmap> GR_D3D_SCREENSHOT_PART(std::int32_t x, std::int32_t y, std::int32_t w,
                                                        std::int32_t h)
{
    // Clipped in 64 bits first: a part far larger than the window must not become a
    // bitmap of that size.
    const std::int64_t width = GR_WINDOW_GET_WIDTH(), height = GR_WINDOW_GET_HEIGHT();
    // A part from x -10 with width 50 keeps columns 0 to 39; one wholly outside the window, or
    // with no size, gives null.
    const std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + w, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + h, height);
    if (right <= left || bottom <= top) return nullptr;
    // The row is counted from the bottom: in a window 480 high, a part at y 100 and 50 high starts
    // at 480 - 150 = 330.
    return GRAPHICS_SCREENSHOT_SDL(int(left), int(height - bottom), int(right - left), int(bottom - top));
}

std::unique_ptr<common::CBitmap> GR_D3D_SCREENSHOT_FULL()
{
    return GR_D3D_SCREENSHOT_PART(0, 0, settings.REGION_WIDTH, settings.REGION_HEIGHT);
}

common::TGraphicsColor GR_D3D_GETPIXEL(std::int32_t x, std::int32_t y)
{
    const auto bitmap = GR_D3D_SCREENSHOT_PART(x, y, 1, 1);
    // Outside the window the answer is 0, the same as for a black pixel.
    if (!bitmap) return 0;
    const std::uint32_t rgb = bitmap->rgbAt(0, 0);
    // 0x00RRGGBB to the colour value 0x00BBGGRR.
    return static_cast<common::TGraphicsColor>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

// Selects the LINEAR case in GR_D3D_SET_FOG.
std::int32_t GR_D3D_CAP_FOG() { return 2; }

}  // namespace quon
