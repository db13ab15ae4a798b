// Main_Screen.cpp: the installed loading screen, the silent one used without a window, and
// the one drawn in the runner's window.
#include "Main/Main_Screen.h"

#include <chrono>
#include <thread>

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
    surfaces->G_IMGLOAD = surfaceOf(OPTION_LOADIMAGE);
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
    if (const SDL_Surface* image = surfaces->G_IMGLOAD.get()) {
        imageW = image->w;
        imageH = image->h;
        x0 = (screenW - imageW) / 2;
        y0 = (screenH - imageH) / 2;
        GR_TEXTURE_DRAW_SIMPLE(image, x0, y0);
    }
    if (OPTION_SHOWPROGRESS) {
        if (const SDL_Surface* back = surfaces->G_IMGBACK.get())
            GR_TEXTURE_DRAW_STRETCHED(back, x0 + 8, y0 + imageH - 32, imageW - 20, back->h, 0xffffff, 1.0);
        if (const SDL_Surface* front = surfaces->G_IMGFRONT.get())
            GR_TEXTURE_DRAW_STRETCHED(front, x0 + 8, y0 + imageH - 32, (imageW - 20) * value / 100, front->h,
                                      0xffffff, 1.0);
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
