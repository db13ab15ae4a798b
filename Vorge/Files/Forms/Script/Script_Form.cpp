// Script_Form.cpp: a word of the script looked up among the game's resources.
#include "Forms/Script/Script_Form.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

// Resolves a word from a script by asking the resource lists one after another and turns the first
// hit into a kind and an id; opening the properties is a second step built on that result. A FIND
// answer counts only after EXISTS accepts it, so a failed search falls through to the next list.
// No state is kept between calls.
RNamedResource SCRIPT_NAMEDRESOURCE(std::string_view word)
{
    // An empty word gets the default pair, -1 and -1, before a list is searched.
    if (word.empty()) return {};
    if (const std::int32_t id = SCRIPTS.FIND(word); SCRIPTS.EXISTS(id)) return {KIND_SCRIPT, id};
    // Objects name self and other too; only a real object counts.
    if (const std::int32_t id = OBJECTS.FIND(word); OBJECTS.EXISTS(id)) return {KIND_OBJECT, id};
    if (const std::int32_t id = SPRITES.FIND(word); SPRITES.EXISTS(id)) return {KIND_SPRITE, id};
    if (const std::int32_t id = SOUNDS.FIND(word); SOUNDS.EXISTS(id)) return {KIND_SOUND, id};
    if (const std::int32_t id = BACKGROUNDS.FIND(word); BACKGROUNDS.EXISTS(id)) return {KIND_BACKGROUND, id};
    if (const std::int32_t id = PATHS.FIND(word); PATHS.EXISTS(id)) return {KIND_PATH, id};
    if (const std::int32_t id = FONTS.FIND(word); FONTS.EXISTS(id)) return {KIND_FONT, id};
    if (const std::int32_t id = TIMELINES.FIND(word); TIMELINES.EXISTS(id)) return {KIND_TIMELINE, id};
    if (const std::int32_t id = ROOMS.FIND(word); ROOMS.EXISTS(id)) return {KIND_ROOM, id};
    return {};
}

void SCRIPT_OPENNAMEDRESOURCE(std::string_view word)
{
    const RNamedResource named = SCRIPT_NAMEDRESOURCE(word);
    // Kind and id are set together, so testing the kind alone tells a hit from a miss.
    if (named.kind >= 0) resourceEditProperties(named.kind, named.id);
}

}  // namespace vorge
