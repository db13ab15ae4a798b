// Font_Form.cpp: the font window's handlers.
#include "Forms/Font/Font_Form.h"

#include <algorithm>

namespace vorge {

// Applies the font window's edits directly to the font in the slot and tells the keeper of each
// real change, so that closing can put the old state back. The handlers first compare with the
// stored value, which lets the window report a value again without marking the font as changed.
// The two range handlers call each other to keep the first character from passing the last.
RFontRange FONT_PRESETRANGE(TFontRange preset)
{
    switch (preset) {
    case TFontRange::Normal: return {32, 127};
    case TFontRange::All: return {0, 255};
    case TFontRange::Digits: return {48, 57};
    case TFontRange::Letters: return {65, 122};
    }
    return {32, 127};
}

std::string FONT_SHOWNNAME(const std::string& name, const std::vector<std::string>& families)
{
    const auto listed = [&](const std::string& n) {
        return std::find(families.begin(), families.end(), n) != families.end();
    };
    if (listed(name)) return name;
    if (listed("Arial")) return "Arial";
    return families.empty() ? std::string() : families.front();
}

CFontProperties::CFontProperties(std::int32_t index, std::vector<std::string> families)
    : THEFONT(FONT_DATA(index)), INDEX(index), FAMILIES(std::move(families)), keeper(FONTS, index)
{
}

std::string CFontProperties::SHOWNNAME() const
{
    return THEFONT ? FONT_SHOWNNAME(THEFONT->S_NAME, FAMILIES) : std::string();
}

bool CFontProperties::NAMECHANGED(std::string_view text)
{
    if (!THEFONT || text == FONT_NAME(INDEX)) return false;
    FONT_SETNAME(INDEX, text);
    change();
    return true;
}

bool CFontProperties::FONTNAME(const std::string& family)
{
    // An empty family, as a list with nothing selected reports, must not overwrite the font's
    // name.
    if (!THEFONT || family.empty() || family == THEFONT->S_NAME) return false;
    THEFONT->S_NAME = family;
    change();
    return true;
}

bool CFontProperties::SIZE(std::int32_t size)
{
    if (!THEFONT || size == THEFONT->S_SIZE) return false;
    THEFONT->S_SIZE = size;
    change();
    return true;
}

bool CFontProperties::BOLD(bool on)
{
    if (!THEFONT || on == THEFONT->S_BOLD) return false;
    THEFONT->S_BOLD = on;
    change();
    return true;
}

bool CFontProperties::ITALIC(bool on)
{
    if (!THEFONT || on == THEFONT->S_ITALIC) return false;
    THEFONT->S_ITALIC = on;
    change();
    return true;
}

bool CFontProperties::FIRSTVALUE(std::int32_t value)
{
    if (!THEFONT) return false;
    bool changed = false;
    if (value != THEFONT->S_FIRST) {
        THEFONT->SETFIRST(value);
        change();
        changed = true;
    }
    // The last field takes the first's value, which its own handler stores.
    if (THEFONT->S_LAST < value) changed = LASTVALUE(value) || changed;
    return changed;
}

bool CFontProperties::LASTVALUE(std::int32_t value)
{
    if (!THEFONT) return false;
    bool changed = false;
    if (value != THEFONT->S_LAST) {
        THEFONT->SETLAST(value);
        change();
        changed = true;
    }
    // The call stands before the || so that it runs even when changed is already true. With a
    // range of 32 to 127, a last of 10 is stored first, and as 10 is below 32 the first end
    // follows, giving 10 to 10.
    if (value < THEFONT->S_FIRST) changed = FIRSTVALUE(value) || changed;
    return changed;
}

bool CFontProperties::PRESET(TFontRange preset)
{
    const RFontRange range = FONT_PRESETRANGE(preset);
    // Both results are kept in variables because joining the calls with || would skip the second
    // after a change. From 48 to 57, the letters preset gives 65 to 65 after the first call and 65
    // to 122 after the second.
    const bool first = FIRSTVALUE(range.first);
    const bool last = LASTVALUE(range.last);
    return first || last;
}

}  // namespace vorge
