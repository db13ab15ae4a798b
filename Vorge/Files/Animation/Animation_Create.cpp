// Animation_Create.cpp: the animation generators, each a loop over the frames it makes.
#include "Animation/Animation_Create.h"

#include <algorithm>
#include <cmath>

#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"

namespace vorge {

namespace {

// An animation of A's size and flag without frames, or none when COUNT frames of that size
// would not fit.
std::unique_ptr<TAnimation> emptyLike(const TAnimation& a, std::int64_t count)
{
    if (!BITMAP24_SIZEFITS(a.I_WIDTH, a.I_HEIGHT, count)) return nullptr;
    auto out = std::make_unique<TAnimation>(a.I_WIDTH, a.I_HEIGHT);
    out->I_TRANSPARENT = a.I_TRANSPARENT;
    return out;
}

std::unique_ptr<TAnimation> copyOf(const TAnimation& a)
{
    auto out = std::make_unique<TAnimation>(a.I_WIDTH, a.I_HEIGHT);
    out->ASSIGN(a);
    return out;
}

// N frames, frame i being A's frame PICK(i).
template <class TPick>
std::unique_ptr<TAnimation> picked(const TAnimation& a, std::int32_t n, TPick pick)
{
    // An empty source has to leave before the loop: there is no frame to index, and the pick in
    // ANIMATION_SETLENGTH would divide by 0.
    auto out = emptyLike(a, a.I_COUNT == 0 ? 0 : n);
    if (!out || a.I_COUNT == 0) return out;
    for (std::int32_t i = 0; i < n; ++i) out->ADD(a.I_BITMAPS[pick(i)].get());
    return out;
}

// N frames (at least 1), frame i the image MAKE (i, S(i)) returns; none when an operation
// refuses its result.
template <class TMake>
std::unique_ptr<TAnimation> made(const TAnimation& a, std::int32_t n, TMake make)
{
    // Only this copy of n is raised, so a caller whose MAKE divides by n has to raise its own
    // first.
    n = std::max(n, 1);
    auto out = emptyLike(a, a.I_COUNT == 0 ? 0 : n);
    if (!out || a.I_COUNT == 0) return out;
    for (std::int32_t i = 0; i < n; ++i) {
        const TBitmap24 image = make(i, a.I_BITMAPS[i % a.I_COUNT].get());
        // One refused image drops the whole result, with the frames added so far, so the count is
        // n or there is no animation.
        if (!image) return nullptr;
        out->ADD(image.get());
    }
    return out;
}

// The step amount of frame i of n out of 256, from 0 at the first to 256 at the last.
std::int32_t stepOf(std::int32_t i, std::int32_t n)
{
    // Needs n of at least 2, which the callers ensure by returning a copy below that. For n = 4
    // the steps are 0, 85, 171 and 256. The 256.0 keeps the product out of integer arithmetic,
    // where a large i would overflow.
    return static_cast<std::int32_t>(std::nearbyint(256.0 * i / (n - 1)));
}

// S(i) scaled by (sx (i), sy (i)) inside the frame size.
template <class TScale>
std::unique_ptr<TAnimation> scaled(const TAnimation& a, std::int32_t n, std::int32_t quality, std::int32_t corner,
                                   TScale scales)
{
    const bool t = a.I_TRANSPARENT;
    // SCALES divides by n, so n is raised before the lambda captures it.
    n = std::max(n, 1);
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        const auto [sx, sy] = scales(i, n);
        return BITMAP24_SCALE(frame, sx, sy, quality, corner, false, t);
    });
}

bool heightOnly(std::int32_t corner) { return corner == 2 || corner == 8; }

}  // namespace

std::unique_ptr<TAnimation> ANIMATION_SETLENGTH(const TAnimation& a, std::int32_t n)
{
    const std::int32_t c = a.I_COUNT;
    return picked(a, std::max(n, 1), [c](std::int32_t i) { return i % c; });
}

std::unique_ptr<TAnimation> ANIMATION_STRETCH(const TAnimation& a, std::int32_t n)
{
    const std::int64_t c = a.I_COUNT;
    n = std::max(n, 1);
    // With c = 3 and n = 5 the picks are 0, 0, 1, 1, 2; with c = 4 and n = 2 they are 0 and 2. C
    // is 64-bit so that the product cannot overflow, and i below n keeps the quotient below c.
    return picked(a, n, [c, n](std::int32_t i) { return static_cast<std::int32_t>(i * c / n); });
}

std::unique_ptr<TAnimation> ANIMATION_REVERSE(const TAnimation& a)
{
    const std::int32_t c = a.I_COUNT;
    return picked(a, c, [c](std::int32_t i) { return c - 1 - i; });
}

std::unique_ptr<TAnimation> ANIMATION_ADDREVERSE(const TAnimation& a)
{
    const std::int32_t c = a.I_COUNT;
    // For c = 3 the picks are 0, 1, 2, 2, 1, 0: the last frame stands twice at the turn, and the
    // first twice where a loop restarts.
    return picked(a, 2 * c, [c](std::int32_t i) { return i < c ? i : 2 * c - 1 - i; });
}

std::unique_ptr<TAnimation> ANIMATION_TRANSLATE(const TAnimation& a, std::int32_t n, std::int32_t dx, std::int32_t dy)
{
    n = std::max(n, 1);
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        const auto along = [&](std::int32_t d) {
            // For d = 10 and n = 4 the offsets are 0, 2, 5 and 8, as 2.5 and 7.5 go to the even
            // neighbour. The full distance would come at i = n, one frame past the end.
            return static_cast<std::int32_t>(std::nearbyint(double(std::int64_t(i) * d) / n));
        };
        return BITMAP24_SHIFT(frame, along(dx), along(dy));
    });
}

std::unique_ptr<TAnimation> ANIMATION_ROTATE(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                             std::int32_t deg)
{
    const bool t = a.I_TRANSPARENT;
    n = std::max(n, 1);
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        // A turn of 360 degrees in 4 frames gives 0, 90, 180 and 270, so a loop does not show the
        // starting position twice.
        return BITMAP24_ROTATE(frame, double(std::int64_t(i) * deg) / n, quality, t);
    });
}

std::unique_ptr<TAnimation> ANIMATION_COLORIZE(const TAnimation& a, std::int32_t n, std::int32_t hue)
{
    if (n < 2) return copyOf(a);
    const bool t = a.I_TRANSPARENT;
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        const TBitmap24 coloured = BITMAP24_SETHUE(frame, hue, t);
        return BITMAP24_MORPH(frame, coloured.get(), stepOf(i, n), t);
    });
}

std::unique_ptr<TAnimation> ANIMATION_FADETOCOLOR(const TAnimation& a, std::int32_t n, TGraphicsColor col)
{
    if (n < 2) return copyOf(a);
    const bool t = a.I_TRANSPARENT;
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) { return BITMAP24_FADE(frame, col, stepOf(i, n), t); });
}

std::unique_ptr<TAnimation> ANIMATION_SHRINK(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                             std::int32_t corner)
{
    return scaled(a, n, quality, corner, [](std::int32_t i, std::int32_t count) {
        // For n = 4 the scales are 1, 0.75, 0.5 and 0.25; as i stays below n, none reaches 0.
        const double s = 1 - double(i) / count;
        return std::pair{s, s};
    });
}

std::unique_ptr<TAnimation> ANIMATION_GROW(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                           std::int32_t corner)
{
    return scaled(a, n, quality, corner, [](std::int32_t i, std::int32_t count) {
        // The scales of ANIMATION_SHRINK in opposite order, ending at full size, while the source
        // frames still run forwards.
        const double s = double(i + 1) / count;
        return std::pair{s, s};
    });
}

std::unique_ptr<TAnimation> ANIMATION_DISAPPEAR(const TAnimation& a, std::int32_t n)
{
    n = std::max(n, 1);
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        return BITMAP24_TRANSPARENCY(frame, static_cast<std::int32_t>(256 * std::int64_t(i) / n));
    });
}

std::unique_ptr<TAnimation> ANIMATION_FLATTEN(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                              std::int32_t corner)
{
    const bool tall = heightOnly(corner);
    return scaled(a, n, quality, corner, [tall](std::int32_t i, std::int32_t count) {
        const double s = 1 - double(i) / count;
        // The side left alone gets exactly 1.0. For n = 2, corner 2 gives (1, 1) then (1, 0.5),
        // and corner 4 gives (1, 1) then (0.5, 1).
        return tall ? std::pair{1.0, s} : std::pair{s, 1.0};
    });
}

std::unique_ptr<TAnimation> ANIMATION_RAISE(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                            std::int32_t corner)
{
    const bool tall = heightOnly(corner);
    return scaled(a, n, quality, corner, [tall](std::int32_t i, std::int32_t count) {
        const double s = double(i + 1) / count;
        return tall ? std::pair{1.0, s} : std::pair{s, 1.0};
    });
}

std::unique_ptr<TAnimation> ANIMATION_OVERLAY(const TAnimation& a, const TAnimation& b, std::int32_t n)
{
    // An empty B must be turned away here, since made() only looks at A's count and i % b.I_COUNT
    // would divide by 0.
    if (b.I_COUNT == 0) return emptyLike(a, 0);
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        // The two indices wrap separately: with 2 frames in A, 3 in B and n = 6, each pairing
        // comes up once.
        return BITMAP24_OVERLAY(frame, b.I_BITMAPS[i % b.I_COUNT].get(), 0);
    });
}

std::unique_ptr<TAnimation> ANIMATION_MORPH(const TAnimation& a, const TAnimation& b, std::int32_t n)
{
    // Tested before the copy below, so that an empty B gives no frames even for n below 2.
    if (a.I_COUNT == 0 || b.I_COUNT == 0) return emptyLike(a, 0);
    if (n < 2) return copyOf(a);
    const bool t = a.I_TRANSPARENT;
    return made(a, n, [&](std::int32_t i, const CBitmap* frame) {
        return BITMAP24_MORPH(frame, b.I_BITMAPS[i % b.I_COUNT].get(), stepOf(i, n), t);
    });
}

}  // namespace vorge
