// Sound_Audio.h: a small object layer over SDL_mixer. Effects (a chunk on a channel),
// music (the mixer's one music stream), an owning list of each, and the manager that
// opens the mixer and holds both lists.
#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {

class ESDLAudioException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ESDLMusic : public ESDLAudioException {
public:
    using ESDLAudioException::ESDLAudioException;
};
class ESDLSoundEffect : public ESDLAudioException {
public:
    using ESDLAudioException::ESDLAudioException;
};

// The common state of one playable sound. The base operations only keep the three flags;
// the sound classes add the mixer calls.
class TSDLAudio {
public:
    virtual ~TSDLAudio() = default;
    TSDLAudio(const TSDLAudio&) = delete;
    TSDLAudio& operator=(const TSDLAudio&) = delete;

    virtual std::int32_t GETVOLUME() = 0;
    virtual void SETVOLUME(std::int32_t value) = 0;
    virtual Mix_Fading GETFADING() = 0;
    virtual bool GETPAUSED() = 0;
    virtual bool GETPLAYING() = 0;
    virtual void PLAY(std::int32_t loops);
    virtual void STOP();
    virtual void PAUSE();
    virtual void RESUME();
    virtual void FADEIN(std::int32_t time, std::int32_t loops);
    virtual void FADEOUT(std::int32_t time);
    virtual void LOADFROMFILE(const std::string& fileName);
    virtual void LOADFROMSTREAM(const CStream& stream);
    virtual void UNLOAD();

    bool paused() const { return FPAUSED; }
    bool playing() const { return FPLAYING; }
    Mix_Fading fading() const { return FFADING; }

protected:
    TSDLAudio() = default;

    bool FPAUSED = false;
    Mix_Fading FFADING = MIX_NO_FADING;
    bool FPLAYING = false;
};

// A mixer chunk played on the effect's own channel. Stop, pause, resume, fade-out and the
// queries act only while the channel holds this effect's chunk, so an effect without a
// chunk (bytes the mixer could not read) or not yet given a channel never touches the
// sound of another effect.
class TSDLSoundEffect final : public TSDLAudio {
public:
    explicit TSDLSoundEffect(const std::string& fileName);
    // Decodes and converts the bytes at once; the effect keeps no reference to them.
    explicit TSDLSoundEffect(const CStream& stream);
    ~TSDLSoundEffect() override;

    std::int32_t GETVOLUME() override;
    void SETVOLUME(std::int32_t value) override;
    Mix_Fading GETFADING() override;
    bool GETPAUSED() override;
    bool GETPLAYING() override;
    void PLAY(std::int32_t loops) override;
    void STOP() override;
    void PAUSE() override;
    void RESUME() override;
    void FADEIN(std::int32_t time, std::int32_t loops) override;
    void FADEOUT(std::int32_t time) override;
    void LOADFROMFILE(const std::string& fileName) override;
    void LOADFROMSTREAM(const CStream& stream) override;
    void UNLOAD() override;

    // Left level VAL, right level 255 - VAL.
    void SETPANNING(std::uint8_t val);

    std::int32_t channel() const { return FCHANNEL; }
    std::uint8_t panning() const { return FPANNING; }
    const Mix_Chunk* chunk() const { return FMIX_CHUNK; }

private:
    friend class TSDLSoundEffectManager;
    bool onChannel() const;

    std::uint8_t FPANNING = 0;
    Mix_Chunk* FMIX_CHUNK = nullptr;
    std::int32_t FCHANNEL = 0;
};

// The mixer's music. Only one music plays at a time, so the queries and stop, pause and
// resume act on whatever music the mixer is playing.
class TSDLMusic final : public TSDLAudio {
public:
    explicit TSDLMusic(const std::string& fileName);
    explicit TSDLMusic(const CStream& stream);
    ~TSDLMusic() override;

    std::int32_t GETVOLUME() override;
    void SETVOLUME(std::int32_t value) override;
    Mix_Fading GETFADING() override;
    bool GETPAUSED() override;
    bool GETPLAYING() override;
    // Ignored while any music plays.
    void PLAY(std::int32_t loops) override;
    void STOP() override;
    void PAUSE() override;
    void RESUME() override;
    void FADEIN(std::int32_t time, std::int32_t loops) override;
    void FADEOUT(std::int32_t time) override;
    void LOADFROMFILE(const std::string& fileName) override;
    void LOADFROMSTREAM(const CStream& stream) override;
    void UNLOAD() override;

    const Mix_Music* music() const { return FMIX_MUSIC; }

private:
    Mix_Music* FMIX_MUSIC = nullptr;
    // The mixer streams music loaded from memory while it plays: the bytes and the
    // reader over them live as long as the music.
    std::vector<std::uint8_t> streamBytes;
    SDL_RWops* streamReader = nullptr;
};

// An owning list with an optional unique name per entry. An entry may be empty (none).
template <class T>
class TSDLAudioList {
public:
    virtual ~TSDLAudioList() = default;

    // An empty name adds without a name; a name already used frees the object and gives -1.
    std::int32_t ADD(std::unique_ptr<T> object, const std::string& name = {});
    // Throws std::out_of_range for an index outside the list.
    T* GETITEM(std::int32_t index) const { return items.at(static_cast<std::size_t>(index)).get(); }
    // Puts the object (or none) at the index, freeing the one it replaces.
    void SETITEM(std::int32_t index, std::unique_ptr<T> object);
    // Removes and frees the entry; later entries move down. The index it had, or -1.
    std::int32_t REMOVE(const T* object);
    std::int32_t REMOVE(const std::string& name);
    // Removes the entry without freeing its object, which is handed back (none when absent).
    std::unique_ptr<T> EXTRACT(const T* object);
    std::unique_ptr<T> EXTRACT(const std::string& name);
    std::int32_t INDEXOF(const T* object) const;
    std::int32_t INDEXOFNAME(const std::string& name) const;
    std::int32_t COUNT() const { return static_cast<std::int32_t>(items.size()); }
    // Frees every object.
    void CLEAR();

protected:
    // Called for each object that enters the list.
    virtual void adopt(T& object) {}

    std::vector<std::unique_ptr<T>> items;
    // Parallel to items; "" for an entry without a name.
    std::vector<std::string> names;
};

class TSDLMusicManager : public TSDLAudioList<TSDLMusic> {};

// Gives each effect that enters the list a channel no other effect of the list holds,
// growing the mixer's channel count as needed, so effects can sound at once.
class TSDLSoundEffectManager : public TSDLAudioList<TSDLSoundEffect> {
protected:
    void adopt(TSDLSoundEffect& effect) override;
};

class TSDLAudioManager {
public:
    // Opens the mixer; throws ESDLAudioException with "Mix_OpenAudio : " and the mixer's
    // error when it cannot.
    TSDLAudioManager(std::int32_t frequency, std::uint16_t format, std::int32_t channels, std::int32_t chunkSize);
    // Frees every sound object, then closes the mixer.
    ~TSDLAudioManager();
    TSDLAudioManager(const TSDLAudioManager&) = delete;
    TSDLAudioManager& operator=(const TSDLAudioManager&) = delete;

    // On every music object, then on every effect.
    void SETVOLUME(std::int32_t value);
    void STOP();
    // Holds every sound that is playing, on; lets go of those it held, off. Sounds the game
    // paused itself stay paused.
    void HOLD(bool on);

    TSDLMusicManager FMUSICMANAGER;
    TSDLSoundEffectManager FSOUNDEFFECTMANAGER;

private:
    std::vector<int> heldChannels;
    bool heldMusic = false;
};

}  // namespace common
