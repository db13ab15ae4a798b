// Sound_Mixer.h: the calls the sound classes make into SDL's audio and its mixer, as one
// table taken from the installed mixer library. The runner links the library, so the table
// comes from the copy already in the process; the editor plays a sound only when asked to
// in the sound window, and opens the library then, so that its start does not load it,
// SDL and their codecs.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace common {

// Every call the table holds, by its library name.
#define SOUND_MIXER_CALLS(X)                                                                        \
    X(SDL_WasInit) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_RWFromConstMem) X(SDL_RWFromFile) \
    X(SDL_GetError) X(SDL_SetError) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels)      \
    X(Mix_UnregisterAllEffects) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_VolumeChunk)                \
    X(Mix_GetChunk) X(Mix_FadingChannel) X(Mix_Paused) X(Mix_Playing) X(Mix_PlayChannelTimed)        \
    X(Mix_HaltChannel) X(Mix_Pause) X(Mix_Resume) X(Mix_FadeInChannelTimed) X(Mix_FadeOutChannel)    \
    X(Mix_SetPanning) X(Mix_LoadMUS) X(Mix_LoadMUS_RW) X(Mix_FreeMusic) X(Mix_VolumeMusic)          \
    X(Mix_FadingMusic) X(Mix_PausedMusic) X(Mix_PlayingMusic) X(Mix_PlayMusic) X(Mix_HaltMusic)      \
    X(Mix_PauseMusic) X(Mix_ResumeMusic) X(Mix_FadeInMusic) X(Mix_FadeOutMusic)

struct RMixer {
#define SOUND_MIXER_FIELD(name) decltype(&::name) name = nullptr;
    SOUND_MIXER_CALLS(SOUND_MIXER_FIELD)
#undef SOUND_MIXER_FIELD
};

// The installed mixer library; SDL's comes with it.
inline constexpr const char* MIXER_LIBRARY = "libSDL_mixer-1.2.so.0";
// Names another library to open instead, so that tests can play a program whose mixer
// cannot be had without changing the machine. Ignored in programs started with raised
// privileges.
inline constexpr const char* MIXER_LIBRARY_VARIABLE = "VELMORA_MIXER_LIBRARY";

// The table, or none when the library cannot be had; MIXER_ERROR then says why (nothing
// is logged here). The library is opened on the first call, once, failure included.
const RMixer* MIXER();
// The table when the library is in the process already, without loading it: a program
// that never played a sound does not open the library to close its audio.
const RMixer* MIXER_IFOPEN();
std::string MIXER_ERROR();

// Opens the library file and fills the table from it. False with the reason in error
// when the file cannot be opened or lacks a call; the library is then let go again.
bool MIXER_LOAD(const char* library, RMixer& out, std::string& error);

}  // namespace common
