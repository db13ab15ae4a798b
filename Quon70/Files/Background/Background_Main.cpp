// Background_Main.cpp: the backgrounds' registry.
#include "Background/Background_Main.h"

#include "Background/Background_Record.h"
#include "Graphics/Graphics_Context.h"

namespace quon {

// Keeps the backgrounds in one registry and gives it the steps that are particular to them: how
// one is read, loaded from a picture or copied. The registry is made at the first call, and since
// statics are destroyed in reverse order it goes before the context. Loading from a stream makes
// no textures, so BACKGROUND_INITTEXTURES has to follow once there is a device. Backgrounds added
// or replaced from files make theirs at once if there is one.
TRegistry<CBackground>& BACKGROUNDS()
{
    // The render context is made first so that it outlives the backgrounds, whose
    // textures are freed through it when the process ends.
    [[maybe_unused]] static CRenderContext& context = GR_CONTEXT();
    static TRegistry<CBackground> registry(common::BACKGROUND_SECTION_VERSION, "__newbackground");
    return registry;
}

void BACKGROUND_INIT() { BACKGROUNDS().INIT(); }

bool BACKGROUND_LOAD(common::CStream& stream)
{
    return BACKGROUNDS().LOAD(stream, [](CBackground& b, common::CStream& in) { return b.LOADFROMSTREAM(in); });
}

std::int32_t BACKGROUND_ADD(const std::string& fname, bool transparent, bool smooth, bool preload)
{
    return BACKGROUNDS().ADD([&](CBackground& b) { return b.LOADFROMFILE(fname, transparent, smooth, preload, false); });
}

// A file that is refused leaves the background handed to the loader untouched.
bool BACKGROUND_REPLACE(std::int32_t index, const std::string& fname, bool transparent, bool smooth, bool preload)
{
    return BACKGROUNDS().REPLACE(
        index, [&](CBackground& b) { return b.LOADFROMFILE(fname, transparent, smooth, preload, false); });
}

// The flags are fixed: stored as transparent and not smooth, with the image made by the alpha path
// of LOADFROMFILE.
std::int32_t BACKGROUND_ADD_ALPHA(const std::string& fname, bool preload)
{
    return BACKGROUNDS().ADD([&](CBackground& b) { return b.LOADFROMFILE(fname, true, false, preload, true); });
}

bool BACKGROUND_REPLACE_ALPHA(std::int32_t index, const std::string& fname, bool preload)
{
    return BACKGROUNDS().REPLACE(index,
                                 [&](CBackground& b) { return b.LOADFROMFILE(fname, true, false, preload, true); });
}

// The copy gets its own texture through ASSIGN, so its id differs from that of the background it
// came from.
std::int32_t BACKGROUND_DUPLICATE(std::int32_t index)
{
    return BACKGROUNDS().DUPLICATE(index, [](CBackground& to, const CBackground& from) { to.ASSIGN(from); });
}

bool BACKGROUND_ASSIGN(std::int32_t index, std::int32_t source)
{
    return BACKGROUNDS().ASSIGN(index, source, [](CBackground& to, const CBackground& from) { to.ASSIGN(from); });
}

// Slots can be empty, hence the test. After BACKGROUND_FREETEXTURES this makes the textures again
// from the images still held.
void BACKGROUND_INITTEXTURES()
{
    for (const auto& b : BACKGROUNDS().ITEMS)
        if (b) b->INITTEXTURE();
}

// Despite the name it calls releaseTexture and not FREETEXTURE, so each background keeps its id
// for the next BACKGROUND_INITTEXTURES.
void BACKGROUND_FREETEXTURES()
{
    for (const auto& b : BACKGROUNDS().ITEMS)
        if (b) b->releaseTexture();
}

}  // namespace quon
