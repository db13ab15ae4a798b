// Option_Main.cpp: the game-wide settings: their defaults, and those a game data file holds.
#include "Option/Option_Main.h"
#include "Option/Option_Record.h"
#include "SDL/SDL_Logger.h"

namespace quon {
namespace {

// A picture a game lacks, or could not decode, is logged and left as none.
std::unique_ptr<common::CBitmap> takeImage(std::optional<common::CBitmap>& image, const char* name, bool fromGame)
{
    // Defaults carry no pictures either, so FROMGAME keeps a plain reset from logging them as
    // errors.
    if (!image) {
        if (fromGame) common::LOGERROR(std::string("Could not Load Image : ") + name, "Option_Load");
        return nullptr;
    }
    return std::make_unique<common::CBitmap>(std::move(*image));
}

// The single place where a record becomes the globals, used for defaults and for a game's settings
// alike. It consumes the record: pictures and strings are moved out.
void take(common::ROptionRecord&& o, bool fromGame)
{
    OPTION_FULLSCREEN = o.fullscreen;
    OPTION_INTERPOLATE = o.interpolate;
    OPTION_NOBORDER = o.noBorder;
    OPTION_SHOWCURSOR = o.showCursor;
    OPTION_SCALE = o.scale;
    OPTION_SIZEABLE = o.sizeable;
    OPTION_STAYONTOP = o.stayOnTop;
    OPTION_WINDOWCOLOR = o.windowColor;
    OPTION_CHANGERESOLUTION = o.changeResolution;
    OPTION_COLORDEPTH = o.colorDepth;
    OPTION_RESOLUTION = o.resolution;
    OPTION_FREQUENCY = o.frequency;
    OPTION_NOBUTTONS = o.noButtons;
    OPTION_SYNC = o.sync;
    OPTION_SCREENKEY = o.screenKey;
    OPTION_HELPKEY = o.helpKey;
    OPTION_QUITKEY = o.quitKey;
    OPTION_SAVEKEY = o.saveKey;
    OPTION_SCREENSHOTKEY = o.screenshotKey;
    OPTION_CLOSEESC = o.closeEsc;
    OPTION_PRIORITY = o.priority;
    OPTION_FREEZE = o.freeze;
    OPTION_SHOWPROGRESS = o.showProgress;
    // Dropped before the test, so that a game without a progress bar does not keep the bar
    // pictures of earlier settings. In that case their absence is not logged either.
    OPTION_BACKIMAGE.reset();
    OPTION_FRONTIMAGE.reset();
    if (OPTION_SHOWPROGRESS) {
        OPTION_BACKIMAGE = takeImage(o.backImage, "option_backimage", fromGame);
        OPTION_FRONTIMAGE = takeImage(o.frontImage, "option_frontimage", fromGame);
    }
    OPTION_LOADIMAGE = takeImage(o.loadImage, "option_loadimage", fromGame);
    OPTION_LOADTRANSPARENT = o.loadTransparent;
    OPTION_LOADALPHA = o.loadAlpha;
    OPTION_SCALEPROGRESS = o.scaleProgress;
    OPTION_DISPLAYERRORS = o.displayErrors;
    OPTION_WRITEERRORS = o.writeErrors;
    OPTION_ABORTERRORS = o.abortErrors;
    OPTION_VARIABLEERRORS = o.variableErrors;
    OPTION_CONST_NUMB = static_cast<std::int32_t>(o.constants.size());
    // The lists are emptied and refilled in step, so name i and value i belong together and
    // OPTION_CONST_NUMB matches both lengths.
    OPTION_CONST_NAME.clear();
    OPTION_CONST_VAL.clear();
    for (auto& [name, value] : o.constants) {
        OPTION_CONST_NAME.push_back(std::move(name));
        OPTION_CONST_VAL.push_back(std::move(value));
    }
}

}  // namespace

// A new record holds the defaults.
void OPTION_INIT() { take(common::ROptionRecord{}, false); }

bool OPTION_LOAD(common::CStream& stream)
{
    // The reset comes first and the record is read into a local, so a refused block leaves pure
    // defaults and no half-read settings.
    OPTION_INIT();
    common::ROptionRecord o;
    if (!common::readGameRecord(stream, o)) return false;
    OPTION_TAKE(std::move(o));
    return true;
}

// Passing true makes missing pictures show up in the log, unlike in OPTION_INIT.
void OPTION_TAKE(common::ROptionRecord&& options) { take(std::move(options), true); }

}  // namespace quon
