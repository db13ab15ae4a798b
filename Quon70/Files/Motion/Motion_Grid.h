// Motion_Grid.h: motion-planning grids of free and forbidden cells laid over the room,
// a breadth-first route search that writes its route into a path, and the grid registry.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Motion/Motion_World.h"
#include "Path/Path_Class.h"

namespace quon {

class CInstance;

class CGrid {
public:
    CGrid(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells, std::int32_t cellw,
          std::int32_t cellh);
    virtual ~CGrid() = default;

    std::int32_t I_LEFT, I_TOP, I_CELLW, I_CELLH, I_HCELLS, I_VCELLS;
    // Column by column: cell (i, j) is element i * I_VCELLS + j. -1 forbidden, 0 free,
    // positive only while a search labels distances.
    std::vector<std::int32_t> I_CELLS;

    void CLEARALL();
    void CLEARCELL(std::int32_t i, std::int32_t j);
    void ADDCELL(std::int32_t i, std::int32_t j);
    void CLEARRECTANGLE(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void ADDRECTANGLE(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void ADDINSTANCE(const CInstance* inst, bool prec, const IMotionWorld& world);
    bool FINDPATH(common::CPath* path, std::int32_t xs, std::int32_t ys, std::int32_t xg, std::int32_t yg,
                  bool allowdiag);
    void DRAW() const;

    std::int32_t cell(std::int32_t i, std::int32_t j) const { return I_CELLS[index(i, j)]; }

private:
    std::size_t index(std::int32_t i, std::int32_t j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(I_VCELLS) + static_cast<std::size_t>(j);
    }
    bool inGrid(std::int64_t i, std::int64_t j) const { return i >= 0 && i < I_HCELLS && j >= 0 && j < I_VCELLS; }
    // Column and row ranges a room rectangle covers, clamped to the grid; false when empty.
    bool cellRange(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t& i1,
                   std::int32_t& j1, std::int32_t& i2, std::int32_t& j2) const;
    void setRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t value);
    bool cellOfPoint(std::int64_t x, std::int64_t y, std::int32_t& i, std::int32_t& j) const;
    double centreX(std::int32_t i) const;
    double centreY(std::int32_t j) const;

    // Reused between searches so a search allocates only when a grid grows.
    std::vector<std::int32_t> queue;
};

// The registry: a grid's id is its slot; destroyed grids leave an empty slot for the
// next create.
extern std::vector<std::unique_ptr<CGrid>> GRIDSTRUCT;

// -1 when a cell size or count is not positive or the grid would not fit 2^31 cells.
std::int32_t MOTION_GRID_CREATE(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells,
                                std::int32_t cellw, std::int32_t cellh);
void MOTION_GRID_DESTROY(std::int32_t id);
void MOTION_GRID_CLEARALL(std::int32_t id);
void MOTION_GRID_CLEARCELL(std::int32_t id, std::int32_t i, std::int32_t j);
void MOTION_GRID_CLEARRECTANGLE(std::int32_t id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void MOTION_GRID_ADDCELL(std::int32_t id, std::int32_t i, std::int32_t j);
void MOTION_GRID_ADDRECTANGLE(std::int32_t id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void MOTION_GRID_ADDINSTANCE(std::int32_t id, const CInstance* inst, bool prec, const IMotionWorld& world);
bool MOTION_GRID_PATH(std::int32_t id, common::CPath* path, std::int32_t xs, std::int32_t ys, std::int32_t xg,
                      std::int32_t yg, bool allowdiag);
void MOTION_GRID_DRAW(std::int32_t id);
// The grid of an id, or null for a bad id.
CGrid* MOTION_GRID_GET(std::int32_t id);

}  // namespace quon
