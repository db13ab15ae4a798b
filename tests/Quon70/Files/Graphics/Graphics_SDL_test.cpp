// Window opening, mode changes with texture rebuild, SDL surfaces from pixel words.
#include <gtest/gtest.h>

#include "Background/Background_Main.h"
#include "Graphics_Recorder.h"
#include "Sprite/Sprite_Main.h"
#include "SDL/SDL_Logger.h"
#include "support/LogCapture.h"

using namespace quon;
using namespace quon::test;
using testing_support::LogCapture;

namespace {

CFakeVideo& installVideo()
{
    freshGraphics();
    auto video = std::make_unique<CFakeVideo>();
    CFakeVideo& v = *video;
    GRAPHICS_SET_VIDEO(std::move(video));
    return v;
}

}  // namespace

TEST(GraphicsSDL, InitOpensTheWindow)
{
    CFakeVideo& v = installVideo();
    v.info.hw_available = 1;
    LogCapture log;
    ASSERT_TRUE(GRAPHICS_INIT_SDL());
    EXPECT_EQ(v.modes, (std::vector<std::string>{"640x480x32"}));
    EXPECT_EQ(v.title, "Quon Games Player");
    EXPECT_EQ(G_RESOLUTION_WIDTH, 1280);
    EXPECT_EQ(G_VIDEO_FLAGS, std::uint32_t(SDL_OPENGL | SDL_DOUBLEBUF | SDL_HWPALETTE | SDL_HWSURFACE));
    EXPECT_TRUE(G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_NE(v.lastDevice, nullptr);
    EXPECT_TRUE(v.lastDevice->caps[gl::CULL_FACE]);
    GRAPHICS_SET_VIDEO(nullptr);
}

TEST(GraphicsSDL, InitFailuresAreLogged)
{
    struct Case {
        bool init, info;
        int failingDepth;
        const char* line;
    };
    const Case cases[] = {
        {false, true, 0, "Unable to Initialise SDL : no such mode @ Graphics_Init_SDL"},
        {true, false, 0, "Video query failed : no such mode @ Graphics_Init_SDL"},
        {true, true, 32, "Unable to Set SDL Video Mode : no such mode @ Graphics_Init_SDL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CFakeVideo& v = installVideo();
        v.initOk = c.init;
        v.infoOk = c.info;
        if (c.failingDepth) v.failingDepths.push_back(c.failingDepth);
        LogCapture log;
        EXPECT_FALSE(GRAPHICS_INIT_SDL());
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
    GRAPHICS_SET_VIDEO(nullptr);
}

TEST(GraphicsSDL, MissingExtensionsAreLoggedNotFatal)
{
    CFakeVideo& v = installVideo();
    ASSERT_TRUE(GRAPHICS_INIT_SDL());
    v.lastDevice->fbo = false;
    v.lastDevice->rectangle = false;
    LogCapture log;
    GRAPHICS_INIT_GL();
    EXPECT_FALSE(G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ARB Texture Rectangle not supported @ Graphics_Init_GL",
                                                   "EXT Framebuffers not supported @ Graphics_Init_GL"}));
    EXPECT_FALSE(GR_D3D_SETRENDERTARGET(-1));
    GRAPHICS_SET_VIDEO(nullptr);
}

TEST(GraphicsSDL, ModeChangeRebuildsTexturesAndRestoresState)
{
    CFakeVideo& v = installVideo();
    ASSERT_TRUE(GRAPHICS_INIT_SDL());
    GR_D3D_INIT(0, 640, 480, false);
    GR_D3D_SET_BLEND(1);
    // A sprite and a background with their textures in the first context.
    auto sprite = std::make_unique<CSprite>();
    sprite->I_W = sprite->I_H = 4;
    sprite->I_NUMB = 1;
    sprite->I_BITMAPS.emplace_back(4, 4);
    SPRITES().put(0, "spr", std::move(sprite));
    auto background = std::make_unique<CBackground>();
    background->I_W = background->I_H = 4;
    background->I_BITMAP = common::CBitmap32(4, 4);
    BACKGROUNDS().put(0, "bg", std::move(background));
    SPRITE_INITTEXTURES();
    BACKGROUND_INITTEXTURES();
    // A sprite image's own texture is made when its id is asked for, as a game does.
    ASSERT_GE(SPRITE_DATA(0)->GETTEXTURE(0), 0);
    ASSERT_GE(BACKGROUND_DATA(0)->I_TEX, 0);

    // Same size at another depth: nothing happens.
    CRecordingDevice* first = v.lastDevice;
    EXPECT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 16));
    EXPECT_EQ(v.lastDevice, first);
    EXPECT_EQ(v.modes.size(), 1u);

    v.failingDepths = {24};
    LogCapture log;
    EXPECT_TRUE(GRAPHICS_SET_SCREEN_SDL(800, 600, 24));
    // The new context made both textures again (and the default font's, when there is one).
    EXPECT_GE(v.lastDevice->count("genTexture"), 2);
    EXPECT_GE(SPRITE_DATA(0)->I_TEX[0], 0);
    EXPECT_GE(BACKGROUND_DATA(0)->I_TEX, 0);
    EXPECT_EQ(v.modes.back(), "800x600x0");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unable to Set SDL Video Mode : no such mode. Retrying with "
                                                   "ColorDepth 0. @ Graphics_Set_Screen_SDL"}));
    // The new context gets the stored settings and the region's view back: no face
    // culling (mirrored sprites stay visible), the blend pair, the region's port, in the
    // middle of the larger window.
    CRecordingDevice& d = *v.lastDevice;
    EXPECT_FALSE(d.caps[gl::CULL_FACE]);
    EXPECT_EQ(d.source, 770u);
    EXPECT_EQ(d.destination, 1u);
    EXPECT_EQ(d.calls.back(), "loadMatrix");
    EXPECT_GE(d.count("viewport 80 60 640 480"), 1);

    v.failingDepths = {32, 0};
    EXPECT_FALSE(GRAPHICS_SET_SCREEN_SDL(1024, 768, 32));
    EXPECT_EQ(log.lines().size(), 3u);
    // With no mode left nothing is presented, and nothing crashes.
    EXPECT_EQ(G_SCREEN, nullptr);
    const int swaps = v.swaps;
    GR_D3D_FINISH_FRAME();
    EXPECT_EQ(v.swaps, swaps);
    EXPECT_EQ(GR_D3D_GETPIXEL(0, 0), 0);
    GRAPHICS_SET_VIDEO(nullptr);
    SPRITE_INIT();
    BACKGROUND_INIT();
}

TEST(GraphicsSDL, PresentedPictureComesFromTheWindowElseTheFrontBuffer)
{
    struct Case {
        bool windowReadable;
        std::uint32_t rgb;
    };
    // The window shows what was presented; the device's front buffer is asked only when
    // the window cannot be read.
    const Case cases[] = {{true, 0x0A141Eu}, {false, 0x28323Cu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowReadable);
        CFakeVideo& v = installVideo();
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
        CRecordingDevice& dev = *v.lastDevice;
        const std::uint8_t presented[4] = {10, 20, 30, 255}, front[4] = {40, 50, 60, 255}, next[4] = {1, 2, 3, 255};
        std::copy(presented, presented + 4, dev.backPixel);
        GR_D3D_FINISH_FRAME();
        std::copy(next, next + 4, dev.backPixel);
        std::copy(front, front + 4, dev.frontPixel);
        v.windowReadable = c.windowReadable;
        dev.calls.clear();
        // Past the top right corner of the 640 x 480 window: only the part inside is read,
        // the rest is black.
        auto shot = GRAPHICS_SCREENSHOT_SDL(636, 470, 8, 20);
        ASSERT_TRUE(shot);
        ASSERT_EQ(v.shownReads.size(), 1u);
        EXPECT_EQ(v.shownReads[0], (std::vector<int>{636, 470, 4, 10}));
        EXPECT_EQ(dev.count("readPresented"), c.windowReadable ? 0 : 1);
        EXPECT_EQ(dev.count("readPixels"), 0);
        EXPECT_EQ(shot->rgbAt(0, 19), c.rgb);
        EXPECT_EQ(shot->rgbAt(3, 10), c.rgb);
        EXPECT_EQ(shot->rgbAt(4, 19), 0u);
        EXPECT_EQ(shot->rgbAt(0, 9), 0u);
        // Wholly outside, nothing is asked of either.
        EXPECT_TRUE(GRAPHICS_SCREENSHOT_SDL(700, 0, 2, 2));
        EXPECT_EQ(v.shownReads.size(), 1u);
        GRAPHICS_SET_VIDEO(nullptr);
    }
}

TEST(GraphicsSDL, WordSurfaceHoldsRgbaBytes)
{
    const std::uint32_t words[] = {0x80FF0000u, 0xFF00FF00u, 0x400000FFu, 0x00123456u};
    TSurfacePtr s = GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(words, 2, 2, true);
    ASSERT_TRUE(s);
    const auto* row0 = static_cast<const std::uint8_t*>(s->pixels);
    const auto* row1 = row0 + s->pitch;
    const std::uint8_t expect0[] = {255, 0, 0, 128, 0, 255, 0, 255};
    const std::uint8_t expect1[] = {0, 0, 255, 64, 0x12, 0x34, 0x56, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(row0, row0 + 8), std::vector<std::uint8_t>(expect0, expect0 + 8));
    EXPECT_EQ(std::vector<std::uint8_t>(row1, row1 + 8), std::vector<std::uint8_t>(expect1, expect1 + 8));
    LogCapture log;
    EXPECT_FALSE(GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(words, 0, 2, false));
    EXPECT_FALSE(GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(nullptr, 2, 2, false));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(GraphicsSDL, BitmapSurface)
{
    common::CBitmap b(3, 2, 24);
    b.setArgb(1, 1, 0xFF102030u);
    TSurfacePtr s = GRAPHICS_CREATESDLSURFACEFROMBITMAP(b);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    Uint8 r, g, bl;
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + s->pitch + 3;
    SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, s->format, &r, &g, &bl);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(bl, 0x30);
}
