// Instance tests: coupled motion setters, friction and gravity, collision boxes, shape
// and instance tests, path following, and the saved-game record.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Instance/Instance_Class.h"
#include "Support/Support_Stream.h"
#include "support/WorldFixtures.h"

using quon::CInstance;
using testing_support::TestWorld;

namespace {

// Expected motion in screen terms: vspeed grows downward while direction turns counterclockwise in
// degrees, so direction 90 goes with a negative vspeed.
struct Motion {
    double hspeed, vspeed, direction, speed;
};

// The tolerance absorbs the rounding of sines and roots, yet is finer than the 1e-8 offsets used
// in the snapping case, so a snapped and an unsnapped value still differ here.
void expectMotion(const CInstance& i, Motion m)
{
    EXPECT_NEAR(i.I_HSPEED, m.hspeed, 1e-9);
    EXPECT_NEAR(i.I_VSPEED, m.vspeed, 1e-9);
    EXPECT_NEAR(i.I_DIRECTION, m.direction, 1e-9);
    EXPECT_NEAR(i.I_SPEED, m.speed, 1e-9);
}

// Halves to even, written plainly with the library's rounding: what the fast rounding
// must give for every value, to the sign of a zero.
double plainRoundEven(double v)
{
    // Halving turns a tie into a quarter, which std::round settles without a tie: 2.5 gives 1.25,
    // then 1, then 2, while 3.5 gives 1.75, then 2, then 4. For -0.5 the result is -0.0, so the
    // sign survives. An infinity fails the comparison, since inf - inf is NaN, and passes through
    // std::round unchanged.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return std::round(v);
}

}  // namespace

TEST(Instance, RoundEvenEqualsThePlainRounding)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Edge values where fast rounding tends to slip: the double just below 0.5, which adding 0.5
    // would carry up to 1; 4503599627370495.5, the last positive value with a half before doubles
    // run out of fraction bits; and neighbours of both int32 limits.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.3, 0.7,
                                  -0.7, 3.0, -7.0, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                                  9007199254740993.0, 1e300, -1e300, inf, -inf, 2147483647.5, -2147483648.5,
                                  std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
                                  2147483646.5, 2147483647.0, 2147483647.4, 2147483647.6, -2147483647.5,
                                  -2147483648.0, -2147483648.4, -2147483648.6, -2147483649.0};
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> near(-1000, 1000), exponent(-8, 60);
    for (int i = 0; i < 20000; ++i) {
        const double v = near(random);
        values.push_back(v);
        // An exact tie, which a random double would hardly ever hit by itself.
        values.push_back(std::floor(v) + 0.5);
        values.push_back(v * std::pow(2.0, exponent(random)));
    }
    for (double v : values) {
        SCOPED_TRACE(v);
        const double expected = plainRoundEven(v), got = quon::roundEven(v);
        // Compared as bits because -0.0 == 0.0 would hide a lost sign: -0.3 has to round to -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected));
        // The int32 rounding: the same, held to the int32 range.
        const auto held = static_cast<std::int32_t>(std::clamp<double>(expected, INT32_MIN, INT32_MAX));
        // The clamp comes before the cast, since converting a double outside the int32 range is
        // undefined. 2147483647.5 rounds to 2147483648 and is held at 2147483647.
        EXPECT_EQ(quon::roundEvenInt32(v), held);
    }
    // NaN stays out of the loop: its bits are not fixed, and the clamped cast has no defined
    // result for it. The int32 rounding answers INT32_MIN.
    EXPECT_TRUE(std::isnan(quon::roundEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(quon::roundEvenInt32(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
}

// Speed and direction on one side, hspeed and vspeed on the other, describe the same motion;
// setting either side recomputes the other. A direction set at speed 0 is kept, brought into
// 0..360.
TEST(Instance, CoupledSetters)
{
    struct Case {
        const char* name;
        std::function<void(CInstance&)> apply;
        Motion expected;
    };
    // A negative speed is kept only while it is set as a speed: -3 at direction 0 gives hspeed -3,
    // and the next component setter derives speed 3 at direction 180 from that. Near-integer
    // results snap for speed and direction but not for the components, so hspeed 1.00000001 stays
    // while speed becomes 1.
    const Case cases[] = {
        {"speed 4 at direction 90", [](CInstance& i) { i.SET_DIRECTION(90); i.SET_SPEED(4); }, {0, -4, 90, 4}},
        {"hspeed 3, vspeed -4", [](CInstance& i) { i.SET_HSPEED(3); i.SET_VSPEED(-4); },
         {3, -4, std::atan2(4.0, 3.0) * 180 / M_PI, 5}},
        {"direction 370", [](CInstance& i) { i.SET_DIRECTION(370); }, {0, 0, 10, 0}},
        {"direction -90", [](CInstance& i) { i.SET_DIRECTION(-90); }, {0, 0, 270, 0}},
        {"hspeed back to 0", [](CInstance& i) { i.SET_HSPEED(2); i.SET_HSPEED(0); }, {0, 0, 0, 0}},
        {"vspeed down", [](CInstance& i) { i.SET_VSPEED(3); }, {0, 3, 270, 3}},
        {"vspeed up", [](CInstance& i) { i.SET_VSPEED(-3); }, {0, -3, 90, 3}},
        {"speed 2 at 180", [](CInstance& i) { i.SET_DIRECTION(180); i.SET_SPEED(2); }, {-2, 0, 180, 2}},
        {"negative speed stays", [](CInstance& i) { i.SET_SPEED(-3); }, {-3, 0, 0, -3}},
        {"components make speed positive", [](CInstance& i) { i.SET_SPEED(-3); i.SET_VSPEED(0.5); i.SET_VSPEED(0); },
         {-3, 0, 180, 3}},
        {"snapping near an integer", [](CInstance& i) { i.SET_HSPEED(1.00000001); i.SET_VSPEED(0.00000001); },
         {1.00000001, 0.00000001, 0, 1}},
        {"add to speed", [](CInstance& i) { i.ADDTO_SPEED(0, 2); i.ADDTO_SPEED(90, 2); },
         {2, -2, 45, std::sqrt(8.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance i;
        c.apply(i);
        expectMotion(i, c.expected);
    }
}

// One ADAPT_SPEED call applies friction first and gravity second. Friction moves the speed toward
// 0 from either sign and stops there instead of crossing: 0.3 less 0.5 gives 0, not -0.2.
TEST(Instance, FrictionAndGravity)
{
    struct Case {
        const char* name;
        double speed, direction, friction, gravity, gravityDir;
        Motion expected;
    };
    // "gravity after friction" pins the order: speed 2 drops to 1, then gravity adds 1 downward,
    // giving (1, 1) at 315 degrees. The other way round, friction would shorten the vector (2, 1)
    // and leave a different motion.
    const Case cases[] = {
        {"friction stops at zero", 0.3, 0, 0.5, 0, 270, {0, 0, 0, 0}},
        {"friction slows", 2, 0, 0.5, 0, 270, {1.5, 0, 0, 1.5}},
        {"speed 0 left alone", 0, 0, 1, 0, 270, {0, 0, 0, 0}},
        {"negative speed moves toward 0", -3, 0, 1, 0, 270, {-2, 0, 0, -2}},
        {"negative speed stops at 0", -0.5, 0, 1, 0, 270, {0, 0, 0, 0}},
        {"negative friction speeds up", 2, 0, -1, 0, 270, {3, 0, 0, 3}},
        {"gravity down from rest", 0, 0, 0, 1, 270, {0, 1, 270, 1}},
        {"gravity after friction", 2, 0, 1, 1, 270, {1, 1, 315, std::sqrt(2.0)}},
        {"gravity direction not normalised", 0, 0, 0, 2, 450, {0, -2, 90, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance i;
        i.SET_DIRECTION(c.direction);
        i.SET_SPEED(c.speed);
        i.SET_FRICTION(c.friction);
        i.SET_GRAVITY(c.gravity);
        // Written as a plain field, so 450 arrives unnormalised and has to act like 90. Friction
        // and gravity go through setters because the instance keeps a flag derived from them.
        i.I_GRAVITYDIR = c.gravityDir;
        i.ADAPT_SPEED();
        expectMotion(i, c.expected);
    }
}

// Boxes hold whole pixels with both edges included, in the order left, top, right, bottom. The far
// edge is the scaled extent less 1: with origin 16 and width 32 at x 100, left is 100 - 16 = 84
// and right is 100 + 16 - 1 = 115.
TEST(Instance, BoundingBoxes)
{
    TestWorld world;
    const int box32 = world.addSprite(32, 32, 16, 16, {0, 0, 31, 31});
    const int box10 = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    const int mask = world.addSprite(4, 4, 0, 0, {0, 0, 3, 3});
    struct Case {
        const char* name;
        int sprite, mask;
        double x, y, xscale, yscale, angle;
        common::TRect expected;
    };
    // With scale -1 the near edge lands at 100 + 16 = 116 and the far one at 100 - 16 - 1 = 83, so
    // they are swapped to keep left below right. At x 10.5 the edges 10.5 and 19.5 round to even,
    // giving 10 and 20, one pixel wider than the sprite.
    const Case cases[] = {
        {"origin at the centre", box32, -1, 100, 100, 1, 1, 0, {84, 84, 115, 115}},
        {"scale 2", box32, -1, 100, 100, 2, 1, 0, {68, 84, 131, 115}},
        {"mirrored edges swap", box32, -1, 100, 100, -1, -1, 0, {83, 83, 116, 116}},
        {"half rounds to even", box10, -1, 10.5, 11.5, 1, 1, 0, {10, 12, 20, 20}},
        {"quarter turn", box32, -1, 100, 100, 1, 1, 90, {84, 85, 115, 116}},
        {"eighth turn", box10, -1, 100, 100, 1, 1, 45, {100, 94, 113, 106}},
        {"mask sprite replaces the sprite", box32, mask, 100, 100, 1, 1, 0, {100, 100, 103, 103}},
        {"no sprite is far away", -1, -1, 100, 100, 1, 1, 0, {-100000, -100000, -100000, -100000}},
        {"missing sprite is far away", 99, -1, 100, 100, 1, 1, 0, {-100000, -100000, -100000, -100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance i;
        i.SETPOSITION(c.x, c.y);
        i.SET_IMAGESCALEX(c.xscale);
        i.SET_IMAGESCALEY(c.yscale);
        i.SET_IMAGEANGLE(c.angle);
        // The sprite comes last, after position, scales, angle and mask. No refresh is called
        // before the box is read, so the setters themselves have to keep it current.
        i.SET_MASKINDEX(c.mask);
        i.SET_SPRITEINDEX(c.sprite);
        EXPECT_EQ(i.I_BBOX, c.expected);
    }
}

TEST(Instance, SpriteChangeResetsImage)
{
    TestWorld world;
    const int three = world.addSprite(8, 8, 0, 0, {0, 0, 7, 7}, 3);
    struct Case {
        int sprite;
        double before, after;
    };
    // The image index survives a sprite change only if it is still within the new sprite's frames:
    // with three frames 2.9 stays, fraction included, and 4.7 goes back to 0. No sprite (-1) and
    // an unknown sprite (42) also reset it.
    for (const Case& c : {Case{three, 4.7, 0}, Case{three, 2.9, 2.9}, Case{-1, 0.5, 0}, Case{42, 3, 0}}) {
        CInstance i;
        i.I_IMAGEINDEX = c.before;
        i.SET_SPRITEINDEX(c.sprite);
        EXPECT_EQ(i.I_IMAGEINDEX, c.after) << c.sprite << " " << c.before;
    }
}

TEST(Instance, CreateTakesTheObject)
{
    TestWorld world;
    const int sprite = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    // Depth 7 and the single false among the flags differ from their neighbours, so a value copied
    // to the wrong field shows up.
    const int object = world.addObject({sprite, -1, 7, -1, true, false, true});
    CInstance i;
    i.CREATE(5, 6, 100123, object);
    EXPECT_EQ(i.I_ID, 100123);
    EXPECT_EQ(i.I_SPRITEINDEX, sprite);
    EXPECT_EQ(i.I_DEPTH, 7);
    EXPECT_TRUE(i.I_SOLID);
    EXPECT_FALSE(i.I_VISIBLE);
    EXPECT_TRUE(i.I_PERSISTENT);
    EXPECT_EQ(i.I_XSTART, 5);
    EXPECT_EQ(i.I_YPREVIOUS, 6);
    EXPECT_EQ(i.I_BBOX, (common::TRect{5, 6, 14, 15}));
    CInstance missing;
    // Object 55 does not exist. The instance still records the index, but is left without a sprite
    // and so gets the far box.
    missing.CREATE(1, 2, 100124, 55);
    EXPECT_EQ(missing.I_OBJECTINDEX, 55);
    EXPECT_EQ(missing.I_SPRITEINDEX, -1);
    EXPECT_EQ(missing.I_BBOX.left, quon::FAR_BOX);
}

// Tests each shape against the box of pixels 10..19. A pixel covers its whole unit, so 19.9 is
// inside, while 20 and 9.99 are outside.
TEST(Instance, ShapeTests)
{
    TestWorld world;
    const int sprite = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    CInstance i;
    i.SET_SPRITEINDEX(sprite);
    i.SETPOSITION(10, 10);  // box (10, 10, 19, 19)
    enum Shape { Point, Rect, Ellipse, Line };
    struct Case {
        const char* name;
        Shape shape;
        double x1, y1, x2, y2;
        bool expected;
    };
    // The ellipse in (0, 0, 10, 10) has centre 5 and radius 5, and the box corner (10, 10) is
    // about 7.07 from that centre, so it misses where the same rectangle hits. The line to (40,
    // 20) reaches y 10 just at x 20 and still counts; the one to (40, 16) is only at y 8 there and
    // passes above.
    const Case cases[] = {
        {"point at the corner", Point, 10, 10, 0, 0, true},
        {"point inside the last pixel", Point, 19.9, 19.9, 0, 0, true},
        {"point right of the box", Point, 20, 15, 0, 0, false},
        {"point left of the box", Point, 9.99, 15, 0, 0, false},
        {"rectangle touching a corner", Rect, 0, 0, 10, 10, true},
        {"rectangle given backwards", Rect, 10, 10, 0, 0, true},
        {"rectangle beyond", Rect, 20, 20, 30, 30, false},
        {"rectangle within the last pixel", Rect, 19.5, 0, 30, 30, true},
        {"ellipse whose corner misses", Ellipse, 0, 0, 10, 10, false},
        {"ellipse over the box", Ellipse, 0, 0, 30, 30, true},
        {"ellipse of zero width is a rectangle", Ellipse, 15, 0, 15, 30, true},
        {"ellipse containing a box corner", Ellipse, 0, 0, 22, 22, true},
        {"diagonal line through", Line, 0, 0, 30, 30, true},
        {"anti-diagonal line through", Line, 0, 30, 30, 0, true},
        {"line below", Line, 0, 25, 30, 25, false},
        {"line clipped into the box", Line, 0, 0, 40, 20, true},
        {"line clipped above the box", Line, 0, 0, 40, 16, false},
        {"line clipped, ends swapped", Line, 40, 16, 0, 0, false},
        {"vertical line", Line, 15, 0, 15, 30, true},
        {"vertical line beside", Line, 25, 0, 25, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool got = false;
        switch (c.shape) {
        case Point: got = i.COLLISION_POINT(c.x1, c.y1, true); break;
        case Rect: got = i.COLLISION_RECTANGLE(c.x1, c.y1, c.x2, c.y2, true); break;
        case Ellipse: got = i.COLLISION_ELLIPSE(c.x1, c.y1, c.x2, c.y2, true); break;
        case Line: got = i.COLLISION_LINE(c.x1, c.y1, c.x2, c.y2, true); break;
        }
        EXPECT_EQ(got, c.expected);
    }
    // A marked instance answers no to all four shapes, although each shape here overlaps its box.
    i.SET_MARKED(true);
    EXPECT_FALSE(i.COLLISION_POINT(15, 15, false));
    EXPECT_FALSE(i.COLLISION_RECTANGLE(0, 0, 30, 30, false));
    EXPECT_FALSE(i.COLLISION_ELLIPSE(0, 0, 30, 30, false));
    EXPECT_FALSE(i.COLLISION_LINE(0, 0, 30, 30, false));
}

TEST(Instance, PreciseShapeTests)
{
    TestWorld world;
    // A 10 x 10 box whose only solid pixels are the top-left 5 x 5 block.
    const int sprite = world.addBlockSprite(10, 10, 0, 0, 0, 0, 4, 4, true);
    CInstance i;
    i.SET_SPRITEINDEX(sprite);
    // Without the precise flag the cases below would fall back to box tests and say nothing about
    // pixels, so the test stops here.
    ASSERT_TRUE(i.I_PRECISE);
    struct Case {
        const char* name;
        double x, y;
        bool precise, expected;
    };
    const Case cases[] = {
        {"solid pixel", 2, 2, true, true},
        {"clear pixel, precise", 8, 8, true, false},
        {"clear pixel, box only", 8, 8, false, true},
        {"outside the box", 12, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(i.COLLISION_POINT(c.x, c.y, c.precise), c.expected);
    }
    // The rectangle covers only clear pixels, so the answer depends on the precise argument alone.
    EXPECT_FALSE(i.COLLISION_RECTANGLE(6, 6, 9, 9, true));
    EXPECT_TRUE(i.COLLISION_RECTANGLE(6, 6, 9, 9, false));
    EXPECT_TRUE(i.COLLISION_LINE(0, 0, 9, 9, true));
    // Column 9 lies inside the box but has no solid pixel, whereas the diagonal above crosses the
    // solid block.
    EXPECT_FALSE(i.COLLISION_LINE(9, 0, 9, 9, true));
}

TEST(Instance, InstanceTests)
{
    TestWorld world;
    const int box = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    const int block = world.addBlockSprite(10, 10, 0, 0, 0, 0, 4, 4, true);
    struct Case {
        const char* name;
        int sprite1, sprite2;
        double x2, y2;
        bool precise, marked, expected;
    };
    // The first instance stays at 0, covering 0..9. An offset of 9 shares the single pixel (9, 9);
    // an offset of 10 shares none. In the precise cases the solid pixels are 0..4, so a box
    // starting at 6 overlaps only clear ones, while a box starting at 3 meets the block.
    const Case cases[] = {
        {"overlapping boxes", box, box, 9, 9, false, false, true},
        {"touching edges do not meet", box, box, 10, 0, false, false, false},
        {"marked other", box, box, 5, 5, false, true, false},
        {"no sprites share the far box but do not meet", -1, -1, 0, 0, false, false, false},
        {"one without a sprite", box, -1, 0, 0, false, false, false},
        {"precise: clear corner against a box", block, box, 6, 6, true, false, false},
        {"box test only", block, box, 6, 6, false, false, true},
        {"precise: solid block against a box", block, box, 3, 3, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance a, b;
        a.SET_SPRITEINDEX(c.sprite1);
        b.SET_SPRITEINDEX(c.sprite2);
        b.SETPOSITION(c.x2, c.y2);
        b.SET_MARKED(c.marked);
        EXPECT_EQ(a.COLLISION_INSTANCE(b, c.precise), c.expected);
        // The answer has to be the same from both sides, so a mark on either instance rules the
        // pair out.
        EXPECT_EQ(b.COLLISION_INSTANCE(a, c.precise), c.expected);
    }
    CInstance self;
    self.SET_SPRITEINDEX(box);
    EXPECT_FALSE(self.COLLISION_INSTANCE(self, false));
    CInstance none;
    // The far box is a real one-pixel box to the shape tests, even though two instances that both
    // have it do not collide.
    EXPECT_TRUE(none.COLLISION_POINT(-100000, -100000, false));
    EXPECT_FALSE(none.COLLISION_POINT(-99999, -100000, false));
}

// The path is 100 long, so a speed of 10 advances the position by 0.1. Positions run from 0 to 1,
// and the end action decides what happens to the part that overshoots.
TEST(Instance, PathFollowing)
{
    TestWorld world;
    const int line = world.addPath({{0, 0}, {100, 0}});
    struct Case {
        const char* name;
        double speed, start;
        int endAction;
        bool reached;
        double position, pathSpeed, x, y;
        int pathIndex;
    };
    // From 0.9 a speed of 30 reaches 1.2. Restart wraps to 0.2, at x 20. Continue also wraps, but
    // moves the path's start to where it ended, giving 100 + 20 = 120. Reverse mirrors to 0.8 and
    // negates the speed. Stopping drops the path and leaves position 1 even when running
    // backwards, as any unknown action does.
    const Case cases[] = {
        {"one step", 10, 0, 0, false, 0.1, 10, 10, 0, line},
        {"stop at the end", 30, 0.9, 0, true, 1, 30, 100, 0, -1},
        {"stop running backwards", -30, 0.1, 0, true, 1, -30, 100, 0, -1},
        {"restart", 30, 0.9, 1, true, 0.2, 30, 20, 0, line},
        {"continue from here", 30, 0.9, 2, true, 0.2, 30, 120, 0, line},
        {"reverse", 30, 0.9, 3, true, 0.8, -30, 80, 0, line},
        {"reverse at the start", -30, 0.1, 3, true, 0.2, 30, 20, 0, line},
        {"unknown end action stops", 30, 0.9, 7, true, 1, 30, 100, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance i;
        i.SETPOSITION(50, 50);
        i.ASSIGN_PATH(line, c.speed, 1, 0, false, c.endAction);
        // Set directly after the assignment, which chose its own start position, so that a single
        // step crosses the end.
        i.I_PATHPOSITION = c.start;
        EXPECT_EQ(i.ADAPT_PATH(), c.reached);
        EXPECT_NEAR(i.I_PATHPOSITION, c.position, 1e-9);
        EXPECT_EQ(i.I_PATHSPEED, c.pathSpeed);
        EXPECT_NEAR(i.I_X, c.x, 1e-9);
        EXPECT_NEAR(i.I_Y, c.y, 1e-9);
        EXPECT_EQ(i.I_PATHINDEX, c.pathIndex);
        // Movement along a path is carried by I_PATHSPEED alone; the ordinary speed stays 0, so
        // the instance is not moved twice.
        EXPECT_EQ(i.I_SPEED, 0);
        EXPECT_EQ(i.I_HSPEED, 0);
    }
}

TEST(Instance, PathAssignment)
{
    TestWorld world;
    const int line = world.addPath({{10, 20}, {110, 20}});
    const int empty = world.addPath({{5, 5}});
    CInstance i;
    i.SETPOSITION(50, 50);
    i.ASSIGN_PATH(line, -4, 1, 0, false, 0);
    // A negative speed starts at the far end of the path, here (110, 20).
    EXPECT_EQ(i.I_PATHPOSITION, 1);
    EXPECT_EQ(i.I_X, 110);
    EXPECT_EQ(i.I_Y, 20);
    // Relative: the path starts where the instance is, turned a quarter and doubled.
    CInstance r;
    r.SETPOSITION(50, 50);
    r.ASSIGN_PATH(line, 50, 2, 90, true, 0);
    EXPECT_EQ(r.I_PATHXSTART, 50);
    // Doubled, the path is 200 long, so speed 50 covers a quarter of it, or 50 pixels. Turned by
    // 90 degrees that runs upward, taking y from 50 to 0.
    r.ADAPT_PATH();
    EXPECT_NEAR(r.I_X, 50, 1e-9);
    EXPECT_NEAR(r.I_Y, 0, 1e-9);
    EXPECT_NEAR(r.I_DIRECTION, 90, 1e-9);
    // A path with a single point has no length to follow; it is refused just like an index that
    // does not exist.
    for (int bad : {empty, 99}) {
        CInstance b;
        b.ASSIGN_PATH(bad, 4, 1, 0, false, 0);
        EXPECT_EQ(b.I_PATHINDEX, -1);
    }
    CInstance scaled;
    // A negative scale is refused too, and with no path assigned a step reports that no end was
    // reached.
    scaled.ASSIGN_PATH(line, 4, -1, 0, false, 0);
    EXPECT_EQ(scaled.I_PATHINDEX, -1);
    EXPECT_FALSE(scaled.ADAPT_PATH());
    CInstance stopped;
    stopped.ASSIGN_PATH(-1, 4, 1, 0, false, 0);
    EXPECT_EQ(stopped.I_PATHINDEX, -1);
    // Positions are clamped to 0..1 rather than wrapped: 1.7 becomes 1, not 0.7.
    stopped.SET_PATHPOSITION(1.7);
    EXPECT_EQ(stopped.I_PATHPOSITION, 1);
    stopped.SET_PATHPOSITIONPREVIOUS(-0.5);
    EXPECT_EQ(stopped.I_PATHPOSITIONPREVIOUS, 0);
}

TEST(Instance, SaveRecordRoundTrip)
{
    TestWorld world;
    const int sprite = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    CInstance a;
    // Fields get values unlike those of a new instance, so one that is not restored cannot pass by
    // chance. Object 3 is not in the world, which CREATE tolerates.
    a.CREATE(12.5, 7, 100077, 3);
    a.SET_SPRITEINDEX(sprite);
    a.SET_DIRECTION(30);
    a.SET_SPEED(2);
    a.I_IMAGEBLEND = 0xff00ff00u;
    a.SET_TIMER(11, 9);
    a.I_PATHXSTART = 4;
    a.I_PATHYSTART = 5;
    a.I_INITCODE = "x = 1;";
    a.I_DEACTIVATED = true;
    a.I_VARS.SETVAR(100003, 0, quon::RValue::real(8));
    common::CStream s;
    a.SAVETOSTREAM(s);
    // The box is stored Left, Right, Top, Bottom after the first 180 bytes.
    s.setPosition(180);
    // This order differs from TRect's own left, top, right, bottom, so writing the struct out
    // whole would break the record.
    EXPECT_EQ(s.READINTEGER(), a.I_BBOX.left);
    EXPECT_EQ(s.READINTEGER(), a.I_BBOX.right);
    EXPECT_EQ(s.READINTEGER(), a.I_BBOX.top);
    EXPECT_EQ(s.READINTEGER(), a.I_BBOX.bottom);
    s.setPosition(0);
    CInstance b;
    b.LOADFROMSTREAM(s);
    common::CStream again;
    b.SAVETOSTREAM(again);
    EXPECT_EQ(again.size(), s.size());
    // Saving the loaded copy again and comparing bytes covers the whole record at once. It cannot
    // notice a field missing from both records, which is why some fields are also read directly
    // below.
    EXPECT_EQ(0, std::memcmp(again.data(), s.data(), static_cast<std::size_t>(s.size())));
    EXPECT_EQ(b.I_PATHXSTART, 4);
    EXPECT_EQ(b.I_INITCODE, "x = 1;");
    quon::RValue v;
    EXPECT_TRUE(b.I_VARS.GETVAR(100003, 0, v));
    EXPECT_EQ(v.VAL, 8);

    // A record cut short raises the stream's read error.
    common::CStream cut;
    // Only two integers, so loading runs out of data early. The failure shows on the stream, not
    // as a return value.
    cut.WRITEINTEGER(100001);
    cut.WRITEINTEGER(2);
    cut.setPosition(0);
    CInstance c;
    c.LOADFROMSTREAM(cut);
    EXPECT_TRUE(cut.failed());
}

// An instance keeps two flags of its fields: a plain shape (scales 1, angle 0) lets the box
// be placed without reading the shape, and a speed that does not adapt (no friction, no
// gravity) lets a step skip adapting it. Through a random run of shape and force changes,
// copies and saved records read back, the flags always agree with the fields, and every
// step's box and motion equal those of a twin made afresh from the same fields.
TEST(Instance, KeptFlagsFollowTheShapeAndTheForces)
{
    TestWorld world;
    const int sprite = world.addSprite(12, 8, 3, 2, {1, 0, 10, 7});
    // Repeated entries act as weights: plain scales, zero angles and zero forces come up often
    // enough for the flags to switch both ways. -0.0 equals 0 but has different bits, and 360
    // turns the shape like 0 without being equal to it.
    const double scales[] = {1, 1, -1, 2, 0.5, -0.0, 1};
    const double angles[] = {0, 0, -0.0, 90, 33, 360, 0};
    const double forces[] = {0, 0, -0.0, 0.25, -0.5, 1};
    std::mt19937 random(57);
    auto pick = [&random](const auto& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(random)];
    };
    std::vector<std::unique_ptr<CInstance>> all;
    for (int n = 0; n < 3; ++n) {
        all.push_back(std::make_unique<CInstance>());
        all.back()->CREATE(20.0 * n, 10, 100001 + n, 0);
        all.back()->SET_SPRITEINDEX(sprite);
    }
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        // Both picks may land on the same instance, so assigning an instance to itself and reading
        // back its own record are exercised as well.
        CInstance& inst = *all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
        const CInstance& other = *all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
        // Cases 0 to 8 change something, which leaves only 9 for the default: about one round in
        // ten compares a step with the twin.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0: inst.SET_IMAGESCALEX(pick(scales)); break;
        case 1: inst.SET_IMAGESCALEY(pick(scales)); break;
        case 2: inst.SET_IMAGEANGLE(pick(angles)); break;
        case 3: inst.SET_FRICTION(pick(forces)); break;
        case 4: inst.SET_GRAVITY(pick(forces)); break;
        case 5: inst.ASSIGN(other); break;
        case 6: {
            const CInstance copy(other);
            inst.ASSIGN(copy);
            break;
        }
        case 7: {
            common::CStream record;
            other.SAVETOSTREAM(record);
            record.setPosition(0);
            inst.LOADFROMSTREAM(record);
            break;
        }
        case 8:
            inst.SET_DIRECTION(pick(angles));
            inst.SET_SPEED(pick(forces) * 4);
            break;
        default: {
            CInstance fresh;
            fresh.CREATE(inst.I_X, inst.I_Y, inst.I_ID, inst.I_OBJECTINDEX);
            fresh.SET_SPRITEINDEX(inst.I_SPRITEINDEX);
            // Motion is copied field by field because the coupled setters would recompute the
            // other values and could differ in the last bit.
            fresh.I_HSPEED = inst.I_HSPEED, fresh.I_VSPEED = inst.I_VSPEED;
            fresh.I_SPEED = inst.I_SPEED, fresh.I_DIRECTION = inst.I_DIRECTION;
            fresh.I_GRAVITYDIR = inst.I_GRAVITYDIR;
            // Shape and forces go through the setters instead, since those derive the twin's flags
            // from scratch.
            fresh.SET_IMAGESCALEX(inst.IMAGESCALEX());
            fresh.SET_IMAGESCALEY(inst.IMAGESCALEY());
            fresh.SET_IMAGEANGLE(inst.IMAGEANGLE());
            fresh.SET_FRICTION(inst.FRICTION());
            fresh.SET_GRAVITY(inst.GRAVITY());
            // Checked before the step, so a failure here points to the setters and not to copying
            // or loading.
            ASSERT_TRUE(fresh.keptFlagsHold());
            for (CInstance* i : {&inst, &fresh}) {
                i->ADAPT_SPEED();
                i->SETPOSITION(i->I_X + i->I_HSPEED, i->I_Y + i->I_VSPEED);
            }
            EXPECT_TRUE(inst.I_BBOX == fresh.I_BBOX);
            // Positions are compared as bits: the shortcut for a plain shape or a constant speed
            // may not change even the last bit or the sign of a zero.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inst.I_X), std::bit_cast<std::uint64_t>(fresh.I_X));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inst.I_Y), std::bit_cast<std::uint64_t>(fresh.I_Y));
            EXPECT_EQ(inst.I_HSPEED, fresh.I_HSPEED);
            EXPECT_EQ(inst.I_VSPEED, fresh.I_VSPEED);
            EXPECT_EQ(inst.I_SPEED, fresh.I_SPEED);
        }
        }
        // Checked after every round on the instance just changed. ASSERT stops at the first
        // mismatch, so the traced round names the operation that caused it.
        ASSERT_TRUE(inst.keptFlagsHold());
    }
}
