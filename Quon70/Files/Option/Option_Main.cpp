// Option_Main.cpp: defaults of the game-wide settings.
#include "Option/Option_Main.h"

#include "Support/Support_Bitmap.h"

namespace quon {

void OPTION_INIT()
{
    OPTION_FULLSCREEN = false;
    OPTION_INTERPOLATE = false;
    OPTION_NOBORDER = false;
    OPTION_SHOWCURSOR = true;
    OPTION_SCALE = 100;
    OPTION_SIZEABLE = false;
    OPTION_STAYONTOP = false;
    OPTION_WINDOWCOLOR = 0xffffff;
    OPTION_CHANGERESOLUTION = false;
    OPTION_COLORDEPTH = 0;
    OPTION_RESOLUTION = 0;
    OPTION_FREQUENCY = 0;
    OPTION_NOBUTTONS = false;
    OPTION_SYNC = false;
    OPTION_SCREENKEY = true;
    OPTION_HELPKEY = true;
    OPTION_QUITKEY = true;
    OPTION_SAVEKEY = true;
    OPTION_SCREENSHOTKEY = true;
    OPTION_CLOSEESC = true;
    OPTION_PRIORITY = 0;
    OPTION_FREEZE = false;
    OPTION_SHOWPROGRESS = true;
    OPTION_BACKIMAGE.reset();
    OPTION_FRONTIMAGE.reset();
    OPTION_LOADIMAGE.reset();
    OPTION_LOADTRANSPARENT = false;
    OPTION_LOADALPHA = 255;
    OPTION_SCALEPROGRESS = true;
    OPTION_DISPLAYERRORS = true;
    OPTION_WRITEERRORS = false;
    OPTION_ABORTERRORS = false;
    OPTION_VARIABLEERRORS = false;
    OPTION_CONST_NUMB = 0;
    OPTION_CONST_NAME.clear();
    OPTION_CONST_VAL.clear();
}

}  // namespace quon
