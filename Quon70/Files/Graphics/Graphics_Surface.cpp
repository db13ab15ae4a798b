// Graphics_Surface.cpp: the surface table, switching drawing between a surface and the
// window, and the surface draws, read-backs and copies over the texture table.
#include "Graphics/Graphics_Surface.h"

#include <algorithm>
#include <exception>
#include <numbers>
#include <string>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "SDL/SDL_Logger.h"

namespace quon {

namespace {

// Indexed by surface id. A freed slot stays in place with USED false until GR_SURFACE_CREATE takes
// it again, so an id may later name another surface.
std::vector<RSurface> surfaces;
// How many slots have been handed out, freed ones included. Freeing does not lower it; only
// GR_SURFACE_INIT sets it back to 0.
std::int32_t numb = 0;
// The surface being drawn to, or -1 while drawing goes to the window.
std::int32_t currentTarget = -1;
// The render target found in place when a surface became the target; -1 again after a reset.
std::int32_t defaultTarget = -1;

constexpr common::TGraphicsColor kWhite = 0xFFFFFF;

// Null for an id out of range or a freed slot, so callers test one result. The pointer leads into
// the vector: GR_SURFACE_CREATE may grow it, after which the pointer must not be used.
RSurface* live(std::int32_t id)
{
    if (id < 0 || id >= numb) return nullptr;
    RSurface& s = surfaces[id];
    return s.USED ? &s : nullptr;
}

// The surface draws take degrees and the texture draws take radians: 180 becomes pi.
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A new render target holds whatever the memory held; a cleared depth buffer lets the
// first draws pass the depth test. The scissor box of the frame must not clip the clear.
void clearNewTarget(const RTexture& t)
{
    if (!t.ISRENDERTARGET || !G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT) return;
    CRenderContext& ctx = GR_CONTEXT();
    const bool scissor = ctx.isEnabled(gl::SCISSOR_TEST);
    if (scissor) ctx.disable(gl::SCISSOR_TEST);
    CGraphicsDevice& dev = ctx.device();
    // Put back after the clear, so that creating a surface in the middle of drawing does not
    // redirect the draws that follow.
    const unsigned previous = dev.boundFramebuffer();
    dev.bindFramebuffer(t.FRAMEBUFFER);
    dev.clearColor(0, 0, 0, 0);
    dev.clearDepth(1.0);
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    dev.bindFramebuffer(previous);
    if (scissor) ctx.enable(gl::SCISSOR_TEST);
}

// Draws a part of the source into the destination with its pixels replacing those there.
void copyInto(std::int32_t destinationId, double x, double y, std::int32_t sourceTexture, double left, double top,
              double width, double height)
{
    // Read before the switch, as GR_SURFACE_SET_TARGET overwrites it.
    const std::int32_t previous = currentTarget;
    if (!GR_SURFACE_SET_TARGET(destinationId)) return;
    CRenderContext& ctx = GR_CONTEXT();
    const RRenderSettings& settings = GR_D3D_SETTINGS();
    // Kept as values, because the next call changes the blend these have to restore.
    const std::int32_t sourceBlend = settings.SET_SBLEND, destinationBlend = settings.SET_DBLEND;
    // Source times one plus destination times zero: a half transparent pixel arrives with its
    // alpha as it is, instead of being mixed with what was there.
    GR_D3D_SET_BLEND_EXTINT(gl::ONE, gl::ZERO);
    // Otherwise depths left by earlier draws into the destination could reject pixels of the copy.
    ctx.disable(gl::DEPTH_TEST);
    GR_TEXTURE_DRAW_PART_COLOR(sourceTexture, left, top, width, height, x, y, 1, 1, 0, kWhite, kWhite, kWhite, kWhite,
                               1);
    // Has to come before the blend is put back, so that the copy is drawn with ONE and ZERO.
    ctx.flush();
    // Three ways back follow: to another surface, to the window, or nowhere when the destination
    // was already the target. In the last case GR_SURFACE_SET_TARGET would return early without
    // touching the view, so the depth test is enabled by hand.
    GR_D3D_SET_BLEND_EXTINT(sourceBlend, destinationBlend);
    // Setting a target again puts its view area back, and with it the depth test.
    if (previous >= 0 && previous != destinationId)
        GR_SURFACE_SET_TARGET(previous);
    else if (previous < 0)
        GR_SURFACE_RESET_TARGET();
    else
        ctx.enable(gl::DEPTH_TEST);
}

}  // namespace

const std::vector<RSurface>& SURF_SURFACES() { return surfaces; }

std::int32_t SURF_NUMB() { return numb; }

std::int32_t CURRENTTARGET() { return currentTarget; }

std::int32_t DEFAULTTARGET() { return defaultTarget; }

// Forgets the slots without freeing their textures; GR_SURFACE_FREEALL is the call that gives
// those back.
void GR_SURFACE_INIT()
{
    surfaces.clear();
    numb = 0;
    currentTarget = defaultTarget = -1;
}

std::int32_t GR_SURFACE_CREATE(std::int32_t w, std::int32_t h)
{
    if (w < 1 || h < 1 || w > GR_TEXTURE_MAX_SIDE || h > GR_TEXTURE_MAX_SIDE) return -1;
    try {
        // The lowest free slot wins: with ids 0 to 2 handed out and 1 freed, the new surface gets
        // id 1.
        std::int32_t id = 0;
        while (id < numb && surfaces[id].USED) ++id;
        // No slot is free, so one is added, still marked unused. If the texture then fails, live()
        // refuses the slot and the next create picks it up.
        if (id == numb) {
            if (numb == static_cast<std::int32_t>(surfaces.size())) surfaces.emplace_back();
            surfaces[numb] = RSurface{};
            ++numb;
        }
        const std::int32_t tex = GR_TEXTURE_CREATE_EMPTY(w, h, true);
        if (tex < 0) return -1;
        clearNewTarget(TEX_TEXTURES()[tex]);
        surfaces[id] = RSurface{tex, w, h, true};
        return id;
    } catch (const std::exception& e) {
        common::LOGERROR("Width : " + std::to_string(w) + ". Height : " + std::to_string(h) + ". Error - " + e.what(),
                         "GR_Surface_Create");
        return -1;
    }
}

bool GR_SURFACE_EXISTS(std::int32_t id) { return live(id) != nullptr; }

void GR_SURFACE_FREE(std::int32_t id)
{
    RSurface* s = live(id);
    if (!s) return;
    // Drawing has to leave the surface before its texture is freed below.
    if (currentTarget == id) GR_SURFACE_RESET_TARGET();
    // Without framebuffers the reset answers false; the target must not name a freed slot.
    if (currentTarget == id) currentTarget = defaultTarget = -1;
    GR_TEXTURE_FREE(s->TEX);
    s->TEX = -1;
    s->USED = false;
}

void GR_SURFACE_FREEALL()
{
    // The slots stay counted, so the bound holds during the loop and later creates reuse them.
    for (std::int32_t id = 0; id < numb; ++id) GR_SURFACE_FREE(id);
}

std::int32_t GR_SURFACE_GET_WIDTH(std::int32_t id)
{
    const RSurface* s = live(id);
    return s ? s->W : -1;
}

std::int32_t GR_SURFACE_GET_HEIGHT(std::int32_t id)
{
    const RSurface* s = live(id);
    return s ? s->H : -1;
}

std::int32_t GR_SURFACE_GET_TEXTURE(std::int32_t id)
{
    const RSurface* s = live(id);
    return s ? s->TEX : -1;
}

bool GR_SURFACE_SET_TARGET(std::int32_t id)
{
    const RSurface* s = live(id);
    if (!s) return false;
    // Setting the same target again keeps whatever view the caller has set since.
    if (id == currentTarget) return true;
    // Going through the window first means defaultTarget never records another surface's texture.
    if (currentTarget >= 0) GR_SURFACE_RESET_TARGET();
    defaultTarget = GR_D3D_GETRENDERTARGET();
    GR_D3D_SETRENDERTARGET(s->TEX);
    // Set first: the view port is the surface's own, not a part of the window.
    currentTarget = id;
    GR_D3D_SET_VIEW_PORT(0, 0, s->W, s->H);
    GR_D3D_SET_VIEW_AREA(0, 0, s->W, s->H, 0);
    return true;
}

bool GR_SURFACE_RESET_TARGET()
{
    // On refusal nothing changes here: currentTarget still names the surface, which
    // GR_SURFACE_FREE checks for.
    if (!GR_D3D_SETRENDERTARGET(-1)) return false;
    // Both are cleared before the view calls, so that the view port is taken as the window's and
    // not a surface's.
    defaultTarget = -1;
    currentTarget = -1;
    std::int32_t w = 0, h = 0;
    GR_D3D_GET_REGION(w, h);
    GR_D3D_SET_VIEW_PORT(0, 0, w, h);
    GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    return true;
}

void GR_SURFACE_DRAWSIMPLE(std::int32_t id, double x, double y)
{
    if (const RSurface* s = live(id)) GR_TEXTURE_DRAW_SIMPLE(s->TEX, x, y);
}

void GR_SURFACE_DRAW(std::int32_t id, double x, double y, double xscale, double yscale, double angle,
                     common::TGraphicsColor colour, double alpha)
{
    if (const RSurface* s = live(id)) GR_TEXTURE_DRAW(s->TEX, 0, 0, x, y, xscale, yscale, radians(angle), colour, alpha);
}

void GR_SURFACE_DRAWSTRETCHED(std::int32_t id, double x, double y, double w, double h, common::TGraphicsColor colour,
                              double alpha)
{
    const RSurface* s = live(id);
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes; the side
    // checks keep the divisions below from dividing by zero.
    if (!s || !(w > 0) || !(h > 0) || s->W < 1 || s->H < 1) return;
    // A surface 64 wide drawn at w 160 gets an x scale of 2.5.
    GR_TEXTURE_DRAW(s->TEX, 0, 0, x, y, w / s->W, h / s->H, 0, colour, alpha);
}

void GR_SURFACE_DRAWPART(std::int32_t id, double left, double top, double width, double height, double x, double y,
                         double xscale, double yscale, common::TGraphicsColor colour, double alpha)
{
    if (const RSurface* s = live(id))
        GR_TEXTURE_DRAW_PART(s->TEX, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
}

void GR_SURFACE_DRAWGENERAL(std::int32_t id, double left, double top, double width, double height, double x,
                            double y, double xscale, double yscale, double angle, common::TGraphicsColor c1,
                            common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                            double alpha)
{
    if (const RSurface* s = live(id))
        GR_TEXTURE_DRAW_PART_COLOR(s->TEX, left, top, width, height, x, y, xscale, yscale, radians(angle), c1, c2, c3,
                                   c4, alpha);
}

void GR_SURFACE_DRAWTILED(std::int32_t id, double x, double y, double xscale, double yscale, bool htiled,
                          bool vtiled, double areaX, double areaY, double areaW, double areaH,
                          common::TGraphicsColor colour, double alpha)
{
    if (const RSurface* s = live(id))
        GR_TEXTURE_DRAW_TILED(s->TEX, 0, 0, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH, colour,
                              alpha);
}

std::unique_ptr<common::CBitmap> GR_SURFACE_SCREENSHOT_PART(std::int32_t id, std::int32_t x, std::int32_t y,
                                                            std::int32_t w, std::int32_t h)
{
    const RSurface* s = live(id);
    if (!s) return nullptr;
    // Clipped to the surface first: only pixels it has become a bitmap.
    const std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, 0);
    // Summed in 64 bits, since x + w may overflow 32. With x -5 and w 20, left is 0 and right 15:
    // the bitmap is 15 wide, cut short and not padded.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + w, s->W);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + h, s->H);
    if (right <= left || bottom <= top) return nullptr;
    // The narrowing loses nothing, as the edges now lie within the surface.
    x = std::int32_t(left), y = std::int32_t(top), w = std::int32_t(right - left), h = std::int32_t(bottom - top);
    if (!G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT) return nullptr;
    const RTexture& t = TEX_TEXTURES()[s->TEX];
    if (!t.ISRENDERTARGET) return nullptr;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    CGraphicsDevice& dev = GR_CONTEXT().device();
    const unsigned previous = dev.boundFramebuffer();
    // For a surface 100 high, y 10 and h 20 start the read at framebuffer row 70.
    dev.bindFramebuffer(t.FRAMEBUFFER);
    // The picture's top row is the framebuffer's row H - 1.
    dev.readPixels(x, s->H - y - h, w, h, rgba.data());
    dev.bindFramebuffer(previous);
    return GRAPHICS_BITMAP_FROM_GL_ROWS(rgba.data(), w, h);
}

std::unique_ptr<common::CBitmap> GR_SURFACE_SCREENSHOT_FULL(std::int32_t id)
{
    const RSurface* s = live(id);
    return s ? GR_SURFACE_SCREENSHOT_PART(id, 0, 0, s->W, s->H) : nullptr;
}

common::TGraphicsColor GR_SURFACE_GETPIXEL(std::int32_t id, std::int32_t x, std::int32_t y)
{
    const auto bitmap = GR_SURFACE_SCREENSHOT_PART(id, x, y, 1, 1);
    // A pixel outside the surface, or one that cannot be read, gives 0, the same value as black.
    if (!bitmap) return 0;
    // As an example, 0x112233 comes back as 0x332211.
    const std::uint32_t rgb = bitmap->rgbAt(0, 0);
    // 0x00RRGGBB to the colour value 0x00BBGGRR.
    return static_cast<common::TGraphicsColor>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

void GR_SURFACE_COPY(std::int32_t destination, double x, double y, std::int32_t source)
{
    if (const RSurface* s = live(source)) GR_SURFACE_COPY_PART(destination, x, y, source, 0, 0, s->W, s->H);
}

void GR_SURFACE_COPY_PART(std::int32_t destination, double x, double y, std::int32_t source, double left,
                          double top, double width, double height)
{
    const RSurface* s = live(source);
    if (!live(destination) || !s) return;
    if (destination != source) {
        copyInto(destination, x, y, s->TEX, left, top, width, height);
        return;
    }
    // A texture drawn into its own framebuffer reads what it is overwriting: go through
    // a second surface.
    const std::int32_t w = s->W, h = s->H, sourceTexture = s->TEX;
    // The size and texture were copied out of s beforehand, because this call may move the table
    // and leave s dangling.
    const std::int32_t temporary = GR_SURFACE_CREATE(w, h);
    if (temporary < 0) return;
    // The whole surface is copied, so left and top mean the same place in the temporary one.
    copyInto(temporary, 0, 0, sourceTexture, 0, 0, w, h);
    // The texture is looked up by index, after the table has stopped growing.
    copyInto(destination, x, y, surfaces[temporary].TEX, left, top, width, height);
    GR_SURFACE_FREE(temporary);
}

}  // namespace quon
