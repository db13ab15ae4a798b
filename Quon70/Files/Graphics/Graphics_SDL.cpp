// Graphics_SDL.cpp: window, context set-up, mode changes, SDL surfaces, present and
// read-back. SDL window calls go through CVideoSystem, GL calls through the context.
#include "Graphics/Graphics_SDL.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Picture.h"
#include "Graphics/Graphics_Texture.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_File.h"

namespace quon {

namespace {

std::unique_ptr<CVideoSystem>& videoSlot()
{
    static std::unique_ptr<CVideoSystem> video;
    return video;
}

// Reads larger than this are refused rather than allocated.
constexpr int kMaxReadSide = 16384;

// Orthographic projection (left 0, right w, bottom h, top 0, near -1, far 32000) in
// GL's column order, so y grows downwards.
void loadScreenOrtho(CGraphicsDevice& dev, int w, int h)
{
    const float l = 0, r = float(w), b = float(h), t = 0, n = -1, f = 32000;
    float m[16] = {};
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
    dev.loadMatrix(m);
}

std::uint32_t contextGeneration = 0;
RWindowHints windowHints;

// A texture object made in the current context, to tell after a mode set whether the
// context lived on; 0 without one.
unsigned makeContextProbe()
{
    CRenderContext& ctx = GR_CONTEXT();
    if (!ctx.hasDevice()) return 0;
    CGraphicsDevice& dev = ctx.device();
    const unsigned probe = dev.genTexture();
    // A name becomes a texture object when it is first bound.
    dev.bindTexture(gl::TEXTURE_2D, probe);
    dev.bindTexture(gl::TEXTURE_2D, ctx.boundTexture2D());
    return probe;
}

// The mode came with a context: a fresh device and no remembered state. SDL under X11
// keeps the old context when it can resize the window; its textures then stay valid,
// which the probe, still a texture, shows. Only a context made anew counts as new.
void takeNewContext(CVideoSystem& video, unsigned probe = 0)
{
    GR_CONTEXT().setDevice(video.makeDevice());
    CGraphicsDevice& dev = GR_CONTEXT().device();
    if (probe != 0 && dev.isTexture(probe)) {
        dev.deleteTexture(probe);
        return;
    }
    ++contextGeneration;
}

// The old context is gone without a new one; its GL names mean nothing any more.
void loseContext()
{
    GR_CONTEXT().setDevice(nullptr);
    ++contextGeneration;
}

}  // namespace

SDL_Surface* G_SCREEN = nullptr;
const SDL_VideoInfo* G_VIDEOINFO = nullptr;
std::int32_t G_RESOLUTION_WIDTH = 640, G_RESOLUTION_HEIGHT = 480;
std::uint32_t G_VIDEO_FLAGS = 0;
bool G_SUPPORTS_GL_ARB_TEXTURE_RECTANGLE = false;
bool G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = false;

void GRAPHICS_SET_VIDEO(std::unique_ptr<CVideoSystem> video)
{
    // The device's GL objects belong to the old window's context: drop them first.
    if (videoSlot()) loseContext();
    videoSlot() = std::move(video);
    windowHints = RWindowHints{};
    G_SCREEN = nullptr;
    G_VIDEOINFO = nullptr;
}

CVideoSystem* GRAPHICS_VIDEO() { return videoSlot().get(); }

std::uint32_t GRAPHICS_CONTEXT_GENERATION() { return contextGeneration; }

bool GRAPHICS_INIT_SDL()
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    if (!video) {
        common::LOGERROR("Unable to Initialise SDL : no video system", "Graphics_Init_SDL");
        return false;
    }
    if (!video->initVideo()) {
        common::LOGERROR("Unable to Initialise SDL : " + video->error(), "Graphics_Init_SDL");
        return false;
    }
    G_VIDEOINFO = video->videoInfo();
    if (!G_VIDEOINFO) {
        common::LOGERROR("Video query failed : " + video->error(), "Graphics_Init_SDL");
        return false;
    }
    G_RESOLUTION_WIDTH = G_VIDEOINFO->current_w;
    G_RESOLUTION_HEIGHT = G_VIDEOINFO->current_h;
    G_VIDEO_FLAGS = SDL_OPENGL | SDL_DOUBLEBUF | SDL_HWPALETTE;
    if (G_VIDEOINFO->hw_available) G_VIDEO_FLAGS |= SDL_HWSURFACE;
    if (G_VIDEOINFO->blit_hw) G_VIDEO_FLAGS |= SDL_HWACCEL;

    video->setAttribute(SDL_GL_RED_SIZE, 5);
    video->setAttribute(SDL_GL_GREEN_SIZE, 5);
    video->setAttribute(SDL_GL_BLUE_SIZE, 5);
    video->setAttribute(SDL_GL_ALPHA_SIZE, 5);
    video->setAttribute(SDL_GL_DEPTH_SIZE, 16);
    video->setAttribute(SDL_GL_DOUBLEBUFFER, 1);
    video->setCaption("Quon Games Player");
    // The game's icon, which the editor put into the bundle; a runner without one keeps
    // the window system's.
    common::RPicture icon;
    if (common::PICTURE_LOADFROMFILE(common::FILE_BUNDLERESOURCES() + common::FILE_BUNDLEICON, icon))
        video->setIcon(icon.bitmap);

    G_SCREEN = video->setVideoMode(640, 480, 32, G_VIDEO_FLAGS);
    if (!G_SCREEN) {
        common::LOGERROR("Unable to Set SDL Video Mode : " + video->error(), "Graphics_Init_SDL");
        return false;
    }
    video->enableKeyRepeat(500, 30);
    takeNewContext(*video);
    GRAPHICS_INIT_GL();
    return true;
}

void GRAPHICS_INIT_GL()
{
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    G_SUPPORTS_GL_ARB_TEXTURE_RECTANGLE = dev.hasExtension("GL_ARB_texture_rectangle");
    if (!G_SUPPORTS_GL_ARB_TEXTURE_RECTANGLE)
        common::LOGERROR("ARB Texture Rectangle not supported", "Graphics_Init_GL");
    G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = dev.hasExtension("GL_EXT_framebuffer_object");
    if (!G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT)
        common::LOGERROR("EXT Framebuffers not supported", "Graphics_Init_GL");

    const int w = G_SCREEN ? G_SCREEN->w : 640;
    const int h = G_SCREEN ? G_SCREEN->h : 480;
    ctx.enable(gl::TEXTURE_2D);
    ctx.shadeModel(gl::SMOOTH);
    dev.clearColor(0, 0, 0, 0);
    dev.viewport(0, 0, w, h);
    dev.matrixMode(gl::PROJECTION);
    dev.loadIdentity();
    loadScreenOrtho(dev, w, h);
    dev.matrixMode(gl::MODELVIEW);
    ctx.enable(gl::DEPTH_TEST);
    dev.depthFunc(gl::LEQUAL);
    dev.loadIdentity();
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    ctx.enable(gl::CULL_FACE);
    dev.frontFace(gl::CW);
}

bool GRAPHICS_SET_SCREEN_SDL(int width, int height, int depth, bool force)
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    if (!video) return false;
    if (!force && G_SCREEN && G_SCREEN->w == width && G_SCREEN->h == height) return true;

    // Textures belong to the old context: their owners let go now and make them again
    // once the new one is up, under the same ids, which games store.
    GR_TEXTURE_RELEASE_OWNED();
    // Pending quads belong to the old context.
    GR_CONTEXT().flush();
    const unsigned probe = makeContextProbe();

    SDL_Surface* screen = video->setVideoMode(width, height, depth, G_VIDEO_FLAGS);
    if (!screen) {
        common::LOGERROR("Unable to Set SDL Video Mode : " + video->error() + ". Retrying with ColorDepth 0.",
                         "Graphics_Set_Screen_SDL");
        screen = video->setVideoMode(width, height, 0, G_VIDEO_FLAGS);
        if (!screen) {
            common::LOGERROR("Unable to Set SDL Video Mode : " + video->error(), "Graphics_Set_Screen_SDL");
            // The old surface went with the old mode; without a screen nothing is
            // presented or read until a later mode change succeeds.
            G_SCREEN = nullptr;
            loseContext();
            return false;
        }
    }
    G_SCREEN = screen;
    // A mode set may make the window anew, with SDL's hints only.
    video->setWindowHints(windowHints);
    takeNewContext(*video, probe);
    GRAPHICS_INIT_GL();
    GR_TEXTURE_RENEW_OWNED();
    // The context set-up turns face culling on and resets the projection to the whole
    // window; put back the stored render settings and the region's view, or mirrored
    // sprites vanish and drawing leaves the region's coordinates.
    std::int32_t rw = 0, rh = 0;
    GR_D3D_GET_REGION(rw, rh);
    GR_D3D_SETTINGS_INIT();
    GR_D3D_SET_VIEW_PORT(0, 0, rw, rh);
    GR_D3D_SET_VIEW_AREA(0, 0, rw, rh, 0);
    return true;
}

void GRAPHICS_SET_WINDOW_HINTS(const RWindowHints& hints)
{
    windowHints = hints;
    if (CVideoSystem* video = GRAPHICS_VIDEO(); video && G_SCREEN) video->setWindowHints(hints);
}

void GRAPHICS_SET_SWAP_CONTROL(bool sync)
{
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->setAttribute(SDL_GL_SWAP_CONTROL, sync ? 1 : 0);
}

TSurfacePtr GRAPHICS_CREATESDLSURFACEFROMBITMAP(const common::CBitmap& bitmap)
{
    const std::vector<std::uint8_t> bmp = bitmap.saveBMP();
    SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
    SDL_Surface* s = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!s) {
        common::LOGERROR(std::string("Could not Load Image : ") + SDL_GetError(),
                         "Graphics_CreateSDLSurfaceFromBitmap");
        return nullptr;
    }
    return TSurfacePtr(s);
}

TSurfacePtr GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(const std::uint32_t* words, int width, int height,
                                                   bool transparent)
{
    if (!words || width < 1 || height < 1 || width > kMaxReadSide || height > kMaxReadSide) {
        common::LOGERROR("Failed to Convert SDL Surface. ErrorInvalid image size", "Graphics_CreateSDLSurfaceFromWordArray");
        return nullptr;
    }
    // Masks that put the bytes red, green, blue, alpha in memory order.
    const Uint32 flags = SDL_SWSURFACE | (transparent ? SDL_SRCALPHA : 0);
    SDL_Surface* s = SDL_CreateRGBSurface(flags, width, height, 32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u,
                                          0xFF000000u);
    if (!s) {
        common::LOGERROR(std::string("Failed to Convert SDL Surface. Error") + SDL_GetError(),
                         "Graphics_CreateSDLSurfaceFromWordArray");
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch;
        const std::uint32_t* src = words + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = src[x];
            row[4 * x + 0] = std::uint8_t(c >> 16);
            row[4 * x + 1] = std::uint8_t(c >> 8);
            row[4 * x + 2] = std::uint8_t(c);
            row[4 * x + 3] = std::uint8_t(c >> 24);
        }
    }
    return TSurfacePtr(s);
}

void GRAPHICS_FLIP_SDL()
{
    CGraphicsDevice& dev = GR_CONTEXT().device();
    CVideoSystem* video = GRAPHICS_VIDEO();
    // No window mode, no buffers to swap (a failed start or mode change).
    if (!G_SCREEN || !video) return;
    dev.flush();
    video->swapBuffers();
}

std::unique_ptr<common::CBitmap> GRAPHICS_SCREENSHOT_SDL(int x, int y, int w, int h)
{
    if (w < 1 || h < 1 || w > kMaxReadSide || h > kMaxReadSide) return nullptr;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    CGraphicsDevice& dev = GR_CONTEXT().device();
    CVideoSystem* video = GRAPHICS_VIDEO();
    if (GR_D3D_IN_FRAME() || !G_SCREEN || !video) {
        dev.readPixels(x, y, w, h, rgba.data());
        return GRAPHICS_BITMAP_FROM_GL_ROWS(rgba.data(), w, h);
    }
    // The presented picture is read from the window itself rather than from a copy
    // kept at every swap, which costs a frame of few sprites much of its time. Some GL
    // drivers (software ones under X among them) answer nothing useful from the front
    // buffer, so the window system is asked first. What lies outside the window reads
    // black.
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + w, G_SCREEN->w), top = std::min(y + h, G_SCREEN->h);
    if (left < right && bottom < top) {
        const int cw = right - left, ch = top - bottom;
        std::vector<std::uint8_t> inside(std::size_t(cw) * ch * 4);
        if (!video->readShown(left, bottom, cw, ch, inside.data()))
            dev.readPresented(left, bottom, cw, ch, inside.data());
        for (int row = 0; row < ch; ++row)
            std::memcpy(rgba.data() + (std::size_t(bottom - y + row) * w + (left - x)) * 4,
                        inside.data() + std::size_t(row) * cw * 4, std::size_t(cw) * 4);
    }
    return GRAPHICS_BITMAP_FROM_GL_ROWS(rgba.data(), w, h);
}

std::unique_ptr<common::CBitmap> GRAPHICS_BITMAP_FROM_GL_ROWS(const std::uint8_t* rgba, int w, int h)
{
    auto bitmap = std::make_unique<common::CBitmap>(w, h, 24);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = rgba + std::size_t(h - 1 - row) * w * 4;
        std::uint8_t* dst = bitmap->row(row);
        for (int i = 0; i < w; ++i) {
            dst[3 * i + 0] = src[4 * i + 2];
            dst[3 * i + 1] = src[4 * i + 1];
            dst[3 * i + 2] = src[4 * i + 0];
        }
    }
    return bitmap;
}

void GR_WAITFORBLANK() {}

}  // namespace quon
