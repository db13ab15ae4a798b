// GameRecords.cpp: the records of GameRecords.h written by the editor's own game writer, so
// the runner's tests play what the editor makes.
#include "GameRecords.h"

#include <algorithm>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"

namespace quon::records {

namespace {

// The editor drops references to sprites and objects its project does not hold. A record
// names resources of the game being built, so for the moment it is written the editor
// holds that many blank ones; its own lists, and the thumbnails the blanks add, come back
// after.
class CPlaceholders {
public:
    CPlaceholders(std::int32_t sprites, std::int32_t objects)
        : keptSprites(std::move(vorge::SPRITES)), keptObjects(std::move(vorge::OBJECTS)),
          keptIcons(vorge::RESOURCE_ICON_COUNT())
    {
        vorge::SPRITES.INIT();
        vorge::OBJECTS.INIT();
        while (vorge::SPRITE_NUMBER() < sprites) vorge::SPRITE_ADD();
        while (vorge::OBJECT_NUMBER() < objects) vorge::OBJECT_ADD();
    }
    ~CPlaceholders()
    {
        vorge::SPRITES = std::move(keptSprites);
        vorge::OBJECTS = std::move(keptObjects);
        vorge::resourceIconTruncate(keptIcons);
    }
    CPlaceholders(const CPlaceholders&) = delete;
    CPlaceholders& operator=(const CPlaceholders&) = delete;

private:
    vorge::CResourceList<vorge::RSpriteKind> keptSprites;
    vorge::CResourceList<vorge::RObjectKind> keptObjects;
    std::int32_t keptIcons;
};

// The standard code action; without its library loaded the editor keeps what is set here.
void addCodeAction(vorge::CEvent& event, const std::string& code)
{
    vorge::CAction& a = *event.ADD(1, 101);
    a.ACT_KIND = 7;
    a.ACT_USERELATIVE = false;
    a.ACT_ISQUESTION = false;
    a.ACT_USEAPPLYTO = false;
    a.ACT_EXETYPE = 2;
    a.ACT_FUNCTIONNAME.clear();
    a.ACT_CODESTRING.clear();
    a.ACT_ARGUMENTCOUNT = 1;
    a.ACT_ARGTYPE.fill(0);
    a.ACT_ARGTYPE[0] = 1;
    a.ACT_ARGSTRING.fill("");
    a.ACT_ARGSTRING[0] = code;
}

}  // namespace

Bytes solidSprite(std::int32_t w, std::int32_t h, std::uint32_t argb)
{
    common::CBitmap image(w, h, 24);
    const common::TRGB colour{std::uint8_t(argb), std::uint8_t(argb >> 8), std::uint8_t(argb >> 16)};
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) vorge::BITMAP24_SETPIXEL(image, x, y, colour);
    vorge::CSprite sprite;
    sprite.ADDBITMAP(&image);
    sprite.TRANSP = false;
    sprite.I_SMOOTH = false;
    sprite.I_PRELOAD = true;
    sprite.BBOXMODE = vorge::BBOX_MANUAL;
    sprite.BBOX = common::TRect{.left = 0, .top = 0, .right = w - 1, .bottom = h - 1};
    sprite.COLCHECK = false;
    sprite.XORIG = 0;
    sprite.YORIG = 0;
    common::CStream s;
    sprite.SAVETOSTREAM(s, true);
    return s.bytes();
}

Bytes codeEvent(const std::string& code)
{
    vorge::CEvent event;
    addCodeAction(event, code);
    common::CStream s;
    event.SAVETOSTREAM(s);
    return s.bytes();
}

Bytes object(const RObject& o)
{
    std::int32_t objects = o.parent + 1;
    for (const auto& [type, number, code] : o.events)
        if (type == common::EV_COLLISION) objects = std::max(objects, number + 1);
    const CPlaceholders world(std::max(o.sprite, o.mask) + 1, objects);

    vorge::CObject made;
    made.O_SPRITEINDEX = o.sprite;
    made.O_SOLID = o.solid;
    made.O_VISIBLE = o.visible;
    made.O_DEPTH = o.depth;
    made.O_PERSISTENT = o.persistent;
    made.O_PARENT = o.parent;
    made.O_MASK = o.mask;
    for (const auto& [type, number, code] : o.events) addCodeAction(*made.GETEVENTDIRECT(type, number), code);
    common::CStream s;
    made.SAVETOSTREAM(s);
    return s.bytes();
}

Bytes room(const RRoom& r)
{
    std::int32_t objects = 0;
    for (const RPlaced& p : r.instances) objects = std::max(objects, p.object + 1);
    const CPlaceholders world(0, objects);

    vorge::CRoom made;
    made.R_CAPTION = r.caption;
    made.R_WIDTH = r.width;
    made.R_HEIGHT = r.height;
    made.R_SPEED = r.speed;
    made.R_COLOR = r.color;
    made.R_CODE = r.code;
    for (const RPlaced& p : r.instances)
        made.R_INSTANCE.push_back(vorge::RInstance{.X = p.x, .Y = p.y, .INDEX = p.object, .ID = p.id});
    made.R_NUMB = static_cast<std::int32_t>(made.R_INSTANCE.size());
    common::CStream s;
    made.SAVETOSTREAM(s, true);
    return s.bytes();
}

std::vector<std::optional<gamewriter::RSlot>> slots(const std::string& name, const std::vector<Bytes>& items)
{
    std::vector<std::optional<gamewriter::RSlot>> out;
    for (std::size_t i = 0; i < items.size(); ++i) out.push_back(gamewriter::RSlot{name + std::to_string(i), items[i]});
    return out;
}

// The editor's room list takes rooms, not their records, so only its framing is copied.
Bytes roomSection(const std::vector<Bytes>& rooms, std::int32_t lastId)
{
    common::CStream tail;
    tail.WRITEINTEGER(lastId);
    tail.WRITEINTEGER(vorge::ROOM_FIRST_TILEID);
    return gamewriter::RegistrySection(vorge::RRoomKind::version, slots("room", rooms), tail.bytes());
}

}  // namespace quon::records
