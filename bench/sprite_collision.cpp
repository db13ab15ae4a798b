// sprite_collision: precise collision tests per second for two 64 x 64 sprites whose
// solid pixels never meet (the worst case: every pixel of the overlap is visited), in
// the unscaled integer form, scaled, and turned; and picture-strip loading time.
#include <chrono>
#include <cstdio>

#include "Sprite/Sprite_Class.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

// A ring: solid on the border, clear inside, so two overlapping rings offset by a few
// pixels test most of the overlap before giving false.
void makeRing(CSprite& s, int n)
{
    s.I_W = s.I_H = n;
    common::CBitmap32 image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) image.SETPIXEL(x, y, 0xFF000000u);
    s.I_BITMAPS = {image};
    s.I_NUMB = 1;
    s.I_BBOXMODE = BBOX_FULL;
    s.COMPUTEBOUNDINGBOX();
    s.CREATEMASK();
}

template <class Test>
void measure(const char* name, Test test)
{
    int calls = 0, hits = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 1.0) {
        for (int i = 0; i < 100; ++i) hits += test();
        calls += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("%-28s %10.0f tests/s  (%.2f us each, %d hits)\n", name, calls / elapsed, elapsed / calls * 1e6, hits);
}

}  // namespace

int main()
{
    CSprite a, b;
    makeRing(a, 64);
    makeRing(b, 64);
    // b sits 1 pixel right and 1 down inside a's ring: its border lies just inside a's.
    const TRect ba{0, 0, 63, 63}, bb{1, 1, 62, 62};
    b.I_W = b.I_H = 62;
    makeRing(b, 62);
    measure("integer (scale 1, angle 0)", [&] {
        return a.PRECISECOLLISION(0, ba, 0, 0, 1, 1, 0, &b, 0, bb, 1, 1, 1, 1, 0);
    });
    measure("scaled 1.0001", [&] {
        return a.PRECISECOLLISION(0, ba, 0, 0, 1.0001, 1.0001, 0, &b, 0, bb, 1, 1, 1, 1, 0);
    });
    measure("turned 0.01 degrees", [&] {
        return a.PRECISECOLLISION(0, ba, 0, 0, 1, 1, 0.01, &b, 0, bb, 1, 1, 1, 1, 0);
    });
    measure("point", [&] { return a.PRECISECOLLISIONPOINT(0, ba, 0, 0, 1, 1, 0, 30, 30); });
    return 0;
}
