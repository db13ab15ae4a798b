// Font_Form.h: the font window's rules without its widgets: the font of a slot edited in
// place with its copy and name kept to put back, the character range whose ends never
// cross, the range presets, and the system font the list shows for the font's name. The
// window (Font_Form_Qt) fills its controls from the font and passes each edit here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Resource/Resource_Kinds.h"

namespace vorge {

// The range buttons, in the window's order.
enum class TFontRange { Normal, All, Digits, Letters };
struct RFontRange {
    std::int32_t first;
    std::int32_t last;
};
RFontRange FONT_PRESETRANGE(TFontRange preset);

// The family the font list selects for NAME: NAME when it is among FAMILIES, else
// "Arial" when that is, else the first family; "" without any.
std::string FONT_SHOWNNAME(const std::string& name, const std::vector<std::string>& families);

class CFontProperties {
public:
    // The font of slot INDEX with its copy and name kept, and the system's families.
    CFontProperties(std::int32_t index, std::vector<std::string> families);

    CFont* THEFONT;
    const std::int32_t INDEX;
    const std::vector<std::string> FAMILIES;

    bool ISCHANGED() const { return keeper.ISCHANGED; }
    // What the font list shows; the font keeps its own name until the user picks one.
    std::string SHOWNNAME() const;

    // Each handler stores only what differs from the font and returns whether it did.
    bool NAMECHANGED(std::string_view text);
    bool FONTNAME(const std::string& family);
    bool SIZE(std::int32_t size);
    bool BOLD(bool on);
    bool ITALIC(bool on);
    // A range end took a value; the other end follows it when they would cross. True
    // when the font changed.
    bool FIRSTVALUE(std::int32_t value);
    bool LASTVALUE(std::int32_t value);
    // The first end, then the last, to the preset's range.
    bool PRESET(TFontRange preset);
    bool CLOSEQUERY(bool closedWithOk) { return keeper.CLOSEQUERY(closedWithOk); }

private:
    void change() { keeper.CHANGE(); }
    CPropertiesKeeper<RFontKind> keeper;
};

}  // namespace vorge
