// Background_Class.h: CBackground, the editor's background: one image with the
// transparent, smooth and preload flags and its tile-set values; its project and game
// records, picture import, drawing on a canvas (whole, stretched, part, tiled) and icon.
#pragma once
#include <cstdint>
#include <string>

#include "Background/Background_Record.h"
#include "Support/Support_Bitmap24.h"

namespace vorge {

class CBackground {
public:
    CBackground() { CLEAR(); }

    std::int32_t W = 0;
    std::int32_t H = 0;
    // Held decoded, at 24 bits; none without an image.
    TBitmap24 BITMAP;
    bool TRANSP = false;
    bool I_SMOOTH = false;
    bool I_PRELOAD = false;
    TGraphicsColor TCOL = 0xFFFFFF;
    bool I_ISTILESET = false;
    std::int32_t I_TILEWIDTH = 16;
    std::int32_t I_TILEHEIGHT = 16;
    std::int32_t I_TILEXOFF = 0;
    std::int32_t I_TILEYOFF = 0;
    std::int32_t I_TILEHSEP = 0;
    std::int32_t I_TILEVSEP = 0;

    void CLEAR();
    void CLEARIMAGES();
    void ASSIGN(const CBackground& other);
    // A copy of a 24-bit image becomes the image; none or another depth leaves none.
    void ASSIGNBITMAP(const CBitmap* bitmap);
    TBitmap24 GETBITMAPDI() const;
    TBitmap24 GETBITMAPDD() const;
    void COMPUTETRANSPARENTCOLOR();
    void DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y) const;
    void STRETCHDRAW(CBitmap& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
    // The part R of the image (right and bottom exclusive) with its corner at (x, y).
    void DRAWPART(CBitmap& canvas, std::int32_t x, std::int32_t y, const common::TRect& r) const;
    void DRAWTILED(CBitmap& canvas, std::int32_t x, std::int32_t y, bool htiled, bool vtiled, double xscale,
                   double yscale) const;
    bool LOADFROMFILE(const std::string& fname);
    TBitmap24 GETICON() const;
    // The project record (versions 400 to 543); false for another version or damaged data.
    bool LOADFROMSTREAM(common::CStream& str);
    // The project record, or with forGame the game record the runner reads.
    bool SAVETOSTREAM(common::CStream& str, bool forGame) const;
    // What the game record holds: the image at 32 bits, transparent and smoothed as set;
    // the tile set settings stay in the project.
    common::RBackgroundRecord gameRecord() const;

    // SAVETOSTREAM in two steps, as sprites have them (see CSprite): the image, when there
    // is one, packed by packImage on any thread, then the record written by savePacked.
    std::size_t packCount(bool forGame) const;
    RPackedImage packImage(std::size_t i, bool forGame, RPackScratch& scratch) const;
    bool savePacked(common::CStream& str, bool forGame, const RPackedImage* images) const;
    // How many project blocks this background has packed anew, rather than written as kept.
    std::int64_t packedBlockCount() const { return packedBlocks; }

private:
    bool readRecord(common::CStream& str);
    // Made on first drawing, dropped with the image.
    const CBitmap& shown() const;
    mutable TBitmap24 DDBITMAP;
    // The image's project block last read or written; a changed image has another
    // fingerprint. Copies share it.
    mutable RKeptBlock kept;
    mutable std::int64_t packedBlocks = 0;
};

}  // namespace vorge
