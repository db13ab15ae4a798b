// Option_Main.h: the global game settings of the game being edited, as plain globals, and
// their record: read from projects old and new, merged, written for projects and games.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Option/Option_Record.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t PROGRESS_NONE = 0;
inline constexpr std::int32_t PROGRESS_DEFAULT = 1;
inline constexpr std::int32_t PROGRESS_OWN = 2;

extern bool OPTION_FULLSCREEN;
extern bool OPTION_INTERPOLATE;
extern bool OPTION_NOBORDER;
extern bool OPTION_SHOWCURSOR;
// A positive value is a fixed scale in percent, -1 keeps the aspect ratio, 0 fills.
extern std::int32_t OPTION_SCALE;
extern bool OPTION_SIZEABLE;
extern bool OPTION_STAYONTOP;
extern std::int32_t OPTION_WINDOWCOLOR;
extern bool OPTION_CHANGERESOLUTION;
extern std::int32_t OPTION_COLORDEPTH;
extern std::int32_t OPTION_RESOLUTION;
extern std::int32_t OPTION_FREQUENCY;
extern bool OPTION_NOBUTTONS;
extern bool OPTION_SYNC;
extern bool OPTION_FREEZE;
// The keys the runner handles itself: F4 screen mode, F1 information, Esc ends, F5 and
// F6 save and load, F2 a screenshot; the close button may act as Esc.
extern bool OPTION_SCREENKEY;
extern bool OPTION_HELPKEY;
extern bool OPTION_QUITKEY;
extern bool OPTION_SAVEKEY;
extern bool OPTION_SCREENSHOTKEY;
extern bool OPTION_CLOSEESC;
extern std::int32_t OPTION_PRIORITY;
extern std::int32_t OPTION_SHOWPROGRESS;
// The own progress bar images, used with PROGRESS_OWN; none when not chosen.
extern TBitmap24 OPTION_BACKIMAGE;
extern TBitmap24 OPTION_FRONTIMAGE;
extern bool OPTION_HASLOADIMAGE;
extern TBitmap24 OPTION_LOADIMAGE;
extern bool OPTION_LOADTRANSPARENT;
extern std::int32_t OPTION_LOADALPHA;
extern bool OPTION_SCALEPROGRESS;
// The bytes of the game's icon file (PNG, ICO or ICNS), as the project carries them; the
// built-in game icon for a new game.
extern std::vector<std::uint8_t> OPTION_ICON;
extern bool OPTION_DISPLAYERRORS;
extern bool OPTION_WRITEERRORS;
extern bool OPTION_ABORTERRORS;
extern bool OPTION_VARIABLEERRORS;
extern std::string OPTION_AUTHOR;
extern std::string OPTION_VERSION;
// Days since the end of 1899, as the record stores dates.
extern double OPTION_LASTCHANGED;
extern std::string OPTION_INFORMATION;
extern std::int32_t OPTION_CONST_NUMB;
extern std::vector<std::string> OPTION_CONST_NAME;
extern std::vector<std::string> OPTION_CONST_VAL;
extern std::int32_t OPTION_VERSION_MAJOR;
extern std::int32_t OPTION_VERSION_MINOR;
extern std::int32_t OPTION_VERSION_RELEASE;
extern std::int32_t OPTION_VERSION_BUILD;
extern std::string OPTION_VERSION_COMPANY;
extern std::string OPTION_VERSION_PRODUCT;
extern std::string OPTION_VERSION_COPYRIGHT;
extern std::string OPTION_VERSION_DESCRIPTION;
extern bool OPTION_CHANGED;

// The built-in pictures, decoded.
TBitmap24 OPTION_DEFAULTLOADIMAGE();
TBitmap24 OPTION_DEFAULTBACKIMAGE();
TBitmap24 OPTION_DEFAULTFRONTIMAGE();
// The game icon as a PNG file, as the desktop and the runner's window show it: OPTION_ICON
// decoded, or the built-in icon when it is no picture.
std::vector<std::uint8_t> OPTION_ICONPNG();
// Whether BYTES are an icon the editor can show and build games with.
bool OPTION_ISICON(const std::vector<std::uint8_t>& bytes);

// Every setting of a new game.
void OPTION_INIT();
// Resets, then reads a project record of version 500 to 702; older records bring their
// list of included files. False for another version or damaged data.
bool OPTION_LOAD(common::CStream& str);
// Takes from a project record of version 600 to 702 only the constants not yet present
// (and an old list of included files); the other settings stay.
bool OPTION_MERGE(common::CStream& str);
// The project record, or the game's settings block the runner reads; always true.
bool OPTION_SAVE(common::CStream& str, bool forGame);
// The settings as the game holds them: a shown bar always comes with two pictures, and
// a picture not chosen is the built-in one.
common::ROptionRecord OPTION_GAMERECORD();

}  // namespace vorge
