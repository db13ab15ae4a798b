// RunnerReadback.cpp: runs the runner's section readers and copies what they read into
// plain fields.
#include "support/RunnerReadback.h"

#include "Background/Background_Main.h"
#include "Instance/Instance_Class.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "Support/Support_Stream.h"

namespace testing_support {

namespace {

RRunnerImage imageOf(const common::CBitmap32& image)
{
    return RRunnerImage{image.WIDTH(), image.HEIGHT(), image.WORDS()};
}

RRunnerAction actionOf(const quon::CAction& a)
{
    RRunnerAction r{a.ACT_LIBID, a.ACT_ID, a.ACT_KIND, a.ACT_EXETYPE, a.ACT_ARGUMENTCOUNT, a.ACT_WHO,
                    a.ACT_RELATIVE, a.ACT_ISNOT, a.ACT_CODESTRING, {}, {}};
    r.argumentKinds.assign(a.ACT_ARGTYPE.begin(), a.ACT_ARGTYPE.end());
    r.arguments.assign(a.ACT_ARGSTRING.begin(), a.ACT_ARGSTRING.end());
    return r;
}

RRunnerEvent eventOf(std::int32_t number, const quon::CEvent& e)
{
    RRunnerEvent r{number, {}};
    for (const auto& a : e.E_ACTIONS) r.actions.push_back(actionOf(*a));
    return r;
}

}  // namespace

bool readRunnerObjects(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerObject>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::OBJECT_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::OBJECT_NUMBER(); ++i) {
        const quon::CObject* o = quon::OBJECT_DATA(i);
        if (o == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerObject r{quon::OBJECT_NAME(i), o->O_SPRITEINDEX, o->O_SOLID, o->O_VISIBLE, o->O_DEPTH,
                        o->O_PERSISTENT, o->O_PARENT, o->O_MASK, {}};
        for (std::size_t t = 0; t < r.events.size(); ++t)
            for (const quon::RNumberedEvent& e : o->O_EVENTS[t]) r.events[t].push_back(eventOf(e.number, *e.event));
        out.emplace_back(std::move(r));
    }
    quon::OBJECT_INIT();
    return ok;
}

bool readRunnerTimeLines(const std::vector<std::uint8_t>& section,
                         std::vector<std::optional<RRunnerTimeLine>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::TIMELINE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::TIMELINE_NUMBER(); ++i) {
        const quon::CTimeLine* t = quon::TIMELINE_DATA(i);
        if (t == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerTimeLine r{quon::TIMELINE_NAME(i), {}};
        for (std::int32_t m = 0; m < t->S_COUNT; ++m)
            r.moments.push_back(eventOf(t->S_STEP[std::size_t(m)], *t->S_EVENT[std::size_t(m)]));
        out.emplace_back(std::move(r));
    }
    quon::TIMELINE_INIT();
    return ok;
}

bool readRunnerRooms(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerRoom>>& out,
                     std::int32_t& maxId, std::int32_t& maxTileId)
{
    out.clear();
    common::CStream in(section);
    const std::int32_t keptId = quon::ROOM_MAXID, keptTileId = quon::ROOM_MAXTILEID;
    const bool ok = quon::ROOM_LOAD(in);
    maxId = quon::ROOM_MAXID;
    maxTileId = quon::ROOM_MAXTILEID;
    for (std::int32_t i = 0; ok && i < quon::ROOM_NUMBER(); ++i) {
        const quon::CRoom* room = quon::ROOM_DATA(i);
        if (room == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerRoom r;
        r.name = quon::ROOM_NAME(i);
        r.caption = room->R_CAPTION;
        r.code = room->R_CODE;
        r.width = room->R_WIDTH;
        r.height = room->R_HEIGHT;
        r.speed = room->R_SPEED;
        r.colour = room->R_COLOR;
        r.persistent = room->R_PERSISTENT;
        r.showColour = room->R_SHOWCOLOR;
        r.enableViews = room->R_ENABLEVIEWS;
        for (const quon::CBack& b : room->R_BACKGROUND)
            r.layers.push_back({b.VISIBLE, b.FOREGROUND, b.INDEX, std::int32_t(b.X), std::int32_t(b.Y), b.HTILED,
                                b.VTILED, std::int32_t(b.HSPEED), std::int32_t(b.VSPEED)});
        for (const quon::CView& v : room->R_VIEW)
            r.views.push_back({v.VISIBLE, v.XVIEW, v.YVIEW, v.WVIEW, v.HVIEW, v.XPORT, v.YPORT, v.WPORT, v.HPORT,
                               v.HBORDER, v.VBORDER, v.HSPEED, v.VSPEED, v.INDEX});
        for (const auto& inst : room->R_INSTANCE) {
            r.instances.push_back(
                {std::int32_t(inst->I_X), std::int32_t(inst->I_Y), inst->I_OBJECTINDEX, inst->I_ID});
            r.instanceCodes.push_back(inst->I_INITCODE);
        }
        for (const quon::RTile& t : room->R_TILE)
            r.tiles.push_back({std::int32_t(t.X), std::int32_t(t.Y), t.INDEX, t.XO, t.YO, t.W, t.H,
                               std::int32_t(t.DEPTH), t.ID});
        out.emplace_back(std::move(r));
    }
    quon::ROOM_INIT();
    quon::ROOM_MAXID = keptId;
    quon::ROOM_MAXTILEID = keptTileId;
    return ok;
}

bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::SPRITE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SPRITE_NUMBER(); ++i) {
        const quon::CSprite* s = quon::SPRITE_DATA(i);
        if (s == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerSprite r{quon::SPRITE_NAME(i), s->I_W, s->I_H, s->I_BBOX.left, s->I_BBOX.top, s->I_BBOX.right,
                        s->I_BBOX.bottom, s->I_TRANSP, s->I_SMOOTH, s->I_PRELOAD, s->I_BBOXMODE, s->I_COLCHECK,
                        s->I_XORIG, s->I_YORIG, {}};
        for (const common::CBitmap32& image : s->I_BITMAPS) r.images.push_back(imageOf(image));
        out.emplace_back(std::move(r));
    }
    quon::SPRITE_INIT();
    return ok;
}

bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::BACKGROUND_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::BACKGROUND_NUMBER(); ++i) {
        const quon::CBackground* b = quon::BACKGROUND_DATA(i);
        if (b == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerBackground r{quon::BACKGROUND_NAME(i), b->I_W, b->I_H, b->I_TRANSP, b->I_SMOOTH, b->I_PRELOAD, {}};
        if (b->I_BITMAP) r.image = imageOf(*b->I_BITMAP);
        out.emplace_back(std::move(r));
    }
    quon::BACKGROUND_INIT();
    return ok;
}

}  // namespace testing_support
