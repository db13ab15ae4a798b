// Sprite_Class.h: CSprite, the runner's sprite: sub-images of one size, an origin, a
// bounding box with its mode, per-pixel collision masks, and per sub-image a place on the
// texture pages and a texture of its own, each made when first needed; its drawing, its
// precise collision tests and its run-time changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_TexturePage.h"
#include "Support/Support_Color.h"
#include "Support/Support_Rect.h"

namespace common {
class CBitmap;
class CStream;
struct RSpriteRecord;
}  // namespace common

namespace quon {

using common::TRect;

inline constexpr std::int32_t BBOX_AUTOMATIC = 0;
inline constexpr std::int32_t BBOX_FULL = 1;
inline constexpr std::int32_t BBOX_MANUAL = 2;
// The texture entry of an image not uploaded yet; no texture has this id.
inline constexpr std::int32_t SPRITE_TEXTURE_ON_USE = -2;

class CSprite {
public:
    CSprite() = default;
    ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    std::int32_t I_BBOXMODE = BBOX_AUTOMATIC;
    TRect I_BBOX;
    std::int32_t I_NUMB = 0;
    std::int32_t I_W = 1;
    std::int32_t I_H = 1;
    std::int32_t I_XORIG = 0;
    std::int32_t I_YORIG = 0;
    bool I_COLCHECK = true;
    bool I_MASKCREATED = false;
    std::vector<common::CBitmap32> I_BITMAPS;
    bool I_TRANSP = true;
    bool I_SMOOTH = false;
    bool I_PRELOAD = true;
    // An image's own texture is made when it is first asked for (its id, or a draw of an
    // image too large for a page, or one whose part reaches past its edge): until then its
    // entry is SPRITE_TEXTURE_ON_USE.
    mutable std::vector<std::int32_t> I_TEX;

    void CLEAR();
    // Reads a sprite record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& str);
    // Takes the record's fields and images, then makes the masks.
    void fromRecord(common::RSpriteRecord&& record);
    void ASSIGN(const CSprite& spr);

    void COMPUTEBOUNDINGBOX();
    void SET_BOUNDINGBOX(const TRect& val);
    void SET_BOUNDINGBOXMODE(std::int32_t val);
    void SET_COLLISIONCHECKING(bool val);
    void CREATEMASK();
    void FREEMASK();
    // The mask of sub-image img (0 .. I_NUMB - 1), one byte per pixel, column by column:
    // pixel (x, y) at x * I_H + y. None when the sprite has no masks.
    const std::uint8_t* MASKDATA(std::int32_t img) const
    {
        if (!I_MASKCREATED) return nullptr;
        return I_COLMASK.data() + static_cast<std::size_t>(img) * I_W * I_H;
    }

    void INITTEXTURE();
    void FREETEXTURE();
    // Gives the GL texture up for a mode change; INITTEXTURE makes it again under the same id.
    void releaseTexture();
    std::int32_t GETTEXTURE(std::int32_t ind) const;
    TRect GETBOUNDINGBOXIMG(std::int32_t ind) const;
    std::unique_ptr<common::CBitmap> GETBITMAP24(std::int32_t ind) const;

    // Drawing, through the texture service; angles in degrees.
    void DRAWSIMPLE(std::int32_t ind, double x, double y) const;
    void DRAW(std::int32_t ind, double x, double y, double xscale, double yscale, double angle,
              common::TGraphicsColor color, double alpha) const;
    void DRAWSTRETCHED(std::int32_t ind, double x, double y, double w, double h, common::TGraphicsColor color,
                       double alpha) const;
    void DRAWPART(std::int32_t ind, double xo, double yo, double w, double h, double x, double y, double xscale,
                  double yscale, common::TGraphicsColor color, double alpha) const;
    void DRAWGENERAL(std::int32_t ind, double xo, double yo, double w, double h, double x, double y, double xscale,
                     double yscale, double angle, common::TGraphicsColor c1, common::TGraphicsColor c2,
                     common::TGraphicsColor c3, common::TGraphicsColor c4, double alpha) const;
    void DRAWTILED(std::int32_t ind, double x, double y, double xscale, double yscale, bool htiled, bool vtiled,
                   double xr, double yr, double wr, double hr, common::TGraphicsColor color, double alpha) const;

    // Precise tests of this sprite placed with its origin at (x1, y1), after the
    // caller's bounding boxes have met; bb1 is the placed box in room pixels.
    bool PRECISECOLLISION(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1, double scale1x,
                          double scale1y, double angle1, const CSprite* spr, std::int32_t img2, const TRect& bb2,
                          std::int32_t x2, std::int32_t y2, double scale2x, double scale2y, double angle2) const;
    bool PRECISECOLLISIONPOINT(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1, double scalex,
                               double scaley, double angle, std::int32_t x, std::int32_t y) const;
    bool PRECISECOLLISIONRECTANGLE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1,
                                   double scalex, double scaley, double angle, const TRect& rr) const;
    bool PRECISECOLLISIONELLIPSE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1,
                                 double scalex, double scaley, double angle, const TRect& rr) const;
    bool PRECISECOLLISIONLINE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1, double scalex,
                              double scaley, double angle, std::int32_t xl, std::int32_t yl, std::int32_t xr,
                              std::int32_t yr) const;

    // Run-time changes; each remakes textures, box and masks.
    bool LOADFROMFILE(const std::string& fname, std::int32_t imgnumb, bool precise, bool transp, bool smooth,
                      bool preload, std::int32_t xo, std::int32_t yo, bool usealpha);
    bool LOADSTRIPFROMFILE(const std::string& fname, std::int32_t imgnumb, bool transp, bool smooth, bool usealpha);
    bool LOADGIFFROMFILE(const std::string& fname, bool transp, bool smooth);
    void CREATEFROMBITMAP(const common::CBitmap* bbb, bool precise, bool transp, bool smooth, bool preload,
                          std::int32_t xo, std::int32_t yo, bool usealpha);
    void ADDFROMBITMAP(const common::CBitmap* bbb, bool usealpha);
    void ADDFROMSPRITE(const CSprite& spr);
    void SETALPHAFROMSPRITE(const CSprite& spr);

    // Sub-image index taken modulo I_NUMB with a non-negative result.
    std::int32_t wrap(std::int32_t ind) const
    {
        const std::int32_t m = ind % I_NUMB;
        return m < 0 ? m + I_NUMB : m;
    }

private:
    void remake();
    // Image IND's place on the texture pages, placed there when first drawn; null when the
    // image draws from its own texture (too large for a page) or nothing can draw.
    const RPageImage* paged(std::int32_t ind) const;
    // Draws image IND with DRAW, given its page place when it has one and ON_PAGE allows,
    // else its own texture's id.
    template <class Draw>
    void drawWith(std::int32_t ind, bool onPage, const Draw& draw) const
    {
        if (const RPageImage* place = onPage ? paged(ind) : nullptr)
            draw(*place);
        else
            draw(GETTEXTURE(ind));
    }
    void freePages();
    // Uploads image I into its texture entry, keeping the entry's id when it has one.
    void makeTexture(std::size_t i) const;
    void takeOptions(bool precise, bool transp, bool smooth, bool preload, std::int32_t xo, std::int32_t yo);

    // Per sub-image, column by column, one byte per pixel: a pair of overlapping boxes
    // reads only the bytes of the overlap.
    std::vector<std::uint8_t> I_COLMASK;
    mutable std::vector<RPageImage> pageImages;
};

}  // namespace quon
