// Sprite_Class.h: CSprite, the editor's sprite: sub-images of one size with an origin, a
// bounding box and its mode, and the transparent, smooth and preload flags; its project
// and game records, picture and GIF import, drawing on a canvas and its tree icon.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sprite/Sprite_Record.h"
#include "Support/Support_Bitmap24.h"

namespace vorge {

inline constexpr std::int32_t BBOX_AUTOMATIC = 0;
inline constexpr std::int32_t BBOX_FULL = 1;
inline constexpr std::int32_t BBOX_MANUAL = 2;

class CSprite {
public:
    CSprite() { CLEAR(); }

    std::int32_t BBOXMODE = BBOX_AUTOMATIC;
    common::TRect BBOX;
    std::int32_t NUMB = 0;
    std::int32_t W = 32;
    std::int32_t H = 32;
    std::int32_t XORIG = 0;
    std::int32_t YORIG = 0;
    bool COLCHECK = true;
    // Held decoded; every one is W x H at 24 bits.
    std::vector<CBitmap> BITMAPS;
    bool TRANSP = true;
    bool I_SMOOTH = false;
    bool I_PRELOAD = true;
    TGraphicsColor TCOL = 0xFFFFFF;

    void CLEAR();
    void CLEARIMAGES();
    // Appends a copy of a 24-bit image; anything else is refused with a message.
    void ADDBITMAP(const CBitmap* bitmap);
    void ASSIGN(const CSprite& other);
    // New images the caller owns; none for an index outside 0 .. NUMB - 1.
    TBitmap24 GETBITMAPDI(std::int32_t i) const;
    TBitmap24 GETBITMAPDD(std::int32_t i) const;
    // Sub-image 0 with its origin at (x, y).
    void DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y) const;
    void SETTRANSPARENT(bool transparent);
    void COMPUTETRANSPARENTCOLOR();
    void COMPUTEBOUNDINGBOX();
    bool LOADFROMFILE(const std::string& fname);
    bool LOADGIFFROMFILE(const std::string& fname);
    TBitmap24 GETICON() const;
    // The project record (versions 400 to 542); false for another version or damaged data.
    bool LOADFROMSTREAM(common::CStream& str);
    // The project record, or with forGame the game record the runner reads.
    bool SAVETOSTREAM(common::CStream& str, bool forGame) const;
    // What the game record holds: the images at 32 bits, transparent and smoothed as set.
    common::RSpriteRecord gameRecord() const;

    // SAVETOSTREAM in two steps, so that a list packs the pictures of many sprites on every
    // core: each of the packCount pictures packed by packImage (which only reads, and may run
    // on any thread), then the record written with them by savePacked. A project picture
    // unchanged since it was read or last written keeps its block.
    std::size_t packCount(bool forGame) const;
    RPackedImage packImage(std::size_t i, bool forGame, RPackScratch& scratch) const;
    bool savePacked(common::CStream& str, bool forGame, const RPackedImage* images) const;
    // How many project blocks this sprite has packed anew, rather than written as kept.
    std::int64_t packedBlockCount() const { return packedBlocks; }

private:
    bool readRecord(common::CStream& str);
    // gameRecord() without its images.
    common::RSpriteRecord gameRecordHead() const;
    // The kept block of an image of this fingerprint, first looked for at its own index;
    // none when no kept block holds it.
    const RKeptBlock* keptFor(std::size_t i, const RImagePrint& print) const;
    mutable TBitmap24 DDBITMAP;
    // The project blocks last read or written, by image; images that changed since have
    // another fingerprint. A save replaces them by the blocks it wrote.
    mutable std::vector<RKeptBlock> kept;
    mutable std::int64_t packedBlocks = 0;
};


}  // namespace vorge
