// The built-in transition frames and the kind bindings, over the recording device.
#include "Graphics/Graphics_Transition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Graphics_Surface.h"
#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

namespace {

// A drawn quad: its top-left corner and size on the screen, its texture and alpha byte.
struct RQuad {
    unsigned texture;
    double x, y, w, h;
    int alpha;
};

class TransitionFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = &freshGraphics();
        SURF1 = GR_SURFACE_CREATE(640, 480);
        SURF2 = GR_SURFACE_CREATE(640, 480);
        // Recorded draws carry device texture numbers, not surface ids, so both are looked up here
        // for the cases to compare with.
        oldTexture = unsigned(TEX_TEXTURES()[GR_SURFACE_GET_TEXTURE(SURF1)].TEX);
        newTexture = unsigned(TEX_TEXTURES()[GR_SURFACE_GET_TEXTURE(SURF2)].TEX);
    }
    void TearDown() override
    {
        // Surfaces and the step count outlive a test; without these resets the 80 steps or other
        // settings of one test would reach the next.
        GR_SURFACE_INIT();
        GR_TRANSITION_INIT();
    }
    std::vector<RQuad> frame(std::int32_t kind, double frac)
    {
        device->draws.clear();
        TRANSBUILTINPERFORM(kind, frac);
        // Quads still held back by the context reach device->draws only through this flush, so it
        // has to come before the reading.
        GR_CONTEXT().flush();
        std::vector<RQuad> quads;
        for (const RRecordedDraw& d : device->draws)
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                const RDeviceVertex* v = &d.vertices[i];
                // Sizes are edge lengths, from corner 0 to corners 1 and 3, so they hold for
                // turned quads too, while x and y are wherever corner 0 ended up. Alpha is the top
                // byte of the colour.
                quads.push_back({d.texture, v[0].x, v[0].y, std::hypot(v[1].x - v[0].x, v[1].y - v[0].y),
                                 std::hypot(v[3].x - v[0].x, v[3].y - v[0].y), int(v[0].rgba >> 24)});
            }
        return quads;
    }
    CRecordingDevice* device = nullptr;
    unsigned oldTexture = 0, newTexture = 0;
};

TEST_F(TransitionFrames, BuiltInKindsAtTheirFractions)
{
    const unsigned o = oldTexture, n = newTexture;
    struct Case {
        std::int32_t kind;
        double frac;
        std::vector<RQuad> quads;
    };
    // Quads are listed in drawing order. At 0.25 a quarter of 640 is 160, so the new picture
    // starts at 480: kind 2 draws it 160 wide, kind 7 slides it in at full width, and kind 15 also
    // pushes the old one to -160. Kind 21 fades the old picture out by 0.5, then the new one in:
    // at 0.75 it is half opaque, 127.5 rounded to 128. Kind 22 draws nothing.
    const std::vector<Case> cases = {
        {1, 0, {{o, 0, 0, 640, 480, 255}, {n, 0, 0, 0, 480, 255}}},
        {1, 1, {{o, 0, 0, 640, 480, 255}, {n, 0, 0, 640, 480, 255}}},
        {2, 0.25, {{o, 0, 0, 640, 480, 255}, {n, 480, 0, 160, 480, 255}}},
        {7, 0.25, {{o, 0, 0, 640, 480, 255}, {n, 480, 0, 640, 480, 255}}},
        {15, 0.25, {{o, -160, 0, 640, 480, 255}, {n, 480, 0, 640, 480, 255}}},
        {21, 0.5, {{o, 0, 0, 640, 480, 0}}},
        {21, 0.75, {{n, 0, 0, 640, 480, 128}}},
        {22, 0.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.frac);
        const std::vector<RQuad> got = frame(c.kind, c.frac);
        ASSERT_EQ(got.size(), c.quads.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].texture, c.quads[i].texture);
            EXPECT_NEAR(got[i].x, c.quads[i].x, 1e-3);
            EXPECT_NEAR(got[i].y, c.quads[i].y, 1e-3);
            EXPECT_NEAR(got[i].w, c.quads[i].w, 1e-3);
            EXPECT_NEAR(got[i].h, c.quads[i].h, 1e-3);
            EXPECT_EQ(got[i].alpha, c.quads[i].alpha);
        }
    }
    // Kind 21 clears the screen to black first.
    device->calls.clear();
    // frame() empties the draws but not the calls, so the calls are cleared separately for the
    // count to cover this frame alone.
    frame(21, 0.1);
    EXPECT_GE(device->count("clear "), 1);
}

TEST_F(TransitionFrames, InterlacedStripsThenFillFromTheEdge)
{
    GR_TRANSITION_SETSTEPS(80);
    std::vector<RQuad> got = frame(10, 0.5);  // STEP 40: the old picture and 41 strips
    ASSERT_EQ(got.size(), 42u);
    EXPECT_EQ(got[0].texture, oldTexture);
    for (int i = 0; i <= 40; ++i) {
        SCOPED_TRACE(i);
        // Strips are 640 / 80 = 8 wide and 16 apart, which leaves gaps of 8; the last one, i = 40,
        // starts at 640, just past the right edge.
        EXPECT_NEAR(got[i + 1].x, std::nearbyint(8.0 * 2 * i), 1e-3);
        EXPECT_NEAR(got[i + 1].w, 8, 1e-3);
    }
    got = frame(10, 0.75);  // STEP 60: half the gaps filled from the left, then the strips
    // The old picture, one fill quad and 41 strips. Step 60 is halfway from 40 to 80, so the fill
    // covers half of 640.
    ASSERT_EQ(got.size(), 43u);
    EXPECT_EQ(got[1].texture, newTexture);
    EXPECT_NEAR(got[1].w, 320, 1e-3);
}

TEST_F(TransitionFrames, RotateKeepsTheCentre)
{
    const std::vector<RQuad> got = frame(18, 0.25);  // a half turn at a quarter of the size
    ASSERT_EQ(got.size(), 2u);
    const RRecordedDraw& d = device->draws.back();
    // The raw vertices are needed here, as RQuad keeps only one corner; the last four belong to
    // the new picture, and corners 0 and 2 are opposite, so their midpoint is its centre.
    const RDeviceVertex* v = &d.vertices[d.vertices.size() - 4];
    EXPECT_NEAR((v[0].x + v[2].x) / 2, 320, 1e-3);
    EXPECT_NEAR((v[0].y + v[2].y) / 2, 240, 1e-3);
    EXPECT_NEAR(got[1].w, 160, 1e-3);
    EXPECT_NEAR(v[0].x, 400, 1e-3);  // the top-left corner turned to the bottom right
}

TEST(TransitionBindings, StepsAndBindingArrays)
{
    struct Case { std::int32_t set, got; };
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{80, 80}, Case{7, 7}}) {
        GR_TRANSITION_SETSTEPS(c.set);
        EXPECT_EQ(GR_TRANSITION_GETSTEPS(), c.got);
    }
    // Kind 5 is built in: it exists as a transition without any function bound to it.
    EXPECT_FALSE(TRANSFUNCTIONEXISTS(5));
    EXPECT_TRUE(GR_TRANSITION_EXISTS(5));
    TRANSFUNCTIONADD(1500, "fade", 100003);
    // Binding 1500 grows the arrays to 1500 + 1000 entries; the unfilled ones, such as 1501 and
    // 2499, still count as not existing.
    EXPECT_EQ(TRANS_FUNCTIONS_LENGTH(), 2500);
    EXPECT_TRUE(TRANSFUNCTIONEXISTS(1500));
    EXPECT_EQ(TRANS_NAME(1500), "fade");
    EXPECT_FALSE(TRANSFUNCTIONEXISTS(1501));
    EXPECT_FALSE(TRANSFUNCTIONEXISTS(2499));
    EXPECT_FALSE(GR_TRANSITION_EXISTS(2499));
    TRANSFUNCTIONADD(0, "zero", 100000);
    TRANSFUNCTIONADD(1000000, "far", 100000);
    EXPECT_EQ(TRANS_FUNCTIONS_LENGTH(), 2500);
    EXPECT_FALSE(TRANSFUNCTIONEXISTS(0));
    GR_TRANSITION_INIT();
    EXPECT_EQ(GR_TRANSITION_GETSTEPS(), 80);
    EXPECT_EQ(TRANS_FUNCTIONS_LENGTH(), 0);
}

}  // namespace
