// BlockFont.h (header only: front test programs draw with it): a font whose every glyph
// is a solid block, so drawn text shows as rectangles at known places.
#pragma once
#include <memory>

#include "Font/Font_Class.h"

namespace testing_support {

// Every glyph from space to "~" a solid W x H block that advances SHIFT.
inline std::unique_ptr<quon::CFont> blockFont(int w, int h, int shift)
{
    auto f = std::make_unique<quon::CFont>();
    f->S_NAME = "block";
    f->S_FIRST = 32;
    f->S_LAST = 126;
    f->S_W.fill(w);
    f->S_H.fill(h);
    f->S_SHIFT.fill(shift);
    f->S_BW = f->S_BH = 64;
    f->S_BYTES.assign(64 * 64, 255);
    f->INITTEXTURE();
    return f;
}

}  // namespace testing_support
