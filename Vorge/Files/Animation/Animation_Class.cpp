// Animation_Class.cpp: the sprite editor's frame list, its picture and GIF import, the
// strip file, cropping and the whole-animation transforms.
#include "Animation/Animation_Class.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <filesystem>
#include <string_view>

#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"

namespace vorge {

namespace {

// The list grows by this many frames when it is full.
constexpr std::size_t kGrowth = 5;

}  // namespace

// A size below 1 is raised to 1, so even an animation without frames has a usable size for the
// frames added later.
TAnimation::TAnimation(std::int32_t w, std::int32_t h) : I_WIDTH(std::max(w, 1)), I_HEIGHT(std::max(h, 1)) {}

// Returns null on failure, and the caller owns the result. A GIF gives one frame for each picture
// in it, while another format goes through CREATEFROMGRAPHIC and gives an animation of the
// picture's own size.
std::unique_ptr<TAnimation> TAnimation::CREATEFROMFILE(const std::string& fname)
{
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // file, as a folder does.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fname, error)) {
        common::SHOWMESSAGE("Cannot find the image file " + fname, common::TDialogKind::Error);
        return nullptr;
    }
    if (BITMAP24_ISGIFNAME(fname)) {
        std::vector<CBitmap> frames;
        if (!BITMAP24_LOADGIFFROMFILE(fname, frames)) {
            common::SHOWMESSAGE("An Error Occurred Loading the image file " + fname, common::TDialogKind::Error);
            return nullptr;
        }
        // The first frame sets the animation's size. The bitmaps are moved in without passing
        // through INSERT, so I_COUNT has to be set by hand below.
        auto out = std::make_unique<TAnimation>(frames[0].width(), frames[0].height());
        out->I_BITMAPS.reserve(frames.size());
        for (CBitmap& frame : frames) out->I_BITMAPS.push_back(std::make_unique<CBitmap>(std::move(frame)));
        out->I_COUNT = static_cast<std::int32_t>(out->I_BITMAPS.size());
        return out;
    }
    // Other pictures are the caller's to report.
    const TBitmap24 picture = BITMAP24_LOADFROMFILE(fname);
    if (!picture) return nullptr;
    return CREATEFROMGRAPHIC(*picture);
}

std::unique_ptr<TAnimation> TAnimation::CREATEFROMGRAPHIC(const CBitmap& picture)
{
    auto out = std::make_unique<TAnimation>(picture.width(), picture.height());
    out->ADD(&picture);
    return out;
}

// Drops the frames only; the size and the transparency setting stay for the frames added next.
void TAnimation::CLEAR()
{
    I_BITMAPS.clear();
    I_COUNT = 0;
}

void TAnimation::ASSIGN(const TAnimation& other)
{
    // Without this, CLEAR would destroy the very frames about to be copied.
    if (&other == this) return;
    CLEAR();
    I_WIDTH = other.I_WIDTH;
    I_HEIGHT = other.I_HEIGHT;
    I_TRANSPARENT = other.I_TRANSPARENT;
    I_BITMAPS.reserve(other.I_BITMAPS.capacity());
    // Each bitmap is duplicated, so later edits to one animation do not show in the other.
    for (const TBitmap24& frame : other.I_BITMAPS) I_BITMAPS.push_back(std::make_unique<CBitmap>(*frame));
    I_COUNT = other.I_COUNT;
}

// The list keeps ownership. The pointer survives insertions and moves, which shift only the owning
// pointers, but not DELETE, REPLACE, CLEAR or a transform of that frame.
CBitmap* TAnimation::GETBITMAP(std::int32_t index) const
{
    if (index < 0 || index >= I_COUNT) return nullptr;
    return I_BITMAPS[index].get();
}

// Changes no pixels: the flag is handed to those transforms that take it, such as STRETCH and
// BLUR.
void TAnimation::SETTRANSPARENT(bool transparent) { I_TRANSPARENT = transparent; }

// Makes a new bitmap of exactly the animation's size, which keeps all inserted frames alike. The
// picture goes at the top left, and where it is smaller the background colour shows; null gives a
// plain background frame.
TBitmap24 TAnimation::frameOf(const CBitmap* picture) const
{
    TBitmap24 frame = BITMAP24_CREATECOLOR(I_WIDTH, I_HEIGHT, BITMAP24_BACKGROUND);
    if (picture != nullptr) BITMAP24_DRAW(*frame, 0, 0, *picture, false);
    return frame;
}

// Must come before each insertion: it refuses a frame that would take the animation past the size
// limit, and otherwise makes sure the list has a free slot.
bool TAnimation::roomForOneMore()
{
    if (!BITMAP24_SIZEFITS(I_WIDTH, I_HEIGHT, std::int64_t(I_COUNT) + 1)) return false;
    if (I_BITMAPS.size() == I_BITMAPS.capacity()) I_BITMAPS.reserve(I_BITMAPS.capacity() + kGrowth);
    return true;
}

bool TAnimation::ADDEMPTY() { return INSERTEMPTY(I_COUNT); }

bool TAnimation::ADD(const CBitmap* picture) { return INSERT(I_COUNT, picture); }

bool TAnimation::INSERTEMPTY(std::int32_t index)
{
    if (!roomForOneMore()) return false;
    // An index out of range is not refused: with 3 frames, -2 inserts at the front and 9 at the
    // end.
    index = std::clamp(index, 0, I_COUNT);
    I_BITMAPS.insert(I_BITMAPS.begin() + index, frameOf(nullptr));
    ++I_COUNT;
    return true;
}

bool TAnimation::INSERT(std::int32_t index, const CBitmap* picture)
{
    if (picture == nullptr || !roomForOneMore()) return false;
    index = std::clamp(index, 0, I_COUNT);
    // The picture is copied, so it may be one of this animation's own frames, and the caller keeps
    // it.
    I_BITMAPS.insert(I_BITMAPS.begin() + index, frameOf(picture));
    ++I_COUNT;
    return true;
}

void TAnimation::DELETE(std::int32_t index)
{
    if (index < 0 || index >= I_COUNT) return;
    I_BITMAPS.erase(I_BITMAPS.begin() + index);
    --I_COUNT;
}

void TAnimation::REPLACE(std::int32_t index, const CBitmap* picture)
{
    if (index < 0 || index >= I_COUNT || picture == nullptr) return;
    // The new frame is complete before the old one is freed, so the picture may be the frame being
    // replaced.
    I_BITMAPS[index] = frameOf(picture);
}

// NEWIND is the place the frame has afterwards. From A B C D, moving 0 to 2 gives B C A D, and
// moving 3 to 1 gives A D B C; the frames between shift by one.
void TAnimation::MOVE(std::int32_t ind, std::int32_t newind)
{
    if (ind < 0 || ind >= I_COUNT || newind < 0 || newind >= I_COUNT || ind == newind) return;
    const auto from = I_BITMAPS.begin() + ind, to = I_BITMAPS.begin() + newind;
    if (ind < newind)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

bool TAnimation::SAVEASSTRIP(const std::string& fname) const
{
    if (I_COUNT == 0) return false;
    // Worked out in 64 bits so that the check below sees the true width. Once it passes, i *
    // I_WIDTH cannot overflow either: 4 frames of 32 make 128, with the last at 96.
    const std::int64_t width = std::int64_t(I_COUNT) * I_WIDTH;
    if (width > INT_MAX) return false;
    TBitmap24 strip = BITMAP24_CREATECOLOR(static_cast<std::int32_t>(width), I_HEIGHT, BITMAP24_BACKGROUND);
    for (std::int32_t i = 0; i < I_COUNT; ++i) BITMAP24_DRAW(*strip, i * I_WIDTH, 0, *I_BITMAPS[i], false);
    const std::vector<std::uint8_t> bytes = strip->saveBMP();
    return common::FILE_WRITEATOMIC(fname,
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Cuts all frames to one shared box, so the picture does not jump between frames, then adds BORDER
// pixels on each side. A negative border trims further. When it returns false nothing has changed.
bool TAnimation::CROP(std::int32_t border)
{
    // Starts inside out, so that the first frame's box replaces it and later ones can only widen
    // it.
    common::TRect box{I_WIDTH - 1, I_HEIGHT - 1, 0, 0};
    for (const TBitmap24& frame : I_BITMAPS) {
        const common::TRect mine = BITMAP24_BOUNDINGBOX(frame.get());
        box.left = std::min(box.left, mine.left);
        box.top = std::min(box.top, mine.top);
        box.right = std::max(box.right, mine.right);
        box.bottom = std::max(box.bottom, mine.bottom);
    }
    if (box.right <= box.left || box.bottom < box.top) return false;
    // The edges were inclusive and become exclusive here. Columns 10 to 19 give right = 20 and a
    // width of 10, or 14 with a border of 2.
    ++box.right;
    ++box.bottom;
    const std::int64_t w = std::int64_t(box.right - box.left) + 2 * std::int64_t(border);
    const std::int64_t h = std::int64_t(box.bottom - box.top) + 2 * std::int64_t(border);
    // A border that leaves nothing keeps one pixel.
    const auto side = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, INT_MAX)); };
    if (!BITMAP24_SIZEFITS(side(w), side(h), I_COUNT)) return false;
    for (TBitmap24& frame : I_BITMAPS) {
        // The colour is read from the old frame, so each frame's border is filled with its own
        // transparent colour.
        TBitmap24 cut = BITMAP24_CREATECOLOR(side(w), side(h), BITMAP24_TRANSPARENTCOLOR(frame.get()));
        BITMAP24_DRAWPART(*cut, border, border, *frame, box, false);
        frame = std::move(cut);
    }
    I_WIDTH = side(w);
    I_HEIGHT = side(h);
    return true;
}

// Runs OPERATION on each frame in turn and takes over the size it gives. The operation must return
// a new bitmap, of the same size for every frame. A null or too large first result returns false
// with the animation untouched; without frames it succeeds and the size stays.
bool TAnimation::everyFrame(const std::function<TBitmap24(const CBitmap*)>& operation)
{
    if (I_COUNT == 0) return true;
    // The first frame shows the new size before anything changes; the rest are alike.
    TBitmap24 first = operation(I_BITMAPS[0].get());
    if (!first || !BITMAP24_SIZEFITS(first->width(), first->height(), I_COUNT)) return false;
    I_WIDTH = first->width();
    I_HEIGHT = first->height();
    I_BITMAPS[0] = std::move(first);
    for (std::int32_t i = 1; i < I_COUNT; ++i) {
        TBitmap24 next = operation(I_BITMAPS[i].get());
        assert(next && next->width() == I_WIDTH && next->height() == I_HEIGHT);
        I_BITMAPS[i] = std::move(next);
    }
    return true;
}

bool TAnimation::RESIZE(std::int32_t w, std::int32_t h, std::int32_t corner)
{
    // With no frame to work on, only the stored size changes, and frames added later take it.
    if (I_COUNT == 0) {
        if (!BITMAP24_SIZEFITS(std::max(w, 1), std::max(h, 1), 0)) return false;
        I_WIDTH = std::max(w, 1);
        I_HEIGHT = std::max(h, 1);
        return true;
    }
    return everyFrame([=](const CBitmap* f) { return BITMAP24_RESIZE(f, w, h, corner); });
}

bool TAnimation::STRETCH(std::int32_t w, std::int32_t h, std::int32_t quality)
{
    // Without frames there are no pixels to stretch, so this is just a change of size and the
    // corner has no effect.
    if (I_COUNT == 0) return RESIZE(w, h, 0);
    // A local copy lets the lambda capture the flag by value instead of reaching it through the
    // object; the other transforms do the same.
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_STRETCH(f, w, h, quality, t); });
}

bool TAnimation::SHIFT(std::int32_t x, std::int32_t y)
{
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SHIFT(f, x, y); });
}

// Needs no lambda, since the function takes nothing but the frame; FLIP and INVERT work the same
// way.
bool TAnimation::MIRROR() { return everyFrame(BITMAP24_MIRROR); }

bool TAnimation::FLIP() { return everyFrame(BITMAP24_FLIP); }

bool TAnimation::ROTATE(double angle, std::int32_t quality)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_ROTATE(f, angle, quality, t); });
}

// The factors apply to each frame's present size, and everyFrame then stores the size that
// results; SCALESIZE takes the size in pixels instead.
bool TAnimation::SCALE(double xscale, double yscale, std::int32_t quality, std::int32_t corner)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SCALE(f, xscale, yscale, quality, corner, false, t); });
}

bool TAnimation::SCALESIZE(std::int32_t w, std::int32_t h, std::int32_t quality, std::int32_t corner)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SCALESIZE(f, w, h, quality, corner, false, t); });
}

bool TAnimation::BW()
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_BW(f, t); });
}

bool TAnimation::SETHUE(std::int32_t hue)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SETHUE(f, hue, t); });
}

bool TAnimation::SETHUEPARTIAL(std::int32_t from, std::int32_t till, std::int32_t hue)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SETHUEPARTIAL(f, from, till, hue, t); });
}

bool TAnimation::SHIFTHUE(std::int32_t hue)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_SHIFTHUE(f, hue, t); });
}

bool TAnimation::CHANGEVALUE(std::int32_t value)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_CHANGEVALUE(f, value, t); });
}

bool TAnimation::CHANGESATURATION(std::int32_t sat)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_CHANGESATURATION(f, sat, t); });
}

bool TAnimation::INVERT() { return everyFrame(BITMAP24_INVERT); }

bool TAnimation::FADE(TGraphicsColor col, std::int32_t amount)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_FADE(f, col, amount, t); });
}

// The span only refers to the caller's weights, which is enough because the lambda is finished
// with before this returns.
bool TAnimation::FILTER(std::int32_t w, std::int32_t h, std::span<const double> filter)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_FILTER(f, w, h, filter, t); });
}

// Does not pass on I_TRANSPARENT, so the setting has no influence here, nor in OUTLINE.
bool TAnimation::TRANSPARENCY(std::int32_t amount)
{
    return everyFrame([=](const CBitmap* f) { return BITMAP24_TRANSPARENCY(f, amount); });
}

bool TAnimation::BLUR(std::int32_t amount)
{
    const bool t = I_TRANSPARENT;
    return everyFrame([=](const CBitmap* f) { return BITMAP24_BLUR(f, amount, t); });
}

bool TAnimation::OUTLINE(TGraphicsColor col, bool inside, bool replace)
{
    return everyFrame([=](const CBitmap* f) { return BITMAP24_OUTLINE(f, col, inside, replace); });
}

}  // namespace vorge
