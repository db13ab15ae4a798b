// Sound_Mixer.cpp: the mixer's table, filled from the library opened at run time.
#include "Sound/Sound_Mixer.h"

#include <dlfcn.h>

#include <cstdlib>

#include <atomic>
#include <mutex>


namespace common {

namespace {

// The table is filled once and then only read.
struct ROpenMixer {
    std::once_flag once;
    RMixer table;
    std::string error;
    std::atomic<bool> open{false};
};

ROpenMixer& openMixer()
{
    static ROpenMixer mixer;
    return mixer;
}

const char* mixerLibrary()
{
    const char* named = secure_getenv(MIXER_LIBRARY_VARIABLE);
    return named && *named ? named : MIXER_LIBRARY;
}

bool inProcess(const char* library)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace

const RMixer* MIXER()
{
    ROpenMixer& m = openMixer();
    std::call_once(m.once, [&m] {
        // Whoever cannot play says why, once, where its user reads it.
        if (MIXER_LOAD(mixerLibrary(), m.table, m.error)) m.open = true;
    });
    return m.open ? &m.table : nullptr;
}

const RMixer* MIXER_IFOPEN()
{
    if (openMixer().open) return &openMixer().table;
    return inProcess(mixerLibrary()) ? MIXER() : nullptr;
}

std::string MIXER_ERROR()
{
    const ROpenMixer& m = openMixer();
    return m.open ? std::string() : m.error;
}

bool MIXER_LOAD(const char* library, RMixer& out, std::string& error)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("The audio library ") + library + " could not be loaded (" + (why ? why : "unknown reason") +
                "); install Debian's package libsdl-mixer1.2 to play sounds.";
        return false;
    }
    RMixer table;
    // The mixer's own calls and those of SDL it depends on are all found through its handle.
#define SOUND_MIXER_LOOKUP(name)                                                                          \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name));                            \
    if (!table.name) {                                                                                    \
        error = std::string("The audio library ") + library + " lacks " #name "; install Debian's package " \
                "libsdl-mixer1.2 to play sounds.";                                                        \
        dlclose(handle);                                                                                  \
        return false;                                                                                     \
    }
    SOUND_MIXER_CALLS(SOUND_MIXER_LOOKUP)
#undef SOUND_MIXER_LOOKUP
    // The library stays open for the rest of the process: the table points into it.
    out = table;
    return true;
}

}  // namespace common
