// Drawing depth and the matrix builders.
#include <gtest/gtest.h>

#include "Graphics_Recorder.h"

using namespace quon;

TEST(Graphics3D, DepthIsZeroIn2D)
{
    test::freshGraphics();
    const double depths[] = {20000, -5, 0.5};
    for (double d : depths) {
        GR_3D_SET_DEPTH(d);
        EXPECT_EQ(GR_DEPTH, 0);
    }
    GR_3DMODE = true;
    GR_3D_SET_DEPTH(20000);
    EXPECT_EQ(GR_DEPTH, 16000);
    GR_3D_SET_DEPTH(-20000);
    EXPECT_EQ(GR_DEPTH, -16000);
    GR_3DMODE = false;
}

TEST(Graphics3D, ClearZClearsDepthOnly)
{
    test::CRecordingDevice& d = test::freshGraphics();
    GR_3D_CLEAR_Z();
    EXPECT_EQ(d.calls.back(), "clear " + std::to_string(gl::DEPTH_BUFFER_BIT));
}

TEST(Graphics3D, MultiplyAppliesSecondArgumentFirst)
{
    TMATRIX scale = IDENTITYMATRIX, move = IDENTITYMATRIX;
    scale._11 = 2;
    move._41 = 10;
    // MATRIXMULTIPLY(a, b) is b x a: scale first, then move.
    const TVECTOR p = VECTORTRANSFORM(VECTOR(1, 0, 0), MATRIXMULTIPLY(move, scale));
    EXPECT_FLOAT_EQ(p.X, 12);
    const TGLMATRIX g = CREATEGLMATRIX(move);
    EXPECT_EQ(g[12], 10);
}

TEST(Graphics3D, PerspectiveFillsAreaAtTargetPlane)
{
    const float w = 200, h = 100;
    const TMATRIX proj = BUILDPROJECTIONMATRIXPERSPECTIVELH(1, h / w, 1, 32000);
    const TMATRIX view = BUILDLOOKATMATRIXLH(VECTOR(100, 50, -w), VECTOR(100, 50, 0), VECTOR(0, 1, 0));
    const TVECTOR p = VECTORTRANSFORM(VECTOR(200, 100, 0), MATRIXMULTIPLY(proj, view));
    EXPECT_NEAR(p.X / p.W, 1, 1e-4);
    EXPECT_NEAR(p.Y / p.W, 1, 1e-4);
    TVECTOR zero = VECTOR(0, 0, 0);
    VECTORNORMALIZE(&zero);
    EXPECT_EQ(zero.X, 0);
}
