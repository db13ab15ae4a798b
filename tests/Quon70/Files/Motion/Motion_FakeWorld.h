// Motion_FakeWorld.h: a room of rectangular obstacles for motion tests. The moving
// instance is a box of fixed size whose top-left corner is its position.
#pragma once
#include <cmath>
#include <vector>

#include "Instance/Instance_Class.h"
#include "Motion/Motion_World.h"

namespace quon::test {

struct RObstacle {
    double left, top, right, bottom;  // inclusive
    bool solid = true;
    std::int32_t object = 0;
};

class CFakeMotionWorld final : public IMotionWorld {
public:
    std::vector<RObstacle> obstacles;
    double width = 10, height = 10;
    // Every placement query, in order.
    std::vector<std::pair<double, double>> asked;
    // Cells of a precise mask: pixels whose (x + y) is even count, inside the box only.
    bool checkerMask = false;

    void boundingBox(const CInstance& inst, std::int32_t& l, std::int32_t& t, std::int32_t& r,
                     std::int32_t& b) const override
    {
        l = static_cast<std::int32_t>(std::floor(inst.I_X));
        t = static_cast<std::int32_t>(std::floor(inst.I_Y));
        r = l + static_cast<std::int32_t>(width) - 1;
        b = t + static_cast<std::int32_t>(height) - 1;
    }
    // The precise mask is the box's left column only.
    bool hitsRectangle(const CInstance& inst, double x1, double y1, double x2, double y2) const override
    {
        std::int32_t l, t, r, b;
        boundingBox(inst, l, t, r, b);
        return x1 <= l && l <= x2 && y1 <= b && t <= y2;
    }
    void setPosition(CInstance& inst, double x, double y) override { inst.I_X = x, inst.I_Y = y; }
    void setDirection(CInstance& inst, double d) override
    {
        d = std::fmod(d, 360);
        inst.I_DIRECTION = d < 0 ? d + 360 : d;
    }
    bool isMeeting(CInstance&, std::int32_t selector, double x, double y) override
    {
        return hit(x, y, [selector](const RObstacle& o) { return o.object == selector; });
    }
    bool isEmpty(CInstance&, double x, double y) override
    {
        return !hit(x, y, [](const RObstacle&) { return true; });
    }
    bool isFree(CInstance&, double x, double y) override
    {
        return !hit(x, y, [](const RObstacle& o) { return o.solid; });
    }

private:
    template <class Pred> bool hit(double x, double y, Pred pred)
    {
        asked.emplace_back(x, y);
        for (const RObstacle& o : obstacles)
            if (pred(o) && x <= o.right && o.left <= x + width - 1 && y <= o.bottom && o.top <= y + height - 1)
                return true;
        return false;
    }
};

}  // namespace quon::test
