// WorldFixtures.h (header only: only the runner's tests include it): a small game world for
// instance, room and variable tests: sprites, objects, backgrounds and straight paths put
// into the game's own registries, which are emptied again when the world goes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Background/Background_Main.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Sprite/Sprite_Main.h"

namespace testing_support {

// The parts of an object that instances copy and the per-object lists follow.
struct RTestObject {
    std::int32_t sprite = -1;
    std::int32_t mask = -1;
    std::int32_t depth = 0;
    std::int32_t parent = -1;
    bool solid = false;
    bool visible = true;
    bool persistent = false;
};

class TestWorld {
public:
    TestWorld() { clear(); }
    ~TestWorld() { clear(); }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // A sprite of w x h with origin (ox, oy), the given box and image count, no masks.
    std::int32_t addSprite(int w, int h, int ox, int oy, common::TRect box, int images = 1)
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
        return quon::SPRITES().append(std::move(s));
    }
    // A precise sprite of w x h whose only opaque pixels are the block (l, t)-(r, b).
    std::int32_t addBlockSprite(int w, int h, int ox, int oy, int l, int t, int r, int b, bool fullBox = false)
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
        return quon::SPRITES().append(std::move(s));
    }
    std::int32_t addObject(RTestObject object)
    {
        auto o = std::make_unique<quon::CObject>();
        o->O_SPRITEINDEX = object.sprite;
        o->O_MASK = object.mask;
        o->O_DEPTH = object.depth;
        o->O_PARENT = object.parent;
        o->O_SOLID = object.solid;
        o->O_VISIBLE = object.visible;
        o->O_PERSISTENT = object.persistent;
        return quon::OBJECTS().append(std::move(o));
    }
    // A slot that holds no object.
    std::int32_t addMissingObject() { return quon::OBJECTS().append(nullptr); }
    std::int32_t addBackground(int w, int h)
    {
        auto b = std::make_unique<quon::CBackground>();
        b->I_W = w;
        b->I_H = h;
        return quon::BACKGROUNDS().append(std::move(b));
    }
    // A straight path through the points, each with its speed factor (100 when not given).
    std::int32_t addPath(std::vector<std::pair<double, double>> points, std::vector<double> speeds = {})
    {
        auto p = std::make_unique<common::CPath>();
        p->SETCLOSED(false);
        for (std::size_t k = 0; k < points.size(); ++k)
            p->ADDPOINT(points[k].first, points[k].second, k < speeds.size() ? speeds[k] : 100);
        return quon::PATHS().append(std::move(p));
    }

private:
    static void clear()
    {
        quon::SPRITE_INIT();
        quon::OBJECT_INIT();
        quon::BACKGROUND_INIT();
        quon::PATH_INIT();
    }
};

}  // namespace testing_support
