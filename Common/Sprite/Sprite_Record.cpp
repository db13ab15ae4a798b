// Sprite_Record.cpp: the sprite record of game files.
#include "Sprite/Sprite_Record.h"

namespace common {

namespace {

// The smallest image record: its version and created flag.
constexpr std::int64_t kMinImageBytes = 8;

}  // namespace

// Fills the fields in exactly the order writeGameRecordHead puts them, so a field added or moved
// in one must change in the other, with a new version number. On false, out may be partly filled:
// only a true result makes it usable.
bool readGameRecord(CStream& in, RSpriteRecord& out)
{
    // Clearing first keeps images of an earlier sprite out of the result when the version does not
    // match.
    out = {};
    if (in.READINTEGER() != SPRITE_RECORD_VERSION) return false;
    out.width = in.READINTEGER();
    out.height = in.READINTEGER();
    out.box.left = in.READINTEGER();
    out.box.right = in.READINTEGER();
    out.box.bottom = in.READINTEGER();
    out.box.top = in.READINTEGER();
    out.transparent = in.READBOOLEAN();
    out.smooth = in.READBOOLEAN();
    out.preload = in.READBOOLEAN();
    out.boxMode = in.READINTEGER();
    out.precise = in.READBOOLEAN();
    out.xOrigin = in.READINTEGER();
    out.yOrigin = in.READINTEGER();
    const std::int32_t count = in.readCount(kMinImageBytes);
    out.images.resize(static_cast<std::size_t>(count));
    for (CBitmap32& image : out.images) {
        // Each image carries its own size, so it is compared with the size from the head; this
        // keeps the rule stated at the images field.
        if (!CBitmap32::CREATEFROMSTREAM(in, image) || !image.CREATED() || image.WIDTH() != out.width ||
            image.HEIGHT() != out.height)
            return false;
    }
    // The head's fields are read without a check after each one, so stream trouble there is
    // reported here at the latest. A sprite with no images skips the loop and rests on this check
    // alone.
    return !in.failed();
}

void writeGameRecord(CStream& out, const RSpriteRecord& sprite)
{
    writeGameRecordHead(out, sprite, static_cast<std::int32_t>(sprite.images.size()));
    for (const CBitmap32& image : sprite.images) writeGameRecordImage(out, image);
}

// The count goes in last, right before the images. A caller must follow with exactly that many
// calls of writeGameRecordImage, as the reader takes the count at its word.
void writeGameRecordHead(CStream& out, const RSpriteRecord& sprite, std::int32_t count)
{
    out.WRITEINTEGER(SPRITE_RECORD_VERSION);
    out.WRITEINTEGER(sprite.width);
    out.WRITEINTEGER(sprite.height);
    for (const std::int32_t v : {sprite.box.left, sprite.box.right, sprite.box.bottom, sprite.box.top})
        out.WRITEINTEGER(v);
    out.WRITEBOOLEAN(sprite.transparent);
    out.WRITEBOOLEAN(sprite.smooth);
    out.WRITEBOOLEAN(sprite.preload);
    out.WRITEINTEGER(sprite.boxMode);
    out.WRITEBOOLEAN(sprite.precise);
    out.WRITEINTEGER(sprite.xOrigin);
    out.WRITEINTEGER(sprite.yOrigin);
    out.WRITEINTEGER(count);
}

void writeGameRecordImage(CStream& out, const CBitmap32& image)
{
    // Images are packed whenever a sprite changed since its last build: the fast level is
    // worth its few bytes.
    image.SAVETOSTREAM(out, PACK_FAST);
}

}  // namespace common
