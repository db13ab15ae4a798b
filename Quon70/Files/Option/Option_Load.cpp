// Option_Load.cpp: reading the options block of the game data file.
#include "Option/Option_Main.h"
#include "SDL/SDL_Logger.h"

namespace quon {
namespace {

// Reads the options block field by field, straight into the OPTION_ globals. The block has no
// field names, so the order of the reads is the format: moving, adding or dropping one shifts all
// that follow. Defaults are set first, and the stream's failure state is checked once at the end
// instead of after each read.
constexpr std::int32_t kOptionsVersion = 702;

// Reads an image block; an absent or unreadable image is logged and left as none.
std::unique_ptr<common::CBitmap> readImage(common::CStream& stream, const char* name)
{
    std::unique_ptr<common::CBitmap> image = stream.READBITMAP();
    // A failed stream is not logged as a missing image; OPTION_LOAD reports it through its result.
    if (!image && !stream.failed()) common::LOGERROR(std::string("Could not Load Image : ") + name, "Option_Load");
    return image;
}

}  // namespace

bool OPTION_LOAD(common::CStream& stream)
{
    OPTION_INIT();
    // A block of another version leaves the defaults just set in place.
    if (stream.READINTEGER() != kOptionsVersion) return false;
    OPTION_FULLSCREEN = stream.READBOOLEAN();
    OPTION_INTERPOLATE = stream.READBOOLEAN();
    OPTION_NOBORDER = stream.READBOOLEAN();
    OPTION_SHOWCURSOR = stream.READBOOLEAN();
    OPTION_SCALE = stream.READINTEGER();
    OPTION_SIZEABLE = stream.READBOOLEAN();
    OPTION_STAYONTOP = stream.READBOOLEAN();
    OPTION_WINDOWCOLOR = stream.READINTEGER();
    OPTION_CHANGERESOLUTION = stream.READBOOLEAN();
    OPTION_COLORDEPTH = stream.READINTEGER();
    OPTION_RESOLUTION = stream.READINTEGER();
    OPTION_FREQUENCY = stream.READINTEGER();
    OPTION_NOBUTTONS = stream.READBOOLEAN();
    OPTION_SYNC = stream.READBOOLEAN();
    OPTION_SCREENKEY = stream.READBOOLEAN();
    OPTION_HELPKEY = stream.READBOOLEAN();
    OPTION_QUITKEY = stream.READBOOLEAN();
    OPTION_SAVEKEY = stream.READBOOLEAN();
    OPTION_SCREENSHOTKEY = stream.READBOOLEAN();
    OPTION_CLOSEESC = stream.READBOOLEAN();
    OPTION_PRIORITY = stream.READINTEGER();
    OPTION_FREEZE = stream.READBOOLEAN();
    OPTION_SHOWPROGRESS = stream.READBOOLEAN();
    // The block holds these two images only when the progress bar is shown, so reading them
    // regardless would eat the fields that follow.
    if (OPTION_SHOWPROGRESS) {
        OPTION_BACKIMAGE = readImage(stream, "option_backimage");
        OPTION_FRONTIMAGE = readImage(stream, "option_frontimage");
    }
    OPTION_LOADIMAGE = readImage(stream, "option_loadimage");
    OPTION_LOADTRANSPARENT = stream.READBOOLEAN();
    OPTION_LOADALPHA = stream.READINTEGER();
    OPTION_SCALEPROGRESS = stream.READBOOLEAN();
    OPTION_DISPLAYERRORS = stream.READBOOLEAN();
    OPTION_WRITEERRORS = stream.READBOOLEAN();
    OPTION_ABORTERRORS = stream.READBOOLEAN();
    OPTION_VARIABLEERRORS = stream.READBOOLEAN();
    // Each constant is two strings of at least their length fields.
    OPTION_CONST_NUMB = stream.readCount(8);
    // Both lists get the same length, since name i belongs to value i.
    OPTION_CONST_NAME.resize(static_cast<std::size_t>(OPTION_CONST_NUMB));
    OPTION_CONST_VAL.resize(static_cast<std::size_t>(OPTION_CONST_NUMB));
    for (std::int32_t i = 0; i < OPTION_CONST_NUMB; ++i) {
        OPTION_CONST_NAME[std::size_t(i)] = stream.READSTRING();
        OPTION_CONST_VAL[std::size_t(i)] = stream.READSTRING();
    }
    // A false here can leave the globals partly filled, with values read before the stream failed.
    return !stream.failed();
}

}  // namespace quon
