// Resource_Kinds.cpp: the nine lists, their tree icons and the choice of a list by kind code.
#include "Resource/Resource_Kinds.h"

namespace vorge {

// Defines the nine lists and turns a kind code from the tree into a call on the right one.
// withList hands the chosen list to a generic lambda, which leaves its result in a captured
// variable; that variable's starting value is the answer for a kind without a list. Icons go
// through a switch of their own, since only sprites and backgrounds have thumbnails. The object
// and room hooks are called back by the list template.
CResourceList<RSpriteKind> SPRITES{KIND_SPRITE};
CResourceList<RSoundKind> SOUNDS{KIND_SOUND};
CResourceList<RBackgroundKind> BACKGROUNDS{KIND_BACKGROUND};
CResourceList<RPathKind> PATHS{KIND_PATH};
CResourceList<RScriptKind> SCRIPTS{KIND_SCRIPT};
CResourceList<RFontKind> FONTS{KIND_FONT};
CResourceList<RTimeLineKind> TIMELINES{KIND_TIMELINE};
CResourceList<RObjectKind> OBJECTS{KIND_OBJECT};
CResourceList<RRoomKind> ROOMS{KIND_ROOM};

// The list template calls this for a new, loaded, copied or changed sprite; the transparent colour
// is applied when the icon list takes the result.
common::CBitmap32 SPRITE_ICON(const CSprite& sprite)
{
    const TBitmap24 icon = sprite.GETICON();
    return common::CBitmap32::CREATEFROMBITMAP24(icon.get(), false, false);
}

common::CBitmap32 BACKGROUND_ICON(const CBackground& background)
{
    const TBitmap24 icon = background.GETICON();
    return common::CBitmap32::CREATEFROMBITMAP24(icon.get(), false, false);
}

namespace {

// The fixed icon of a kind whose resources have no picture of their own.
template <class Kind> std::int32_t fixedIcon(const CResourceList<Kind>& list, std::int32_t id, std::int32_t icon)
{
    return list.EXISTS(id) ? icon : 0;
}

// Calls f with the list of the kind; false when the kind has none.
template <class F> bool withList(std::int32_t kind, F&& f)
{
    // Each case compiles f for another list type, so f has to fit all nine.
    switch (kind) {
    case KIND_OBJECT: f(OBJECTS); return true;
    case KIND_SPRITE: f(SPRITES); return true;
    case KIND_SOUND: f(SOUNDS); return true;
    case KIND_ROOM: f(ROOMS); return true;
    case KIND_BACKGROUND: f(BACKGROUNDS); return true;
    case KIND_SCRIPT: f(SCRIPTS); return true;
    case KIND_PATH: f(PATHS); return true;
    case KIND_FONT: f(FONTS); return true;
    case KIND_TIMELINE: f(TIMELINES); return true;
    default: return false;
    }
}

}  // namespace

std::int32_t SPRITE_IMAGEINDEX(std::int32_t id) { return SPRITES.ICON(id); }
std::int32_t BACKGROUND_IMAGEINDEX(std::int32_t id) { return BACKGROUNDS.ICON(id); }
std::int32_t SOUND_IMAGEINDEX(std::int32_t id)
{
    const CSound* sound = SOUNDS.DATA(id);
    if (!sound) return 0;
    const std::int32_t kind = sound->S_KIND;
    // Kind 2 gives 14 + 2 = 16; without the range check a higher kind would run on into the path
    // and later icons.
    return kind >= common::SND_KIND_NORMAL && kind <= common::SND_KIND_MMPLAYER ? ICON_SOUNDKIND0 + kind
                                                                                 : ICON_SOUNDOTHER;
}
std::int32_t PATH_IMAGEINDEX(std::int32_t id) { return fixedIcon(PATHS, id, ICON_PATH); }
std::int32_t SCRIPT_IMAGEINDEX(std::int32_t id) { return fixedIcon(SCRIPTS, id, ICON_SCRIPT); }
std::int32_t FONT_IMAGEINDEX(std::int32_t id) { return fixedIcon(FONTS, id, ICON_FONT); }
std::int32_t TIMELINE_IMAGEINDEX(std::int32_t id) { return fixedIcon(TIMELINES, id, ICON_TIMELINE); }
std::int32_t ROOM_IMAGEINDEX(std::int32_t id) { return fixedIcon(ROOMS, id, ICON_ROOM); }
// An object shows its sprite's icon.
std::int32_t OBJECT_IMAGEINDEX(std::int32_t id)
{
    const CObject* object = OBJECTS.DATA(id);
    // A sprite index without a sprite also ends as 0, because the sprite list checks the id
    // itself.
    return object ? SPRITE_IMAGEINDEX(object->O_SPRITEINDEX) : 0;
}

const char* RObjectKind::specialName(std::int32_t id)
{
    // Negative ids can't clash with slots, which count from 0; null sends NAME on to the slots.
    return id == -1 ? "self" : id == -2 ? "other" : nullptr;
}

// FIND asks here before it searches the slots, so an object named self is found as -1, not by its
// slot. On false, id stays untouched.
bool RObjectKind::specialId(std::string_view name, std::int32_t& id)
{
    if (name == "self")
        id = -1;
    else if (name == "other")
        id = -2;
    else
        return false;
    return true;
}

void RObjectKind::deleted()
{
    // DELETE has already emptied the slot, so DATA gives null for it as for older holes; the
    // remaining objects clean up before the deletion is announced.
    for (std::int32_t i = 0; i < OBJECTS.NUMBER(); ++i)
        if (CObject* object = OBJECTS.DATA(i)) object->CLEANUP();
}

void RRoomKind::reset()
{
    ROOM_MAXID = ROOM_FIRST_ID;
    ROOM_MAXTILEID = ROOM_FIRST_TILEID;
}

void RRoomKind::readTail(common::CStream& in, bool loading)
{
    common::RRoomIds ids;
    if (!common::readRoomIds(in, ids)) {
        // With no return value, the failure travels in the stream: LOAD and MERGE test it next,
        // and MERGE then drops the slots it read.
        in.fail();
        return;
    }
    // The pair is read for a merge too, so that the stream moves past it.
    if (!loading) return;
    ROOM_MAXID = ids.instance;
    ROOM_MAXTILEID = ids.tile;
}

void RRoomKind::writeTail(common::CStream& out)
{
    common::writeRoomIds(out, {.instance = ROOM_MAXID, .tile = ROOM_MAXTILEID});
}

void RESOURCELISTS_INIT()
{
    for (std::int32_t kind : {KIND_OBJECT, KIND_SPRITE, KIND_SOUND, KIND_ROOM, KIND_BACKGROUND, KIND_SCRIPT,
                              KIND_PATH, KIND_FONT, KIND_TIMELINE})
        withList(kind, [](auto& list) { list.INIT(); });
}

bool resourceHasList(std::int32_t kind)
{
    return withList(kind, [](auto&) {});
}

std::int32_t resourceAdd(std::int32_t kind)
{
    std::int32_t id = -1;
    withList(kind, [&](auto& list) { id = list.ADD(); });
    return id;
}

std::int32_t resourceDuplicate(std::int32_t kind, std::int32_t id)
{
    std::int32_t copy = -1;
    // An id without a resource still adds a blank one and gives its id; -1 comes only from a kind
    // without a list.
    withList(kind, [&](auto& list) { copy = list.DUPLICATE(id); });
    return copy;
}

bool resourceDelete(std::int32_t kind, std::int32_t id)
{
    bool done = false;
    withList(kind, [&](auto& list) { done = list.DELETE(id); });
    return done;
}

bool resourceExists(std::int32_t kind, std::int32_t id)
{
    bool exists = false;
    withList(kind, [&](auto& list) { exists = list.EXISTS(id); });
    return exists;
}

std::int32_t resourceNumber(std::int32_t kind)
{
    std::int32_t n = 0;
    // Holes count: after three additions and one deletion this is still 3, so a loop up to it has
    // to test resourceExists.
    withList(kind, [&](auto& list) { n = list.NUMBER(); });
    return n;
}

std::string resourceName(std::int32_t kind, std::int32_t id)
{
    std::string name;
    withList(kind, [&](auto& list) { name = list.NAME(id); });
    return name;
}

void resourceSetName(std::int32_t kind, std::int32_t id, std::string_view name)
{
    withList(kind, [&](auto& list) { list.SETNAME(id, name); });
}

void resourceEditProperties(std::int32_t kind, std::int32_t id)
{
    withList(kind, [&](auto& list) { list.EDITPROPERTIES(id); });
}

std::int32_t resourceImageIndex(std::int32_t kind, std::int32_t id)
{
    switch (kind) {
    case KIND_OBJECT: return OBJECT_IMAGEINDEX(id);
    case KIND_SPRITE: return SPRITE_IMAGEINDEX(id);
    case KIND_SOUND: return SOUND_IMAGEINDEX(id);
    case KIND_ROOM: return ROOM_IMAGEINDEX(id);
    case KIND_BACKGROUND: return BACKGROUND_IMAGEINDEX(id);
    case KIND_SCRIPT: return SCRIPT_IMAGEINDEX(id);
    case KIND_PATH: return PATH_IMAGEINDEX(id);
    case KIND_FONT: return FONT_IMAGEINDEX(id);
    case KIND_TIMELINE: return TIMELINE_IMAGEINDEX(id);
    // Here -1 sets a kind without a list apart from a missing resource, which gives 0.
    default: return -1;
    }
}

}  // namespace vorge
