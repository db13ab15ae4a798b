// 3D drawing through the real OpenGL device (run under xvfb): a block lands where its
// matrices put it, and stray light indices leave GL's state alone.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>

#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kRed = 0x0000FF;

class GL3D : public testing_support::CGLFrameTest {
protected:
    void SetUp() override
    {
        testing_support::CGLFrameTest::SetUp();
        GR_3D_SET_MODE(true);
    }
    void TearDown() override
    {
        GR_3D_SET_MODE(false);
        GR_3D_INIT();
        testing_support::CGLFrameTest::TearDown();
    }
};

// Screen pixel (from the top) of a room point under the current matrices.
void project(float x, float y, float z, int& px, int& py)
{
    const TVECTOR p = VECTORTRANSFORM(VECTOR(x, y, z), MATRIXMULTIPLY(PROJECTION, MATRIXMULTIPLY(VIEW, WORLD)));
    px = int(std::lround((p.X / p.W + 1) / 2 * 640));
    py = 480 - int(std::lround((p.Y / p.W + 1) / 2 * 480));
}

TEST_F(GL3D, BlockUnderPerspectiveLandsWhereItsMatricesSay)
{
    GR_3D_PROJECTION_PERSPECTIVE(0, 0, 640, 480, 0);
    GR_DRAW_SET_COLOR(kRed);
    GR_3D_DRAW_BLOCK(200, 150, -100, 300, 250, 100, -1, 1, 1);
    // The near face (z = -100) is the block's outline on the screen.
    int left, top, right, bottom;
    project(200, 150, -100, left, top);
    project(300, 250, -100, right, bottom);
    if (top > bottom) std::swap(top, bottom);
    ASSERT_GT(right - left, 20);
    ASSERT_GT(bottom - top, 20);
    struct Probe {
        int x, y;
        bool red;
    };
    const Probe probes[] = {{left + 3, top + 3, true},       {right - 3, bottom - 3, true},
                            {(left + right) / 2, (top + bottom) / 2, true},
                            {left - 3, top + 3, false},      {right + 3, bottom - 3, false},
                            {left + 3, top - 3, false},      {right - 3, bottom + 3, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(GR_D3D_GETPIXEL(p.x, p.y), p.red ? kRed : 0);
    }
}

TEST_F(GL3D, StrayLightIndicesLeaveGLAlone)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    const bool lightingBefore = glIsEnabled(GL_LIGHTING), blendBefore = glIsEnabled(GL_BLEND);
    GR_3D_LIGHT_ENABLE(-4096, false);
    GR_3D_LIGHT_ENABLE(8, true);
    GR_3D_LIGHT_DEFINE_POINT(-4096, 0, 0, 0, 10, 0);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), lightingBefore);
    EXPECT_EQ(glIsEnabled(GL_BLEND), blendBefore);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GR_3D_LIGHT_ENABLE(2, true);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    GR_3D_LIGHT_ENABLE(2, false);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

}  // namespace
