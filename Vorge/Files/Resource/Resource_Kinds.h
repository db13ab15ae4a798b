// Resource_Kinds.h: the nine resource lists of the editor, their operations under each
// kind's own names (SPRITE_ADD, ROOM_FIND, ...), and the same operations chosen by the
// kind code the resource tree stores. Until the resource classes of each kind arrive a
// kind holds CPlainResource, which has no record of its own; sprites and backgrounds
// show their own thumbnails; objects and rooms do more than the family (names, clean-up,
// id counters).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Background/Background_Class.h"
#include "Font/Font_Class.h"
#include "Object/Object_Class.h"
#include "Path/Path_Edit.h"
#include "Resource/Resource_List.h"
#include "Room/Room_Class.h"
#include "Script/Script_Class.h"
#include "Sound/Sound_Class.h"
#include "Sprite/Sprite_Class.h"
#include "TimeLine/TimeLine_Class.h"

namespace vorge {

// Kind codes as the resource tree stores them; 5 is not used.
enum : std::int32_t {
    KIND_OBJECT = 1,
    KIND_SPRITE = 2,
    KIND_SOUND = 3,
    KIND_ROOM = 4,
    KIND_BACKGROUND = 6,
    KIND_SCRIPT = 7,
    KIND_PATH = 8,
    KIND_FONT = 9,
    KIND_HELP = 10,
    KIND_OPTIONS = 11,
    KIND_TIMELINE = 12,
    KIND_EXTENSIONS = 13,
};

// A resource without contents: its record is empty in both flavours.
class CPlainResource {
public:
    bool LOADFROMSTREAM(common::CStream&) { return true; }
    bool SAVETOSTREAM(common::CStream&, bool) const { return true; }
    void ASSIGN(const CPlainResource&) {}
};

// A blank thumbnail; only kinds that show their own ever ask for one.
template <class T> common::CBitmap32 PLAIN_ICON(const T&)
{
    return common::CBitmap32::CREATECOLOR(RESOURCE_ICON_SIZE, RESOURCE_ICON_SIZE, 0xFFFFFF);
}
// The tree icon of a sprite or background as the icon list holds it.
common::CBitmap32 SPRITE_ICON(const CSprite& sprite);
common::CBitmap32 BACKGROUND_ICON(const CBackground& background);

using common::CSound;

// MISS is what FIND gives when no resource has the name; VERSION is the list section's;
// ASK is the close question's kind word, none for the name alone.
#define VORGE_RESOURCE_KIND(TYPE, ITEM, ICON, WORD, ICONS, MISS, VERSION, ASK)                 \
    struct TYPE : RKindDefaults {                                                              \
        static constexpr std::int32_t notFound = MISS;                                         \
        static constexpr std::int32_t version = VERSION;                                       \
        using TItem = ITEM;                                                                    \
        static constexpr const char* word = WORD;                                              \
        static constexpr const char* question = "Save the changes to " ASK "\\1?";             \
        static constexpr bool hasIcons = ICONS;                                                \
        static common::CBitmap32 icon(const TItem& item) { return ICON(item); }                \
    };
// The path and font windows ask about the name alone.
VORGE_RESOURCE_KIND(RSpriteKind, CSprite, SPRITE_ICON, "sprite", true, -1, 400, "sprite ")
VORGE_RESOURCE_KIND(RSoundKind, CSound, PLAIN_ICON, "sound", false, -1, 400, "sound ")
VORGE_RESOURCE_KIND(RBackgroundKind, CBackground, BACKGROUND_ICON, "background", true, -1, 400, "background ")
VORGE_RESOURCE_KIND(RPathKind, CPath, PLAIN_ICON, "path", false, -1, 420, "")
VORGE_RESOURCE_KIND(RScriptKindBase, CScript, PLAIN_ICON, "script", false, -1, 400, "script ")
VORGE_RESOURCE_KIND(RFontKind, CFont, PLAIN_ICON, "font", false, -1, 540, "")
#undef VORGE_RESOURCE_KIND

// A script window asks about the script by its name alone.
struct RScriptKind : RScriptKindBase {
    static constexpr const char* question = "Save the changes to \\1?";
};

// The editors of time lines, objects and rooms ask about the name alone.
struct RTimeLineKind : RKindDefaults {
    static constexpr std::int32_t notFound = -1;
    static constexpr std::int32_t version = 500;
    using TItem = CTimeLine;
    static constexpr const char* word = "timeline";
    static constexpr const char* question = "Save the changes to \\1?";
    static constexpr bool hasIcons = false;
};

// Actions name self and other beside the objects; FIND tells "no object" by -100.
struct RObjectKind : RKindDefaults {
    static constexpr std::int32_t notFound = OBJECT_NO_PARENT;
    static constexpr std::int32_t version = 400;
    using TItem = CObject;
    static constexpr const char* word = "object";
    static constexpr const char* question = "Save the changes to \\1?";
    static constexpr bool hasIcons = false;
    static const char* specialName(std::int32_t id);
    static bool specialId(std::string_view name, std::int32_t& id);
    // The other objects lose their parent and collisions with the deleted one.
    static void deleted();
};

// The id counters of the whole game follow the slots.
struct RRoomKind : RKindDefaults {
    static constexpr std::int32_t notFound = -1;
    static constexpr std::int32_t version = 420;
    using TItem = CRoom;
    static constexpr const char* word = "room";
    static constexpr const char* question = "Save the changes to \\1?";
    static constexpr bool hasIcons = false;
    static void reset();
    // A merge takes fresh ids from the game's own counters and drops the file's.
    static void readTail(common::CStream& in, bool loading);
    static void writeTail(common::CStream& out);
};

extern CResourceList<RSpriteKind> SPRITES;
extern CResourceList<RSoundKind> SOUNDS;
extern CResourceList<RBackgroundKind> BACKGROUNDS;
extern CResourceList<RPathKind> PATHS;
extern CResourceList<RScriptKind> SCRIPTS;
extern CResourceList<RFontKind> FONTS;
extern CResourceList<RTimeLineKind> TIMELINES;
extern CResourceList<RObjectKind> OBJECTS;
extern CResourceList<RRoomKind> ROOMS;

// The tree icon of each kind's resource; 0 for a hole or an id out of range.
std::int32_t SPRITE_IMAGEINDEX(std::int32_t id);
std::int32_t SOUND_IMAGEINDEX(std::int32_t id);
std::int32_t BACKGROUND_IMAGEINDEX(std::int32_t id);
std::int32_t PATH_IMAGEINDEX(std::int32_t id);
std::int32_t SCRIPT_IMAGEINDEX(std::int32_t id);
std::int32_t FONT_IMAGEINDEX(std::int32_t id);
std::int32_t TIMELINE_IMAGEINDEX(std::int32_t id);
std::int32_t OBJECT_IMAGEINDEX(std::int32_t id);
std::int32_t ROOM_IMAGEINDEX(std::int32_t id);

// Every kind's operations under its own names.
#define VORGE_RESOURCE_NAMES(PREFIX, LIST)                                                                  \
    inline void PREFIX##_INIT() { LIST.INIT(); }                                                            \
    inline bool PREFIX##_LOAD(common::CStream& in) { return LIST.LOAD(in); }                                \
    inline bool PREFIX##_MERGE(common::CStream& in, std::int32_t& offset) { return LIST.MERGE(in, offset); } \
    inline bool PREFIX##_SAVE(common::CStream& out, bool forGame) { return LIST.SAVE(out, forGame); }        \
    inline std::int32_t PREFIX##_ADD() { return LIST.ADD(); }                                               \
    inline std::int32_t PREFIX##_DUPLICATE(std::int32_t id) { return LIST.DUPLICATE(id); }                  \
    inline bool PREFIX##_DELETE(std::int32_t id) { return LIST.DELETE(id); }                                \
    inline std::int32_t PREFIX##_NUMBER() { return LIST.NUMBER(); }                                         \
    inline bool PREFIX##_EXISTS(std::int32_t id) { return LIST.EXISTS(id); }                                \
    inline std::string PREFIX##_NAME(std::int32_t id) { return LIST.NAME(id); }                             \
    inline void PREFIX##_SETNAME(std::int32_t id, std::string_view name) { LIST.SETNAME(id, name); }        \
    inline std::int32_t PREFIX##_FIND(std::string_view name) { return LIST.FIND(name); }                    \
    inline void PREFIX##_EDITPROPERTIES(std::int32_t id) { LIST.EDITPROPERTIES(id); }                       \
    inline void PREFIX##_ICON_CHANGED(std::int32_t id) { LIST.ICON_CHANGED(id); }                           \
    inline void PREFIX##_PROPERTIES_CLOSED(std::int32_t id) { LIST.PROPERTIES_CLOSED(id); }                 \
    inline auto* PREFIX##_DATA(std::int32_t id) { return LIST.DATA(id); }
VORGE_RESOURCE_NAMES(SPRITE, SPRITES)
VORGE_RESOURCE_NAMES(SOUND, SOUNDS)
VORGE_RESOURCE_NAMES(BACKGROUND, BACKGROUNDS)
VORGE_RESOURCE_NAMES(PATH, PATHS)
VORGE_RESOURCE_NAMES(SCRIPT, SCRIPTS)
VORGE_RESOURCE_NAMES(FONT, FONTS)
VORGE_RESOURCE_NAMES(TIMELINE, TIMELINES)
VORGE_RESOURCE_NAMES(OBJECT, OBJECTS)
VORGE_RESOURCE_NAMES(ROOM, ROOMS)
#undef VORGE_RESOURCE_NAMES

// Every list emptied, as for a new game.
void RESOURCELISTS_INIT();

// The operations chosen by kind code, for the resource tree; kinds without a list do
// nothing and give -1, false or "".
bool resourceHasList(std::int32_t kind);
std::int32_t resourceAdd(std::int32_t kind);
std::int32_t resourceDuplicate(std::int32_t kind, std::int32_t id);
bool resourceDelete(std::int32_t kind, std::int32_t id);
bool resourceExists(std::int32_t kind, std::int32_t id);
std::int32_t resourceNumber(std::int32_t kind);
std::string resourceName(std::int32_t kind, std::int32_t id);
void resourceSetName(std::int32_t kind, std::int32_t id, std::string_view name);
void resourceEditProperties(std::int32_t kind, std::int32_t id);
std::int32_t resourceImageIndex(std::int32_t kind, std::int32_t id);

}  // namespace vorge
