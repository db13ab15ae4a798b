// Main_Screen.cpp: the installed loading screen, the silent one used without a window, and
// the one drawn in the runner's window.
#include "Main/Main_Screen.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Option/Option_Main.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_File.h"

namespace quon {
namespace {

class CSilentScreen final : public CLoadScreen {
public:
    bool INITSDL(std::string&) override { return true; }
    void SHOWFORM(bool) override {}
    void SHOWLOGO() override {}
    void DISPLAYPROGRESS(int, const std::string&) override {}
    void CLEARSCREEN() override {}
};

CSilentScreen silentScreen;
CLoadScreen* currentScreen = nullptr;

TSurfacePtr surfaceOf(std::unique_ptr<common::CBitmap>& bitmap)
{
    TSurfacePtr surface;
    if (bitmap) surface = GRAPHICS_CREATESDLSURFACEFROMBITMAP(*bitmap);
    bitmap.reset();
    return surface;
}

// The loading image with the colour of its bottom-left pixel left out, as a sprite's
// transparent colour is.
TSurfacePtr transparentSurfaceOf(std::unique_ptr<common::CBitmap>& bitmap)
{
    TSurfacePtr surface;
    if (bitmap && !bitmap->empty()) {
        const int w = bitmap->width(), h = bitmap->height();
        const std::uint32_t key = bitmap->rgbAt(0, h - 1);
        std::vector<std::uint32_t> words(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t rgb = bitmap->rgbAt(x, y) & 0xFFFFFFu;
                words[std::size_t(y) * w + x] = rgb == key ? rgb : 0xFF000000u | rgb;
            }
        surface = GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(words.data(), w, h, true);
    }
    bitmap.reset();
    return surface;
}

}  // namespace

// The loading image and the bar's back and front, alive until the end of the run.
struct CWindowLoadScreen::RSurfaces {
    TSurfacePtr G_IMGLOAD, G_IMGBACK, G_IMGFRONT;
};

CWindowLoadScreen::CWindowLoadScreen() : surfaces(std::make_unique<RSurfaces>()) {}
CWindowLoadScreen::~CWindowLoadScreen() = default;

bool CWindowLoadScreen::INITSDL(std::string& error)
{
    if (GRAPHICS_INIT_SDL()) return true;
    error = GRAPHICS_VIDEO() ? GRAPHICS_VIDEO()->error() : std::string();
    return false;
}

void CWindowLoadScreen::SHOWFORM(bool)
{
    surfaces->G_IMGLOAD =
        OPTION_LOADTRANSPARENT ? transparentSurfaceOf(OPTION_LOADIMAGE) : surfaceOf(OPTION_LOADIMAGE);
    if (OPTION_SHOWPROGRESS) {
        surfaces->G_IMGBACK = surfaceOf(OPTION_BACKIMAGE);
        surfaces->G_IMGFRONT = surfaceOf(OPTION_FRONTIMAGE);
    }
    OPTION_BACKIMAGE.reset();
    OPTION_FRONTIMAGE.reset();
    DISPLAYPROGRESS(0, "Loading");
}

void CWindowLoadScreen::DISPLAYPROGRESS(int value, const std::string& caption)
{
    const int screenW = G_SCREEN ? G_SCREEN->w : 0;
    const int screenH = G_SCREEN ? G_SCREEN->h : 0;
    // Without a loading image the bar lies along the bottom of the whole window.
    int x0 = 0, y0 = 0, imageW = screenW, imageH = screenH;
    // Each showing starts from the black window: a translucent image shows over it once.
    if (OPTION_LOADALPHA < 255) GR_DRAW_CLEAR(0);
    if (const SDL_Surface* image = surfaces->G_IMGLOAD.get()) {
        imageW = image->w;
        imageH = image->h;
        x0 = (screenW - imageW) / 2;
        y0 = (screenH - imageH) / 2;
        // Translucent over what the window shows behind it.
        if (OPTION_LOADALPHA < 255)
            GR_TEXTURE_DRAW_PART(image, x0, y0, 1, std::clamp(OPTION_LOADALPHA, 0, 255) / 255.0);
        else if (OPTION_LOADTRANSPARENT)
            GR_TEXTURE_DRAW_PART(image, x0, y0, 1, 1);
        else
            GR_TEXTURE_DRAW_SIMPLE(image, x0, y0);
    }
    if (OPTION_SHOWPROGRESS) {
        const SDL_Surface* back = surfaces->G_IMGBACK.get();
        const SDL_Surface* front = surfaces->G_IMGFRONT.get();
        if (OPTION_SCALEPROGRESS) {
            if (back) GR_TEXTURE_DRAW_STRETCHED(back, x0 + 8, y0 + imageH - 32, imageW - 20, back->h, 0xffffff, 1.0);
            if (front)
                GR_TEXTURE_DRAW_STRETCHED(front, x0 + 8, y0 + imageH - 32, (imageW - 20) * value / 100, front->h,
                                          0xffffff, 1.0);
        } else {
            // At their own size: the front shows as much of itself as is loaded.
            if (back) GR_TEXTURE_DRAW_PART(back, x0 + 8, y0 + imageH - 32, 1, 1);
            if (front) GR_TEXTURE_DRAW_PART(front, x0 + 8, y0 + imageH - 32, value / 100.0, 1);
        }
    }
    GRAPHICS_FLIP_SDL();
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->setCaption(caption);
}

void CWindowLoadScreen::SHOWLOGO()
{
    common::CStream bytes;
    if (!bytes.loadFromFile(common::FILE_GETEMBEDDEDRESOURCE("CreatedWithVL.bmp"))) return;
    common::CBitmap bitmap;
    std::string error;
    if (!bitmap.loadBMP(bytes.data(), bytes.bytes().size(), error)) return;
    TSurfacePtr logo = GRAPHICS_CREATESDLSURFACEFROMBITMAP(bitmap);
    if (!logo) return;
    GR_TEXTURE_DRAW_SIMPLE(logo.get(), 0, 0);
    GRAPHICS_FLIP_SDL();
    std::this_thread::sleep_for(std::chrono::milliseconds(logoMilliseconds));
}

void CWindowLoadScreen::CLEARSCREEN()
{
    GR_DRAW_CLEAR(0);
    GRAPHICS_FLIP_SDL();
}

CLoadScreen* LOAD_SETSCREEN(CLoadScreen* screen)
{
    CLoadScreen* previous = currentScreen;
    currentScreen = screen;
    return previous;
}

CLoadScreen& LOAD_SCREEN() { return currentScreen ? *currentScreen : silentScreen; }

}  // namespace quon
