// The loading screen in a real window (run under xvfb): image, bar and caption, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Main/Main_Screen.h"
#include "Option/Option_Main.h"
#include "Support/Support_Bitmap.h"

namespace {

using namespace quon;

// Returns a w x h 24-bit bitmap of one colour that the caller owns; rgb is 0xRRGGBB and the top
// byte is set to opaque here.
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
    // The screenshot call is given y counted from the bottom, hence the flip: in a 480 high window
    // y = 220 becomes 259. G_SCREEN is read here, so a window must be open.
    std::unique_ptr<common::CBitmap> shot = GRAPHICS_SCREENSHOT_SDL(x, G_SCREEN->h - 1 - y, 1, 1);
    // The expected colours keep their top byte zero, so the marker for a failed shot cannot equal
    // one of them.
    return shot ? shot->rgbAt(0, 0) : 0xDEADBEEF;
}

TEST(LoadingScreenGL, ImageAndBarAtHalfway)
{
    GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
    CWindowLoadScreen screen;
    std::string error;
    ASSERT_TRUE(screen.INITSDL(error)) << error;
    OPTION_SHOWPROGRESS = true;
    // The three images must be set before SHOWFORM, which takes them out of the options.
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
    // The points sit close to the edges: the front ends at 278 + 40 = 318, between 316 and 320,
    // and the back at 358, between 356 and 362, where the red image shows again. The last two lie
    // outside the image.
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

TEST(LoadingScreenGL, TransparentTranslucentImageAndTheBarAtItsOwnSize)
{
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    struct Case {
        const char* name;
        bool transparent;
        int alpha;
        bool scaleBar;
        // Pixels that tell this case from the others. With the bar unscaled, the front covers 278
        // to 283 and the back goes on to 288, so the blue at 290 is the image's left half, not the
        // bar.
        std::vector<Probe> probes;
    };
    // The image (270, 215, 100 x 50) is blue on its left half, its bottom-left pixel's
    // colour, and red on its right; the bar stands at (278, 233).
    const Case cases[] = {
        {"as it is", false, 255, true, {{280, 220, 0x0000FF}, {330, 220, 0xFF0000}}},
        {"its bottom-left colour left out", true, 255, true, {{280, 220, 0x000000}, {330, 220, 0xFF0000}}},
        {"translucent with alpha 128 over the black window", false, 128, true,
         {{280, 220, 0x000080}, {330, 220, 0x800000}}},
        {"the bar at its own size: the back 10 wide, half the front", false, 255, false,
         {{280, 235, 0x0000FF}, {284, 235, 0x00FF00}, {287, 235, 0x00FF00}, {290, 235, 0x0000FF}, {330, 235, 0xFF0000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own window, because SHOWFORM uses up the images and the options are
        // reset at the end of the round.
        GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
        CWindowLoadScreen screen;
        std::string error;
        ASSERT_TRUE(screen.INITSDL(error)) << error;
        OPTION_SHOWPROGRESS = true;
        OPTION_LOADTRANSPARENT = c.transparent;
        OPTION_LOADALPHA = c.alpha;
        OPTION_SCALEPROGRESS = c.scaleBar;
        OPTION_LOADIMAGE = filled(100, 50, 0xFF0000);
        // Blue fills the left half over its full height, so the bottom-left pixel is blue
        // whichever way the rows run.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) OPTION_LOADIMAGE->setArgb(x, y, 0xFF0000FFu);
        OPTION_BACKIMAGE = filled(10, 6, 0x00FF00);
        OPTION_FRONTIMAGE = filled(10, 6, 0x0000FF);
        screen.SHOWFORM(false);
        screen.DISPLAYPROGRESS(50, "Loading sounds");
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            const std::uint32_t got = pixel(p.x, p.y);
            // Blending rounds either way by one.
            for (int shift : {16, 8, 0})
                EXPECT_LE(std::abs(int(got >> shift & 0xFF) - int(p.rgb >> shift & 0xFF)), 1) << std::hex << got;
        }
        // The options are globals: without the reset, transparency, alpha and bar scaling would
        // leak into later tests.
        OPTION_INIT();
        GRAPHICS_SET_VIDEO(nullptr);
    }
}

}  // namespace
