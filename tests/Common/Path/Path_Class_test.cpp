// Tests of CPath: internal points of straight and smooth, open and closed paths,
// positions by relative distance, the transforms, the record and drawing.
#include "Path/Path_Class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Support/Support_Stream.h"
#include "support/ImageRecords.h"

using common::CPath;
using common::RIntPoint;

namespace {

// Each point is x, y and speed. Kind 0 is straight and 1 is smooth. closed has to be given each
// time, because a new path starts out closed.
CPath pathOf(std::initializer_list<std::array<double, 3>> points, int kind, bool closed, int precision = 4)
{
    CPath p;
    p.SETKIND(kind);
    p.SETCLOSED(closed);
    p.SETPRECISION(precision);
    for (const auto& q : points) p.ADDPOINT(q[0], q[1], q[2]);
    return p;
}

// Stands in for the screen: it keeps the vertices in the order they were sent and counts the begin
// and end calls, so a test can tell an empty strip from none at all.
struct RecordingCanvas : common::CPathCanvas {
    int begins = 0, ends = 0;
    std::vector<std::pair<double, double>> vertices;
    void begin() override { ++begins; }
    void vertex(double x, double y) override { vertices.emplace_back(x, y); }
    void end() override { ++ends; }
};

// Writes a path record by hand in its file order. count is given apart from the reals so that a
// test can claim more points than the bytes hold.
common::CStream record(std::int32_t version, std::int32_t kind, bool closed, std::int32_t precision, std::int32_t count,
                       const std::vector<double>& reals)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(kind);
    s.WRITEBOOLEAN(closed);
    s.WRITEINTEGER(precision);
    s.WRITEINTEGER(count);
    for (double r : reals) s.WRITEREAL(r);
    // Writing leaves the position at the end; a reader handed the stream has to start at the
    // version.
    s.setPosition(0);
    return s;
}

}  // namespace

TEST(Path, NewPathDefaults)
{
    CPath p;
    EXPECT_EQ(p.I_COUNT(), 0);
    EXPECT_EQ(p.I_KIND(), common::P_STRAIGHT);
    EXPECT_TRUE(p.I_CLOSED());
    EXPECT_EQ(p.I_PRECISION(), 4);
    EXPECT_EQ(p.I_INTCOUNT(), 0);
    double x, y, s;
    // A path without points has nothing to interpolate and answers the origin at speed 100.
    p.GETPOSITION(0.5, x, y, s);
    EXPECT_EQ(std::make_tuple(x, y, s), std::make_tuple(0.0, 0.0, 100.0));
    double cx, cy;
    p.CENTER(cx, cy);
    EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(0.0, 0.0));
}

// The number of internal points follows from kind, closing and precision. A smooth open path
// always has its two ends, even when one point serves as both, while a smooth closed path has only
// what the subdivision yields, and so is empty at precision 0.
TEST(Path, InternalPointCounts)
{
    struct Case {
        const char* name;
        CPath path;
        int intCount;
    };
    const Case cases[] = {
        {"straight closed repeats the first", pathOf({{0, 0, 100}, {10, 0, 100}, {10, 10, 100}}, 0, true), 4},
        {"straight open", pathOf({{0, 0, 100}, {10, 0, 100}, {10, 10, 100}}, 0, false), 3},
        {"smooth open precision 0", pathOf({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 1, false, 0), 2},
        {"smooth open of one point", pathOf({{5, 5, 100}}, 1, false), 2},
        {"smooth open of two points", pathOf({{0, 0, 100}, {50, 0, 100}}, 1, false), 2},
        {"smooth closed precision 0 is empty", pathOf({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 1, true, 0), 0},
        {"smooth closed short legs", pathOf({{0, 0, 100}, {2, 0, 100}, {2, 2, 100}}, 1, true, 4), 4},
        {"empty smooth", pathOf({}, 1, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.path.I_INTCOUNT(), c.intCount);
    }
}

TEST(Path, SmoothOpenPathRunsThroughTheCurve)
{
    const CPath p = pathOf({{0, 0, 100}, {100, 0, 50}, {100, 100, 0}}, 1, false, 4);
    const auto& pts = p.INTPOINTS();
    // Stops the test before front and back are asked of an empty list.
    ASSERT_GT(pts.size(), 3u);
    EXPECT_EQ(pts.front().X, 0);
    EXPECT_EQ(pts.front().Y, 0);
    EXPECT_EQ(pts.back().X, 100);
    EXPECT_EQ(pts.back().Y, 100);
    // The corner point only pulls the curve towards itself; the curve never reaches it.
    for (const RIntPoint& q : pts) EXPECT_FALSE(q.X == 100 && q.Y == 0);
    // The piece's middle point is the curve point half-way: (A + 2B + C) / 4.
    const bool hasMiddle = std::any_of(pts.begin(), pts.end(), [](const RIntPoint& q) {
        return q.X == 87.5 && q.Y == 12.5 && q.SPEED == 50;
    });
    EXPECT_TRUE(hasMiddle);
    // Points follow the curve in order: lengths grow.
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i].L, pts[i - 1].L);
    EXPECT_DOUBLE_EQ(p.I_LENGTH(), pts.back().L);
}

// A position is a share of the path's length, and the speed is interpolated along with the place.
// Shares below 0 or above 1 are held at the ends, and NaN answers the start.
TEST(Path, PositionsByRelativeDistance)
{
    const CPath line = pathOf({{0, 0, 100}, {100, 0, 50}}, 0, false);
    const CPath square = pathOf({{0, 0, 10}, {10, 0, 20}, {10, 10, 30}, {0, 10, 40}}, 0, true);
    struct Case {
        const CPath* path;
        double t, x, y, speed;
    };
    // The square is 40 long, so 0.875 is 35 along it, half-way on the closing side from (0, 10)
    // back to (0, 0). There y is 5 and the speed is (40 + 10) / 2 = 25. At 1 the path is back at
    // its first point, with speed 10.
    const Case cases[] = {
        {&line, 0.5, 50, 0, 75}, {&line, -3, 0, 0, 100}, {&line, 7, 100, 0, 50}, {&line, NAN, 0, 0, 100},
        {&line, 0.25, 25, 0, 87.5}, {&square, 0.5, 10, 10, 30}, {&square, 0.875, 0, 5, 25}, {&square, 1, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        double x, y, s;
        c.path->GETPOSITION(c.t, x, y, s);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_DOUBLE_EQ(s, c.speed);
        EXPECT_DOUBLE_EQ(c.path->XPOSITION(c.t), c.x);
        EXPECT_DOUBLE_EQ(c.path->YPOSITION(c.t), c.y);
        EXPECT_DOUBLE_EQ(c.path->SPEED(c.t), c.speed);
    }
    // A path of one point, or of length 0, answers that point.
    const CPath dot = pathOf({{3, 4, 7}, {3, 4, 9}}, 0, false);
    // Both points lie on the same spot, so there is no length to divide by. The first point's
    // speed wins over the second's 9.
    EXPECT_EQ(dot.SPEED(0.7), 7);
}

// Setters bring bad values into range, and edits with a bad index do nothing. The edits below form
// one sequence, so each expectation rests on all the calls before it.
TEST(Path, SettersAndPointEditing)
{
    CPath p;
    // Precision is held within 0 to 8 by the setter.
    p.SETPRECISION(12);
    EXPECT_EQ(p.I_PRECISION(), 8);
    p.SETPRECISION(-1);
    EXPECT_EQ(p.I_PRECISION(), 0);
    // An unknown kind falls back to straight.
    p.SETKIND(5);
    EXPECT_EQ(p.I_KIND(), 0);
    p.SETKIND(1);
    EXPECT_EQ(p.I_KIND(), 1);
    p.SETKIND(0);
    p.SETCLOSED(false);
    EXPECT_EQ(p.ADDPOINT(1, 1, 1), 0);
    EXPECT_EQ(p.ADDPOINT(3, 3, 3), 1);
    // Inserting accepts an index from 0 up to and including the count. From 1, 3 this call makes
    // 1, 2, 3, and the insert at the count then adds 4.
    p.INSERTPOINT(1, 2, 2, 2);
    p.INSERTPOINT(p.I_COUNT() + 1, 9, 9, 9);  // ignored
    p.INSERTPOINT(p.I_COUNT(), 4, 4, 4);      // appends
    p.INSERTPOINT(-1, 9, 9, 9);               // ignored
    ASSERT_EQ(p.I_COUNT(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GETPOINT(i).X, i + 1);
    // 1, 2, 3, 4 becomes 1, 2, 3, 5, and deleting the first point leaves 2, 3, 5.
    p.CHANGEPOINT(3, 5, 5, 5);
    p.CHANGEPOINT(4, 0, 0, 0);  // ignored
    p.DELETEPOINT(0);
    p.DELETEPOINT(7);  // ignored
    ASSERT_EQ(p.I_COUNT(), 3);
    EXPECT_EQ(p.GETPOINT(2).X, 5);
    EXPECT_EQ(p.I_INTCOUNT(), 3);  // recomputed after each change
    const common::RWayPoint none = p.GETPOINT(-1);
    EXPECT_EQ(std::make_tuple(none.X, none.Y, none.SPEED), std::make_tuple(0.0, 0.0, 1.0));
    p.CLEAR();
    EXPECT_EQ(p.I_COUNT(), 0);
    // Clearing drops the points but keeps the settings: closed was set to false above and stays
    // so.
    EXPECT_FALSE(p.I_CLOSED());
}

TEST(Path, Transforms)
{
    using Op = void (*)(CPath&);
    struct Case {
        const char* name;
        Op op;
        std::vector<std::array<double, 2>> expected;
    };
    // Rotate, mirror, flip and scale work about the middle of the points' bounding box, here (5,
    // 5). Scaling (0, 0) by 2 and 0.5 gives 5 - 5 * 2 = -5 and 5 - 5 * 0.5 = 2.5. Appending a path
    // to itself must double it once, not chase its own growing end.
    const Case cases[] = {
        {"rotate 90", [](CPath& p) { p.ROTATE(90); }, {{0, 10}, {0, 0}, {10, 0}}},
        {"shift", [](CPath& p) { p.SHIFT(2, -3); }, {{2, -3}, {12, -3}, {12, 7}}},
        {"mirror", [](CPath& p) { p.MIRROR(); }, {{10, 0}, {0, 0}, {0, 10}}},
        {"flip", [](CPath& p) { p.FLIP(); }, {{0, 10}, {10, 10}, {10, 0}}},
        {"scale", [](CPath& p) { p.SCALE(2, 0.5); }, {{-5, 2.5}, {15, 2.5}, {15, 7.5}}},
        {"reverse", [](CPath& p) { p.REVERSE(); }, {{10, 10}, {10, 0}, {0, 0}}},
        {"append self", [](CPath& p) { p.APPEND(&p); }, {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 0}, {10, 10}}},
        {"append nothing", [](CPath& p) { p.APPEND(nullptr); }, {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path for every case, so no transform sees the result of another.
        CPath p = pathOf({{0, 0, 100}, {10, 0, 100}, {10, 10, 100}}, 0, false);
        c.op(p);
        ASSERT_EQ(p.I_COUNT(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < p.I_COUNT(); ++i) {
            // Rotation goes through rounded arithmetic, so the places are compared with a small
            // tolerance.
            EXPECT_NEAR(p.GETPOINT(i).X, c.expected[i][0], 1e-9) << i;
            EXPECT_NEAR(p.GETPOINT(i).Y, c.expected[i][1], 1e-9) << i;
        }
        EXPECT_EQ(p.I_INTCOUNT(), p.I_COUNT());  // open straight: recomputed
    }
    // The centre is (5, 0). The left end, 5 to its left, turns to 5 below it in y-down terms, so
    // (0, 0) becomes (5, 5) and (10, 0) becomes (5, -5).
    CPath two = pathOf({{0, 0, 100}, {10, 0, 100}}, 0, false);
    two.ROTATE(90);
    EXPECT_NEAR(two.GETPOINT(0).X, 5, 1e-9);
    EXPECT_NEAR(two.GETPOINT(0).Y, 5, 1e-9);
    EXPECT_NEAR(two.GETPOINT(1).Y, -5, 1e-9);
}

TEST(Path, AssignCopiesSettingsAndPoints)
{
    // None of the kind, the precision and the points match a new path's, so each equality below
    // shows that something was really taken over. The internal points and the length have to agree
    // as well.
    const CPath src = pathOf({{0, 0, 1}, {40, 0, 2}, {40, 40, 3}}, 1, true, 3);
    CPath dst;
    dst.ASSIGN(src);
    EXPECT_EQ(dst.I_KIND(), 1);
    EXPECT_EQ(dst.I_PRECISION(), 3);
    EXPECT_EQ(dst.I_COUNT(), 3);
    EXPECT_EQ(dst.I_INTCOUNT(), src.I_INTCOUNT());
    EXPECT_DOUBLE_EQ(dst.I_LENGTH(), src.I_LENGTH());
}

TEST(Path, RecordLoads)
{
    CPath p;
    common::CStream good = record(530, 1, false, 20, 2, {0, 0, 100, 30, 40, 50});
    ASSERT_TRUE(p.LOADFROMSTREAM(good));
    EXPECT_EQ(p.I_KIND(), 1);
    // Reading does not apply the setter's limit of 8. That keeps the stored 20 for the writer,
    // which has to give back the same bytes.
    EXPECT_EQ(p.I_PRECISION(), 20);  // kept as read
    EXPECT_FALSE(p.I_CLOSED());
    // Two points make a straight line even in a smooth path: from (0, 0) to (30, 40) it is 50
    // long.
    EXPECT_DOUBLE_EQ(p.I_LENGTH(), 50);
    EXPECT_EQ(good.remaining(), 0);
    // The writer gives back the bytes the reader took.
    common::CStream written;
    ASSERT_TRUE(p.SAVETOSTREAM(written));
    EXPECT_EQ(written.bytes(), record(530, 1, false, 20, 2, {0, 0, 100, 30, 40, 50}).bytes());

    struct Case {
        const char* name;
        common::CStream stream;
    };
    // A point is three reals, so a count of 3 needs nine and finds six. The huge count must be
    // refused before any memory is set aside for it. The cut header holds version 530 (0x0212, low
    // byte first) and a single byte of the kind.
    Case cases[] = {
        {"version", record(531, 0, true, 4, 0, {})},
        {"negative count", record(530, 0, true, 4, -1, {})},
        {"count beyond bytes", record(530, 0, true, 4, 3, {1, 2, 3, 4, 5, 6})},
        {"huge count", record(530, 0, true, 4, 0x7FFFFFFF, {1, 2, 3})},
        {"cut header", common::CStream(std::vector<std::uint8_t>{0x12, 0x02, 0, 0, 0})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a point, so that a load which clears the path before it fails would be
        // noticed.
        CPath q = pathOf({{1, 1, 1}}, 0, true);
        EXPECT_FALSE(q.LOADFROMSTREAM(c.stream));
        EXPECT_EQ(q.I_COUNT(), 1);  // left as it was
    }
}

TEST(Path, DeepStoredPrecisionStaysBounded)
{
    // Far-apart points with a stored precision of a billion subdivide only 8 levels deep.
    CPath p;
    common::CStream s = record(530, 1, true, 1000000000, 3, {0, 0, 1, 1e300, 0, 1, 0, 1e300, 1});
    ASSERT_TRUE(p.LOADFROMSTREAM(s));
    // Eight levels of halving give at most 2^8 - 1 = 255 points for each of the three corners, and
    // one more closes the path: 766. Without that bound, legs of 1e300 would never get short
    // enough to end the subdivision.
    EXPECT_LE(p.I_INTCOUNT(), 3 * 255 + 1);
}

TEST(Path, DrawSendsAStripFromTheStart)
{
    const CPath line = pathOf({{10, 20, 100}, {50, 20, 100}}, 0, false);  // length 40: 10 steps
    RecordingCanvas absolute;
    // The true asks for the path's own coordinates, and the 0, 0 does not count. Steps are about 4
    // apart: 40 / 4 = 10 steps need 11 vertices, the second one at 10 + 4 = 14.
    line.DRAW(0, 0, true, absolute);
    ASSERT_EQ(absolute.vertices.size(), 11u);
    EXPECT_EQ(absolute.vertices.front(), std::make_pair(10.0, 20.0));
    EXPECT_EQ(absolute.vertices[1], std::make_pair(14.0, 20.0));
    EXPECT_EQ(absolute.vertices.back(), std::make_pair(50.0, 20.0));
    EXPECT_EQ(absolute.begins, 1);
    EXPECT_EQ(absolute.ends, 1);

    RecordingCanvas relative;
    // Here the first point is moved to the given place. The shift of (90, 80) takes the end (50,
    // 20) to (140, 100).
    line.DRAW(100, 100, false, relative);
    EXPECT_EQ(relative.vertices.front(), std::make_pair(100.0, 100.0));
    EXPECT_EQ(relative.vertices.back(), std::make_pair(140.0, 100.0));

    // Length 6 rounds to one step and 2 vertices; length 2 to 0 steps: nothing drawn.
    RecordingCanvas shortOne, tiny;
    pathOf({{0, 0, 1}, {6, 0, 1}}, 0, false).DRAW(0, 0, true, shortOne);
    EXPECT_EQ(shortOne.vertices.size(), 3u);  // 6/4 = 1.5 rounds to 2
    // 2 / 4 = 0.5 rounds to 0 while 1.5 rounds to 2, so halves go to the even number. With no
    // steps the canvas is not even begun.
    pathOf({{0, 0, 1}, {2, 0, 1}}, 0, false).DRAW(0, 0, true, tiny);
    EXPECT_EQ(tiny.begins, 0);
}

TEST(Path, FuzzedRecordsNeverCrash)
{
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(99);
    const common::CStream seed = record(530, 1, true, 4, 3, {0, 0, 1, 100, 0, 1, 100, 100, 1});
    for (int round = 0; round < 500; ++round) {
        const std::vector<std::uint8_t> bytes = testing_support::mutated(seed.bytes(), random, round);
        common::CStream s(bytes);
        CPath p;
        // Refusing a damaged record is fine. One that is accepted must also stand being used, so a
        // position is asked of whatever odd numbers it holds.
        if (p.LOADFROMSTREAM(s)) {
            double x, y, sp;
            p.GETPOSITION(0.3, x, y, sp);
        }
    }
}

namespace {

// Points appended one by one give exactly the polyline a full computation gives.
TEST(PathAppend, StraightAppendsMatchAFullComputation)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        CPath appended;
        appended.SETCLOSED(closed);
        for (int i = 0; i < 50; ++i) appended.ADDPOINT(coordinate(random), coordinate(random), 100 + i);
        CPath computed;
        computed.ASSIGN(appended);
        // Asked for outright, so the comparison does not depend on how ASSIGN comes by its
        // internal points.
        computed.COMPUTEINTERNAL();
        ASSERT_EQ(appended.I_INTCOUNT(), computed.I_INTCOUNT());
        for (int i = 0; i < computed.I_INTCOUNT(); ++i) {
            const RIntPoint &a = appended.INTPOINTS()[i], &b = computed.INTPOINTS()[i];
            // Exact equality is meant: lengths summed in another order could differ in their last
            // bits and would fail here.
            EXPECT_EQ(a.X, b.X);
            EXPECT_EQ(a.SPEED, b.SPEED);
            EXPECT_EQ(a.L, b.L);
        }
        EXPECT_EQ(appended.I_LENGTH(), computed.I_LENGTH());
    }
}

}  // namespace
