// Graphics_Texture.h: the texture table (every GL texture of the runner but the texture
// pages, power-of-two sized, free slots reused lowest first, render targets with
// framebuffer objects) and the textured quads that draw sprites, backgrounds, glyphs and
// surfaces.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Color.h"

namespace quon {

// GL's limits are far below this; larger requests are refused before any allocation.
inline constexpr std::int32_t GR_TEXTURE_MAX_SIDE = 16384;

struct RTexture {
    std::int32_t TEX = -1;
    bool ISRENDERTARGET = false;
    std::uint32_t FRAMEBUFFER = 0;
    std::uint32_t RENDERBUFFER = 0;
    std::int32_t W = 0, H = 0;
    std::int32_t WT = 0, HT = 0;
    bool USED = false;
    // The filter last given to this texture (true linear), so a bind applies the
    // stored interpolation only when it differs.
    bool linearApplied = true;
    // The context the GL names were made in; after a mode change they name nothing of
    // ours, or another texture made since.
    std::uint32_t context = 0;
    // The GL texture was given up for a mode change; the id stays reserved until its
    // owner makes the texture again, as games keep ids in variables.
    bool KEPT = false;
};

// The table (read only; the operations below change it) and its count.
const std::vector<RTexture>& TEX_TEXTURES();
std::int32_t TEX_NUMB();

void GR_TEXTURE_INIT();
bool GR_TEXTURE_EXISTS(std::int32_t id);
// An id whose texture must be made again under the same id: given up by
// GR_TEXTURE_RELEASE, or made in a context that is gone.
bool GR_TEXTURE_KEPT(std::int32_t id);
// What an owner passes as keptId when it makes its texture again: ID while kept and still
// WANTED, else -1 with the old texture freed.
std::int32_t GR_TEXTURE_RENEWABLE(std::int32_t id, bool wanted);
// The creators take the lowest free slot, or with keptId (an id GR_TEXTURE_KEPT
// accepts) make the texture again in that slot; -1 on failure, the slot then free.
std::int32_t GR_TEXTURE_CREATE_EMPTY(std::int32_t w, std::int32_t h, bool renderTarget, std::int32_t keptId = -1);
// Uploads a 32-bit (bytes red, green, blue, alpha) or 24-bit (blue, green, red)
// surface of at least the texture's image size.
bool GR_TEXTURE_FILL(std::int32_t id, const SDL_Surface* surface);
// Uploads W x H pixel words 0xAARRGGBB.
bool GR_TEXTURE_FILL(std::int32_t id, const std::uint32_t* words);
// The bytes red, green, blue, alpha of w x h pixel words 0xAARRGGBB, as they are uploaded.
std::vector<std::uint8_t> GR_TEXTURE_RGBA(const std::uint32_t* words, std::int32_t w, std::int32_t h);
std::int32_t GR_TEXTURE_CREATE_DIRECT(const common::CBitmap32* image, std::int32_t keptId = -1);
std::int32_t GR_TEXTURE_CREATE_BYTES(std::int32_t w, std::int32_t h, const std::uint8_t* bytes,
                                     std::int32_t keptId = -1);
// Frees the slot for reuse; a kept one too.
void GR_TEXTURE_FREE(std::int32_t id);
// Gives the GL texture up before a mode change but keeps the id for its owner.
void GR_TEXTURE_RELEASE(std::int32_t id);

// A kind that owns textures, as the table reaches it: a mode change takes every GL texture
// away, so each owner gives its textures up first (GR_TEXTURE_RELEASE) and makes them
// again, under the same ids, once the new context is up.
struct RTextureOwner {
    void (*release)();
    void (*renew)();
};
// The owners in the order they first make their textures; the game's build gives them
// (Main_Tables), so the table names no resource kind.
extern const std::span<const RTextureOwner> GR_TEXTURE_OWNERS;
// Every owner gives its textures up; every owner makes its textures, again where kept.
void GR_TEXTURE_RELEASE_OWNED();
void GR_TEXTURE_RENEW_OWNED();
double GR_TEXTURE_GET_WIDTH(std::int32_t id);
double GR_TEXTURE_GET_HEIGHT(std::int32_t id);
double GR_TEXTURE_GET_ACTUALWIDTH(std::int32_t id);
double GR_TEXTURE_GET_ACTUALHEIGHT(std::int32_t id);
void GR_TEXTURE_PRELOAD(std::int32_t id);
void GR_TEXTURE_SET_PRIORITY(std::int32_t id, std::int32_t priority);
void GR_TEXTURE_SET(std::int32_t id);
bool GR_D3D_SETRENDERTARGET(std::int32_t id);
std::int32_t GR_D3D_GETRENDERTARGET();
std::int32_t GETPOWEROF2(std::int32_t n);
void SETDEFAULTGLTEXPARAMS(unsigned target);
unsigned GETGLTEXTURETARGET(std::int32_t w, std::int32_t h);
// The render state tells the table which filter the bound texture now has.
void GR_TEXTURE_NOTE_BOUND_FILTER(bool linear);

// Enlarges a w x h image of bpp bytes a pixel (rows srcPitch bytes apart) to wt x ht
// by the bilinear rule of the table; the result has rows of wt x bpp bytes.
void GR_TEXTURE_ENLARGE(const std::uint8_t* src, int w, int h, int srcPitch, int bpp, int wt, int ht,
                        std::uint8_t* dst);

struct RPageImage;

// Quad emitters: corners top-left, top-right, bottom-right, bottom-left; colour words
// 0xAARRGGBB. The caller has bound the texture.
void DRAWIT_SIMPLE(double x1, double y1, double x2, double y2, double u1, double v1, double u2, double v2,
                   std::uint32_t colour);
void DRAWIT_ROT(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double u1,
                double v1, double u2, double v2, std::uint32_t colour);
void DRAWIT_COLOR(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double u1, double v1, double u2, double v2, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3,
                  std::uint32_t c4);

// Angles in radians, counter-clockwise on the screen. Each draw takes a texture of the
// table, or an image on a texture page (Graphics_TexturePage), which draws as the image's
// own texture would; a stale place draws nothing.
void GR_TEXTURE_DRAW_SIMPLE(std::int32_t id, double x, double y);
void GR_TEXTURE_DRAW_SIMPLE(const RPageImage& image, double x, double y);
void GR_TEXTURE_DRAW(std::int32_t id, double xorig, double yorig, double x, double y, double xscale, double yscale,
                     double angle, common::TGraphicsColor colour, double alpha);
void GR_TEXTURE_DRAW(const RPageImage& image, double xorig, double yorig, double x, double y, double xscale,
                     double yscale, double angle, common::TGraphicsColor colour, double alpha);
void GR_TEXTURE_DRAW_PART(std::int32_t id, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, double angle, common::TGraphicsColor colour,
                          double alpha);
void GR_TEXTURE_DRAW_PART(const RPageImage& image, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, double angle, common::TGraphicsColor colour,
                          double alpha);
void GR_TEXTURE_DRAW_PART_COLOR(std::int32_t id, double left, double top, double width, double height, double x,
                                double y, double xscale, double yscale, double angle, common::TGraphicsColor c1,
                                common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                                double alpha);
void GR_TEXTURE_DRAW_PART_COLOR(const RPageImage& image, double left, double top, double width, double height,
                                double x, double y, double xscale, double yscale, double angle,
                                common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                                common::TGraphicsColor c4, double alpha);
// Parts of one texture drawn one after another unscaled, unturned and in one colour (a
// line of glyphs). Each part lands as GR_TEXTURE_DRAW_PART at scale 1 and angle 0 puts
// it; the texture is looked up and the colour made once for the run, and the texture is
// bound when the first part is drawn.
class CTexturePartRun {
public:
    CTexturePartRun(std::int32_t id, common::TGraphicsColor colour, double alpha);
    // False when the id names no live texture; the run then draws nothing.
    bool ready() const { return texture != nullptr; }
    void draw(double left, double top, double width, double height, double x, double y);

private:
    RTexture* texture;
    std::uint32_t colour = 0;
    bool bound = false, blending = false;
};
void GR_TEXTURE_DRAW_TILED(std::int32_t id, double xorig, double yorig, double x, double y, double xscale,
                           double yscale, bool htiled, bool vtiled, double areaX, double areaY, double areaW,
                           double areaH, common::TGraphicsColor colour, double alpha);
void GR_TEXTURE_DRAW_TILED(const RPageImage& image, double xorig, double yorig, double x, double y, double xscale,
                           double yscale, bool htiled, bool vtiled, double areaX, double areaY, double areaW,
                           double areaH, common::TGraphicsColor colour, double alpha);
void GR_TEXTURE_DRAW_SIMPLE(const SDL_Surface* surface, double x, double y);
void GR_TEXTURE_DRAW_STRETCHED(const SDL_Surface* surface, double x, double y, double width, double height,
                               common::TGraphicsColor colour, double alpha);
// The left PART (0 to 1) of the surface at its own size, blended with ALPHA (0 to 1) over
// what is drawn.
void GR_TEXTURE_DRAW_PART(const SDL_Surface* surface, double x, double y, double part, double alpha);

}  // namespace quon
