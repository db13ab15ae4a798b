// Motion_Grid.cpp: grids of free and forbidden cells, the route search over them and the
// grid registry.
#include "Motion/Motion_Grid.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "Graphics/Graphics_Draw.h"

namespace quon {

// Finds routes around forbidden cells for the rest of the game. Grids live in this registry and
// are reached by id through the functions at the end, which look a grid up and pass the call on.
// Marking calls turn room rectangles or bounding boxes into cell ranges and write free or
// forbidden there. A search spreads distance labels through the same cells, walks them back from
// goal to start to fill a path, then wipes them.
std::vector<std::unique_ptr<CGrid>> GRIDSTRUCT;

namespace {

// The sign tells the states apart: search labels start at 1, so they can be wiped by testing for
// values above zero while forbidden cells stay.
constexpr std::int32_t kForbidden = -1;
constexpr std::int32_t kFree = 0;
constexpr common::TGraphicsColor kFreeColor = 32768;
constexpr common::TGraphicsColor kForbiddenColor = 255;

}  // namespace

// Nothing is checked here: counts and cell sizes must be positive, since cellRange and cellOfPoint
// divide by the cell size. MOTION_GRID_CREATE refuses other values first.
CGrid::CGrid(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells, std::int32_t cellw,
             std::int32_t cellh)
    : I_LEFT(left), I_TOP(top), I_CELLW(cellw), I_CELLH(cellh), I_HCELLS(hcells), I_VCELLS(vcells),
      I_CELLS(static_cast<std::size_t>(hcells) * static_cast<std::size_t>(vcells), kFree)
{
}

void CGrid::CLEARALL() { std::fill(I_CELLS.begin(), I_CELLS.end(), kFree); }

void CGrid::CLEARCELL(std::int32_t i, std::int32_t j)
{
    if (inGrid(i, j)) I_CELLS[index(i, j)] = kFree;
}

void CGrid::ADDCELL(std::int32_t i, std::int32_t j)
{
    if (inGrid(i, j)) I_CELLS[index(i, j)] = kForbidden;
}

// Division truncates toward zero, so a rectangle ending less than a cell before the grid
// still reaches its first column or row.
bool CGrid::cellRange(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t& i1,
                      std::int32_t& j1, std::int32_t& i2, std::int32_t& j2) const
{
    // The low end is clamped only to 0 and the high end only to the last cell, so a rectangle off
    // the grid comes out with its ends crossed and is refused below. With I_LEFT 0 and 32-pixel
    // cells, x from -50 to -10 gives columns 0 to 0, while -80 to -40 gives 0 to -1.
    const std::int64_t c1 = std::max<std::int64_t>((std::min(x1, x2) - I_LEFT) / I_CELLW, 0);
    const std::int64_t c2 = std::min<std::int64_t>((std::max(x1, x2) - I_LEFT) / I_CELLW, I_HCELLS - 1);
    const std::int64_t r1 = std::max<std::int64_t>((std::min(y1, y2) - I_TOP) / I_CELLH, 0);
    const std::int64_t r2 = std::min<std::int64_t>((std::max(y1, y2) - I_TOP) / I_CELLH, I_VCELLS - 1);
    if (c1 > c2 || r1 > r2) return false;
    i1 = static_cast<std::int32_t>(c1), i2 = static_cast<std::int32_t>(c2);
    j1 = static_cast<std::int32_t>(r1), j2 = static_cast<std::int32_t>(r2);
    return true;
}

void CGrid::setRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t value)
{
    std::int32_t i1, j1, i2, j2;
    if (!cellRange(x1, y1, x2, y2, i1, j1, i2, j2)) return;
    for (std::int32_t i = i1; i <= i2; ++i)
        for (std::int32_t j = j1; j <= j2; ++j) I_CELLS[index(i, j)] = value;
}

void CGrid::CLEARRECTANGLE(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    setRectangle(x1, y1, x2, y2, kFree);
}

void CGrid::ADDRECTANGLE(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    setRectangle(x1, y1, x2, y2, kForbidden);
}

// Without prec the whole cell range of the bounding box becomes forbidden; with prec a cell does
// so only when hitsRectangle reports a hit. Neither mode frees a cell, so instances can be added
// one after another.
void CGrid::ADDINSTANCE(const CInstance* inst, bool prec, const IMotionWorld& world)
{
    if (inst == nullptr) return;
    std::int32_t left, top, right, bottom, i1, j1, i2, j2;
    world.boundingBox(*inst, left, top, right, bottom);
    if (!cellRange(left, top, right, bottom, i1, j1, i2, j2)) return;
    for (std::int32_t i = i1; i <= i2; ++i) {
        for (std::int32_t j = j1; j <= j2; ++j) {
            std::int32_t& value = I_CELLS[index(i, j)];
            if (!prec) {
                value = kForbidden;
                continue;
            }
            if (value == kForbidden) continue;
            const double x1 = static_cast<double>(I_LEFT) + static_cast<double>(i) * I_CELLW;
            const double y1 = static_cast<double>(I_TOP) + static_cast<double>(j) * I_CELLH;
            // A cell ends one pixel before the next: column 0 of 32-pixel cells from 0 tests x 0
            // to 31.
            if (world.hitsRectangle(*inst, x1, y1, x1 + I_CELLW - 1, y1 + I_CELLH - 1)) value = kForbidden;
        }
    }
}

// Unlike cellRange this refuses outside points before dividing, so truncation can't pull a point
// just left of the grid into column 0. Right and bottom edges are exclusive: 3 columns of 32 from
// 0 accept x 0 to 95.
bool CGrid::cellOfPoint(std::int64_t x, std::int64_t y, std::int32_t& i, std::int32_t& j) const
{
    if (x < I_LEFT || x >= I_LEFT + static_cast<std::int64_t>(I_HCELLS) * I_CELLW) return false;
    if (y < I_TOP || y >= I_TOP + static_cast<std::int64_t>(I_VCELLS) * I_CELLH) return false;
    i = static_cast<std::int32_t>((x - I_LEFT) / I_CELLW);
    j = static_cast<std::int32_t>((y - I_TOP) / I_CELLH);
    return true;
}

// Column 2 of 32-pixel cells from 0 has its centre at 64 + 16 = 80; an odd size rounds its half
// down.
double CGrid::centreX(std::int32_t i) const
{
    return static_cast<double>(static_cast<std::int64_t>(I_LEFT) + static_cast<std::int64_t>(i) * I_CELLW +
                               I_CELLW / 2);
}

double CGrid::centreY(std::int32_t j) const
{
    return static_cast<double>(static_cast<std::int64_t>(I_TOP) + static_cast<std::int64_t>(j) * I_CELLH +
                               I_CELLH / 2);
}

// Breadth-first search from the start, then a walk back from the goal along falling labels. In one
// row of three 32-pixel cells from 0, a route from (5, 5) to (90, 20) labels the columns 1, 2, 3
// and gives the points (5, 5), (48, 16), (90, 20): exact ends with cell centres between. When no
// route is found the path is left as it was.
bool CGrid::FINDPATH(common::CPath* path, std::int32_t xs, std::int32_t ys, std::int32_t xg, std::int32_t yg,
                     bool allowdiag)
{
    if (path == nullptr) return false;
    std::int32_t si, sj, gi, gj;
    if (!cellOfPoint(xs, ys, si, sj) || cell(si, sj) == kForbidden) return false;
    if (!cellOfPoint(xg, yg, gi, gj) || cell(gi, gj) == kForbidden) return false;

    auto isOpen = [this](std::int32_t i, std::int32_t j) { return inGrid(i, j) && cell(i, j) == kFree; };
    // Labels live in the cells; a queue entry is a cell's index in the array.
    queue.clear();
    // The start gets 1, not 0, so isOpen no longer takes it for free and the search can't enter it
    // again.
    I_CELLS[index(si, sj)] = 1;
    queue.push_back(static_cast<std::int32_t>(index(si, sj)));
    bool found = false;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Undoes index(): with 10 rows, cell (3, 4) is stored as 34, and 34 / 10 = 3, 34 % 10 = 4.
        const std::int32_t i = queue[head] / I_VCELLS;
        const std::int32_t j = queue[head] % I_VCELLS;
        if (i == gi && j == gj) {
            found = true;
            break;
        }
        const std::int32_t v = cell(i, j) + 1;
        // Openness is noted for all neighbours before any is labelled, so a diagonal
        // step never cuts the corner of a forbidden or already labelled cell.
        const bool left = isOpen(i - 1, j), right = isOpen(i + 1, j);
        const bool up = isOpen(i, j - 1), down = isOpen(i, j + 1);
        // A cell is labelled as it is queued, not when it is taken out, so it enters the queue
        // only once. A diagonal step adds 1 just like a straight one.
        auto label = [&](std::int32_t ci, std::int32_t cj) {
            I_CELLS[index(ci, cj)] = v;
            queue.push_back(static_cast<std::int32_t>(index(ci, cj)));
        };
        if (allowdiag) {
            const bool leftDown = isOpen(i - 1, j + 1), leftUp = isOpen(i - 1, j - 1);
            const bool rightDown = isOpen(i + 1, j + 1), rightUp = isOpen(i + 1, j - 1);
            if (left) label(i - 1, j);
            if (right) label(i + 1, j);
            if (up) label(i, j - 1);
            if (down) label(i, j + 1);
            if (leftDown && down && left) label(i - 1, j + 1);
            if (leftUp && up && left) label(i - 1, j - 1);
            if (rightDown && down && right) label(i + 1, j + 1);
            if (rightUp && up && right) label(i + 1, j - 1);
        } else {
            if (left) label(i - 1, j);
            if (right) label(i + 1, j);
            if (up) label(i, j - 1);
            if (down) label(i, j + 1);
        }
    }

    if (found) {
        path->CLEAR();
        path->SETKIND(common::P_STRAIGHT);
        path->SETCLOSED(false);
        path->ADDPOINT(xg, yg, 100);
        static constexpr std::int32_t kBack[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1},
                                                     {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        const int directions = allowdiag ? 8 : 4;
        std::int32_t i = gi, j = gj;
        // The walk compares labels only; each label step lowers the value by one, so it
        // ends at the start cell, the only cell labelled 1.
        while (cell(i, j) > 1) {
            const std::int32_t want = cell(i, j) - 1;
            int d = 0;
            while (d < directions && !(inGrid(i + kBack[d][0], j + kBack[d][1]) &&
                                       cell(i + kBack[d][0], j + kBack[d][1]) == want))
                ++d;
            assert(d < directions);  // every label above 1 was given from a cell one lower
            if (d == directions) break;
            i += kBack[d][0], j += kBack[d][1];
            if (cell(i, j) > 1) path->ADDPOINT(centreX(i), centreY(j), 100);
        }
        path->ADDPOINT(xs, ys, 100);
        path->REVERSE();
    }

    // Needed whether or not a route was found: labels left behind would not count as free and
    // would block the next search.
    for (std::int32_t& value : I_CELLS)
        if (value > 0) value = kFree;
    queue.clear();
    return found;
}

void CGrid::DRAW() const
{
    for (std::int32_t i = 0; i < I_HCELLS; ++i) {
        for (std::int32_t j = 0; j < I_VCELLS; ++j) {
            const double x1 = static_cast<double>(I_LEFT) + static_cast<double>(i) * I_CELLW;
            const double y1 = static_cast<double>(I_TOP) + static_cast<double>(j) * I_CELLH;
            const common::TGraphicsColor c = cell(i, j) == kForbidden ? kForbiddenColor : kFreeColor;
            // A rectangle covers both its corner pixels: each cell ends a pixel before the next.
            GR_DRAW_RECTANGLE_EXT(x1, y1, x1 + I_CELLW - 1, y1 + I_CELLH - 1, c, c, c, c, false);
        }
    }
}

// Null also for the empty slot of a destroyed grid. The registry keeps ownership, so the pointer
// is dead after MOTION_GRID_DESTROY.
CGrid* MOTION_GRID_GET(std::int32_t id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= GRIDSTRUCT.size()) return nullptr;
    return GRIDSTRUCT[static_cast<std::size_t>(id)].get();
}

std::int32_t MOTION_GRID_CREATE(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells,
                                std::int32_t cellw, std::int32_t cellh)
{
    // Cell indices are 32-bit, and a non-positive size or count has no cells to plan on.
    if (hcells <= 0 || vcells <= 0 || cellw <= 0 || cellh <= 0) return -1;
    // 65536 by 32768 cells make 2^31, one above the limit; the 64-bit product can't wrap before
    // the test.
    if (static_cast<std::int64_t>(hcells) * vcells > std::numeric_limits<std::int32_t>::max()) return -1;
    auto grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellw, cellh);
    // The lowest empty slot is reused: with ids 0, 1, 2 and 1 destroyed, the next grid gets id 1,
    // and an old copy of that id then names the new grid.
    auto slot = std::find(GRIDSTRUCT.begin(), GRIDSTRUCT.end(), nullptr);
    if (slot == GRIDSTRUCT.end()) slot = GRIDSTRUCT.insert(GRIDSTRUCT.end(), nullptr);
    *slot = std::move(grid);
    return static_cast<std::int32_t>(slot - GRIDSTRUCT.begin());
}

void MOTION_GRID_DESTROY(std::int32_t id)
{
    // Only the grid is freed; erasing the slot would shift the ids of later grids.
    if (MOTION_GRID_GET(id) != nullptr) GRIDSTRUCT[static_cast<std::size_t>(id)].reset();
}

// Like the other forwarding calls below, this does nothing for a bad id; MOTION_GRID_PATH answers
// false.
void MOTION_GRID_CLEARALL(std::int32_t id)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->CLEARALL();
}

void MOTION_GRID_CLEARCELL(std::int32_t id, std::int32_t i, std::int32_t j)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->CLEARCELL(i, j);
}

void MOTION_GRID_CLEARRECTANGLE(std::int32_t id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->CLEARRECTANGLE(x1, y1, x2, y2);
}

void MOTION_GRID_ADDCELL(std::int32_t id, std::int32_t i, std::int32_t j)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->ADDCELL(i, j);
}

void MOTION_GRID_ADDRECTANGLE(std::int32_t id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->ADDRECTANGLE(x1, y1, x2, y2);
}

void MOTION_GRID_ADDINSTANCE(std::int32_t id, const CInstance* inst, bool prec, const IMotionWorld& world)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->ADDINSTANCE(inst, prec, world);
}

bool MOTION_GRID_PATH(std::int32_t id, common::CPath* path, std::int32_t xs, std::int32_t ys, std::int32_t xg,
                      std::int32_t yg, bool allowdiag)
{
    CGrid* g = MOTION_GRID_GET(id);
    return g != nullptr && g->FINDPATH(path, xs, ys, xg, yg, allowdiag);
}

void MOTION_GRID_DRAW(std::int32_t id)
{
    if (CGrid* g = MOTION_GRID_GET(id)) g->DRAW();
}

}  // namespace quon
