// Vorge_Preferences.h: the editor's preferences, kept in the settings store of the current
// user: read into globals at start, written back at exit, with single-value access for
// other units and the list of recently opened games.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorge {

inline constexpr const char* PREF_CURRENTKEY = "\\Software\\Velmora\\Version 7\\Preferences";
inline constexpr const char* PREF_OLDERKEY = "\\Software\\Velmora\\Version 6\\Preferences";
inline constexpr int PREF_RECENTCOUNT = 8;
inline constexpr const char* PREF_MODEQUESTION =
    "Velmora can run in simple mode or advanced mode. If you are an inexperienced user you better use simple mode.  "
    "The mode can be changed later in the File menu.\r\rDo you want to enable Advanced mode?";

// The key every access function uses.
extern std::string MAINKEY;

extern std::array<std::string, PREF_RECENTCOUNT> PREF_RECENTFILES;  // 0 is the newest
extern bool PREF_SHOWRECENT, PREF_LOADLAST, PREF_BACKUP;
extern std::int32_t PREF_MAXBACKUP;
extern bool PREF_SHOWPROGRESS, PREF_REMOVETEMP, PREF_HIDEWAIT, PREF_WARNING, PREF_ACTIONHINTS;
extern bool PREF_REMOVEOUTSIDE, PREF_REMEMBERROOMSETTINGS, PREF_SPRITEORIGIN;
extern std::string PREF_SOUNDDIR, PREF_SPRITEDIR, PREF_BACKGROUNDDIR, PREF_GAMEDIR, PREF_SCRIPTDIR;
extern std::string PREF_TILEDIR, PREF_STRIPDIR;
extern bool PREF_FORMMAXIMIZED;
extern std::int32_t PREF_FORMLEFT, PREF_FORMWIDTH, PREF_FORMTOP, PREF_FORMHEIGHT;
extern bool PREF_COLORCODE;
extern std::array<std::int32_t, 16> PREF_COLORS;  // 0x00BBGGRR
extern std::string PREF_FONTNAME;
extern std::int32_t PREF_FONTSIZE;
extern bool PREF_GROUPUNDO, PREF_AUTOMATICINDENT, PREF_SMARTTABS;
extern std::int32_t PREF_UNDOVALUE, PREF_INDENTVALUE;
extern bool PREF_CODEEDITORINTERNAL;
extern std::string PREF_CODEEDITOR;
extern bool PREF_FUNCTIONHELP, PREF_IMAGEEDITORINTERNAL;
extern std::string PREF_IMAGEEDITOR, PREF_WAVEEDITOR, PREF_MIDIEDITOR, PREF_MP3EDITOR;
extern bool PREF_ADVANCED, PREF_NOWEBSITE;

// Single values under MAINKEY. A missing key or value, or a value stored with another type,
// reads as the default. Reads and REG_CHECKKEY never make a key; REG_CHECK and the writes
// make MAINKEY when it is missing. "/" in a key means the same as "\".
bool REG_CHECKKEY(std::string_view key);
bool REG_CHECK(std::string_view name);
void REG_WRITEBOOLEAN(std::string_view name, bool value);
void REG_WRITEINTEGER(std::string_view name, std::int32_t value);
void REG_WRITESTRING(std::string_view name, std::string_view value);
bool REG_READBOOLEAN(std::string_view name, bool fallback);
std::int32_t REG_READINTEGER(std::string_view name, std::int32_t fallback);
std::string REG_READSTRING(std::string_view name, std::string_view fallback);

// At start: the preferences are read, then the store is marked while the editor runs
// ("VorgeRunning", with "Directory" the program folder) for the runner to see. A write
// the store's folder refuses is said once from then on, in a box (see
// PREFERENCES_UNWRITABLE).
void PREFERENCES_START();
// At exit: the preferences are written and the mark cleared; a refused write not said yet
// goes to the log alone.
void PREFERENCES_END();
// What is said when the preferences' FOLDER refused them for the system's ERROR.
std::string PREFERENCES_UNWRITABLE(std::string_view folder, int error);
// Every global back to its default (the bounds centred on the current screen).
void PREFERENCES_DEFAULTS();
void PREFERENCES_LOAD();
void PREFERENCES_SAVE();
void PREFERENCES_ADDRECENTFILE(std::string_view name);
void PREFERENCES_DELETERECENTFILE(int entry);
// The outside program a preference names, for PREF_CODEEDITOR, PREF_IMAGEEDITOR,
// PREF_WAVEEDITOR, PREF_MIDIEDITOR and PREF_MP3EDITOR (any other comes back as it is).
// Where the store held none when the preferences were read, the desktop's program for the
// kind of file is looked up the first time it is asked for, not at start: whoever is about
// to open the program, show it or save it asks through here.
const std::string& PREF_PROGRAM(std::string& preference);
// Whether the code editor (the image editor) chosen is an outside program, which is then
// to edit instead of the editor's own window: the own window is not chosen and the
// program's file is there.
bool PREF_OUTSIDECODEEDITOR();
bool PREF_OUTSIDEIMAGEEDITOR();
// The desktop's program for files with the extension; "" where it names none.
std::string GETASSOCIATEDAPPLICATION(std::string_view extension);

}  // namespace vorge
