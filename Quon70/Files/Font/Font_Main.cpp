// Font_Main.cpp: the fonts' registry.
#include "Font/Font_Main.h"

#include <memory>

#include "Font/Font_Record.h"
#include "Font/Graphics_Text.h"

namespace quon {
namespace {

// Puts a new font made by MAKE into slot INDEX, freeing the old one.
template <class Make>
bool replaceWith(std::int32_t index, Make&& make)
{
    TRegistry<CFont>& r = FONTS();
    if (index < 0 || index >= r.NUMBER()) return false;
    // The new font is built in full while the old one still holds the slot; the assignment below
    // then destroys the old font, whose destructor frees its texture. A missing sprite still
    // counts as success and puts a cleared font in the slot.
    auto font = std::make_unique<CFont>();
    make(*font);
    r.ITEMS[index] = std::move(font);
    return true;
}

}  // namespace

TRegistry<CFont>& FONTS()
{
    // Built at the first call, so it is ready whichever function asks for it first.
    static TRegistry<CFont> registry(common::FONT_SECTION_VERSION, "__newfont");
    return registry;
}

void FONT_INIT() { FONTS().INIT(); }

bool FONT_LOAD(common::CStream& stream)
{
    // Loading makes no textures: the fonts read here have none until FONT_INITTEXTURES runs.
    return FONTS().LOAD(stream, [](CFont& f, common::CStream& in) { return f.LOADFROMSTREAM(in); });
}

std::int32_t FONT_ADD(const std::string& name, std::int32_t size, bool bold, bool italic, std::int32_t first,
                      std::int32_t last)
{
    auto font = std::make_unique<CFont>();
    font->CREATEFONT(name, size, bold, italic, first, last);
    return FONTS().append(std::move(font));
}

std::int32_t FONT_ADDSPRITE(std::int32_t spr, std::int32_t first, bool prop, std::int32_t sep)
{
    auto font = std::make_unique<CFont>();
    // A missing sprite is not reported: the cleared font is appended all the same and its index
    // returned.
    font->CREATEFROMSPRITE(spr, first, prop, sep);
    return FONTS().append(std::move(font));
}

bool FONT_REPLACE(std::int32_t index, const std::string& name, std::int32_t size, bool bold, bool italic,
                  std::int32_t first, std::int32_t last)
{
    return replaceWith(index, [&](CFont& f) { f.CREATEFONT(name, size, bold, italic, first, last); });
}

bool FONT_REPLACESPRITE(std::int32_t index, std::int32_t spr, std::int32_t first, bool prop, std::int32_t sep)
{
    return replaceWith(index, [&](CFont& f) { f.CREATEFROMSPRITE(spr, first, prop, sep); });
}

// The default font of text drawing loses its texture with a mode change too.
void FONT_INITTEXTURES()
{
    // Deleted or empty slots hold null and are passed over.
    for (auto& f : FONTS().ITEMS)
        if (f) f->INITTEXTURE();
    if (CFont* f = DEFFONT()) f->INITTEXTURE();
}

void FONT_FREETEXTURES()
{
    // Released rather than freed, so each font keeps its texture id for FONT_INITTEXTURES to
    // renew. This has to run while the device still exists, because releaseTexture does nothing
    // without one.
    for (auto& f : FONTS().ITEMS)
        if (f) f->releaseTexture();
    if (CFont* f = DEFFONT()) f->releaseTexture();
}

}  // namespace quon
