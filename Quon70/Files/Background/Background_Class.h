// Background_Class.h: CBackground, the runner's background resource: one image with its
// size, the transparent, smooth and preload flags and one texture; built from records,
// picture files, platform bitmaps, a colour or a gradient, and drawn through the
// texture service.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Color.h"

namespace common {
class CBitmap;
class CStream;
struct RBackgroundRecord;
}  // namespace common

namespace quon {

class CBackground {
public:
    CBackground() = default;
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    std::int32_t I_W = 0;
    std::int32_t I_H = 0;
    std::optional<common::CBitmap32> I_BITMAP;
    bool I_TRANSP = false;
    bool I_SMOOTH = false;
    bool I_PRELOAD = false;
    std::int32_t I_TEX = -1;

    void CLEAR();
    // Reads a background record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& str);
    // Takes the record's fields and image; the texture is made later.
    void fromRecord(common::RBackgroundRecord&& record);
    bool LOADFROMFILE(const std::string& fname, bool transp, bool smooth, bool preload, bool usealpha);
    void CREATEFROMBITMAP(const common::CBitmap* bbb, bool transp, bool smooth, bool preload, bool usealpha);
    void CREATECOLOR(std::int32_t w, std::int32_t h, common::TGraphicsColor col, bool preload);
    void CREATEGRADIENT(std::int32_t w, std::int32_t h, common::TGraphicsColor col1, common::TGraphicsColor col2,
                        std::int32_t kind, bool preload);
    void SETALPHAFROMBACKGROUND(const CBackground& back);
    void ASSIGN(const CBackground& back);

    void INITTEXTURE();
    void FREETEXTURE();
    // Gives the GL texture up for a mode change; INITTEXTURE makes it again under the same id.
    void releaseTexture();
    std::int32_t GETTEXTURE() const { return I_TEX; }
    std::unique_ptr<common::CBitmap> GETBITMAP24() const;

    // Drawing with the image's top-left corner as the reference point; angles in degrees.
    void DRAWSIMPLE(double x, double y) const;
    void DRAW(double x, double y, double xscale, double yscale, double angle, common::TGraphicsColor color,
              double alpha) const;
    void DRAWSTRETCHED(double x, double y, double w, double h, common::TGraphicsColor color, double alpha) const;
    void DRAWPART(double xo, double yo, double w, double h, double x, double y, double xscale, double yscale,
                  common::TGraphicsColor color, double alpha) const;
    void DRAWGENERAL(double xo, double yo, double w, double h, double x, double y, double xscale, double yscale,
                     double angle, common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                     common::TGraphicsColor c4, double alpha) const;
    void DRAWTILED(double x, double y, double xscale, double yscale, bool htiled, bool vtiled, double xr, double yr,
                   double wr, double hr, common::TGraphicsColor color, double alpha) const;

private:
    void setImage(common::CBitmap32 image, bool transp, bool smooth, bool preload);
};

}  // namespace quon
