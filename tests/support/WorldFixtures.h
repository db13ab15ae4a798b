// WorldFixtures.h (header only: only the runner's tests include it): a small game world for instance, room and variable tests: sprites,
// objects, backgrounds and straight-line paths by index, installed as the links the
// instances and rooms look them up through.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Background/Background_Class.h"
#include "Instance/Instance_Links.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Sprite/Sprite_Class.h"

namespace testing_support {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // A sprite of w x h with origin (ox, oy), the given box and image count, no masks.
    std::int32_t addSprite(int w, int h, int ox, int oy, common::TRect box, int images = 1);
    // A precise sprite of w x h whose only opaque pixels are the block (l, t)-(r, b).
    std::int32_t addBlockSprite(int w, int h, int ox, int oy, int l, int t, int r, int b, bool fullBox = false);
    std::int32_t addObject(quon::RObjectLink object);
    // A slot that holds no object.
    std::int32_t addMissingObject();
    std::int32_t addBackground(int w, int h);
    // A straight path through the points, each with its speed factor.
    std::int32_t addPath(std::vector<std::pair<double, double>> points, std::vector<double> speeds = {});

    std::vector<std::unique_ptr<quon::CSprite>> sprites;
    std::vector<std::optional<quon::RObjectLink>> objects;
    std::vector<std::unique_ptr<quon::CBackground>> backgrounds;
    struct Path {
        std::vector<std::pair<double, double>> points;
        std::vector<double> speeds;
        double length = 0;
    };
    std::vector<Path> paths;
    std::vector<std::pair<std::int32_t, std::int32_t>> eventsPerformed;

private:
    quon::RWorldLinks saved;
};

namespace world_detail {

inline TestWorld* current = nullptr;

inline const quon::CSprite* spriteAt(std::int32_t i)
{
    return i < static_cast<std::int32_t>(current->sprites.size()) ? current->sprites[i].get() : nullptr;
}
inline const quon::CBackground* backgroundAt(std::int32_t i)
{
    return i < static_cast<std::int32_t>(current->backgrounds.size()) ? current->backgrounds[i].get() : nullptr;
}
inline bool objectAt(std::int32_t i, quon::RObjectLink& out)
{
    if (i >= static_cast<std::int32_t>(current->objects.size()) || !current->objects[i]) return false;
    out = *current->objects[i];
    return true;
}
inline std::int32_t objectNumber() { return static_cast<std::int32_t>(current->objects.size()); }
inline double pathLength(std::int32_t i)
{
    return i < static_cast<std::int32_t>(current->paths.size()) ? current->paths[i].length : 0;
}
inline void pathPoint(std::int32_t i, double t, double& x, double& y, double& speed)
{
    const TestWorld::Path& p = current->paths[i];
    double left = std::clamp(t, 0.0, 1.0) * p.length;
    for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
        const auto [x0, y0] = p.points[k];
        const auto [x1, y1] = p.points[k + 1];
        const double d = std::hypot(x1 - x0, y1 - y0);
        if (left <= d || k + 2 == p.points.size()) {
            const double f = d > 0 ? left / d : 0;
            x = x0 + (x1 - x0) * f;
            y = y0 + (y1 - y0) * f;
            speed = p.speeds[k] + (p.speeds[k + 1] - p.speeds[k]) * f;
            return;
        }
        left -= d;
    }
    x = p.points[0].first;
    y = p.points[0].second;
    speed = p.speeds[0];
}
inline void performAll(std::int32_t type, std::int32_t number) { current->eventsPerformed.emplace_back(type, number); }

}  // namespace world_detail

inline TestWorld::TestWorld() : saved(quon::WORLD_LINKS())
{
    world_detail::current = this;
    quon::RWorldLinks& l = quon::WORLD_LINKS();
    l.SPRITE = world_detail::spriteAt;
    l.BACKGROUND = world_detail::backgroundAt;
    l.OBJECT = world_detail::objectAt;
    l.OBJECT_NUMBER = world_detail::objectNumber;
    l.PATH_LENGTH = world_detail::pathLength;
    l.PATH_POINT = world_detail::pathPoint;
    l.PERFORM_EVENT_ALL = world_detail::performAll;
}

inline TestWorld::~TestWorld()
{
    quon::WORLD_LINKS() = saved;
    world_detail::current = nullptr;
}

inline std::int32_t TestWorld::addSprite(int w, int h, int ox, int oy, common::TRect box, int images)
{
    auto s = std::make_unique<quon::CSprite>();
    s->I_W = w;
    s->I_H = h;
    s->I_XORIG = ox;
    s->I_YORIG = oy;
    s->I_BBOXMODE = quon::BBOX_MANUAL;
    s->I_BBOX = box;
    s->I_NUMB = images;
    s->I_COLCHECK = false;
    sprites.push_back(std::move(s));
    return static_cast<std::int32_t>(sprites.size()) - 1;
}

inline std::int32_t TestWorld::addBlockSprite(int w, int h, int ox, int oy, int l, int t, int r, int b, bool fullBox)
{
    auto s = std::make_unique<quon::CSprite>();
    common::CBitmap32 image(w, h);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) image.SETPIXEL(x, y, 0xff000000u);
    s->I_W = w;
    s->I_H = h;
    s->I_XORIG = ox;
    s->I_YORIG = oy;
    s->I_COLCHECK = true;
    s->I_TRANSP = true;
    s->I_BBOXMODE = fullBox ? quon::BBOX_FULL : quon::BBOX_AUTOMATIC;
    s->I_NUMB = 1;
    s->I_BITMAPS.push_back(std::move(image));
    s->COMPUTEBOUNDINGBOX();
    s->CREATEMASK();
    sprites.push_back(std::move(s));
    return static_cast<std::int32_t>(sprites.size()) - 1;
}

inline std::int32_t TestWorld::addObject(quon::RObjectLink object)
{
    objects.emplace_back(object);
    return static_cast<std::int32_t>(objects.size()) - 1;
}

inline std::int32_t TestWorld::addMissingObject()
{
    objects.emplace_back(std::nullopt);
    return static_cast<std::int32_t>(objects.size()) - 1;
}

inline std::int32_t TestWorld::addBackground(int w, int h)
{
    auto b = std::make_unique<quon::CBackground>();
    b->I_W = w;
    b->I_H = h;
    backgrounds.push_back(std::move(b));
    return static_cast<std::int32_t>(backgrounds.size()) - 1;
}

inline std::int32_t TestWorld::addPath(std::vector<std::pair<double, double>> points, std::vector<double> speeds)
{
    Path p;
    if (speeds.empty()) speeds.assign(points.size(), 100);
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        p.length += std::hypot(points[k + 1].first - points[k].first, points[k + 1].second - points[k].second);
    p.points = std::move(points);
    p.speeds = std::move(speeds);
    paths.push_back(std::move(p));
    return static_cast<std::int32_t>(paths.size()) - 1;
}

}  // namespace testing_support
