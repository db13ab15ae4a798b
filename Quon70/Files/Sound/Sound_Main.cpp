// Sound_Main.cpp: the sounds' registry.
#include "Sound/Sound_Main.h"

namespace quon {

// Keeps the sounds in one registry, built on the first call, and fills it from the game's stream
// or from single sound files. The registry manages the slots, while a lambda passed to it tells
// each sound how to load itself.
TRegistry<common::CSound>& SOUNDS()
{
    static TRegistry<common::CSound> registry(400, "__newsound");
    return registry;
}

void SOUND_INIT() { SOUNDS().INIT(); }

bool SOUND_LOAD(common::CStream& stream)
{
    return SOUNDS().LOAD(stream, [](common::CSound& s, common::CStream& in) {
        return s.LOADFROMSTREAM(in, common::TSoundBytes::TempFile);
    });
}

std::int32_t SOUND_ADD(const std::string& fileName, std::int32_t kind, bool preload)
{
    return SOUNDS().ADD([&](common::CSound& s) { return s.LOADFROMFILE(fileName, kind, preload); });
}

bool SOUND_REPLACE(std::int32_t index, const std::string& fileName, std::int32_t kind, bool preload)
{
    return SOUNDS().REPLACE(index, [&](common::CSound& s) { return s.LOADFROMFILE(fileName, kind, preload); });
}

bool SOUND_PREPARE()
{
    TRegistry<common::CSound>& r = SOUNDS();
    // Slots without a sound are skipped, and the result is true whatever happens to a single
    // sound.
    for (std::int32_t i = 0; i < r.NUMBER(); ++i)
        if (common::CSound* s = r.DATA(i)) s->PREPARE();
    return true;
}

}  // namespace quon
