// image_ops: every 24-bit image operation of the editor on a 1024 x 1024 picture, and
// every animation generator making 32 frames of 256 x 256 from 32. Each figure is the best
// of three rounds in wall-clock milliseconds; the last line is the worst of them all.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchTime.h"
#include "Animation/Animation_Create.h"
#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"

using namespace vorge;

namespace {

// Wraps each operation in a callable that returns a new image or animation, so that one loop per
// table can time, check and print its entries. Pictures made from fixed seeds feed both tables:
// two large ones for the image operations, two sets of frames for the generators. A null or empty
// result is counted and marked in its line, yet the run goes on, and its time still enters the
// worst figure. The exit code is 1 when anything failed.
constexpr int kSide = 1024;
constexpr int kFrameSide = 256;
constexpr int kFrames = 32;
constexpr int kRounds = 3;

// Smooth colours with a little noise, as drawn pictures have, around an area of the
// transparent colour (the bottom-left corner) so that the transparency paths count.
TBitmap24 picture(int w, int h, unsigned seed)
{
    TBitmap24 image = BITMAP24_CREATE(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The unsigned product wraps modulo 2^32, so a seed gives the same picture on every
            // run. The step is also taken for clear pixels, which keeps the noise elsewhere
            // independent of the corner's size.
            seed = seed * 1103515245u + 12345u;
            // Takes the top four bits, 0 to 15, because the low bits of such a generator repeat
            // after a few steps.
            const int noise = int(seed >> 28);
            // For 1024 x 1024 this is columns 0 to 255 of rows 769 to 1023.
            const bool clear = x < w / 4 && y > h - h / 4;
            // Adding noise can pass 255 and wraps: at x = 1023 the ramp is 254, and noise 15 makes
            // 269, stored as 13. The exclusive or in the second value touches only the low four
            // bits and so stays within a byte.
            const TRGB rgb = clear ? TRGB{0, 128, 64}
                                   : TRGB{std::uint8_t((x * 255 / w + noise) & 255), std::uint8_t((y * 255 / h) ^ noise),
                                          std::uint8_t(((x + y) * 255 / (w + h)) + noise)};
            BITMAP24_SETPIXEL(*image, x, y, rgb);
        }
    return image;
}

// Fixes the number of rounds, so that image operations, the bounding box and generators are
// measured alike.
double bestMs(const std::function<void()>& run)
{
    return bench::bestMs(kRounds, run);
}

}  // namespace

int main()
{
    const TBitmap24 image = picture(kSide, kSide, 1);
    const TBitmap24 other = picture(kSide, kSide, 2);
    // Borrowed pointers: image and other own the pictures and must outlive the table below, whose
    // callables refer to these locals.
    const CBitmap* a = image.get();
    const CBitmap* b = other.get();
    // Nine weights for the 3 x 3 filter, adding up to 16, with the largest in the middle.
    const std::vector<double> sharpen = {1, 2, 1, 2, 4, 2, 1, 2, 1};

    using TOperation = std::pair<const char*, std::function<TBitmap24()>>;
    const TOperation operations[] = {
        {"createcopy", [&] { return BITMAP24_CREATECOPY(a); }},
        {"resize 1200x900 anchor 5", [&] { return BITMAP24_RESIZE(a, 1200, 900, 5); }},
        {"stretch 2048x2048 quality 1", [&] { return BITMAP24_STRETCH(a, 2048, 2048, 1, true); }},
        {"stretch 2048x2048 quality 5", [&] { return BITMAP24_STRETCH(a, 2048, 2048, 5, true); }},
        {"stretch 700x700 quality 5", [&] { return BITMAP24_STRETCH(a, 700, 700, 5, true); }},
        {"scale 0.5 quality 3", [&] { return BITMAP24_SCALE(a, 0.5, 0.5, 3, 5, false, true); }},
        {"scalesize 1500x800 quality 3", [&] { return BITMAP24_SCALESIZE(a, 1500, 800, 3, 5, false, true); }},
        {"shift 100,-50", [&] { return BITMAP24_SHIFT(a, 100, -50); }},
        {"mirror", [&] { return BITMAP24_MIRROR(a); }},
        {"flip", [&] { return BITMAP24_FLIP(a); }},
        {"rotate180", [&] { return BITMAP24_ROTATE180(a); }},
        {"rotate90", [&] { return BITMAP24_ROTATE90(a, true, false); }},
        {"rotate 33 quality 9", [&] { return BITMAP24_ROTATE(a, 33, 9, true); }},
        {"rotate_laz 45", [&] { return BITMAP24_ROTATE_LAZ(a, 0, 0, 45); }},
        {"colorselector", [&] { return BITMAP24_CREATECOLORSELECTOR(kSide, kSide); }},
        {"colorselector2", [&] { return BITMAP24_CREATECOLORSELECTOR2(kSide, kSide); }},
        {"bw", [&] { return BITMAP24_BW(a, true); }},
        {"invert", [&] { return BITMAP24_INVERT(a); }},
        {"sethue", [&] { return BITMAP24_SETHUE(a, 100, true); }},
        {"sethuepartial", [&] { return BITMAP24_SETHUEPARTIAL(a, 250, 10, 100, true); }},
        {"shifthue", [&] { return BITMAP24_SHIFTHUE(a, 40, true); }},
        {"changevalue", [&] { return BITMAP24_CHANGEVALUE(a, 200, true); }},
        {"changesaturation", [&] { return BITMAP24_CHANGESATURATION(a, 60, true); }},
        {"fade", [&] { return BITMAP24_FADE(a, 0x0000FF, 100, true); }},
        {"changecolor", [&] { return BITMAP24_CHANGECOLOR(a, 0x004080, 0xFFFFFF); }},
        {"transparency 128", [&] { return BITMAP24_TRANSPARENCY(a, 128); }},
        {"filter 3x3", [&] { return BITMAP24_FILTER(a, 3, 3, sharpen, true); }},
        {"blur 9", [&] { return BITMAP24_BLUR(a, 9, true); }},
        {"overlay", [&] { return BITMAP24_OVERLAY(a, b, 64); }},
        {"blend", [&] { return BITMAP24_BLEND(a, b, 100, true); }},
        {"morph", [&] { return BITMAP24_MORPH(a, b, 100, true); }},
        {"outline", [&] { return BITMAP24_OUTLINE(a, 0xFFFFFF, false, false); }},
    };

    double worst = 0;
    int failed = 0;
    for (const auto& [name, operation] : operations) {
        bool ok = true;
        // The result is a temporary, so letting go of it falls within the measured time. Each
        // round overwrites ok, which therefore tells of the last round. The capture gives the
        // structured binding a name of its own, as C++17 lambdas cannot capture one directly.
        const double ms = bestMs([&ok, &run = operation] { ok = run() != nullptr; });
        if (!ok) ++failed;
        std::printf("%-34s %8.2f ms%s\n", name, ms, ok ? "" : "  (no image)");
        worst = std::max(worst, ms);
    }
    // Timed outside the table, whose callables must return a bitmap; there is no success test
    // here, so it cannot raise the failure count.
    const double boxMs = bestMs([&] { BITMAP24_BOUNDINGBOX(a); });
    std::printf("%-34s %8.2f ms\n", "boundingbox", boxMs);
    worst = std::max(worst, boxMs);

    TAnimation frames(kFrameSide, kFrameSide), second(kFrameSide, kFrameSide);
    for (int i = 0; i < kFrames; ++i) {
        // The picture lasts only until the end of this statement, so the pointer is good for this
        // call alone. Seeds 10 to 41 here and 100 to 131 below keep the two animations different.
        frames.ADD(picture(kFrameSide, kFrameSide, 10 + i).get());
        second.ADD(picture(kFrameSide, kFrameSide, 100 + i).get());
    }
    using TGenerator = std::pair<const char*, std::function<std::unique_ptr<TAnimation>()>>;
    const TGenerator generators[] = {
        {"setlength", [&] { return ANIMATION_SETLENGTH(frames, kFrames); }},
        {"stretch", [&] { return ANIMATION_STRETCH(frames, kFrames); }},
        {"reverse", [&] { return ANIMATION_REVERSE(frames); }},
        {"addreverse", [&] { return ANIMATION_ADDREVERSE(frames); }},
        {"translate", [&] { return ANIMATION_TRANSLATE(frames, kFrames, 100, 30); }},
        {"rotate", [&] { return ANIMATION_ROTATE(frames, kFrames, 3, 360); }},
        {"colorize", [&] { return ANIMATION_COLORIZE(frames, kFrames, 100); }},
        {"fadetocolor", [&] { return ANIMATION_FADETOCOLOR(frames, kFrames, 0x00FFFF); }},
        {"shrink", [&] { return ANIMATION_SHRINK(frames, kFrames, 3, 5); }},
        {"grow", [&] { return ANIMATION_GROW(frames, kFrames, 3, 5); }},
        {"disappear", [&] { return ANIMATION_DISAPPEAR(frames, kFrames); }},
        {"flatten", [&] { return ANIMATION_FLATTEN(frames, kFrames, 3, 8); }},
        {"raise", [&] { return ANIMATION_RAISE(frames, kFrames, 3, 4); }},
        {"overlay", [&] { return ANIMATION_OVERLAY(frames, second, kFrames); }},
        {"morph", [&] { return ANIMATION_MORPH(frames, second, kFrames); }},
    };
    for (const auto& [name, generator] : generators) {
        bool ok = true;
        const double ms = bestMs([&ok, &run = generator] {
            const auto result = run();
            // The null test must come first, since the count is read through the pointer.
            ok = result != nullptr && result->I_COUNT > 0;
        });
        if (!ok) ++failed;
        std::printf("generator %-24s %8.2f ms%s\n", name, ms, ok ? "" : "  (no frames)");
        worst = std::max(worst, ms);
    }
    std::printf("image_ops_worst_ms_1024=%.2f\n", worst);
    return failed == 0 ? 0 : 1;
}
