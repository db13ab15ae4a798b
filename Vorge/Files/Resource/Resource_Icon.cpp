// Resource_Icon.cpp: the shared resource icons and their transparency.
#include "Resource/Resource_Icon.h"

#include <algorithm>
#include <vector>

#include "Support/Support_Pictures.h"

namespace vorge {

// Keeps one vector of small 32-bit images, the built-in pictures first and the thumbnails behind
// them. Callers hold positions in it, so an image is replaced in place or cut from the end, never
// taken out of the middle. Bitmaps that callers hand in get their transparency on the way.
static_assert(PICTURES_RESOURCECOUNT == RESOURCE_ICON_BUILTIN, "one picture per built-in icon");

namespace {

common::CBitmap32 builtinIcon(std::int32_t index)
{
    const RPictureData& picture = PICTURES_RESOURCE[index];
    common::CBitmap32 icon(picture.width, picture.height);
    std::copy(picture.argb, picture.argb + picture.width * picture.height, icon.WORDS().begin());
    return icon;
}

std::vector<common::CBitmap32>& icons()
{
    // Built on the first call, whichever function makes it; later calls share the same vector.
    static std::vector<common::CBitmap32> list = [] {
        std::vector<common::CBitmap32> made;
        for (std::int32_t i = 0; i < RESOURCE_ICON_BUILTIN; ++i) made.push_back(builtinIcon(i));
        return made;
    }();
    return list;
}

common::CBitmap32 withTransparency(const common::CBitmap32& bitmap)
{
    common::CBitmap32 icon = bitmap;
    if (!icon.CREATED()) return icon;
    const std::uint32_t key = icon.PIXEL(0, icon.HEIGHT() - 1) & 0x00FFFFFF;
    // Alpha is left out of the comparison: with key 0xFF00FF, 0x80FF00FF becomes 0 and 0x00123456
    // becomes 0xFF123456.
    for (std::uint32_t& word : icon.WORDS()) word = (word & 0x00FFFFFF) == key ? 0 : (word | 0xFF000000);
    return icon;
}

}  // namespace

void RESOURCE_ICON_INIT()
{
    icons().resize(RESOURCE_ICON_BUILTIN);
}

void resourceIconTruncate(std::int32_t count)
{
    // With 25 icons held, 5 is raised to 21 and four go, while 30 changes nothing.
    if (count < RESOURCE_ICON_BUILTIN) count = RESOURCE_ICON_BUILTIN;
    if (count < RESOURCE_ICON_COUNT()) icons().resize(static_cast<std::size_t>(count));
}

std::int32_t RESOURCE_ICON_ADD(const common::CBitmap32& bitmap)
{
    icons().push_back(withTransparency(bitmap));
    return static_cast<std::int32_t>(icons().size()) - 1;
}

void RESOURCE_ICON_REPLACE(std::int32_t index, const common::CBitmap32& bitmap)
{
    if (index < 0 || index >= RESOURCE_ICON_COUNT()) return;
    icons()[index] = withTransparency(bitmap);
}

std::int32_t RESOURCE_ICON_COUNT()
{
    return static_cast<std::int32_t>(icons().size());
}

const common::CBitmap32& RESOURCE_ICON(std::int32_t index)
{
    static const common::CBitmap32 none;
    if (index < 0 || index >= RESOURCE_ICON_COUNT()) return none;
    // The reference points into the vector, so adding an icon may leave it dangling.
    return icons()[index];
}

}  // namespace vorge
