// Vorge_PreferencesForm.h: the rules of the preferences dialog: the values it shows, taken
// back and stored on OK, the colours it changes at once and Cancel puts back, and where
// its program chooser starts.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vorge {

inline constexpr std::array<const char*, 16> PREFERENCES_COLORNAMES = {
    "Normal Text",   "Keywords",     "Comment",          "Object Names",     "Room Names",    "Sprite Names",
    "Sound Names",   "Background Names", "Script Names", "Local Variables", "Global Variables", "Functions",
    "Constants",     "Paths",        "Fonts",            "Time Lines"};
// Programs on this system are files of any name.
inline constexpr const char* PREFERENCES_PROGRAMFILTER = "All Files (*)";

// Every preference the dialog shows but the colours, which it changes in place.
struct RPreferenceValues {
    bool showRecent = false, hideWait = false, backup = false, warning = false, loadLast = false,
         showProgress = false, removeTemp = false, noWebsite = false;
    std::int32_t maxBackup = 0;
    bool removeOutside = false, rememberRoomSettings = false, spriteOrigin = false, actionHints = false;
    std::int32_t undoValue = 0, indentValue = 0;
    bool groupUndo = false, automaticIndent = false, smartTabs = false, functionHelp = false;
    bool codeEditorInternal = true;
    std::string codeEditor;
    bool colorCode = false;
    std::string fontName;
    std::int32_t fontSize = 0;
    bool imageEditorInternal = true;
    std::string imageEditor, waveEditor, midiEditor, mp3Editor;
    bool operator==(const RPreferenceValues&) const = default;
};

RPreferenceValues PREFERENCESFORM_FILL();
// OK: the values back into the preferences, then every preference written to the store.
void PREFERENCESFORM_APPLY(const RPreferenceValues& values);
// Where the program chooser starts: the system's folder of programs.
std::string PREFERENCES_PROGRAMFOLDER();

}  // namespace vorge
