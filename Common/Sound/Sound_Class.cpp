// Sound_Class.cpp: the sound record, file loading and the preparation into mixer objects.
#include "Sound/Sound_Class.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "SDL/SDL_Logger.h"
#include "Sound/Sound_Mixer.h"
#include "Support/Support_File.h"

namespace common {

// Sounds keep an index into its lists, not a pointer, so while this is empty mixerObject simply
// finds nothing.
std::unique_ptr<TSDLAudioManager> G_AUDIOMANAGER;

namespace {

// SAVETOSTREAM writes only this version; the older one below can be read but is not written.
constexpr std::int32_t kRecordVersion = 600;
constexpr std::int32_t kOldRecordVersion = 440;

constexpr std::int32_t kFrequency = 22050;
constexpr std::uint16_t kFormat = 0x8010;  // signed 16-bit little-endian
constexpr std::int32_t kChannels = 2;
constexpr std::int32_t kChunkSize = 1024;

// Round to nearest, halves to even, held to the int32 range; NaN gives 0.
std::int32_t roundToInt(double v)
{
    // NaN fails both limit tests below and would reach the cast, where its result is undefined.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    // The limits are tested on the double, before the cast, because casting a value outside the
    // int32 range is undefined.
    if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// The extension with its dot and the name without its folder, as the file name gives them.
std::string extensionOf(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "set.1/boom" has no extension, while
    // "set.1/boom.old.wav" gives ".wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFile(const std::string& path)
{
    // With an error code the test gives false for a path that is missing or cannot be examined,
    // where the other overload could throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

namespace {

// Makes the manager; false with the mixer's own words when it cannot.
bool openManager(std::string& error)
{
    // An existing manager is kept, so starting twice neither reopens the device nor loses prepared
    // sounds.
    if (G_AUDIOMANAGER) return true;
    try {
        // A constructor that throws leaves G_AUDIOMANAGER empty, as the assignment is never
        // reached.
        G_AUDIOMANAGER = std::make_unique<TSDLAudioManager>(kFrequency, kFormat, kChannels, kChunkSize);
    } catch (const ESDLAudioException& e) {
        error = e.what();
        // SDL's audio, left half started, is shut down: a later attempt starts afresh and
        // gets the device's own reason again.
        const RMixer* mixer = MIXER_IFOPEN();
        if (mixer && mixer->SDL_WasInit(SDL_INIT_AUDIO) != 0) mixer->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool SOUND_START()
{
    std::string error;
    if (openManager(error)) return true;
    LOGERROR(error, "TSDLAudioManager.Create");
    return false;
}

// WHY is written only on failure; on success it keeps what the caller had in it.
bool SOUND_OPEN(std::string& why)
{
    std::string error;
    if (openManager(error)) return true;
    // Without the library its own reason names the package that brings it.
    if (!MIXER())
        why = MIXER_ERROR();
    else
        why = "The audio device could not be opened (" + error +
              "). A sound card or a sound server that this user may use gives sound, with SDL_AUDIODRIVER "
              "unset or naming an audio driver of SDL (such as pulse or alsa).";
    return false;
}

void SOUND_END()
{
    // The manager goes first: its destructor frees the sounds and closes the mixer, which must
    // happen while SDL's audio is still running.
    G_AUDIOMANAGER.reset();
    // A program that never opened the mixer has no audio to shut down.
    const RMixer* mixer = MIXER_IFOPEN();
    if (mixer && mixer->SDL_WasInit(SDL_INIT_AUDIO) != 0) mixer->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::int32_t soundKindOfExtension(std::string_view extension)
{
    auto is = [&](std::string_view want) {
        // The sizes are compared first so that the walk cannot run past the end of want. Only the
        // extension is lowered, so want must be given in lower case. The cast is needed because
        // tolower is undefined for a negative char.
        return extension.size() == want.size() &&
               std::equal(extension.begin(), extension.end(), want.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (is(".wav")) return SND_KIND_NORMAL;
    if (is(".mid")) return SND_KIND_BACKGROUND;
    return SND_KIND_MMPLAYER;
}

std::uint8_t soundPanLevel(double pan)
{
    // Clamping would let NaN through, since every comparison with it is false, so it is made the
    // centre first.
    if (std::isnan(pan)) pan = 0.0;
    pan = std::clamp(pan, -1.0, 1.0);
    // The result stays within 0 to 255 and fits the byte. A pan of 0.5 gives 127.5 * 0.5 = 63.75,
    // so 64 on the left and 191 on the right.
    return static_cast<std::uint8_t>(roundToInt(127.5 * (1.0 - pan)));
}

CSound::CSound() = default;

// The mixer object belongs to the manager's list, so it would outlive this sound if its entry were
// not emptied here.
CSound::~CSound() { CLEAR(); }

void CSound::CLEAR()
{
    // The mixer object goes before the bytes it was made from.
    DISCARD();
    S_SOUND.reset();
    // Reset only after DISCARD, which uses the kind to pick the list that holds the object.
    S_KIND = -1;
    S_EXTENSION.clear();
    S_ORIGNAME.clear();
    S_EFFECTS = 0;
    S_VOLUME = 1.0;
    S_PAN = 0.0;
    S_PRELOAD = true;
    S_SOUNDID = -1;
    S_FNAME.clear();
}

bool CSound::readRecord(CStream& str, TSoundBytes bytes)
{
    // Called at the point where the bytes stand in the record. S_EXTENSION must have been read by
    // then, as the temporary file is named with it.
    const auto readBytes = [&] {
        if (bytes == TSoundBytes::Memory) {
            S_SOUND = str.READSTREAMC();
            return;
        }
        const std::string name = FILE_TEMPFILE(S_EXTENSION);
        // S_FNAME is set only once the file is written, so a name in it means there is something
        // to play.
        if (str.readStreamCToFile(name)) S_FNAME = name;
    };
    const std::int32_t version = str.READINTEGER();
    // Fields carry no tags, so these reads must keep the order of the writes in SAVETOSTREAM; a
    // field moved in one has to move in the other.
    if (version == kRecordVersion) {
        S_KIND = str.READINTEGER();
        S_EXTENSION = str.READSTRING();
        S_ORIGNAME = str.READSTRING();
        if (str.READBOOLEAN()) readBytes();
        S_EFFECTS = str.READINTEGER();
        S_VOLUME = str.READREAL();
        S_PAN = str.READREAL();
        S_PRELOAD = str.READBOOLEAN();
    } else if (version == kOldRecordVersion) {
        S_KIND = str.READINTEGER();
        S_EXTENSION = str.READSTRING();
        // The old record has no flag for its bytes: a kind of 0 or more means they follow.
        if (S_KIND >= 0) readBytes();
        // This boolean and the next integer are not kept, but must be read to reach the last
        // field. That one is stored in the opposite sense of S_PRELOAD. Effects, volume and pan
        // keep the values CLEAR gave them.
        str.READBOOLEAN();
        str.READINTEGER();
        S_PRELOAD = !str.READBOOLEAN();
    } else {
        return false;
    }
    // The stored kind gives way to what the file's extension says it is.
    S_KIND = soundKindOfExtension(S_EXTENSION);
    return true;
}

bool CSound::LOADFROMSTREAM(CStream& str, TSoundBytes bytes)
{
    CLEAR();
    // The stream is asked once, after the whole record, so a record cut short may have filled some
    // fields; the CLEAR below wipes them.
    const bool ok = readRecord(str, bytes) && !str.failed();
    if (!ok) CLEAR();
    return ok;
}

bool CSound::SAVETOSTREAM(CStream& str) const
{
    str.WRITEINTEGER(kRecordVersion);
    str.WRITEINTEGER(S_KIND);
    str.WRITESTRING(S_EXTENSION);
    str.WRITESTRING(S_ORIGNAME);
    // Tells readRecord whether bytes follow. Only bytes in memory count, so a sound loaded with
    // TempFile is written without any.
    str.WRITEBOOLEAN(S_SOUND != nullptr);
    if (S_SOUND) str.WRITESTREAMC(*S_SOUND);
    str.WRITEINTEGER(S_EFFECTS);
    str.WRITEREAL(S_VOLUME);
    str.WRITEREAL(S_PAN);
    str.WRITEBOOLEAN(S_PRELOAD);
    return true;
}

bool CSound::LOADFROMFILE(const std::string& fname, std::int32_t kind, bool preload)
{
    // Clearing comes before the checks, so a file that cannot be read leaves the sound empty and
    // its mixer object freed.
    CLEAR();
    if (!isFile(fname)) return false;
    auto bytes = std::make_unique<CStream>();
    if (!bytes->loadFromFile(fname)) return false;
    S_SOUND = std::move(bytes);
    S_EXTENSION = extensionOf(fname);
    S_ORIGNAME = nameOf(fname);
    S_KIND = kind;
    S_PRELOAD = preload;
    // Comes last because preparing uses the kind, extension, bytes and preload flag set above.
    PREPARE();
    return true;
}

bool CSound::LOADFROMFILE(const std::string& fname)
{
    // Checked before the other overload is called, since that one clears first: a missing file
    // leaves the present sound as it was.
    if (!isFile(fname)) return false;
    return LOADFROMFILE(fname, soundKindOfExtension(extensionOf(fname)), true);
}

bool CSound::SAVETOFILE(const std::string& fname) const { return S_SOUND && S_SOUND->saveToFile(fname); }

void CSound::ASSIGN(const CSound* snd)
{
    // Without this test CLEAR would wipe the source before it is copied.
    if (snd == this) return;
    CLEAR();
    if (!snd) return;
    S_KIND = snd->S_KIND;
    S_EXTENSION = snd->S_EXTENSION;
    S_ORIGNAME = snd->S_ORIGNAME;
    if (snd->S_SOUND) S_SOUND = std::make_unique<CStream>(snd->S_SOUND->bytes());
    S_EFFECTS = snd->S_EFFECTS;
    S_VOLUME = snd->S_VOLUME;
    S_PAN = snd->S_PAN;
    // S_SOUNDID and S_FNAME are not copied. Two sounds sharing one entry would free each other's
    // mixer object, so the copy gets its own when it is restored.
    S_PRELOAD = snd->S_PRELOAD;
}

void CSound::PREPARE()
{
    // Without preload the mixer object waits until GETSOUNDID asks for it.
    if (S_PRELOAD) RESTORE();
}

// Adds a new list entry on each successful call, so a sound that already has one needs DISCARD
// first. GETSOUNDID calls it only when there is none.
void CSound::RESTORE()
{
    if (!G_AUDIOMANAGER) return;
    if (S_KIND == SND_KIND_NORMAL) {
        if (!S_SOUND && S_FNAME.empty()) return;
        try {
            TSDLSoundEffectManager& effects = G_AUDIOMANAGER->FSOUNDEFFECTMANAGER;
            // Added without a name, so ADD cannot refuse it and the index is valid. Bytes that do
            // not decode do not throw: they give a silent effect, which stays an effect.
            S_SOUNDID = effects.ADD(S_SOUND ? std::make_unique<TSDLSoundEffect>(*S_SOUND)
                                            : std::make_unique<TSDLSoundEffect>(S_FNAME));
            TSDLSoundEffect* effect = effects.GETITEM(S_SOUNDID);
            // Scales to the mixer's full volume of 128, so 0.5 gives 64. Panning follows ADD
            // because it is set on the channel that ADD gave the effect.
            effect->SETVOLUME(roundToInt(128.0 * S_VOLUME));
            effect->SETPANNING(soundPanLevel(S_PAN));
            return;
        } catch (const std::exception&) {
            // An effect that cannot be made is tried as music.
            S_SOUNDID = -1;
            // The kind must change along with the list, as DISCARD and mixerObject choose between
            // the lists by it.
            S_KIND = SND_KIND_MMPLAYER;
        }
    }
    try {
        if (S_SOUND) {
            const std::string name = FILE_TEMPFILE(S_EXTENSION);
            // Music plays from a file, so bytes in memory are written out first. A sound loaded
            // with TempFile already has its file and skips this.
            if (S_SOUND->saveToFile(name)) S_FNAME = name;
        }
        if (S_FNAME.empty()) return;
        TSDLMusicManager& music = G_AUDIOMANAGER->FMUSICMANAGER;
        const std::int32_t id = music.ADD(std::make_unique<TSDLMusic>(S_FNAME));
        // Set only once the object is in the list, so a failure before this point leaves -1 and
        // GETSOUNDID can try again.
        S_SOUNDID = id;
        // The music volume is shared, so the music prepared last sets it for whatever is playing.
        music.GETITEM(id)->SETVOLUME(roundToInt(128.0 * S_VOLUME));
    } catch (const std::exception&) {
        // Preparing never fails the caller; the sound stays as it was.
    }
}

void CSound::DISCARD()
{
    if (S_SOUNDID < 0) return;
    if (G_AUDIOMANAGER) {
        // Emptying the entry, not removing it, keeps every other sound's index valid.
        if (S_KIND == SND_KIND_NORMAL) {
            TSDLSoundEffectManager& effects = G_AUDIOMANAGER->FSOUNDEFFECTMANAGER;
            // SETITEM throws for an index outside the list, as may happen when another manager has
            // replaced the first. This runs from the destructor, where an exception would end the
            // program.
            if (S_SOUNDID < effects.COUNT()) effects.SETITEM(S_SOUNDID, nullptr);
        } else {
            TSDLMusicManager& music = G_AUDIOMANAGER->FMUSICMANAGER;
            if (S_SOUNDID < music.COUNT()) music.SETITEM(S_SOUNDID, nullptr);
        }
    }
    // Forgotten even without a manager, as its lists went with it and the index means nothing to a
    // later one.
    S_SOUNDID = -1;
}

std::int32_t CSound::GETSOUNDID()
{
    if (S_SOUNDID < 0) RESTORE();
    // Still -1 when there is no manager or nothing to play.
    return S_SOUNDID;
}

TSDLAudio* CSound::mixerObject() const
{
    // Looked up anew on each call and never makes an object: a sound not yet prepared stays silent
    // in PLAY until RESTORE or GETSOUNDID has run.
    if (S_SOUNDID < 0 || !G_AUDIOMANAGER) return nullptr;
    if (S_KIND == SND_KIND_NORMAL) {
        const TSDLSoundEffectManager& effects = G_AUDIOMANAGER->FSOUNDEFFECTMANAGER;
        return S_SOUNDID < effects.COUNT() ? effects.GETITEM(S_SOUNDID) : nullptr;
    }
    const TSDLMusicManager& music = G_AUDIOMANAGER->FMUSICMANAGER;
    return S_SOUNDID < music.COUNT() ? music.GETITEM(S_SOUNDID) : nullptr;
}

void CSound::PLAY(std::int32_t aloop)
{
    if (TSDLAudio* a = mixerObject()) a->PLAY(aloop);
}

void CSound::STOP()
{
    if (TSDLAudio* a = mixerObject()) a->STOP();
}

bool CSound::ISPLAYING()
{
    TSDLAudio* a = mixerObject();
    return a && a->GETPLAYING();
}

void CSound::SETVOLUME(double avalue)
{
    // Takes the value as it is, without the factor of 128 that RESTORE applies to S_VOLUME: 64.0
    // is half volume here.
    if (TSDLAudio* a = mixerObject()) a->SETVOLUME(roundToInt(avalue));
}

void CSound::SETPAN(double avalue)
{
    // This test also makes the cast below valid, since for this kind mixerObject looks only in the
    // effect list.
    if (S_KIND != SND_KIND_NORMAL) return;
    if (auto* effect = static_cast<TSDLSoundEffect*>(mixerObject())) effect->SETPANNING(soundPanLevel(avalue));
}

void CSound::SETEFFECTS(std::int32_t) {}

}  // namespace common
