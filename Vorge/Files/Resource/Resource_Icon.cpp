// Resource_Icon.cpp: the shared resource icons and their transparency.
#include "Resource/Resource_Icon.h"

#include <vector>

namespace vorge {

namespace {

// A plain coloured tile per built-in icon, so that each kind is told apart at a glance;
// the pictures themselves are ours to choose.
common::CBitmap32 builtinIcon(std::int32_t index)
{
    constexpr std::uint32_t shades[RESOURCE_ICON_BUILTIN] = {
        0xFFC0C0C0, 0xFFE0C060, 0xFFF0D080, 0xFF808080, 0xFF4080C0, 0xFF808080, 0xFF808080,
        0xFF808080, 0xFF60A060, 0xFF404040, 0xFF808080, 0xFFC0C040, 0xFF4060C0, 0xFF8060A0,
        0xFF40A0A0, 0xFF40A0C0, 0xFF40C0A0, 0xFF40C0C0, 0xFFC06040, 0xFFA04080, 0xFF60C060};
    common::CBitmap32 icon(RESOURCE_ICON_SIZE, RESOURCE_ICON_SIZE);
    for (int y = 1; y < RESOURCE_ICON_SIZE - 1; ++y)
        for (int x = 1; x < RESOURCE_ICON_SIZE - 1; ++x) icon.SETPIXEL(x, y, shades[index]);
    return icon;
}

std::vector<common::CBitmap32>& icons()
{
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
    return icons()[index];
}

}  // namespace vorge
