// The 3D mode, depth, matrices, transforms and their stack, primitives, shapes and lights.
#include <gtest/gtest.h>

#include "Graphics_Recorder.h"

using namespace quon;

// The setter is tested on its own: the mode flag is written directly, so none of the state changes
// that come with GR_3D_SET_MODE take part. In 2D every request ends as 0, and in 3D a request is
// held within -16000 to 16000. The flag is global and outlives the test, hence the switch back at
// the end.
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
    // The whole mask is compared, so a colour bit set along with the depth bit would change the
    // number and fail.
    EXPECT_EQ(d.calls.back(), "clear " + std::to_string(gl::DEPTH_BUFFER_BIT));
}

TEST(Graphics3D, MultiplyAppliesSecondArgumentFirst)
{
    TMATRIX scale = IDENTITYMATRIX, move = IDENTITYMATRIX;
    scale._11 = 2;
    move._41 = 10;
    // MATRIXMULTIPLY(a, b) is b x a: scale first, then move.
    const TVECTOR p = VECTORTRANSFORM(VECTOR(1, 0, 0), MATRIXMULTIPLY(move, scale));
    // 1 is doubled to 2 and then moved by 10, giving 12. In the other order it would be (1 + 10) *
    // 2 = 22.
    EXPECT_FLOAT_EQ(p.X, 12);
    const TGLMATRIX g = CREATEGLMATRIX(move);
    // Translation sits in the fourth row, so its x comes after three rows of four and is element
    // 12 of the flat array.
    EXPECT_EQ(g[12], 10);
}

TEST(Graphics3D, PerspectiveFillsAreaAtTargetPlane)
{
    const float w = 200, h = 100;
    // The near plane is 1 wide and 0.5 high at distance 1. The camera stands 200 in front of z =
    // 0, where the visible area has grown to 200 by 100. The point (200, 100) lies 100 right of
    // and 50 above the centre (100, 50), so it must land exactly on the corner (1, 1) after the
    // division by W.
    const TMATRIX proj = BUILDPROJECTIONMATRIXPERSPECTIVELH(1, h / w, 1, 32000);
    const TMATRIX view = BUILDLOOKATMATRIXLH(VECTOR(100, 50, -w), VECTOR(100, 50, 0), VECTOR(0, 1, 0));
    const TVECTOR p = VECTORTRANSFORM(VECTOR(200, 100, 0), MATRIXMULTIPLY(proj, view));
    EXPECT_NEAR(p.X / p.W, 1, 1e-4);
    EXPECT_NEAR(p.Y / p.W, 1, 1e-4);
    // A vector of length 0 has to come back unchanged. Dividing by its length would give NaN,
    // which compares unequal to 0.
    TVECTOR zero = VECTOR(0, 0, 0);
    VECTORNORMALIZE(&zero);
    EXPECT_EQ(zero.X, 0);
}

namespace {

// A recorder in 2D mode with an identity camera, 3D state as at the start of a run.
class Graphics3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets come before a test body runs, and the matrices are assigned directly
        // afterwards. LightsOutsideTheEightDoNothing relies on an empty call list at its start, so
        // setup must leave nothing recorded there.
        GR_3D_INIT();
        rec = &test::freshGraphics();
        VIEW = IDENTITYMATRIX;
        WORLD = IDENTITYMATRIX;
    }
    // The mode, the matrices and the transform stack are global, so they are reset here for tests
    // outside this fixture too.
    void TearDown() override { GR_3D_INIT(); }

    // Where the current world transform puts a point.
    static TVECTOR world(float x, float y, float z) { return VECTORTRANSFORM(VECTOR(x, y, z), WORLD); }
    // Gives one vertex count per device draw, in the order sent, so a shape's split into draws can
    // be compared as a list.
    std::vector<int> drawSizes() const
    {
        std::vector<int> sizes;
        for (const auto& d : rec->draws) sizes.push_back(int(d.lit.size()));
        return sizes;
    }

    test::CRecordingDevice* rec = nullptr;
};

// The tolerance covers the rounding of sines and cosines in float. A failure names the flat
// element, where 12 to 14 are the translation.
void expectMatrixNear(const TMATRIX& a, const TMATRIX& b)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.M()[i], b.M()[i], 1e-6) << "element " << i;
}

}  // namespace

TEST_F(Graphics3DTest, ModeSwitchResetsOnlyOnChangeAndDepthFollowsIt)
{
    EXPECT_TRUE(GR_3D_SET_MODE(true));
    EXPECT_TRUE(GR_3DMODE);
    EXPECT_TRUE(GR_D3D_SETTINGS().SET_PERSPECTIVE);
    EXPECT_TRUE(GR_D3D_SETTINGS().SET_ZBUFFER);
    // This is the baseline after the real switch. Asking for the same mode again must not add a
    // clear to it.
    const int clears = rec->count("clear ");
    EXPECT_GE(clears, 1);
    EXPECT_TRUE(GR_3D_SET_MODE(true));
    EXPECT_EQ(rec->count("clear "), clears) << "a second start resets nothing";

    struct Case {
        bool threeD;
        double asked, stored;
    };
    // The order matters: the mode carries over from case to case, and the last two leave it at 2D,
    // which the checks after the loop depend on. 123.5 lies within the limits and is kept as it
    // is.
    const Case cases[] = {{true, 20000, 16000}, {true, -20000, -16000}, {true, 123.5, 123.5},
                          {false, 20000, 0},    {false, -20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        GR_3D_SET_MODE(c.threeD);
        GR_3D_SET_DEPTH(c.asked);
        EXPECT_EQ(GR_DEPTH, c.stored);
    }
    EXPECT_FALSE(GR_D3D_SETTINGS().SET_PERSPECTIVE);
    EXPECT_FALSE(GR_D3D_SETTINGS().SET_ZBUFFER);
    GR_D3D_DEFAULTS();
}

// The 1002nd push is refused, and 1001 pops still succeed after it, so a refused push does not
// disturb the count. On an empty stack pop, top and discard each report false.
TEST_F(Graphics3DTest, StackHoldsExactly1001Transforms)
{
    EXPECT_TRUE(GR_3D_TRANSFORM_STACK_EMPTY());
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(GR_3D_TRANSFORM_STACK_PUSH()) << i;
    EXPECT_FALSE(GR_3D_TRANSFORM_STACK_PUSH());
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(GR_3D_TRANSFORM_STACK_POP()) << i;
    EXPECT_FALSE(GR_3D_TRANSFORM_STACK_POP());
    EXPECT_FALSE(GR_3D_TRANSFORM_STACK_TOP());
    EXPECT_FALSE(GR_3D_TRANSFORM_STACK_DISCARD());
    EXPECT_TRUE(GR_3D_TRANSFORM_STACK_EMPTY());
}

// Top and pop both restore the saved transform, but only pop removes it. X goes from 5 to 105,
// back to 5 by top, to 105 again and back to 5 by pop, which can succeed only because top left the
// entry in place.
TEST_F(Graphics3DTest, PushTranslatePopPutsThingsBack)
{
    GR_3D_TRANSFORM_SET_TRANSLATION(5, 6, 7);
    ASSERT_TRUE(GR_3D_TRANSFORM_STACK_PUSH());
    GR_3D_TRANSFORM_ADD_TRANSLATION(100, 0, 0);
    EXPECT_FLOAT_EQ(world(0, 0, 0).X, 105);
    ASSERT_TRUE(GR_3D_TRANSFORM_STACK_TOP());
    EXPECT_FLOAT_EQ(world(0, 0, 0).X, 5);
    GR_3D_TRANSFORM_ADD_TRANSLATION(100, 0, 0);
    ASSERT_TRUE(GR_3D_TRANSFORM_STACK_POP());
    const TVECTOR p = world(0, 0, 0);
    EXPECT_FLOAT_EQ(p.X, 5);
    EXPECT_FLOAT_EQ(p.Y, 6);
    EXPECT_FLOAT_EQ(p.Z, 7);
    // GL's modelview is WORLD x VIEW after the pop.
    ASSERT_EQ(rec->lastMatrix.size(), 16u);
    // The view is the identity here, so the matrix sent to the device carries the world's own x
    // translation.
    EXPECT_FLOAT_EQ(rec->lastMatrix[12], 5);
    GR_3D_TRANSFORM_SET_IDENTITY();
    EXPECT_FLOAT_EQ(rec->lastMatrix[12], 0);
}

TEST_F(Graphics3DTest, RotationAboutXTurnsYIntoMinusZ)
{
    GR_3D_TRANSFORM_SET_ROTATION_X(90);
    // Copied because the calls below overwrite WORLD.
    const TMATRIX byX = WORLD;
    const TVECTOR p = world(0, 1, 0);
    EXPECT_NEAR(p.X, 0, 1e-6);
    EXPECT_NEAR(p.Y, 0, 1e-6);
    EXPECT_NEAR(p.Z, -1, 1e-6);
    GR_3D_TRANSFORM_SET_ROTATION_AXIS(1, 0, 0, 90);
    expectMatrixNear(WORLD, byX);
    GR_3D_TRANSFORM_SET_IDENTITY();
    // Adding a rotation to the identity must equal setting it.
    GR_3D_TRANSFORM_ADD_ROTATION_AXIS(1, 0, 0, 90);
    expectMatrixNear(WORLD, byX);
}

TEST_F(Graphics3DTest, AxisFormsMatchTheSingleAxisRotations)
{
    struct Case {
        void (*single)(double);
        float x, y, z;
    };
    const Case cases[] = {{GR_3D_TRANSFORM_SET_ROTATION_X, 1, 0, 0},
                          {GR_3D_TRANSFORM_SET_ROTATION_Y, 0, 1, 0},
                          {GR_3D_TRANSFORM_SET_ROTATION_Z, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x + 2 * c.y + 4 * c.z);
        // At 37 degrees sine and cosine differ and neither is 0 or 1, so a swapped or missing term
        // shows up.
        c.single(37);
        const TMATRIX single = WORLD;
        // An axis of any length is normalized first.
        GR_3D_TRANSFORM_SET_ROTATION_AXIS(3 * c.x, 3 * c.y, 3 * c.z, 37);
        expectMatrixNear(WORLD, single);
    }
}

TEST_F(Graphics3DTest, TranslationAddedAfterRotationMovesAlongWorldX)
{
    GR_3D_TRANSFORM_SET_ROTATION_Z(90);
    GR_3D_TRANSFORM_ADD_TRANSLATION(10, 0, 0);
    // (1, 0, 0) turns to (0, -1, 0) about z by 90 (row vectors), then moves by 10 in x.
    const TVECTOR p = world(1, 0, 0);
    EXPECT_NEAR(p.X, 10, 1e-5);
    EXPECT_NEAR(p.Y, -1, 1e-5);
    // Added scaling also applies last, about the world's origin, so it stretches the earlier
    // translation as well: (10, -1) becomes (10 * 2, -1 * 3) = (20, -3).
    GR_3D_TRANSFORM_ADD_SCALING(2, 3, 4);
    const TVECTOR q = world(1, 0, 0);
    EXPECT_NEAR(q.X, 20, 1e-4);
    EXPECT_NEAR(q.Y, -3, 1e-4);
}

TEST_F(Graphics3DTest, OrthographicAreaPutsCornersAtTheViewCorners)
{
    // A leftover transform, there to show that setting the projection resets the world matrix.
    GR_3D_TRANSFORM_SET_TRANSLATION(1, 2, 3);
    GR_3D_PROJECTION_ORTHO(100, 50, 200, 100, 0);
    expectMatrixNear(WORLD, IDENTITYMATRIX);
    // The second argument applies first, so a point passes through world, then view, then
    // projection.
    const TMATRIX all = MATRIXMULTIPLY(PROJECTION, MATRIXMULTIPLY(VIEW, WORLD));
    struct Case {
        float x, y, ndcX, ndcY;
    };
    // Room y runs downwards: the top left corner is at (-1, 1) on the screen.
    const Case cases[] = {{100, 50, -1, 1}, {300, 150, 1, -1}, {200, 100, 0, 0}, {300, 50, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x + c.y);
        const TVECTOR p = VECTORTRANSFORM(VECTOR(c.x, c.y, 0), all);
        EXPECT_NEAR(p.X / p.W, c.ndcX, 1e-5);
        EXPECT_NEAR(p.Y / p.W, c.ndcY, 1e-5);
    }
    EXPECT_EQ(rec->count("matrixMode " + std::to_string(gl::PROJECTION)), 1);
}

TEST_F(Graphics3DTest, LookAtExtLoadsTheFieldOfViewProjection)
{
    GR_3D_PROJECTION_LOOKAT_EXT(0, 0, -10, 0, 0, 0, 0, 1, 0, 90, 2, 1, 100);
    // With a 90 degree field of view the y scale is 1 / tan(45) = 1, and the aspect of 2 halves it
    // to 0.5 for x. The 1 in _34 copies the view depth into W for the perspective division.
    EXPECT_NEAR(PROJECTION._22, 1, 1e-6);
    EXPECT_NEAR(PROJECTION._11, 0.5, 1e-6);
    EXPECT_EQ(PROJECTION._34, 1);
    // Despite its name this is the world's origin seen by the camera, which stands at z = -10 and
    // so finds it 10 ahead.
    const TVECTOR eye = VECTORTRANSFORM(VECTOR(0, 0, 0), VIEW);
    EXPECT_NEAR(eye.Z, 10, 1e-5);
}

TEST_F(Graphics3DTest, PrimitivesSendWhatTheyHold)
{
    struct Case {
        int kind, vertices, sent;
        unsigned mode;
    };
    // A sent count of -1 means no draw at all, as for the kinds 0 and 7 on either side of the
    // valid range. Seven vertices of a triangle list go out as they are, without being cut to six,
    // while a primitive holds at most 1001.
    const Case cases[] = {{1, 3, 3, gl::POINTS},        {4, 7, 7, gl::TRIANGLES},
                          {6, 1005, 1001, gl::TRIANGLE_FAN}, {0, 3, -1, 0},
                          {7, 3, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rec->draws.clear();
        GR_3D_PRIMITIVE_BEGIN(c.kind, -1);
        for (int i = 0; i < c.vertices; ++i) GR_3D_VERTEX(i, 0, 0);
        GR_3D_PRIMITIVE_END();
        if (c.sent < 0) {
            EXPECT_TRUE(rec->draws.empty());
            continue;
        }
        ASSERT_EQ(rec->draws.size(), 1u);
        EXPECT_EQ(rec->draws[0].mode, c.mode);
        EXPECT_EQ(int(rec->draws[0].lit.size()), c.sent);
        // Each vertex has its index as x, so a last x of 1000 for the long fan proves that the
        // first 1001 were kept and the later ones dropped.
        EXPECT_EQ(rec->draws[0].lit.back().x, float(c.sent - 1));
    }
    // The buffer stays: a second end draws the same again.
    GR_3D_PRIMITIVE_BEGIN(4, -1);
    GR_3D_VERTEX(1, 2, 3);
    GR_3D_PRIMITIVE_END();
    GR_3D_PRIMITIVE_END();
    // The last case above cleared the list and drew nothing, so both draws come from the two ends.
    EXPECT_EQ(rec->draws.size(), 2u);
}

TEST_F(Graphics3DTest, VertexVariantsFillColourNormalAndCoordinates)
{
    GR_DRAW_SET_COLOR(0x0000FF);
    GR_DRAW_SET_ALPHA(1);
    GR_3D_PRIMITIVE_BEGIN(1, -1);
    GR_3D_VERTEX(1, 2, 3);
    GR_3D_VERTEX_N_TEXTURE_COLOR(4, 5, 6, 0, 0, 2, 0.25, 0.5, 0x00FF00, 0);
    GR_3D_VERTEX_TEXTURE(7, 8, 9, 3, 4);
    ASSERT_EQ(GR_3D_PRIMITIVE_COUNT(), 3);
    const VERTEX_NORMAL& plain = GR_3D_PRIMITIVE_VERTEX(0);
    // Drawing colours keep red in the low byte, while the vertex word is ordered alpha, red,
    // green, blue: 0x0000FF at alpha 1 becomes 0xFFFF0000.
    EXPECT_EQ(plain.COLOR, 0xFFFF0000u);
    EXPECT_EQ(plain.R, 255);
    EXPECT_EQ(plain.N.Z, 0);
    const VERTEX_NORMAL& full = GR_3D_PRIMITIVE_VERTEX(1);
    EXPECT_EQ(full.COLOR, 0x0000FF00u);
    EXPECT_EQ(full.G, 255);
    EXPECT_EQ(full.A, 0);
    EXPECT_EQ(full.N.Z, 2) << "normals are not normalized";
    EXPECT_EQ(full.TU, 0.25f);
    EXPECT_EQ(GR_3D_PRIMITIVE_VERTEX(2).TV, 4.0f);
    GR_3D_PRIMITIVE_END();
    ASSERT_EQ(rec->draws.size(), 1u);
    // Red, green, blue, alpha in memory order.
    EXPECT_EQ(rec->draws[0].lit[0].rgba, 0xFF0000FFu);
}

TEST_F(Graphics3DTest, ShapesSendTheirTessellation)
{
    struct Case {
        const char* name;
        void (*draw)();
        std::vector<int> sizes;
        unsigned firstMode;
    };
    // A side strip has two vertices for each of steps + 1 rim points. Steps of 2 are raised to 3,
    // giving 2 * 4 = 8, and 500 are cut to 128, giving 2 * 129 = 258. A cap is a fan of its centre
    // and the rim, 1 + 4 = 5 for 3 steps. The ellipsoid with 24 steps is 12 bands of 2 * 25 = 50.
    const Case cases[] = {
        {"block", [] { GR_3D_DRAW_BLOCK(0, 0, 0, 1, 1, 1, -1, 1, 1); }, {4, 4, 4, 4, 4, 4}, gl::TRIANGLE_FAN},
        {"cylinder steps 2", [] { GR_3D_DRAW_CYLINDER(0, 0, 0, 1, 1, 1, -1, 1, 1, false, 2); }, {8},
         gl::TRIANGLE_STRIP},
        {"cylinder steps 500", [] { GR_3D_DRAW_CYLINDER(0, 0, 0, 1, 1, 1, -1, 1, 1, false, 500); }, {258},
         gl::TRIANGLE_STRIP},
        {"closed cylinder", [] { GR_3D_DRAW_CYLINDER(0, 0, 0, 1, 1, 1, -1, 1, 1, true, 3); }, {5, 8, 5},
         gl::TRIANGLE_FAN},
        {"closed cone", [] { GR_3D_DRAW_CONE(0, 0, 0, 1, 1, 1, -1, 1, 1, true, 3); }, {8, 5}, gl::TRIANGLE_STRIP},
        {"ellipsoid", [] { GR_3D_DRAW_ELLIPSOID(0, 0, 0, 1, 1, 1, -1, 1, 1, 24); },
         std::vector<int>(12, 50), gl::TRIANGLE_STRIP},
        {"zero wall", [] { GR_3D_DRAW_WALL(5, 5, 0, 5, 5, 10, -1, 1, 1); }, {}, 0},
        {"floor", [] { GR_3D_DRAW_FLOOR(0, 0, 0, 1, 1, 1, -1, 1, 1); }, {4}, gl::TRIANGLE_FAN},
    };
    // Shapes switch texture repeat on while they draw and must put the caller's setting back, so
    // both settings are tried.
    for (bool repeat : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            GR_D3D_SET_TEXTURE_REPEAT(repeat);
            rec->draws.clear();
            // Cleared after the repeat setting is made, so that only the shape's own calls are
            // counted.
            rec->calls.clear();
            c.draw();
            EXPECT_EQ(drawSizes(), c.sizes);
            if (!c.sizes.empty()) {
                EXPECT_EQ(rec->draws[0].mode, c.firstMode);
                EXPECT_GE(rec->count("texParameter " + std::to_string(gl::TEXTURE_WRAP_S) + " " +
                                     std::to_string(gl::REPEAT)),
                          1);
            } else {
                EXPECT_TRUE(rec->calls.empty()) << "a zero wall touches nothing";
            }
            EXPECT_EQ(GR_D3D_GET_TEXTURE_REPEAT(), repeat);
        }
    GR_D3D_SET_TEXTURE_REPEAT(false);
}

TEST_F(Graphics3DTest, ShapeCornersNormalsAndRepeats)
{
    GR_3D_DRAW_BLOCK(1, 2, 3, 4, 5, 6, -1, 2, 3);
    ASSERT_EQ(rec->draws.size(), 6u);
    // Second face, the top one: its third vertex is the corner opposite the first, where the
    // texture coordinates reach the full repeats 2 and 3.
    const RDeviceVertexNormal& topFar = rec->draws[1].lit[2];
    EXPECT_EQ(topFar.x, 4);
    EXPECT_EQ(topFar.y, 5);
    EXPECT_EQ(topFar.z, 6);
    EXPECT_EQ(topFar.nz, 1);
    EXPECT_EQ(topFar.u, 2);
    EXPECT_EQ(topFar.v, 3);
    EXPECT_EQ(rec->draws[5].lit[0].nx, -1);

    rec->draws.clear();
    GR_3D_DRAW_FLOOR(0, 0, 10, 100, 50, 20, -1, 1, 1);
    // The floor rises along x: both corners at x = X2 are at Z2.
    const auto& f = rec->draws.at(0).lit;
    EXPECT_EQ(f[0].z, 10);
    EXPECT_EQ(f[1].y, 50);
    EXPECT_EQ(f[1].z, 10);
    EXPECT_EQ(f[2].z, 20);
    EXPECT_EQ(f[3].y, 0);
    EXPECT_EQ(f[3].z, 20);
    // The normal stays straight up although this floor rises by 10 over 100.
    EXPECT_EQ(f[3].nz, 1);

    rec->draws.clear();
    GR_3D_DRAW_WALL(0, 0, 0, 10, 0, 5, -1, 1, 1);
    EXPECT_EQ(rec->draws.at(0).lit[0].ny, -1);
}

TEST_F(Graphics3DTest, LightsOutsideTheEightDoNothing)
{
    // Valid lights are 0 to 7. The list takes the nearest index outside each end and one far
    // beyond it, and none may reach the device.
    const std::int32_t bad[] = {-4096, -1, 8, 4096};
    for (std::int32_t ind : bad) {
        SCOPED_TRACE(ind);
        GR_3D_LIGHT_ENABLE(ind, true);
        GR_3D_LIGHT_DEFINE_DIRECTION(ind, 1, 0, 0, 0xFFFFFF);
        GR_3D_LIGHT_DEFINE_POINT(ind, 1, 0, 0, 10, 0xFFFFFF);
    }
    EXPECT_TRUE(rec->calls.empty());

    GR_3D_LIGHT_DEFINE_DIRECTION(7, 1, 2, 3, 0x0000FF);
    GR_3D_LIGHT_ENABLE(7, true);
    EXPECT_TRUE(rec->lights[7]);
    // GL's position of a directional light is the way towards it, against the way it shines.
    EXPECT_EQ(rec->lightParameters[std::pair(7, gl::POSITION)], (std::vector<float>{-1, -2, -3, 0}));
    EXPECT_EQ(rec->lightParameters[std::pair(7, gl::DIFFUSE)], (std::vector<float>{1, 0, 0, 1}));
    GR_3D_LIGHT_DEFINE_POINT(0, 4, 5, 6, 200, 0xFFFFFF);
    // The fourth value tells the kinds apart: 1 marks a place, 0 a direction.
    EXPECT_EQ(rec->lightParameters[std::pair(0, gl::POSITION)], (std::vector<float>{4, 5, 6, 1}));
    // The range of 200 becomes a linear falloff of 1 / 200.
    EXPECT_FLOAT_EQ(rec->lightParameters[std::pair(0, gl::LINEAR_ATTENUATION)][0], 1.0f / 200);
    GR_3D_LIGHT_ENABLE(7, false);
    EXPECT_FALSE(rec->lights[7]);
}
