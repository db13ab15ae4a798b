// The loading screen in a real window (run under xvfb): image, bar and caption, read back.
#include <gtest/gtest.h>

#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Main/Main_Screen.h"
#include "Option/Option_Main.h"
#include "Support/Support_Bitmap.h"

namespace {

using namespace quon;

std::unique_ptr<common::CBitmap> filled(int w, int h, std::uint32_t rgb)
{
    auto b = std::make_unique<common::CBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setArgb(x, y, 0xFF000000u | rgb);
    return b;
}

// The presented pixel at (x, y) counted from the window's top left, as 0xRRGGBB.
std::uint32_t pixel(int x, int y)
{
    std::unique_ptr<common::CBitmap> shot = GRAPHICS_SCREENSHOT_SDL(x, G_SCREEN->h - 1 - y, 1, 1);
    return shot ? shot->rgbAt(0, 0) : 0xDEADBEEF;
}

TEST(LoadingScreenGL, ImageAndBarAtHalfway)
{
    GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
    CWindowLoadScreen screen;
    std::string error;
    ASSERT_TRUE(screen.INITSDL(error)) << error;
    OPTION_SHOWPROGRESS = true;
    OPTION_LOADIMAGE = filled(100, 50, 0xFF0000);
    OPTION_BACKIMAGE = filled(10, 6, 0x00FF00);
    OPTION_FRONTIMAGE = filled(10, 6, 0x0000FF);
    screen.SHOWFORM(false);
    screen.DISPLAYPROGRESS(50, "Loading sounds");
    EXPECT_EQ(GRAPHICS_VIDEO()->caption(), "Loading sounds");
    // Image at (270, 215) in a 640 x 480 window; the bar from (278, 233), 80 wide, its
    // front half (40) drawn.
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {
        {300, 220, 0xFF0000}, {280, 235, 0x0000FF}, {316, 237, 0x0000FF}, {320, 235, 0x00FF00},
        {356, 237, 0x00FF00}, {362, 235, 0xFF0000}, {10, 10, 0x000000},   {320, 300, 0x000000},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(pixel(p.x, p.y), p.rgb);
    }
    screen.CLEARSCREEN();
    EXPECT_EQ(pixel(300, 220), 0x000000u);
    OPTION_INIT();
    GRAPHICS_SET_VIDEO(nullptr);
}

}  // namespace
