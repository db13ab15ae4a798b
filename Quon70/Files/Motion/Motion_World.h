// Motion_World.h: what motion planning asks of the running room and its instances:
// stored boxes, shape and placement tests, and the position and direction setters.
// The room's game commands implement it; tests use a small fake.
#pragma once
#include <cstdint>

namespace quon {

class CInstance;

class IMotionWorld {
public:
    virtual ~IMotionWorld() = default;
    // The instance's stored bounding box (left, top, right, bottom), inclusive.
    virtual void boundingBox(const CInstance& inst, std::int32_t& left, std::int32_t& top,
                             std::int32_t& right, std::int32_t& bottom) const = 0;
    // The instance's rectangle test with the precise flag set.
    virtual bool hitsRectangle(const CInstance& inst, double x1, double y1, double x2, double y2) const = 0;
    virtual void setPosition(CInstance& inst, double x, double y) = 0;
    // Normalises the direction and couples the speeds as the instance's own setter does.
    virtual void setDirection(CInstance& inst, double direction) = 0;
    // The placement queries: inst at (x, y) meets the selector's instances / any
    // instance / any solid instance.
    virtual bool isMeeting(CInstance& inst, std::int32_t selector, double x, double y) = 0;
    virtual bool isEmpty(CInstance& inst, double x, double y) = 0;
    virtual bool isFree(CInstance& inst, double x, double y) = 0;
};

}  // namespace quon
