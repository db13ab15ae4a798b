// Graphics_Texture.cpp: texture table, upload with power-of-two enlargement, render
// targets, and the textured quads of whole textures and of images on texture pages,
// batched per texture by the render context.
#include "Graphics/Graphics_Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Support.h"
#include "Graphics/Graphics_TexturePage.h"
#include "SDL/SDL_Logger.h"

namespace quon {

namespace {

// Keeps GL textures in a table indexed by id and turns draw calls into four-vertex quads. An entry
// is set up by GR_TEXTURE_CREATE_EMPTY, given pixels by a GR_TEXTURE_FILL overload, and ended by
// GR_TEXTURE_FREE, or by GR_TEXTURE_RELEASE when its id must survive a change of GL context. The
// draws by id or page image describe their source as an RSampled and hand it to shared helpers,
// which bind the texture, work out corners and coordinates and pass the quad to emit. SDL surfaces
// take a separate path through a throwaway texture. Entries move when the vector grows, so
// pointers into it must not be held across a creation.
std::vector<RTexture> textures;
// One past the highest id handed out since the last GR_TEXTURE_INIT, not a count of live textures:
// freeing leaves a gap below it that a later creation fills. It stays at or below textures.size().
std::int32_t used = 0;

// Null for an id out of range and for an entry that is free or merely kept, so callers need one
// test for all of these. An entry from an earlier GL context still counts as live here;
// GR_TEXTURE_KEPT tells those apart.
RTexture* live(std::int32_t id)
{
    if (id < 0 || id >= used) return nullptr;
    RTexture& t = textures[id];
    return t.USED ? &t : nullptr;
}

const char* framebufferReason(unsigned status)
{
    switch (status) {
    case gl::INVALID_FRAMEBUFFER_OPERATION: return "Invalid buffer Operation";
    case gl::FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "Incomplete Attachment";
    case gl::FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "Missing Attachment";
    case gl::FRAMEBUFFER_INCOMPLETE_DUPLICATE_ATTACHMENT: return "Duplicate Attachment";
    case gl::FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "Dimensions Invalid";
    case gl::FRAMEBUFFER_INCOMPLETE_FORMATS: return "Fromat Invalid";
    case gl::FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "Incomplete Draw Buffer";
    case gl::FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "Incomplete Read buffer";
    default: return "";
    }
}

// Pixels of an image at its own size, made power-of-two sized when needed, uploaded
// into the texture (bound here, as the creation left it).
bool upload(RTexture& t, const std::uint8_t* pixels, int pitch, int bpp, unsigned internalFormat, unsigned format)
{
    CRenderContext& ctx = GR_CONTEXT();
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(t.TEX));
    std::vector<std::uint8_t> stretch;
    const std::uint8_t* data = pixels;
    // A 100x60 image becomes 128x64 here. Padded rows take the same path even when the size
    // already fits: at scale 1 GR_TEXTURE_ENLARGE copies the pixels unchanged into tight rows,
    // which is the layout handed to texImage.
    if (t.W != t.WT || t.H != t.HT || pitch != t.W * bpp) {
        stretch.resize(std::size_t(t.WT) * t.HT * bpp);
        GR_TEXTURE_ENLARGE(pixels, t.W, t.H, pitch, bpp, t.WT, t.HT, stretch.data());
        data = stretch.data();
    }
    CGraphicsDevice& dev = ctx.device();
    // Reads off an error left by earlier calls, so that the check after texImage reports on the
    // upload itself.
    dev.getError();
    dev.texImage(gl::TEXTURE_2D, internalFormat, t.WT, t.HT, format, data);
    const bool ok = dev.getError() == gl::NO_ERROR;
    SETDEFAULTGLTEXPARAMS(gl::TEXTURE_2D);
    // SETDEFAULTGLTEXPARAMS has just set linear filtering on this texture, and bindForDraw
    // compares against this flag; the two must change together.
    t.linearApplied = true;
    return ok;
}

// Binds a texture for a draw and gives it the stored filter when it has another.
void bindForDraw(RTexture& t)
{
    CRenderContext& ctx = GR_CONTEXT();
    ctx.enable(gl::TEXTURE_2D);
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(t.TEX));
    const bool linear = GR_D3D_SETTINGS().SET_TEXLINEAR;
    // The filter belongs to the texture object in GL, not to the context, so a changed setting
    // reaches each texture at its next draw. The flag spares the two calls when nothing differs.
    if (t.linearApplied != linear) {
        const int filter = linear ? gl::LINEAR : gl::NEAREST;
        ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
        ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
        t.linearApplied = linear;
    }
}

// What a draw samples: a texture, and where an image's pixel (px, py) lies in it, at
// texel (x0 + px * xn / xd, y0 + py * yn / yd) of its pw x ph. An image fills its own
// texture; render targets hold their picture bottom row first in the lower left corner;
// an image on a page fills the texels its own texture would have, enlarged alike.
struct RSampled {
    RTexture* texture;
    double w, h;  // the image's size in pixels
    double x0, y0, xn, xd, yn, yd, pw, ph;
};

RSampled whole(RTexture& t)
{
    const double w = t.W, h = t.H;
    // A render target is not stretched, so its picture covers W x H texels of the WT x HT texture,
    // and y runs backwards from H. For 100x60 in 128x64, the top edge gives v = 60/64 = 0.9375,
    // the bottom edge v = 0 and the right edge u = 100/128 = 0.78125.
    if (t.ISRENDERTARGET) return {&t, w, h, 0, h, 1, 1, -1, 1, double(t.WT), double(t.HT)};
    // The upload stretched the image over the whole texture, so dividing by W and H rather than WT
    // and HT already gives 0 to 1; the enlarged size drops out.
    return {&t, w, h, 0, 0, w, w, h, h, w, h};
}

std::optional<RSampled> onPage(const RPageImage& image)
{
    RTexture* page = GR_TEXTURE_PAGE_TEXTURE(image);
    // The image's width and height become the divisors xd and yd in texCoord, so a size below 1
    // must not get through.
    if (!page || image.w < 1 || image.h < 1) return std::nullopt;
    // With an image 100 wide, enlarged to 128 texels and placed at x = 256 on a page 1024 wide,
    // pixel 50 lies at texel 256 + 50 * 128 / 100 = 320, so u = 0.3125.
    return RSampled{page,
                    double(image.w),
                    double(image.h),
                    double(image.x),
                    double(image.y),
                    double(image.wt),
                    double(image.w),
                    double(image.ht),
                    double(image.h),
                    double(page->WT),
                    double(page->HT)};
}

// The same arithmetic for every kind: a whole texture's coordinates come out as px / W
// exactly, and an image's far edge on a page as its last texel's far side exactly.
inline void texCoord(const RSampled& s, double px, double py, float& u, float& v)
{
    u = float((s.x0 + px * s.xn / s.xd) / s.pw);
    v = float((s.y0 + py * s.yn / s.yd) / s.ph);
}

// Sends one quad with the blend pair in force; blending is switched on for it and the
// previous enable state put back.
inline void emit(const RDeviceVertex* v)
{
    CRenderContext& ctx = GR_CONTEXT();
    const RRenderSettings& s = GR_D3D_SETTINGS();
    ctx.blendFunc(static_cast<unsigned>(s.SET_SBLEND), static_cast<unsigned>(s.SET_DBLEND));
    if (ctx.isEnabled(gl::BLEND)) {
        ctx.quad(v);
        return;
    }
    ctx.enable(gl::BLEND);
    ctx.quad(v);
    ctx.disable(gl::BLEND);
}

inline RDeviceVertex vertex(double x, double y, std::uint32_t colour, float u, float v)
{
    return RDeviceVertex{float(x), float(y), float(GR_DEPTH), deviceColor(colour), u, v};
}

// The quad of corner offsets (left, top)-(right, bottom) about (x, y), turned by angle,
// sampling the image rectangle (sx1, sy1)-(sx2, sy2), with four corner colours.
void placeQuad(const RSampled& t, double x, double y, double left, double top, double right, double bottom,
               double angle, double sx1, double sy1, double sx2, double sy2, std::uint32_t c1, std::uint32_t c2,
               std::uint32_t c3, std::uint32_t c4)
{
    float u1, v1, u2, v2;
    texCoord(t, sx1, sy1, u1, v1);
    texCoord(t, sx2, sy2, u2, v2);
    // The angle is in radians, so turns under about 0.57 degrees are drawn straight. drawPart uses
    // the same limit to choose its sampling inset; the two should stay equal.
    if (std::fabs(angle) < 0.01) {
        const RDeviceVertex q[4] = {vertex(x + left, y + top, c1, u1, v1), vertex(x + right, y + top, c2, u2, v1),
                                    vertex(x + right, y + bottom, c3, u2, v2),
                                    vertex(x + left, y + bottom, c4, u1, v2)};
        emit(q);
        return;
    }
    const double s = std::sin(angle), c = std::cos(angle);
    auto turned = [&](double dx, double dy, std::uint32_t colour, float u, float v) {
        // With y growing downwards, a positive angle turns anticlockwise on the screen: at a
        // quarter turn the offset (10, 0) becomes (0, -10), straight above (x, y).
        return vertex(x + c * dx + s * dy, y - s * dx + c * dy, colour, u, v);
    };
    const RDeviceVertex q[4] = {turned(left, top, c1, u1, v1), turned(right, top, c2, u2, v1),
                                turned(right, bottom, c3, u2, v2), turned(left, bottom, c4, u1, v2)};
    emit(q);
}

// Draws an SDL surface through a temporary rectangle texture.
// The surface's left U pixels drawn over (x, y, w, h) in the vertex colour.
void drawSurface(const SDL_Surface* surface, double x, double y, double w, double h, double u = -1,
                 std::uint32_t colour = 0xFFFFFFFFu)
{
    if (!surface || !surface->pixels || surface->w < 1 || surface->h < 1) return;
    const int bpp = surface->format->BytesPerPixel;
    // The channel layout is chosen from the byte count alone: four bytes are uploaded as RGBA,
    // three as BGR. Other depths, palettes among them, draw nothing.
    if (bpp != 4 && bpp != 3) return;
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    const bool wasEnabled = ctx.isEnabled(gl::TEXTURE_RECTANGLE);
    const unsigned target = GETGLTEXTURETARGET(surface->w, surface->h);
    ctx.enable(target);
    const unsigned name = dev.genTexture();
    // Binding and parameters go straight to the device here, not through the render context as for
    // table textures, so the binding has to be put back to 0 by hand before returning.
    dev.bindTexture(target, name);
    dev.texParameter(target, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
    dev.texParameter(target, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    dev.texParameter(target, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    dev.texParameter(target, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    // Rows are packed tight before upload; surfaces may pad them.
    std::vector<std::uint8_t> packed(std::size_t(surface->w) * surface->h * bpp);
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(packed.data() + std::size_t(row) * surface->w * bpp,
                    static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(row) * surface->pitch,
                    std::size_t(surface->w) * bpp);
    if (bpp == 4)
        dev.texImage(target, gl::RGBA8, surface->w, surface->h, gl::RGBA, packed.data());
    else
        dev.texImage(target, gl::RGB, surface->w, surface->h, gl::BGR, packed.data());
    // Rectangle textures are addressed in texels, not 0 to 1, so the right edge is the pixel width
    // itself. A negative u means the whole width.
    const float right = u < 0 ? float(surface->w) : float(u);
    const RDeviceVertex q[4] = {vertex(x, y, colour, 0, 0), vertex(x + w, y, colour, right, 0),
                                vertex(x + w, y + h, colour, right, float(surface->h)),
                                vertex(x, y + h, colour, 0, float(surface->h))};
    emit(q);
    // The quad may still be waiting in the batch, so it has to be sent before the texture it
    // samples is deleted.
    ctx.flush();
    dev.deleteTexture(name);
    dev.bindTexture(target, 0);
    if (!wasEnabled) ctx.disable(target);
}

}  // namespace

const std::vector<RTexture>& TEX_TEXTURES() { return textures; }

std::int32_t TEX_NUMB() { return used; }

// Drops the entries without deleting their GL names, and forgets the pages too. Ids held elsewhere
// stop being valid, and numbering starts again at 0.
void GR_TEXTURE_INIT()
{
    textures.clear();
    used = 0;
    GR_TEXTURE_PAGES_INIT();
}

bool GR_TEXTURE_EXISTS(std::int32_t id) { return live(id) != nullptr; }

// The smallest power of two not below n: 100 gives 128, 128 stays 128, and anything up to 1,
// negatives included, gives 1. The result stops at 2^30, so the shift cannot overflow a signed
// int.
std::int32_t GETPOWEROF2(std::int32_t n)
{
    std::int32_t p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

bool GR_TEXTURE_KEPT(std::int32_t id)
{
    if (id < 0 || id >= used) return false;
    const RTexture& t = textures[id];
    // An id can be refilled in two cases: it was released on purpose, or it is still marked used
    // but was made in an earlier context, whose GL objects are gone.
    return t.KEPT || (t.USED && t.context != GRAPHICS_CONTEXT_GENERATION());
}

// Gives the keptId to pass to a creation: the same id when it can be refilled, so that holders of
// it need not change, else -1 for a new entry. An id that is not reused is freed first, which
// needs a device.
std::int32_t GR_TEXTURE_RENEWABLE(std::int32_t id, bool wanted)
{
    if (wanted && GR_TEXTURE_KEPT(id)) return id;
    if (id >= 0 && GR_CONTEXT().hasDevice()) GR_TEXTURE_FREE(id);
    return -1;
}

std::int32_t GR_TEXTURE_CREATE_EMPTY(std::int32_t w, std::int32_t h, bool renderTarget, std::int32_t keptId)
{
    if (w < 1 || h < 1 || w > GR_TEXTURE_MAX_SIDE || h > GR_TEXTURE_MAX_SIDE) {
        common::LOGERROR("Width : " + std::to_string(w) + ". Height : " + std::to_string(h) +
                             ". Error - invalid texture size",
                         "GR_Surface_Create");
        // A failed creation gives up the reserved entry as well, so that the id does not stay set
        // aside with nothing to fill it.
        if (GR_TEXTURE_KEPT(keptId)) textures[keptId] = RTexture{};
        return -1;
    }
    std::int32_t id = keptId;
    if (id >= 0) {
        if (!GR_TEXTURE_KEPT(id)) return -1;
    } else {
        id = 0;
        while (id < used && (textures[id].USED || textures[id].KEPT)) ++id;
        if (id == used) {
            if (used == static_cast<std::int32_t>(textures.size())) textures.emplace_back();
            ++used;
        }
    }
    // A name of an earlier context died with it, or belongs to a context we no longer
    // draw with: either way it is not ours to delete.
    RTexture& t = textures[id];
    t = RTexture{};
    t.WT = GETPOWEROF2(w);
    t.HT = GETPOWEROF2(h);
    t.context = GRAPHICS_CONTEXT_GENERATION();

    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    dev.getError();
    t.TEX = static_cast<std::int32_t>(dev.genTexture());
    if (unsigned e = dev.getError(); e != gl::NO_ERROR)
        common::LOGWARNING("Error Calling glGenTextures : " + dev.errorText(e) + " Texture ID : " + std::to_string(t.TEX),
                           "GR_Texture_Create_Empty");
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(t.TEX));
    if (unsigned e = dev.getError(); e != gl::NO_ERROR)
        common::LOGWARNING("Error Calling glBindTexture : " + dev.errorText(e) + "Texture ID : " + std::to_string(t.TEX),
                           "GR_Texture_Create_Empty");
    t.ISRENDERTARGET = renderTarget;
    if (renderTarget && G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT) {
        // Null data reserves storage without giving it contents, because the attachment needs a
        // sized texture. An ordinary texture gets its storage later, from upload.
        dev.texImage(gl::TEXTURE_2D, gl::RGBA8, t.WT, t.HT, gl::RGBA, nullptr);
        // Attaching needs the new framebuffer bound, so the previous one is remembered and bound
        // again afterwards; otherwise creating a surface halfway through drawing would redirect
        // what follows.
        const unsigned previous = dev.boundFramebuffer();
        t.FRAMEBUFFER = dev.genFramebuffer();
        dev.bindFramebuffer(t.FRAMEBUFFER);
        t.RENDERBUFFER = dev.genRenderbuffer();
        dev.bindRenderbuffer(t.RENDERBUFFER);
        const unsigned status = dev.attachRenderTarget(static_cast<unsigned>(t.TEX), t.RENDERBUFFER, t.WT, t.HT);
        if (status != gl::FRAMEBUFFER_COMPLETE)
            common::LOGWARNING(std::string("Framebuffer setup not complete") + framebufferReason(status),
                               "InitRenderTarget");
        dev.bindFramebuffer(previous);
        SETDEFAULTGLTEXPARAMS(gl::TEXTURE_2D);
    }
    // W and H keep the requested size, while WT and HT hold the enlarged one. GR_TEXTURE_FILL and
    // the draws work from W and H, so callers deal in image pixels throughout.
    t.USED = true;
    t.W = w;
    t.H = h;
    return id;
}

// Copies the top left W x H pixels of the surface; a larger surface is allowed, since its longer
// pitch sends upload through the row-by-row path. Surfaces that are neither 32-bit nor three bytes
// a pixel are refused.
bool GR_TEXTURE_FILL(std::int32_t id, const SDL_Surface* surface)
{
    RTexture* t = live(id);
    if (!t || !surface || !surface->pixels || !surface->format) return false;
    // A surface smaller than the image would be read past its end.
    if (surface->w < t->W || surface->h < t->H) return false;
    const int bpp = surface->format->BytesPerPixel;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    if (surface->format->BitsPerPixel == 32) return upload(*t, pixels, surface->pitch, 4, gl::RGBA8, gl::RGBA);
    if (bpp == 3) return upload(*t, pixels, surface->pitch, 3, gl::RGB, gl::BGR);
    return false;
}

// Turns words of the form 0xAARRGGBB into bytes in the order red, green, blue, alpha, whatever the
// machine's byte order: 0x80FF4020 becomes FF 40 20 80. The source must hold w * h words.
std::vector<std::uint8_t> GR_TEXTURE_RGBA(const std::uint32_t* words, std::int32_t w, std::int32_t h)
{
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) {
        const std::uint32_t c = words[i];
        rgba[4 * i + 0] = std::uint8_t(c >> 16);
        rgba[4 * i + 1] = std::uint8_t(c >> 8);
        rgba[4 * i + 2] = std::uint8_t(c);
        rgba[4 * i + 3] = std::uint8_t(c >> 24);
    }
    return rgba;
}

bool GR_TEXTURE_FILL(std::int32_t id, const std::uint32_t* words)
{
    RTexture* t = live(id);
    if (!t || !words) return false;
    const std::vector<std::uint8_t> rgba = GR_TEXTURE_RGBA(words, t->W, t->H);
    return upload(*t, rgba.data(), t->W * 4, 4, gl::RGBA, gl::RGBA);
}

// Creates and fills in one step. If the fill fails the new entry is freed again, so a caller gets
// either a texture with pixels or -1. A keptId that can be refilled is the id returned.
std::int32_t GR_TEXTURE_CREATE_DIRECT(const common::CBitmap32* image, std::int32_t keptId)
{
    if (!image || !image->CREATED()) return -1;
    const std::int32_t id = GR_TEXTURE_CREATE_EMPTY(image->WIDTH(), image->HEIGHT(), false, keptId);
    if (id < 0) return -1;
    if (!GR_TEXTURE_FILL(id, image->DATA())) {
        GR_TEXTURE_FREE(id);
        return -1;
    }
    return id;
}

std::int32_t GR_TEXTURE_CREATE_BYTES(std::int32_t w, std::int32_t h, const std::uint8_t* bytes, std::int32_t keptId)
{
    // The size is tested before the buffer is allocated, not left to GR_TEXTURE_CREATE_EMPTY,
    // because w * h is needed for the allocation itself.
    if (!bytes || w < 1 || h < 1 || w > GR_TEXTURE_MAX_SIDE || h > GR_TEXTURE_MAX_SIDE) return -1;
    std::vector<std::uint32_t> words(std::size_t(w) * h);
    // Each byte becomes the alpha of a white pixel, 0x80 giving 0x80FFFFFF, so the shape lies in
    // the alpha and the colour is left to the vertices.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = std::uint32_t(bytes[i]) << 24 | 0xFFFFFFu;
    const std::int32_t id = GR_TEXTURE_CREATE_EMPTY(w, h, false, keptId);
    if (id < 0) return -1;
    if (!GR_TEXTURE_FILL(id, words.data())) {
        GR_TEXTURE_FREE(id);
        return -1;
    }
    return id;
}

void GR_TEXTURE_FREE(std::int32_t id)
{
    // A kept entry has no GL objects left, since GR_TEXTURE_RELEASE freed them before setting the
    // mark. Clearing it is enough, and makes the id available again.
    if (id >= 0 && id < used && textures[id].KEPT) {
        textures[id] = RTexture{};
        return;
    }
    RTexture* t = live(id);
    if (!t) return;
    // Names of an earlier context died with it; deleting them now would delete
    // whatever the new context has given those names to since.
    if (t->context != GRAPHICS_CONTEXT_GENERATION()) {
        *t = RTexture{};
        return;
    }
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    // GL may give the same name to a later texture, so the context's binding must not go on
    // pointing at this one after the deletion.
    if (ctx.boundTexture2D() == static_cast<unsigned>(t->TEX)) ctx.bindTexture(gl::TEXTURE_2D, 0);
    dev.deleteTexture(static_cast<unsigned>(t->TEX));
    t->TEX = -1;
    if (t->ISRENDERTARGET && G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT) {
        dev.deleteRenderbuffer(t->RENDERBUFFER);
        dev.deleteFramebuffer(t->FRAMEBUFFER);
        t->ISRENDERTARGET = false;
    }
    // The entry stays in the table for reuse and used does not shrink, so the other ids keep their
    // meaning.
    t->USED = false;
}

// Frees the GL objects but reserves the id. The mark has to be set after GR_TEXTURE_FREE: set
// before, that call would take the entry for one already kept, wipe it and leave the GL objects
// undeleted.
void GR_TEXTURE_RELEASE(std::int32_t id)
{
    if (!live(id)) return;
    GR_TEXTURE_FREE(id);
    textures[id].KEPT = true;
}

// The first half of carrying textures over a change of context; GR_TEXTURE_RENEW_OWNED is the
// second. This half must run while the old context is still current, because it deletes GL
// objects.
void GR_TEXTURE_RELEASE_OWNED()
{
    for (const RTextureOwner& owner : GR_TEXTURE_OWNERS) owner.release();
    // Images on pages are placed again as they are next drawn.
    GR_TEXTURE_PAGES_RELEASE();
}

void GR_TEXTURE_RENEW_OWNED()
{
    for (const RTextureOwner& owner : GR_TEXTURE_OWNERS) owner.renew();
}

// The answer is 1.0 for any id, valid or not; sizes in pixels come from GR_TEXTURE_GET_ACTUALWIDTH
// and GR_TEXTURE_GET_ACTUALHEIGHT.
double GR_TEXTURE_GET_WIDTH(std::int32_t) { return 1.0; }

double GR_TEXTURE_GET_HEIGHT(std::int32_t) { return 1.0; }

// The image's own width, not the enlarged one: 100 for a texture stored 128 wide. An invalid id
// gives 1.0 rather than 0, which also suits callers that divide by it.
double GR_TEXTURE_GET_ACTUALWIDTH(std::int32_t id)
{
    const RTexture* t = live(id);
    return t ? t->W : 1.0;
}

double GR_TEXTURE_GET_ACTUALHEIGHT(std::int32_t id)
{
    const RTexture* t = live(id);
    return t ? t->H : 1.0;
}

void GR_TEXTURE_PRELOAD(std::int32_t) {}

void GR_TEXTURE_SET_PRIORITY(std::int32_t, std::int32_t) {}

void GR_TEXTURE_SET(std::int32_t id)
{
    CRenderContext& ctx = GR_CONTEXT();
    RTexture* t = live(id);
    if (!t) {
        ctx.bindTexture(gl::TEXTURE_2D, 0);
        return;
    }
    ctx.enable(gl::TEXTURE_2D);
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(t->TEX));
    // Repeat and filter are stored per texture in GL, so the current settings are applied again to
    // the one just bound.
    GR_D3D_SET_TEXTURE_REPEAT(GR_D3D_GET_TEXTURE_REPEAT());
    GR_D3D_SET_TEXTURE_INTERPOLATION(GR_D3D_GET_TEXTURE_INTERPOLATION());
}

// To be called when the filter of the bound texture is changed outside bindForDraw. Without it
// linearApplied would be out of date, and the next draw could skip a filter change it needs.
void GR_TEXTURE_NOTE_BOUND_FILTER(bool linear)
{
    const unsigned bound = GR_CONTEXT().boundTexture2D();
    for (std::int32_t i = 0; i < used; ++i)
        if (textures[i].USED && static_cast<unsigned>(textures[i].TEX) == bound) textures[i].linearApplied = linear;
    GR_TEXTURE_PAGES_NOTE_BOUND_FILTER(bound, linear);
}

// Binds the colour and depth buffers of a render target, or the window's with -1. An id that is
// not a live render target leaves the binding as it was and still gives true; false means
// framebuffer objects are not supported.
bool GR_D3D_SETRENDERTARGET(std::int32_t id)
{
    if (!G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT) return false;
    CGraphicsDevice& dev = GR_CONTEXT().device();
    if (id == -1) {
        dev.bindFramebuffer(0);
        dev.bindRenderbuffer(0);
        return true;
    }
    if (const RTexture* t = live(id); t && t->ISRENDERTARGET) {
        dev.bindFramebuffer(t->FRAMEBUFFER);
        dev.bindRenderbuffer(t->RENDERBUFFER);
    }
    return true;
}

std::int32_t GR_D3D_GETRENDERTARGET() { return 0; }

// Acts on whatever texture is bound to the target, so bind first. The filter has to be set because
// GL's default for shrinking expects mipmaps, and clamping keeps linear filtering from mixing in
// the opposite edge.
void SETDEFAULTGLTEXPARAMS(unsigned target)
{
    CRenderContext& ctx = GR_CONTEXT();
    ctx.texParameter(target, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
    ctx.texParameter(target, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    ctx.texParameter(target, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    ctx.texParameter(target, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
}

unsigned GETGLTEXTURETARGET(std::int32_t, std::int32_t) { return gl::TEXTURE_RECTANGLE; }

// Bilinear enlargement. Each output pixel blends the source pixel at or before it with the next
// one, and the last row and column repeat themselves. Three pixels 0, 100, 200 widened to four
// give 0, 75, 175, 200. The output rows are tight, so dst needs wt * ht * bpp bytes.
void GR_TEXTURE_ENLARGE(const std::uint8_t* src, int w, int h, int srcPitch, int bpp, int wt, int ht,
                        std::uint8_t* dst)
{
    const float sx = float(wt) / float(w), sy = float(ht) / float(h);
    for (int y = 0; y < ht; ++y) {
        const int y0 = std::min(static_cast<int>(y / sy), h - 1);
        // The output row where source row y0 lands, rounded to a whole pixel so that this row is
        // reproduced unblended. In the example above, source pixel 2 lands at 2.67 and is placed
        // at 3.
        const double yp = std::nearbyint(y0 * sy);
        const int y1 = y0 + 1 < h ? y0 + 1 : y0;
        const std::uint8_t* row0 = src + std::size_t(y0) * srcPitch;
        const std::uint8_t* row1 = src + std::size_t(y1) * srcPitch;
        std::uint8_t* out = dst + std::size_t(y) * wt * bpp;
        for (int x = 0; x < wt; ++x) {
            const int x0 = std::min(static_cast<int>(x / sx), w - 1);
            const double xp = std::nearbyint(x0 * sx);
            const int x1 = x0 + 1 < w ? x0 + 1 : x0;
            for (int b = 0; b < bpp; ++b) {
                const double c00 = row0[x0 * bpp + b], c10 = row0[x1 * bpp + b];
                const double c01 = row1[x0 * bpp + b], c11 = row1[x1 * bpp + b];
                const double top = c00 + (x - xp) * (c10 - c00) / sx;
                const double bottom = c01 + (x - xp) * (c11 - c01) / sx;
                const double v = std::nearbyint(top + (y - yp) * (bottom - top) / sy);
                // Because the landing points are rounded, the weight can go a little past 1 and
                // the blend can overshoot the two source values. Clamping stops the cast from
                // wrapping round.
                out[x * bpp + b] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
}

// Takes texture coordinates as they are and binds nothing, unlike the GR_TEXTURE_DRAW functions,
// so the caller selects the texture first, for instance with GR_TEXTURE_SET.
void DRAWIT_SIMPLE(double x1, double y1, double x2, double y2, double u1, double v1, double u2, double v2,
                   std::uint32_t colour)
{
    const RDeviceVertex q[4] = {vertex(x1, y1, colour, float(u1), float(v1)),
                                vertex(x2, y1, colour, float(u2), float(v1)),
                                vertex(x2, y2, colour, float(u2), float(v2)),
                                vertex(x1, y2, colour, float(u1), float(v2))};
    emit(q);
}

void DRAWIT_ROT(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double u1,
                double v1, double u2, double v2, std::uint32_t colour)
{
    DRAWIT_COLOR(x1, y1, x2, y2, x3, y3, x4, y4, u1, v1, u2, v2, colour, colour, colour, colour);
}

// The corners run top left, top right, bottom right, bottom left for an upright quad, and each has
// its own colour. They may lie anywhere, so the caller does the turning itself.
void DRAWIT_COLOR(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double u1, double v1, double u2, double v2, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3,
                  std::uint32_t c4)
{
    const RDeviceVertex q[4] = {vertex(x1, y1, c1, float(u1), float(v1)), vertex(x2, y2, c2, float(u2), float(v1)),
                                vertex(x3, y3, c3, float(u2), float(v2)), vertex(x4, y4, c4, float(u1), float(v2))};
    emit(q);
}

namespace {

// The quads of the draws below, over whatever they sample.
void drawSimple(const RSampled& t, double x, double y)
{
    bindForDraw(*t.texture);
    const std::uint32_t white = 0xFFFFFFFFu;
    placeQuad(t, x, y, 0, 0, t.w, t.h, 0, 0, 0, t.w, t.h, white, white, white, white);
}

void draw(const RSampled& t, double xorig, double yorig, double x, double y, double xscale, double yscale,
          double angle, common::TGraphicsColor colour, double alpha)
{
    const std::uint32_t c = common::GR_COLOR_TO_D3DCOLOR(colour, alpha);
    bindForDraw(*t.texture);
    // Places image pixel (xorig, yorig) on (x, y), which is also the centre of the turn. An image
    // 32 wide with xorig 16 and scale 2 runs from x - 32 to x + 32; a negative scale swaps the
    // sides and mirrors it.
    const double left = -xscale * xorig, top = -yscale * yorig;
    placeQuad(t, x, y, left, top, left + xscale * t.w, top + yscale * t.h, angle, 0, 0, t.w, t.h, c, c, c, c);
}

void drawPart(const RSampled& t, double left, double top, double width, double height, double x, double y,
              double xscale, double yscale, double angle, common::TGraphicsColor colour, double alpha)
{
    const std::uint32_t c = common::GR_COLOR_TO_D3DCOLOR(colour, alpha);
    bindForDraw(*t.texture);
    // Unturned parts sample half a pixel inside so neighbouring texels do not bleed in.
    const double inset = std::fabs(angle) < 0.01 ? 0.5 : 0.0;
    // A part 16 wide at left 32 samples from 32.5 to 47.5 yet still covers 16 * xscale on screen.
    // Here (x, y) is the part's top left corner and the centre of any turn.
    placeQuad(t, x, y, 0, 0, width * xscale, height * yscale, angle, left + inset, top + inset,
              left + width - inset, top + height - inset, c, c, c, c);
}

// Colours run clockwise from the top left corner. Unlike drawPart it samples up to the exact edges
// of the part, with no inset.
void drawPartColor(const RSampled& t, double left, double top, double width, double height, double x, double y,
                   double xscale, double yscale, double angle, common::TGraphicsColor c1, common::TGraphicsColor c2,
                   common::TGraphicsColor c3, common::TGraphicsColor c4, double alpha)
{
    bindForDraw(*t.texture);
    placeQuad(t, x, y, 0, 0, width * xscale, height * yscale, angle, left, top, left + width, top + height,
              common::GR_COLOR_TO_D3DCOLOR(c1, alpha), common::GR_COLOR_TO_D3DCOLOR(c2, alpha),
              common::GR_COLOR_TO_D3DCOLOR(c3, alpha), common::GR_COLOR_TO_D3DCOLOR(c4, alpha));
}

// Tiles sample no further than the image's edge; a texture of its own is clamped there
// (a page's images have their border).
void drawTiled(const RSampled& t, bool clamp, double xorig, double yorig, double x, double y, double xscale, double yscale,
               bool htiled, bool vtiled, double areaX, double areaY, double areaW, double areaH,
               common::TGraphicsColor colour, double alpha)
{
    // Positions that are not numbers cannot be placed (and would not convert to ints).
    for (double v : {x, y, xscale, yscale, areaX, areaY, areaW, areaH})
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return;
    // The tile step is a whole number of pixels, while each quad keeps its unrounded size. A step
    // below 1, as from a zero or negative scale, draws nothing; it would otherwise divide by zero
    // in start or keep the loops from advancing.
    const auto tw = static_cast<std::int64_t>(std::nearbyint(t.w * xscale));
    const auto th = static_cast<std::int64_t>(std::nearbyint(t.h * yscale));
    if (tw < 1 || th < 1) return;
    CRenderContext& ctx = GR_CONTEXT();
    bindForDraw(*t.texture);
    if (clamp) {
        ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
        ctx.texParameter(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    }
    const std::uint32_t c = common::GR_COLOR_TO_D3DCOLOR(colour, alpha);
    const double left = -xscale * xorig, top = -yscale * yorig;
    const double right = left + xscale * t.w, bottom = top + yscale * t.h;
    float u1, v1, u2, v2;
    texCoord(t, 0, 0, u1, v1);
    texCoord(t, t.w, t.h, u2, v2);

    // Finds the first tile position along one axis. Position 70 with size 32 leaves 6, moved back
    // to -26 so that the tile covers an area starting at 0. For an area starting at 100 it then
    // steps on to 70, whose tile ends at 102. Untiled axes just round the position.
    auto start = [](double pos, std::int64_t size, bool tiled, double areaStart) {
        auto k = static_cast<std::int64_t>(std::nearbyint(pos));
        if (tiled) {
            k %= size;
            if (k > 0) k -= size;
            while (areaStart > double(k + size)) k += size;
        }
        return k;
    };
    const std::int64_t r0 = start(y, th, vtiled, areaY);
    // Goes column by column, restarting at the same first row. The area decides which tiles are
    // drawn but does not clip them, so tiles at its borders may stick out. An untiled axis leaves
    // its loop after one step.
    for (std::int64_t k = start(x, tw, htiled, areaX); double(k) < areaX + areaW;) {
        for (std::int64_t r = r0; double(r) < areaY + areaH;) {
            const RDeviceVertex q[4] = {vertex(k + left, r + top, c, u1, v1), vertex(k + right, r + top, c, u2, v1),
                                        vertex(k + right, r + bottom, c, u2, v2),
                                        vertex(k + left, r + bottom, c, u1, v2)};
            emit(q);
            if (!vtiled) break;
            r += th;
        }
        if (!htiled) break;
        k += tw;
    }
}

}  // namespace

void GR_TEXTURE_DRAW_SIMPLE(std::int32_t id, double x, double y)
{
    if (RTexture* t = live(id)) drawSimple(whole(*t), x, y);
}

void GR_TEXTURE_DRAW_SIMPLE(const RPageImage& image, double x, double y)
{
    if (const auto t = onPage(image)) drawSimple(*t, x, y);
}

void GR_TEXTURE_DRAW(std::int32_t id, double xorig, double yorig, double x, double y, double xscale, double yscale,
                     double angle, common::TGraphicsColor colour, double alpha)
{
    if (RTexture* t = live(id)) draw(whole(*t), xorig, yorig, x, y, xscale, yscale, angle, colour, alpha);
}

void GR_TEXTURE_DRAW(const RPageImage& image, double xorig, double yorig, double x, double y, double xscale,
                     double yscale, double angle, common::TGraphicsColor colour, double alpha)
{
    if (const auto t = onPage(image)) draw(*t, xorig, yorig, x, y, xscale, yscale, angle, colour, alpha);
}

void GR_TEXTURE_DRAW_PART(std::int32_t id, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, double angle, common::TGraphicsColor colour,
                          double alpha)
{
    if (RTexture* t = live(id))
        drawPart(whole(*t), left, top, width, height, x, y, xscale, yscale, angle, colour, alpha);
}

void GR_TEXTURE_DRAW_PART(const RPageImage& image, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, double angle, common::TGraphicsColor colour,
                          double alpha)
{
    if (const auto t = onPage(image)) drawPart(*t, left, top, width, height, x, y, xscale, yscale, angle, colour, alpha);
}

// Looks the texture up and converts the colour once for a whole run of parts. The pointer refers
// into the table, so no texture may be created or freed while the run is in use, and draw needs an
// id that was live here.
CTexturePartRun::CTexturePartRun(std::int32_t id, common::TGraphicsColor colour, double alpha) : texture(live(id))
{
    if (texture) this->colour = common::GR_COLOR_TO_D3DCOLOR(colour, alpha);
}

void CTexturePartRun::draw(double left, double top, double width, double height, double x, double y)
{
    if (!bound) {
        bindForDraw(*texture);
        bound = true;
    }
    // placeQuad's unturned quad, half a pixel inside the part as GR_TEXTURE_DRAW_PART samples.
    const RSampled t = whole(*texture);
    float u1, v1, u2, v2;
    texCoord(t, left + 0.5, top + 0.5, u1, v1);
    texCoord(t, left + width - 0.5, top + height - 0.5, u2, v2);
    const RDeviceVertex q[4] = {vertex(x, y, colour, u1, v1), vertex(x + width, y, colour, u2, v1),
                                vertex(x + width, y + height, colour, u2, v2), vertex(x, y + height, colour, u1, v2)};
    // Nothing changes the state between the parts of a run: once the first went out with
    // blending on, the others join the batch as emit would add them.
    if (blending) {
        GR_CONTEXT().quad(q);
        return;
    }
    emit(q);
    // emit puts the enable state back, so this reads whether blending was on before the run's
    // first part. If it was off, each later part goes through emit again, which switches it on and
    // off.
    blending = GR_CONTEXT().isEnabled(gl::BLEND);
}

void GR_TEXTURE_DRAW_PART_COLOR(std::int32_t id, double left, double top, double width, double height, double x,
                                double y, double xscale, double yscale, double angle, common::TGraphicsColor c1,
                                common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                                double alpha)
{
    if (RTexture* t = live(id))
        drawPartColor(whole(*t), left, top, width, height, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

void GR_TEXTURE_DRAW_PART_COLOR(const RPageImage& image, double left, double top, double width, double height,
                                double x, double y, double xscale, double yscale, double angle,
                                common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                                common::TGraphicsColor c4, double alpha)
{
    if (const auto t = onPage(image))
        drawPartColor(*t, left, top, width, height, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

void GR_TEXTURE_DRAW_TILED(std::int32_t id, double xorig, double yorig, double x, double y, double xscale,
                           double yscale, bool htiled, bool vtiled, double areaX, double areaY, double areaW,
                           double areaH, common::TGraphicsColor colour, double alpha)
{
    if (RTexture* t = live(id))
        drawTiled(whole(*t), true, xorig, yorig, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH, colour,
                  alpha);
}

void GR_TEXTURE_DRAW_TILED(const RPageImage& image, double xorig, double yorig, double x, double y, double xscale,
                           double yscale, bool htiled, bool vtiled, double areaX, double areaY, double areaW,
                           double areaH, common::TGraphicsColor colour, double alpha)
{
    if (const auto t = onPage(image))
        drawTiled(*t, false, xorig, yorig, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH, colour, alpha);
}

void GR_TEXTURE_DRAW_SIMPLE(const SDL_Surface* surface, double x, double y)
{
    // Null is tested here because the width and height are read before drawSurface makes its own
    // check.
    if (surface) drawSurface(surface, x, y, surface->w, surface->h);
}

void GR_TEXTURE_DRAW_STRETCHED(const SDL_Surface* surface, double x, double y, double width, double height,
                               common::TGraphicsColor, double)
{
    drawSurface(surface, x, y, width, height);
}

void GR_TEXTURE_DRAW_PART(const SDL_Surface* surface, double x, double y, double part, double alpha)
{
    if (!surface) return;
    // part is the fraction of the width to show, counted from the left: 0.25 of a surface 200 wide
    // draws its first 50 pixels over 50 pixels, unscaled. Values outside 0 to 1 are clamped, and a
    // part of 0 returns before any state is touched.
    part = std::clamp(part, 0.0, 1.0);
    const double w = surface->w * part;
    if (w <= 0) return;
    CRenderContext& ctx = GR_CONTEXT();
    ctx.enable(gl::BLEND);
    ctx.blendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
    drawSurface(surface, x, y, w, surface->h, w, common::GR_COLOR_TO_D3DCOLOR(0xFFFFFF, alpha));
}

}  // namespace quon
