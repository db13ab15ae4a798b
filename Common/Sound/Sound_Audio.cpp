// Sound_Audio.cpp: the mixer calls behind effects, music, their lists and the manager.
#include "Sound/Sound_Audio.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "Sound/Sound_Mixer.h"

namespace common {

namespace {

// A sound object exists only where the mixer's table does: the manager and each sound
// check for it when they are made, and every later call goes through it.
const RMixer& mix() { return *MIXER(); }

// Gives each constructor its own exception type. It has to run before the first mix() call, which
// dereferences the table pointer without looking at it. A throw here leaves the object unmade, so
// its destructor and UNLOAD do not run.
template <class Exception>
void needMixer()
{
    if (!MIXER()) throw Exception(MIXER_ERROR());
}

// A reader over bytes in memory; the mixer's readers take an int size.
SDL_RWops* readerOver(const std::uint8_t* bytes, std::size_t count)
{
    // A larger count would not survive the cast to int. The refusal goes into SDL's error text, so
    // the callers report it through SDL_GetError just as they report a failure of SDL itself.
    if (count > static_cast<std::size_t>(INT_MAX)) {
        mix().SDL_SetError("%s", "sound data too large");
        return nullptr;
    }
    return mix().SDL_RWFromConstMem(bytes, static_cast<int>(count));
}

}  // namespace

// ---- TSDLAudio: the flags every sound keeps ----

void TSDLAudio::PLAY(std::int32_t)
{
    // The flags record the last request, not what is heard: a sound that has run out still has
    // FPLAYING set. GETPLAYING and GETPAUSED ask the mixer instead.
    FPLAYING = true;
    FPAUSED = false;
}

void TSDLAudio::RESUME()
{
    FPLAYING = true;
    FPAUSED = false;
}

void TSDLAudio::STOP()
{
    // Leaves the same flags as PAUSE, so paused() alone cannot tell a stopped sound from a paused
    // one.
    FPLAYING = false;
    FPAUSED = true;
}

void TSDLAudio::PAUSE()
{
    FPLAYING = false;
    FPAUSED = true;
}

void TSDLAudio::FADEIN(std::int32_t, std::int32_t) { FFADING = MIX_FADING_IN; }
void TSDLAudio::FADEOUT(std::int32_t) { FFADING = MIX_FADING_OUT; }
// UNLOAD is virtual, so a derived loader that calls this base step first has its old chunk or
// music freed before it takes a new one.
void TSDLAudio::LOADFROMFILE(const std::string&) { UNLOAD(); }
void TSDLAudio::LOADFROMSTREAM(const CStream&) { UNLOAD(); }
// STOP is virtual too: for an effect this halts its channel. TSDLMusic does not come through here,
// as its UNLOAD calls the base STOP by name.
void TSDLAudio::UNLOAD() { STOP(); }

// ---- TSDLSoundEffect ----

TSDLSoundEffect::TSDLSoundEffect(const std::string& fileName)
{
    needMixer<ESDLSoundEffect>();
    LOADFROMFILE(fileName);
}

TSDLSoundEffect::TSDLSoundEffect(const CStream& stream)
{
    needMixer<ESDLSoundEffect>();
    LOADFROMSTREAM(stream);
}

// The call belongs in this destructor: by the time the base destructor runs, virtual calls no
// longer reach this class.
TSDLSoundEffect::~TSDLSoundEffect() { UNLOAD(); }

void TSDLSoundEffect::LOADFROMFILE(const std::string& fileName)
{
    TSDLAudio::LOADFROMFILE(fileName);
    // The 1 hands the reader to the mixer to close. A file that cannot be loaded leaves a null
    // chunk and throws nothing; the later calls test for that.
    FMIX_CHUNK = mix().Mix_LoadWAV_RW(mix().SDL_RWFromFile(fileName.c_str(), "rb"), 1);
}

void TSDLSoundEffect::LOADFROMSTREAM(const CStream& stream)
{
    TSDLAudio::LOADFROMSTREAM(stream);
    // No bytes: nothing to decode, and no reader is needed.
    if (stream.size() <= 0) return;
    SDL_RWops* reader = readerOver(stream.data(), static_cast<std::size_t>(stream.size()));
    // Only a reader that cannot be made throws. Bytes that cannot be decoded leave FMIX_CHUNK
    // null, as in LOADFROMFILE.
    if (!reader) throw ESDLSoundEffect(std::string("SDL_RWFromConstMem : ") + mix().SDL_GetError());
    // The validating loader checks the header against the bytes and converts other rates
    // and sample formats to the mixer's; it closes the reader itself.
    FMIX_CHUNK = mix().Mix_LoadWAV_RW(reader, 1);
}

void TSDLSoundEffect::UNLOAD()
{
    // Comes before the free because the STOP it leads to finds the channel through onChannel,
    // which needs FMIX_CHUNK still set.
    TSDLAudio::UNLOAD();
    // Freeing also halts every channel still playing the chunk.
    if (FMIX_CHUNK) mix().Mix_FreeChunk(FMIX_CHUNK);
    // The null makes a second UNLOAD harmless, such as the one in the destructor after an explicit
    // call.
    FMIX_CHUNK = nullptr;
}

// A volume of -1 asks the mixer for the present value without changing it.
std::int32_t TSDLSoundEffect::GETVOLUME() { return FMIX_CHUNK ? mix().Mix_VolumeChunk(FMIX_CHUNK, -1) : 0; }

void TSDLSoundEffect::SETVOLUME(std::int32_t value)
{
    if (FMIX_CHUNK) mix().Mix_VolumeChunk(FMIX_CHUNK, value);
}

// The chunk test comes first because a channel that has played nothing also gives null, which
// would match an effect without a chunk.
bool TSDLSoundEffect::onChannel() const { return FMIX_CHUNK && mix().Mix_GetChunk(FCHANNEL) == FMIX_CHUNK; }

Mix_Fading TSDLSoundEffect::GETFADING() { return onChannel() ? mix().Mix_FadingChannel(FCHANNEL) : MIX_NO_FADING; }
bool TSDLSoundEffect::GETPAUSED() { return onChannel() && mix().Mix_Paused(FCHANNEL) == 1; }
// The mixer counts a paused channel as playing, so GETPAUSED and GETPLAYING can both be true.
bool TSDLSoundEffect::GETPLAYING() { return onChannel() && mix().Mix_Playing(FCHANNEL) == 1; }

void TSDLSoundEffect::PLAY(std::int32_t loops)
{
    TSDLAudio::PLAY(loops);
    // Needs only a chunk, not onChannel, since this call is what puts the chunk on the channel.
    // Playing again restarts the sound there. Loops of 0 play once, 2 three times and -1 without
    // end; the last -1 sets no time limit.
    if (FMIX_CHUNK) mix().Mix_PlayChannelTimed(FCHANNEL, FMIX_CHUNK, loops, -1);
}

void TSDLSoundEffect::STOP()
{
    TSDLAudio::STOP();
    if (onChannel()) mix().Mix_HaltChannel(FCHANNEL);
}

void TSDLSoundEffect::PAUSE()
{
    TSDLAudio::PAUSE();
    if (onChannel()) mix().Mix_Pause(FCHANNEL);
}

void TSDLSoundEffect::RESUME()
{
    TSDLAudio::RESUME();
    if (onChannel()) mix().Mix_Resume(FCHANNEL);
}

void TSDLSoundEffect::FADEIN(std::int32_t time, std::int32_t loops)
{
    TSDLAudio::FADEIN(time, loops);
    // The mixer takes the loop count before the time, the reverse of this method's order.
    if (FMIX_CHUNK) mix().Mix_FadeInChannelTimed(FCHANNEL, FMIX_CHUNK, loops, time, -1);
}

void TSDLSoundEffect::FADEOUT(std::int32_t time)
{
    TSDLAudio::FADEOUT(time);
    if (onChannel()) mix().Mix_FadeOutChannel(FCHANNEL, time);
}

void TSDLSoundEffect::SETPANNING(std::uint8_t val)
{
    FPANNING = val;
    // Works on the channel whatever it holds, so panning can be set before the first PLAY, but the
    // effect must have been given its channel by then. For example, 64 gives left 64 and right
    // 191. The levels add up to 255, so they are never both 255, the pair that makes the mixer
    // drop its panning.
    mix().Mix_SetPanning(FCHANNEL, val, static_cast<std::uint8_t>(255 - val));
}

// ---- TSDLMusic ----

TSDLMusic::TSDLMusic(const std::string& fileName)
{
    needMixer<ESDLMusic>();
    LOADFROMFILE(fileName);
}

TSDLMusic::TSDLMusic(const CStream& stream)
{
    needMixer<ESDLMusic>();
    LOADFROMSTREAM(stream);
}

TSDLMusic::~TSDLMusic() { UNLOAD(); }

void TSDLMusic::LOADFROMFILE(const std::string& fileName)
{
    TSDLAudio::LOADFROMFILE(fileName);
    FMIX_MUSIC = mix().Mix_LoadMUS(fileName.c_str());
}

void TSDLMusic::LOADFROMSTREAM(const CStream& stream)
{
    TSDLAudio::LOADFROMSTREAM(stream);
    if (stream.size() <= 0) return;
    // The object's own copy comes first, as the reader points into this vector. The vector must
    // then stay unchanged until the reader is closed.
    streamBytes = stream.bytes();
    streamReader = readerOver(streamBytes.data(), streamBytes.size());
    if (!streamReader) throw ESDLMusic(std::string("SDL_RWFromConstMem : ") + mix().SDL_GetError());
    FMIX_MUSIC = mix().Mix_LoadMUS_RW(streamReader);
}

void TSDLMusic::UNLOAD()
{
    // Only the flags of STOP: halting here would cut off another music that is playing.
    // Freeing halts this music when it is the one playing.
    TSDLAudio::STOP();
    if (FMIX_MUSIC) mix().Mix_FreeMusic(FMIX_MUSIC);
    FMIX_MUSIC = nullptr;
    // The order runs from user to used: the music reads through the reader and the reader from
    // streamBytes, so the music goes first and the bytes last.
    if (streamReader) SDL_RWclose(streamReader);
    streamReader = nullptr;
    streamBytes.clear();
}

// The mixer has one music volume, so this pair reads and sets it for every music object, even one
// with nothing loaded.
std::int32_t TSDLMusic::GETVOLUME() { return mix().Mix_VolumeMusic(-1); }
void TSDLMusic::SETVOLUME(std::int32_t value) { mix().Mix_VolumeMusic(value); }
Mix_Fading TSDLMusic::GETFADING() { return mix().Mix_FadingMusic(); }
bool TSDLMusic::GETPAUSED() { return mix().Mix_PausedMusic() == 1; }
bool TSDLMusic::GETPLAYING() { return mix().Mix_PlayingMusic() == 1; }

void TSDLMusic::PLAY(std::int32_t loops)
{
    TSDLAudio::PLAY(loops);
    // Paused music still counts as playing for the mixer, so it too blocks a new PLAY until it is
    // stopped.
    if (FMIX_MUSIC && mix().Mix_PlayingMusic() == 0) mix().Mix_PlayMusic(FMIX_MUSIC, loops);
}

void TSDLMusic::STOP()
{
    TSDLAudio::STOP();
    mix().Mix_HaltMusic();
}

void TSDLMusic::PAUSE()
{
    TSDLAudio::PAUSE();
    mix().Mix_PauseMusic();
}

void TSDLMusic::RESUME()
{
    TSDLAudio::RESUME();
    mix().Mix_ResumeMusic();
}

void TSDLMusic::FADEIN(std::int32_t time, std::int32_t loops)
{
    TSDLAudio::FADEIN(time, loops);
    // Unlike PLAY, this does not give way to music already playing: the mixer ends that and starts
    // this one.
    if (FMIX_MUSIC) mix().Mix_FadeInMusic(FMIX_MUSIC, loops, time);
}

void TSDLMusic::FADEOUT(std::int32_t time)
{
    TSDLAudio::FADEOUT(time);
    mix().Mix_FadeOutMusic(time);
}

// ---- The lists ----

template <class T>
std::int32_t TSDLAudioList<T>::ADD(std::unique_ptr<T> object, const std::string& name)
{
    // The name is checked before adopt, so a refused object is never given a channel.
    if (!name.empty() && INDEXOFNAME(name) >= 0) return -1;  // object is freed here
    // Runs before the object joins items, so adopt sees only the other entries.
    if (object) adopt(*object);
    items.push_back(std::move(object));
    names.push_back(name);
    return COUNT() - 1;
}

template <class T>
void TSDLAudioList<T>::SETITEM(std::int32_t index, std::unique_ptr<T> object)
{
    // A negative index becomes a huge unsigned one, so at() throws for it as well, before the slot
    // is touched. The entry keeps its name whatever object is put in.
    std::unique_ptr<T>& slot = items.at(static_cast<std::size_t>(index));
    // Free the old object first so that what it held is free for the new one.
    slot.reset();
    // With the slot empty, the old effect's channel counts as free. Replacing the middle one of
    // channels 0, 1 and 2 gives the new effect channel 1.
    if (object) adopt(*object);
    slot = std::move(object);
}

// A null pointer matches the first empty entry, which is why EXTRACT and REMOVE test for null
// before they ask.
template <class T>
std::int32_t TSDLAudioList<T>::INDEXOF(const T* object) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == object) return static_cast<std::int32_t>(i);
    return -1;
}

template <class T>
std::int32_t TSDLAudioList<T>::INDEXOFNAME(const std::string& name) const
{
    // Entries without a name are stored as "", and a search for an empty name must not find one of
    // those.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<std::int32_t>(i);
    return -1;
}

template <class T>
std::unique_ptr<T> TSDLAudioList<T>::EXTRACT(const T* object)
{
    const std::int32_t i = object ? INDEXOF(object) : -1;
    if (i < 0) return nullptr;
    // Ownership moves out before the erase, which would otherwise free the object. Items and names
    // lose the same index to stay parallel, and any index kept elsewhere to a later entry is then
    // one too high.
    std::unique_ptr<T> out = std::move(items[static_cast<std::size_t>(i)]);
    items.erase(items.begin() + i);
    names.erase(names.begin() + i);
    return out;
}

template <class T>
std::unique_ptr<T> TSDLAudioList<T>::EXTRACT(const std::string& name)
{
    const std::int32_t i = INDEXOFNAME(name);
    return i < 0 ? nullptr : EXTRACT(items[static_cast<std::size_t>(i)].get());
}

template <class T>
std::int32_t TSDLAudioList<T>::REMOVE(const T* object)
{
    // The index is taken first, since the object can no longer be found afterwards. The pointer
    // that EXTRACT returns is dropped at once, and that frees the object.
    const std::int32_t i = object ? INDEXOF(object) : -1;
    EXTRACT(object);
    return i;
}

template <class T>
std::int32_t TSDLAudioList<T>::REMOVE(const std::string& name)
{
    const std::int32_t i = INDEXOFNAME(name);
    if (i >= 0) EXTRACT(items[static_cast<std::size_t>(i)].get());
    return i;
}

template <class T>
void TSDLAudioList<T>::CLEAR()
{
    items.clear();
    names.clear();
}

// The list's bodies are in this source file, so a list of another type needs its own line here to
// link.
template class TSDLAudioList<TSDLMusic>;
template class TSDLAudioList<TSDLSoundEffect>;

void TSDLSoundEffectManager::adopt(TSDLSoundEffect& effect)
{
    // Finds the lowest channel free in the list. With n entries at most n channels are taken, so
    // one of these n + 1 flags stays false and the search below succeeds. Two entries on channels
    // 0 and 2 give true, false, true, hence channel 1.
    std::vector<bool> used(items.size() + 1, false);
    for (const auto& e : items)
        if (e && e.get() != &effect && e->FCHANNEL >= 0 && static_cast<std::size_t>(e->FCHANNEL) < used.size())
            used[static_cast<std::size_t>(e->FCHANNEL)] = true;
    const auto freeChannel = std::find(used.begin(), used.end(), false) - used.begin();
    const int channel = static_cast<int>(freeChannel);
    // The -1 only asks for the count. Channels are numbered from 0, so channel 8 needs nine of
    // them. The count is never lowered here, which would halt the channels cut off.
    if (channel >= mix().Mix_AllocateChannels(-1)) mix().Mix_AllocateChannels(channel + 1);
    // A channel given up by a freed effect keeps that effect's panning until cleared.
    mix().Mix_UnregisterAllEffects(channel);
    effect.FCHANNEL = channel;
}

// ---- TSDLAudioManager ----

TSDLAudioManager::TSDLAudioManager(std::int32_t frequency, std::uint16_t format, std::int32_t channels,
                                   std::int32_t chunkSize)
{
    if (!MIXER()) throw ESDLAudioException("Mix_OpenAudio : " + MIXER_ERROR());
    if (mix().SDL_WasInit(SDL_INIT_AUDIO) == 0) mix().SDL_InitSubSystem(SDL_INIT_AUDIO);
    // When this throws, the destructor does not run and SDL's audio stays started; openManager
    // shuts it down.
    if (mix().Mix_OpenAudio(frequency, format, channels, chunkSize) < 0)
        throw ESDLAudioException(std::string("Mix_OpenAudio : ") + mix().SDL_GetError());
}

TSDLAudioManager::~TSDLAudioManager()
{
    // The lists are cleared by hand because members are destroyed only after this body, when the
    // mixer would already be closed.
    FMUSICMANAGER.CLEAR();
    FSOUNDEFFECTMANAGER.CLEAR();
    mix().Mix_CloseAudio();
}

void TSDLAudioManager::SETVOLUME(std::int32_t value)
{
    // GETITEM gives null for an entry that was emptied, so each loop here and in STOP tests for
    // it.
    for (std::int32_t i = 0; i < FMUSICMANAGER.COUNT(); ++i)
        if (TSDLMusic* m = FMUSICMANAGER.GETITEM(i)) m->SETVOLUME(value);
    for (std::int32_t i = 0; i < FSOUNDEFFECTMANAGER.COUNT(); ++i)
        if (TSDLSoundEffect* e = FSOUNDEFFECTMANAGER.GETITEM(i)) e->SETVOLUME(value);
}

void TSDLAudioManager::STOP()
{
    for (std::int32_t i = 0; i < FMUSICMANAGER.COUNT(); ++i)
        if (TSDLMusic* m = FMUSICMANAGER.GETITEM(i)) m->STOP();
    for (std::int32_t i = 0; i < FSOUNDEFFECTMANAGER.COUNT(); ++i)
        if (TSDLSoundEffect* e = FSOUNDEFFECTMANAGER.GETITEM(i)) e->STOP();
}

void TSDLAudioManager::HOLD(bool on)
{
    if (on) {
        // Each on starts a new record and skips what is already paused, so an on must be followed
        // by its off before the next on.
        heldChannels.clear();
        // Channels, not sound objects: a sound plays on as many channels as it was started on.
        const int channels = mix().Mix_AllocateChannels(-1);
        for (int c = 0; c < channels; ++c)
            if (mix().Mix_Playing(c) && !mix().Mix_Paused(c)) {
                mix().Mix_Pause(c);
                heldChannels.push_back(c);
            }
        heldMusic = mix().Mix_PlayingMusic() && !mix().Mix_PausedMusic();
        if (heldMusic) mix().Mix_PauseMusic();
        return;
    }
    // Resumes just the recorded channels and then forgets them, so an off without an on does
    // nothing.
    for (int c : heldChannels) mix().Mix_Resume(c);
    heldChannels.clear();
    if (heldMusic) mix().Mix_ResumeMusic();
    heldMusic = false;
}

}  // namespace common
