// Graphics_OpenGL.h: the runner's render state: stored settings and their defaults,
// start-up and reset, blend modes, region, view port and view area, the frame bracket
// and reading pixels back.
#pragma once
#include <cstdint>
#include <memory>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Color.h"

namespace quon {

struct RRenderSettings {
    std::int32_t REGION_WIDTH = 640;
    std::int32_t REGION_HEIGHT = 480;
    bool SET_TEXLINEAR = true;
    bool SET_TEXBLEND = true;
    bool SET_TEXREPEAT = false;
    bool SET_SYNC = false;
    bool SET_ZBUFFER = true;
    bool SET_PERSPECTIVE = true;
    bool SET_LIGHTING = false;
    bool SET_SMOOTH = true;
    bool SET_FOG = false;
    common::TGraphicsColor SET_FOG_COLOR = 0;
    float SET_FOG_NEAR = 0.0f;
    float SET_FOG_FAR = 1.0f;
    std::int32_t SET_SBLEND = 770;
    std::int32_t SET_DBLEND = 771;
    bool SET_CULL = false;
};

// The stored settings (read only; the setters below change them).
const RRenderSettings& GR_D3D_SETTINGS();
// Puts every stored setting back to its initial value, as at program start.
void GR_D3D_DEFAULTS();

// Maps the script blend factor numbers 1..11 to GL factors; others give GL_SRC_ALPHA.
std::int32_t VLTOGL(std::int32_t scriptFactor);

bool GR_D3D_INIT(std::uint32_t windowHandle, std::int32_t width, std::int32_t height, bool sync);
bool GR_D3D_RESET();
void GR_D3D_SETTINGS_INIT();

void GR_D3D_SET_SYNCHRONIZATION(bool sync);
void GR_D3D_SET_PERSPECTIVE(bool perspective);
void GR_D3D_SET_ZBUFFER(bool on);
void GR_D3D_SET_LIGHTING(bool on);
void GR_D3D_SET_SHADING(bool smooth);
void GR_D3D_SET_FOG(bool on, common::TGraphicsColor colour, float nearDistance, float farDistance);
void GR_D3D_SET_CULLING(bool on);
void GR_D3D_SET_TEXTURE_INTERPOLATION(bool linear);
void GR_D3D_SET_TEXTURE_BLENDING(bool on);
void GR_D3D_SET_TEXTURE_REPEAT(bool on);
bool GR_D3D_GET_TEXTURE_REPEAT();
bool GR_D3D_GET_TEXTURE_INTERPOLATION();
void GR_D3D_GET_REGION(std::int32_t& width, std::int32_t& height);

void GR_D3D_SET_BLEND(std::int32_t mode);
void GR_D3D_SET_BLEND_EXT(std::int32_t source, std::int32_t destination);
void GR_D3D_SET_BLEND_EXTINT(std::int32_t source, std::int32_t destination);

void GR_D3D_SET_REGION(std::int32_t width, std::int32_t height);
// GL window coordinates: origin at the bottom left.
// A rectangle of the region, GL origin at its bottom left; drawn into the window, it is
// placed where the window shows the region.
void GR_D3D_SET_VIEW_PORT(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// Paints the window around the region in the colour; nothing when the region fills it.
void GR_D3D_CLEAR_OUTSIDE_REGION(std::int32_t colour);
void GR_D3D_SET_VIEW_AREA(double x, double y, double w, double h, double angle);
// Whether a pixel of the room is one pixel of the target, straight: 2D, the view area as
// large as its port, unturned, with the camera and transform the view area set.
bool GR_D3D_PIXELS_ONE_TO_ONE();
// The 3D camera, projection or world transform changed (WORLDPLAIN: the transform is none).
void GR_D3D_NOTE_CAMERA();
void GR_D3D_NOTE_WORLD(bool worldPlain);

bool GR_D3D_START_FRAME();
bool GR_D3D_FINISH_FRAME();
bool GR_D3D_REFRESH();
// Whether reads of the window see the drawing in progress: while the room is being drawn
// or a surface is the target. Elsewhere they see the picture last presented, since the
// back buffer holds nothing certain after a swap.
bool GR_D3D_IN_FRAME();
// While one lives the room is being drawn. Scopes nest (a redraw from a draw event).
class CFrameDrawing {
public:
    CFrameDrawing();
    ~CFrameDrawing();
    CFrameDrawing(const CFrameDrawing&) = delete;
    CFrameDrawing& operator=(const CFrameDrawing&) = delete;

private:
    bool outer;
};

// Window rectangle with its top-left corner at (x, y), y counted from the top, clipped to
// the window first; none when nothing of it is inside.
std::unique_ptr<common::CBitmap> GR_D3D_SCREENSHOT_PART(std::int32_t x, std::int32_t y, std::int32_t w,
                                                        std::int32_t h);
std::unique_ptr<common::CBitmap> GR_D3D_SCREENSHOT_FULL();
common::TGraphicsColor GR_D3D_GETPIXEL(std::int32_t x, std::int32_t y);
std::int32_t GR_D3D_CAP_FOG();

}  // namespace quon
