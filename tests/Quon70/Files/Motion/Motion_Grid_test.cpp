// Motion-planning grids: cell marking, route search on small layouts, drawing, registry.
#include "Motion/Motion_Grid.h"

#include <gtest/gtest.h>

#include "../Graphics/Graphics_Recorder.h"
#include "Motion_FakeWorld.h"

using namespace quon;
using common::CPath;

namespace {

// Draws a grid as rows of '.' free and '#' forbidden, top row first.
std::string picture(const CGrid& g)
{
    std::string s;
    // Rows are the outer loop so that the string reads like the layouts written in the tests. Any
    // value other than -1 prints as free, so marks left by a search would not show here;
    // onlyFreeOrForbidden looks for those.
    for (std::int32_t j = 0; j < g.I_VCELLS; ++j) {
        for (std::int32_t i = 0; i < g.I_HCELLS; ++i) s += g.cell(i, j) == -1 ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Builds a grid of 10-pixel cells at (0, 0) from rows of '.' and '#'.
std::unique_ptr<CGrid> gridOf(const std::vector<std::string>& rows)
{
    // The first row sets the number of columns, so rows must not be empty and should all be
    // equally long.
    auto g = std::make_unique<CGrid>(0, 0, static_cast<std::int32_t>(rows[0].size()),
                                     static_cast<std::int32_t>(rows.size()), 10, 10);
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (std::size_t i = 0; i < rows[j].size(); ++i)
            if (rows[j][i] == '#') g->ADDCELL(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
    return g;
}

std::vector<std::pair<double, double>> pointsOf(const CPath& p)
{
    // Speeds are left out, so a test that cares about them has to read POINTS() itself.
    std::vector<std::pair<double, double>> out;
    for (const auto& w : p.POINTS()) out.emplace_back(w.X, w.Y);
    return out;
}

bool onlyFreeOrForbidden(const CGrid& g)
{
    // Reads the raw cells, so a step number that a search wrote into the grid and did not take out
    // again is caught.
    for (std::int32_t v : g.I_CELLS)
        if (v != 0 && v != -1) return false;
    return true;
}

}  // namespace

TEST(MotionGrid, RectanglesClampAndIgnoreCornerOrder)
{
    struct Case {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        const char* marked;
    };
    // A 4 x 3 grid of 10-pixel cells at (5, 5).
    const Case cases[] = {
        {"left to right", 15, 15, 34, 24, "....\n.##.\n....\n"},
        {"right to left", 34, 24, 15, 15, "....\n.##.\n....\n"},
        {"beyond the grid", -100, 20, 1000, 1000, "....\n####\n####\n"},
        {"less than a cell before the grid reaches it", -4, -4, 4, 4, "#...\n....\n....\n"},
        {"wholly to the right", 50, 5, 90, 30, "....\n....\n....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid starts at 5, so x 15 to 34 gives columns (15 - 5) / 10 = 1 to (34 - 5) / 10 =
        // 2. For -4 the quotient is -0.9, which counts as cell 0 because it is cut towards zero;
        // rounding down would give -1 and mark nothing. x 50 gives column 4, past the last one,
        // and must not be clamped back onto column 3.
        CGrid g(5, 5, 4, 3, 10, 10);
        g.ADDRECTANGLE(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(g), c.marked);
        // The corners are passed the other way round from the marking call, so clearing has to
        // sort them as well.
        g.CLEARRECTANGLE(c.x2, c.y2, c.x1, c.y1);
        EXPECT_EQ(picture(g), "....\n....\n....\n");
    }
}

TEST(MotionGrid, CellsOutsideChangeNothing)
{
    // Unequal sides matter because a cell outside can alias a real one in a flat array. With 3
    // columns and 5 rows, (0, 5) would be index 5 if cells were stored by column, and (3, 0) index
    // 3 if stored by row; both are inside the 15 cells.
    for (auto [h, v] : {std::pair{3, 5}, std::pair{5, 3}, std::pair{1, 1}}) {
        CGrid g(0, 0, h, v, 8, 8);
        g.ADDCELL(0, v);
        g.ADDCELL(h, 0);
        g.ADDCELL(-1, 0);
        g.ADDCELL(0, -1);
        for (std::int32_t value : g.I_CELLS) EXPECT_EQ(value, 0);
        g.ADDCELL(h - 1, v - 1);
        EXPECT_EQ(g.cell(h - 1, v - 1), -1);
        g.CLEARALL();
        EXPECT_EQ(g.cell(h - 1, v - 1), 0);
    }
}

TEST(MotionGrid, InstancesMarkTheirBoxOrTheirMask)
{
    test::CFakeMotionWorld world;
    world.width = 25, world.height = 15;
    CInstance inst;
    inst.I_X = 12, inst.I_Y = 3;  // box 12..36 x 3..17: columns 1..3, rows 0..1
    CGrid g(0, 0, 5, 3, 10, 10);
    // A null instance is ignored and leaves the grid as it was.
    g.ADDINSTANCE(nullptr, false, world);
    EXPECT_EQ(picture(g), ".....\n.....\n.....\n");
    g.ADDINSTANCE(&inst, false, world);
    EXPECT_EQ(picture(g), ".###.\n.###.\n.....\n");
    // Marks add up, so without clearing, the box's cells from the previous call would hide what
    // the mask adds.
    g.CLEARALL();
    // The mask is only the box's left column, so the other cells of the box stay free.
    g.ADDINSTANCE(&inst, true, world);
    // The left column is x = 12, which falls in cells 10 to 19 only, hence column 1 in rows 0 and
    // 1.
    EXPECT_EQ(picture(g), ".#...\n.#...\n.....\n");
}

TEST(MotionGrid, Routes)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t xs, ys, xg, yg;
        bool diag, found;
        Points points;
    };
    // A route holds the exact start, the centres of the cells between, and the exact goal; the
    // centres of the first and last cell are not added. From x 2 to x 37 that is 2, 15, 25, 37.
    // Around the wall the ways above and below are equally long, and the expected points fix the
    // upper one, so changing the order in which neighbours are tried can break this case. A goal
    // at x 20 in two 10-pixel columns is in column 2 and so outside.
    const Case cases[] = {
        {"same cell", {"..."}, 1, 2, 8, 9, false, true, {{1, 2}, {8, 9}}},
        {"open row", {"...."}, 2, 3, 37, 4, false, true, {{2, 3}, {15, 5}, {25, 5}, {37, 4}}},
        {"around a wall, orthogonal only",
         {"...", ".#.", "..."},
         5, 15, 25, 15, false, true,
         {{5, 15}, {5, 5}, {15, 5}, {25, 5}, {25, 15}}},
        {"diagonals never cut a forbidden corner", {"...", ".#.", "..."}, 5, 15, 25, 15, true, true,
         {{5, 15}, {5, 5}, {15, 5}, {25, 5}, {25, 15}}},
        {"open diagonal through the middle", {"...", "...", "..."}, 1, 1, 28, 28, true, true,
         {{1, 1}, {15, 15}, {28, 28}}},
        {"open diagonal", {"..", ".."}, 1, 1, 18, 18, true, true, {{1, 1}, {18, 18}}},
        {"walled off", {"..#.", "..#.", "###."}, 1, 1, 35, 5, true, false, {}},
        {"only through touching corners", {".#", "#."}, 1, 1, 15, 15, true, false, {}},
        {"start forbidden", {"#."}, 1, 1, 15, 5, false, false, {}},
        {"goal forbidden", {".#"}, 1, 1, 15, 5, false, false, {}},
        {"start outside", {".."}, -1, 1, 15, 5, false, false, {}},
        {"goal on the far edge", {".."}, 1, 1, 20, 5, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = gridOf(c.rows);
        CPath path;
        // This point must be gone after a found route and still be there after a failed one.
        path.ADDPOINT(-7, -7, 3);
        EXPECT_EQ(g->FINDPATH(&path, c.xs, c.ys, c.xg, c.yg, c.diag), c.found);
        EXPECT_EQ(pointsOf(path), c.found ? c.points : (Points{{-7, -7}}));
        if (c.found) {
            EXPECT_EQ(path.I_KIND(), common::P_STRAIGHT);
            EXPECT_FALSE(path.I_CLOSED());
            for (const auto& w : path.POINTS()) EXPECT_EQ(w.SPEED, 100);
        }
        // Checked after failed searches too, since the same grid can be searched again and
        // leftovers would act on the next route.
        EXPECT_TRUE(onlyFreeOrForbidden(*g));
    }
    EXPECT_FALSE(gridOf({".."})->FINDPATH(nullptr, 1, 1, 15, 5, false));
}

TEST(MotionGrid, RouteIsShortestInSteps)
{
    // The start is cell (2, 2) and the goal cell (0, 4). Going down and left takes 4 moves, while
    // the way round by the right and top takes 12, so a search that settles for the first way it
    // finds could fail here.
    auto g = gridOf({".....", ".###.", ".#...", ".#.#.", "...#."});
    CPath path;
    ASSERT_TRUE(g->FINDPATH(&path, 25, 25, 5, 45, false));
    // Start and goal points plus the 3 cells between them, all orthogonal moves.
    ASSERT_EQ(path.I_COUNT(), 5);
    // The first and last points are skipped because they are the given coordinates, which need not
    // be cell centres.
    for (std::int32_t k = 1; k + 2 < path.I_COUNT(); ++k) {
        const auto a = path.GETPOINT(k), b = path.GETPOINT(k + 1);
        EXPECT_EQ(std::abs(a.X - b.X) + std::abs(a.Y - b.Y), 10);
    }
}

TEST(MotionGrid, RegistryReusesSlotsAndIgnoresBadIds)
{
    // The registry is global, so it is emptied first for the ids to start at 0, and again at the
    // end.
    GRIDSTRUCT.clear();
    const std::int32_t a = MOTION_GRID_CREATE(0, 0, 2, 2, 10, 10);
    const std::int32_t b = MOTION_GRID_CREATE(0, 0, 3, 3, 10, 10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    MOTION_GRID_DESTROY(a);
    EXPECT_EQ(MOTION_GRID_GET(a), nullptr);
    // The freed slot is filled again instead of the list growing, so the id of b stays valid. It
    // also means that an old id can come to name a new grid.
    EXPECT_EQ(MOTION_GRID_CREATE(0, 0, 1, 1, 4, 4), a);
    EXPECT_EQ(GRIDSTRUCT.size(), 2u);
    MOTION_GRID_ADDCELL(b, 1, 1);
    // Both ends of a rectangle are inclusive, so one of no extent still marks the cell holding its
    // point.
    MOTION_GRID_ADDRECTANGLE(b, 0, 0, 0, 0);
    EXPECT_EQ(picture(*MOTION_GRID_GET(b)), "#..\n.#.\n...\n");
    MOTION_GRID_CLEARCELL(b, 1, 1);
    MOTION_GRID_CLEARRECTANGLE(b, 0, 0, 0, 0);
    MOTION_GRID_ADDCELL(b, 2, 2);
    MOTION_GRID_CLEARALL(b);
    EXPECT_EQ(picture(*MOTION_GRID_GET(b)), "...\n...\n...\n");
    CPath path;
    EXPECT_TRUE(MOTION_GRID_PATH(b, &path, 1, 1, 25, 25, true));
    // 2 is the first id past the end of the two slots, the value an off-by-one bounds check would
    // let through.
    for (std::int32_t bad : {-1, 2, 99}) {
        MOTION_GRID_ADDCELL(bad, 0, 0);
        MOTION_GRID_DESTROY(bad);
        EXPECT_FALSE(MOTION_GRID_PATH(bad, &path, 1, 1, 5, 5, false));
    }
    MOTION_GRID_DESTROY(b);
    // A destroyed grid's id is still within the list but its slot is empty, so this needs a null
    // check besides the range check. Among the sizes refused below, 65536 x 65536 is 2 to the
    // 32nd, which would wrap to 0 in 32-bit arithmetic.
    EXPECT_FALSE(MOTION_GRID_PATH(b, &path, 1, 1, 5, 5, false));
    // Grids without cells are refused.
    for (auto [h, v, w, hh] : {std::array{0, 1, 1, 1}, std::array{1, -1, 1, 1}, std::array{1, 1, 0, 1},
                               std::array{1, 1, 1, -5}, std::array{65536, 65536, 1, 1}})
        EXPECT_EQ(MOTION_GRID_CREATE(0, 0, h, v, w, hh), -1);
    GRIDSTRUCT.clear();
}

TEST(MotionGrid, DrawsFilledCellsGreenAndRed)
{
    test::CRecordingDevice& d = test::freshGraphics();
    CGrid g(4, 6, 2, 1, 10, 5);
    g.ADDCELL(1, 0);
    g.DRAW();
    // The vertices are read from the recording device, so whatever the context still holds back
    // must be sent first.
    GR_CONTEXT().flush();
    // Bytes of a vertex colour run red, green, blue, alpha.
    float greenMin = 1e9f, greenMax = -1e9f, redMin = 1e9f, redMax = -1e9f;
    int others = 0;
    for (const auto& draw : d.draws)
        for (const auto& v : draw.vertices) {
            if (v.rgba == 0xFF008000u) greenMin = std::min(greenMin, v.x), greenMax = std::max(greenMax, v.x);
            else if (v.rgba == 0xFF0000FFu) redMin = std::min(redMin, v.x), redMax = std::max(redMax, v.x);
            else ++others;
        }
    EXPECT_EQ(others, 0);
    // The free cell runs from x 4 to 14 and the forbidden one from 14 to 24. The right edges get
    // some slack, the left ones none. Had no green vertex been drawn, greenMin would still be 1e9
    // and fail here.
    EXPECT_EQ(greenMin, 4);
    EXPECT_GE(greenMax, 14);
    EXPECT_LT(greenMax, 16);
    EXPECT_EQ(redMin, 14);
    EXPECT_GE(redMax, 24);
}
