// Sprite_Record.h: a sprite as game files hold it, with its reader and writer: the one
// definition of those bytes for the editor that writes them and the runner that reads them.
#pragma once
#include <cstdint>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Rect.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t SPRITE_SECTION_VERSION = 400;
inline constexpr std::int32_t SPRITE_RECORD_VERSION = 542;

struct RSpriteRecord {
    std::int32_t width = 1, height = 1;
    TRect box;
    bool transparent = true, smooth = false, preload = true;
    std::int32_t boxMode = 0;
    bool precise = true;
    std::int32_t xOrigin = 0, yOrigin = 0;
    // Every one created and width x height.
    std::vector<CBitmap32> images;

    bool operator==(const RSpriteRecord&) const = default;
};

// False for another version, damaged data, or a sub-image that is not created or not of
// the sprite's size (masks and textures rely on them all being alike).
bool readGameRecord(CStream& in, RSpriteRecord& out);
void writeGameRecord(CStream& out, const RSpriteRecord& sprite);
// The same record in parts, for a writer that makes its images one at a time: everything
// before the images with their COUNT (SPRITE's own images are not written), then each image.
void writeGameRecordHead(CStream& out, const RSpriteRecord& sprite, std::int32_t count);
void writeGameRecordImage(CStream& out, const CBitmap32& image);

}  // namespace common
