// Option_Main.h: the game-wide settings of the game being played, as plain globals.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Option/Option_Record.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace quon {

inline bool OPTION_FULLSCREEN = false;
inline bool OPTION_INTERPOLATE = false;
inline bool OPTION_NOBORDER = false;
inline bool OPTION_SHOWCURSOR = true;
inline std::int32_t OPTION_SCALE = 100;
inline bool OPTION_SIZEABLE = false;
inline bool OPTION_STAYONTOP = false;
inline std::int32_t OPTION_WINDOWCOLOR = 0xffffff;
inline bool OPTION_CHANGERESOLUTION = false;
inline std::int32_t OPTION_COLORDEPTH = 0;
inline std::int32_t OPTION_RESOLUTION = 0;
inline std::int32_t OPTION_FREQUENCY = 0;
inline bool OPTION_NOBUTTONS = false;
inline bool OPTION_SYNC = false;
inline bool OPTION_SCREENKEY = true;
inline bool OPTION_HELPKEY = true;
inline bool OPTION_QUITKEY = true;
inline bool OPTION_SAVEKEY = true;
inline bool OPTION_SCREENSHOTKEY = true;
inline bool OPTION_CLOSEESC = true;
inline std::int32_t OPTION_PRIORITY = 0;
inline bool OPTION_FREEZE = false;
inline bool OPTION_SHOWPROGRESS = true;
inline std::unique_ptr<common::CBitmap> OPTION_BACKIMAGE;
inline std::unique_ptr<common::CBitmap> OPTION_FRONTIMAGE;
inline std::unique_ptr<common::CBitmap> OPTION_LOADIMAGE;
inline bool OPTION_LOADTRANSPARENT = false;
inline std::int32_t OPTION_LOADALPHA = 255;
inline bool OPTION_SCALEPROGRESS = true;
inline bool OPTION_DISPLAYERRORS = true;
inline bool OPTION_WRITEERRORS = false;
inline bool OPTION_ABORTERRORS = false;
// Reading a variable that was never set gives 0 instead of an error.
inline bool OPTION_VARIABLEERRORS = false;
inline std::int32_t OPTION_CONST_NUMB = 0;
inline std::vector<std::string> OPTION_CONST_NAME;
inline std::vector<std::string> OPTION_CONST_VAL;

// Every option back to its default; the images are dropped and the constants emptied.
void OPTION_INIT();
// Reads the options block of the game data file after resetting every option; false for
// a block version other than 702.
bool OPTION_LOAD(common::CStream& stream);
// Every option from a game's settings as the game data file held them; a picture the
// game lacks is logged and left as none.
void OPTION_TAKE(common::ROptionRecord&& options);

}  // namespace quon
