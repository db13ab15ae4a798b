// Animation_Class.h: TAnimation, the sprite editor's working frames: 24-bit images of one
// size in order, with the transparency flag the image operations are given. Frames come
// from pictures, picture files and GIFs; the list can be edited, saved as a strip, cropped
// and changed as a whole by any one image operation. Animations live in memory only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Support/Support_Bitmap24.h"

namespace vorge {

class TAnimation {
public:
    // No frames, the flag set; sides below 1 become 1.
    TAnimation(std::int32_t w, std::int32_t h);
    // The pictures of a file: every frame of a GIF (by its ".gif" name, in any case), or
    // one picture of any other format. None when the file is missing ("Cannot find the
    // image file " and the name), when a GIF cannot be read ("An Error Occurred Loading the
    // image file " and the name), or silently when another picture cannot be read.
    static std::unique_ptr<TAnimation> CREATEFROMFILE(const std::string& fname);
    // One frame: the picture, at its own size.
    static std::unique_ptr<TAnimation> CREATEFROMGRAPHIC(const CBitmap& picture);

    // The size of every frame.
    std::int32_t I_WIDTH = 1;
    std::int32_t I_HEIGHT = 1;
    std::int32_t I_COUNT = 0;
    // Whether each frame's bottom-left colour counts as transparent.
    bool I_TRANSPARENT = true;
    // I_COUNT frames, each I_WIDTH x I_HEIGHT at 24 bits; room grows 5 frames at a time.
    std::vector<TBitmap24> I_BITMAPS;

    // No frames; the size and the flag stay.
    void CLEAR();
    // A copy of every frame, the size and the flag of OTHER.
    void ASSIGN(const TAnimation& other);
    // The frame itself (the animation keeps it); none outside 0 .. I_COUNT - 1.
    CBitmap* GETBITMAP(std::int32_t index) const;
    void SETTRANSPARENT(bool transparent);

    // A frame made from a picture is the animation's size in BITMAP24_BACKGROUND with the
    // picture drawn at (0, 0), unscaled: a larger picture is cut at the right and bottom.
    // Adding and inserting return false, changing nothing, for no picture and when one
    // more frame would pass BITMAP24_SIZEFITS (a sprite could not hold them).
    bool ADDEMPTY();
    bool ADD(const CBitmap* picture);
    // The index is held to 0 .. I_COUNT first; later frames move up.
    bool INSERTEMPTY(std::int32_t index);
    bool INSERT(std::int32_t index, const CBitmap* picture);
    // These do nothing for an index outside the frames.
    void DELETE(std::int32_t index);
    void REPLACE(std::int32_t index, const CBitmap* picture);
    // Frame IND taken out and put at NEWIND; the frames between move towards IND.
    void MOVE(std::int32_t ind, std::int32_t newind);

    // All frames side by side as one BMP file, written atomically. False, and no file, for
    // no frames or when the file cannot be written.
    bool SAVEASSTRIP(const std::string& fname) const;
    // Cuts every frame to the box around the visible pixels of all frames plus BORDER on
    // every side, each new frame keeping its own transparent colour. A box no wider than
    // one pixel, or no pixel visible at all, changes nothing; so does a size past
    // BITMAP24_SIZEFITS. True when the frames were cut.
    bool CROP(std::int32_t border);

    // Whole-animation transforms: each frame is replaced by the result of one image
    // operation, given I_TRANSPARENT where the operation takes transp, and the size
    // follows the first frame's. They return false and change nothing when the new frames
    // would not fit BITMAP24_SIZEFITS together; without frames they change only the
    // recorded size (RESIZE, STRETCH).
    bool RESIZE(std::int32_t w, std::int32_t h, std::int32_t corner);
    bool STRETCH(std::int32_t w, std::int32_t h, std::int32_t quality);
    bool SHIFT(std::int32_t x, std::int32_t y);
    bool MIRROR();
    bool FLIP();
    bool ROTATE(double angle, std::int32_t quality);
    // The scaled frames keep the frame size, placed at the corner.
    bool SCALE(double xscale, double yscale, std::int32_t quality, std::int32_t corner);
    bool SCALESIZE(std::int32_t w, std::int32_t h, std::int32_t quality, std::int32_t corner);
    bool BW();
    bool SETHUE(std::int32_t hue);
    bool SETHUEPARTIAL(std::int32_t from, std::int32_t till, std::int32_t hue);
    bool SHIFTHUE(std::int32_t hue);
    bool CHANGEVALUE(std::int32_t value);
    bool CHANGESATURATION(std::int32_t sat);
    bool INVERT();
    bool FADE(TGraphicsColor col, std::int32_t amount);
    bool FILTER(std::int32_t w, std::int32_t h, std::span<const double> filter);
    bool TRANSPARENCY(std::int32_t amount);
    bool BLUR(std::int32_t amount);
    bool OUTLINE(TGraphicsColor col, bool inside, bool replace);

private:
    TBitmap24 frameOf(const CBitmap* picture) const;
    bool roomForOneMore();
    bool everyFrame(const std::function<TBitmap24(const CBitmap*)>& operation);
};

}  // namespace vorge
