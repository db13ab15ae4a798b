// Sound_Form.h: the sound window's rules without its widgets: the sound of a slot edited
// in place with its copy and name kept to put back, the volume and pan bars' scales, the
// save dialog's filter and the outside editor chosen by the sound's extension, loading,
// saving and editing the sound's file. The window (Sound_Form_Qt) passes each edit here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Resource/Resource_Kinds.h"

namespace vorge {

inline constexpr const char* SOUND_OPENFILTER =
    "Sound files|*.wav;*.mid;*.mp3|Wave files|*.wav|Midi files|*.mid|MP3 files|*.mp3|All files|*.*";
inline constexpr const char* SOUND_NOEDITOR =
    "No valid external editor has been indicated for this type of sound. You can specify this editor in the "
    "Preferences.";
inline constexpr const char* SOUND_NOREADBACK = "Failed to read back the sound file.";

// The bars' positions for a volume (30 to 100) and a pan (-50 to 50), and back.
std::int32_t SOUND_VOLUMEPOSITION(double volume);
std::int32_t SOUND_PANPOSITION(double pan);
inline double SOUND_POSITIONVOLUME(std::int32_t position) { return position / 100.0; }
inline double SOUND_POSITIONPAN(std::int32_t position) { return position / 50.0; }

// The save dialog's filter and default extension for a sound's extension (any case).
struct RSoundSaveFilter {
    std::string filter;
    std::string defaultExtension;
};
RSoundSaveFilter SOUND_SAVEFILTER(std::string_view extension);
// The outside editor the preferences name for the extension; "" for none.
std::string SOUND_EDITORFOR(std::string_view extension);

// Runs the outside editor on a file and returns once it has ended; false when it could
// not be started. The window hides the main window meanwhile.
using TSoundEditorRun = std::function<bool(const std::string& program, const std::string& file)>;
bool SOUND_RUNEDITOR(const std::string& program, const std::string& file);

class CSoundProperties {
public:
    explicit CSoundProperties(std::int32_t index);
    ~CSoundProperties();

    CSound* THESOUND;
    const std::int32_t INDEX;

    bool ISCHANGED() const { return keeper.ISCHANGED; }

    // Each handler stores only what differs from the sound and returns whether it did.
    bool NAMECHANGED(std::string_view text);
    // The open dialog and the load; true when the controls must be filled again.
    bool LOADSOUND();
    // The save dialog and the write; true when the file was written.
    bool SAVESOUND();
    void PLAY();
    void STOP();
    bool KIND(std::int32_t kind);
    bool PRELOAD(bool on);
    bool VOLUME(std::int32_t position);
    bool PAN(std::int32_t position);
    // The sound's bytes through the outside editor and back; true when they changed.
    bool EDITSOUND(const TSoundEditorRun& run = SOUND_RUNEDITOR);
    // Stops the sound, then asks as every properties window does.
    bool CLOSEQUERY(bool closedWithOk);

private:
    void change() { keeper.CHANGE(); }
    CPropertiesKeeper<RSoundKind> keeper;
};

}  // namespace vorge
