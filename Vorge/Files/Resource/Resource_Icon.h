// Resource_Icon.h: the small resource icons the tree, the resource menus and the resource
// lists share: the built-in ones first, then a thumbnail per sprite and background.
#pragma once
#include <cstdint>

#include "Graphics/Graphics_Bitmap32.h"

namespace vorge {

// What the built-in icons stand for.
enum : std::int32_t {
    ICON_DEFAULT = 0,
    ICON_FOLDERCLOSED = 1,
    ICON_FOLDEROPEN = 2,
    ICON_SOUNDOTHER = 4,
    ICON_ROOM = 8,
    ICON_FONT = 9,
    ICON_SCRIPT = 11,
    ICON_HELP = 12,
    ICON_OPTIONS = 13,
    ICON_SOUNDKIND0 = 14,  // to 17 for sound kinds 0 to 3
    ICON_PATH = 18,
    ICON_TIMELINE = 19,
    ICON_EXTENSIONS = 20,
};
inline constexpr std::int32_t RESOURCE_ICON_BUILTIN = 21;
inline constexpr int RESOURCE_ICON_SIZE = 16;

// Back to the built-in icons only.
void RESOURCE_ICON_INIT();
// Back to the first COUNT icons, the built-ins always kept: resources made for a moment and
// dropped again take their thumbnails with them.
void resourceIconTruncate(std::int32_t count);
// Each pixel of the colour of the bitmap's bottom-left pixel becomes transparent.
std::int32_t RESOURCE_ICON_ADD(const common::CBitmap32& bitmap);
void RESOURCE_ICON_REPLACE(std::int32_t index, const common::CBitmap32& bitmap);
std::int32_t RESOURCE_ICON_COUNT();
// The icon at the index; an empty image for an index out of range.
const common::CBitmap32& RESOURCE_ICON(std::int32_t index);

}  // namespace vorge
