// Graphics_Surface.h: off-screen drawing targets. Each surface is a render-target texture
// with a depth buffer; scripts draw into one, read it back and draw it like an image.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Color.h"

namespace quon {

struct RSurface {
    std::int32_t TEX = -1;
    std::int32_t W = 0, H = 0;
    bool USED = false;
};

// The table (read only; the operations below change it) and the entries in use.
const std::vector<RSurface>& SURF_SURFACES();
std::int32_t SURF_NUMB();
// The surface drawn into (-1 the window) and the render target to return to (0 the
// window's framebuffer while a surface is the target, else -1).
std::int32_t CURRENTTARGET();
std::int32_t DEFAULTTARGET();

// Forgets every surface without touching GL (its context is going away).
void GR_SURFACE_INIT();

// -1 when the size cannot be held or the texture cannot be made; the target stays.
std::int32_t GR_SURFACE_CREATE(std::int32_t w, std::int32_t h);
bool GR_SURFACE_EXISTS(std::int32_t id);
void GR_SURFACE_FREE(std::int32_t id);
void GR_SURFACE_FREEALL();
std::int32_t GR_SURFACE_GET_WIDTH(std::int32_t id);
std::int32_t GR_SURFACE_GET_HEIGHT(std::int32_t id);
std::int32_t GR_SURFACE_GET_TEXTURE(std::int32_t id);
bool GR_SURFACE_SET_TARGET(std::int32_t id);
bool GR_SURFACE_RESET_TARGET();

// Angles in degrees; every draw does nothing for an invalid id.
void GR_SURFACE_DRAWSIMPLE(std::int32_t id, double x, double y);
void GR_SURFACE_DRAW(std::int32_t id, double x, double y, double xscale, double yscale, double angle,
                     common::TGraphicsColor colour, double alpha);
void GR_SURFACE_DRAWSTRETCHED(std::int32_t id, double x, double y, double w, double h, common::TGraphicsColor colour,
                              double alpha);
void GR_SURFACE_DRAWPART(std::int32_t id, double left, double top, double width, double height, double x, double y,
                         double xscale, double yscale, common::TGraphicsColor colour, double alpha);
void GR_SURFACE_DRAWGENERAL(std::int32_t id, double left, double top, double width, double height, double x,
                            double y, double xscale, double yscale, double angle, common::TGraphicsColor c1,
                            common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                            double alpha);
void GR_SURFACE_DRAWTILED(std::int32_t id, double x, double y, double xscale, double yscale, bool htiled,
                          bool vtiled, double areaX, double areaY, double areaW, double areaH,
                          common::TGraphicsColor colour, double alpha);

// The surface rectangle as a new 24-bit bitmap, top row first; none when the rectangle
// is not inside the surface or the surface cannot be read.
std::unique_ptr<common::CBitmap> GR_SURFACE_SCREENSHOT_PART(std::int32_t id, std::int32_t x, std::int32_t y,
                                                            std::int32_t w, std::int32_t h);
std::unique_ptr<common::CBitmap> GR_SURFACE_SCREENSHOT_FULL(std::int32_t id);
common::TGraphicsColor GR_SURFACE_GETPIXEL(std::int32_t id, std::int32_t x, std::int32_t y);
// The source (or its part) replaces the destination's pixels with its top-left at (x, y).
void GR_SURFACE_COPY(std::int32_t destination, double x, double y, std::int32_t source);
void GR_SURFACE_COPY_PART(std::int32_t destination, double x, double y, std::int32_t source, double left,
                          double top, double width, double height);

}  // namespace quon
