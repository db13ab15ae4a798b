// Sound_Class.h: CSound, one sound resource of either program (its stored record, the
// sound file's bytes and their preparation into a mixer object), and the process's one
// audio manager.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Sound/Sound_Audio.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t SND_KIND_NORMAL = 0;
inline constexpr std::int32_t SND_KIND_BACKGROUND = 1;
inline constexpr std::int32_t SND_KIND_3D = 2;
inline constexpr std::int32_t SND_KIND_MMPLAYER = 3;

// The audio manager of the process, or none when the device could not be opened; every
// mixer operation of CSound then does nothing.
extern std::unique_ptr<TSDLAudioManager> G_AUDIOMANAGER;

// The unit's start: opens the audio device (22050 Hz, signed 16-bit, stereo, chunks of
// 1024 samples) and creates G_AUDIOMANAGER when none exists. A device that cannot be
// opened is logged as an error and leaves it none. True when a manager exists afterwards.
bool SOUND_START();
// SOUND_START without the log: when no manager can be made, WHY says, in the user's terms,
// why nothing can sound and what would give sound. Without a manager every sound still
// loads and keeps its bytes, and plays nothing.
bool SOUND_OPEN(std::string& why);
// The unit's end: frees G_AUDIOMANAGER with every sound object, closes the device and
// shuts SDL's audio down.
void SOUND_END();

// The kind an extension gives, without regard to case: ".wav" 0, ".mid" 1, any other 3.
std::int32_t soundKindOfExtension(std::string_view extension);

// Where a record's sound bytes go: kept in memory, where the editor edits them, or into a
// new file of the run's temporary folder, from which the runner plays them without holding
// them (a sound may be hundreds of megabytes).
enum class TSoundBytes { Memory, TempFile };

class CSound {
public:
    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void CLEAR();
    // The record, version 600 or 440. False for another version or damaged data; the
    // sound is then left cleared. Does not prepare. With TempFile the bytes go to S_FNAME,
    // S_SOUND staying empty; a file that cannot be written leaves the sound without bytes.
    bool LOADFROMSTREAM(CStream& str, TSoundBytes bytes = TSoundBytes::Memory);
    // Writes the version-600 record; always true.
    bool SAVETOSTREAM(CStream& str) const;
    // False when the file cannot be read; otherwise takes its bytes with the kind as
    // given, then prepares. Bytes the mixer cannot use give a sound that plays nothing.
    bool LOADFROMFILE(const std::string& fname, std::int32_t kind, bool preload);
    // As above, the kind from the file name's extension, preloaded.
    bool LOADFROMFILE(const std::string& fname);
    // Writes the bytes to the file; false when there are none or the file cannot be written.
    bool SAVETOFILE(const std::string& fname) const;
    // A deep copy of the settings and bytes of snd (none: just cleared); not prepared.
    void ASSIGN(const CSound* snd);

    void PREPARE();
    void RESTORE();
    void DISCARD();
    std::int32_t GETSOUNDID();

    void PLAY(std::int32_t aloop);
    void STOP();
    bool ISPLAYING();
    // In the mixer's units, 0 to 128; S_VOLUME is not changed.
    void SETVOLUME(double avalue);
    // -1 all left, 0 centre, 1 all right; effects only.
    void SETPAN(double avalue);
    void SETEFFECTS(std::int32_t avalue);

    std::int32_t S_KIND = -1;
    std::string S_EXTENSION;
    std::string S_ORIGNAME;
    std::int32_t S_EFFECTS = 0;
    double S_VOLUME = 1.0;
    double S_PAN = 0.0;
    bool S_PRELOAD = true;
    std::unique_ptr<CStream> S_SOUND;
    std::int32_t S_SOUNDID = -1;
    // The file the music plays from, and the one that holds the bytes when S_SOUND does not.
    std::string S_FNAME;

private:
    // The prepared mixer object, or none.
    TSDLAudio* mixerObject() const;
    bool readRecord(CStream& str, TSoundBytes bytes);
};

// The left level of a pan value: -1 gives 255, 0 gives 128, 1 gives 0; the right level
// is 255 minus it.
std::uint8_t soundPanLevel(double pan);

}  // namespace common
