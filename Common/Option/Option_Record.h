// Option_Record.h: the game settings as game files hold them, with their reader and
// writer: the one definition of those bytes for the editor that writes them and the
// runner that reads them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t OPTION_RECORD_VERSION = 702;

// The options a game plays by, as the game file holds them and the editor keeps them:
// the window, the screen, the keys, the process, how the loading picture and bar are
// drawn, the errors and the constants. The game file adds its pictures (ROptionRecord),
// the editor what only the project keeps.
struct RGameOptions {
    bool fullscreen = false, interpolate = false, noBorder = false, showCursor = true;
    // A positive value is a fixed scale in percent, -1 keeps the aspect ratio, 0 fills.
    std::int32_t scale = 100;
    bool sizeable = false, stayOnTop = false;
    std::int32_t windowColor = 0xffffff;
    bool changeResolution = false;
    std::int32_t colorDepth = 0, resolution = 0, frequency = 0;
    bool noButtons = false, sync = false;
    // The keys the runner handles itself: F4 screen mode, F1 information, Esc ends, F5 and
    // F6 save and load, F2 a screenshot; the close button may act as Esc.
    bool screenKey = true, helpKey = true, quitKey = true, saveKey = true, screenshotKey = true, closeEsc = true;
    std::int32_t priority = 0;
    bool freeze = false;
    bool loadTransparent = false;
    std::int32_t loadAlpha = 255;
    bool scaleProgress = true;
    bool displayErrors = true, writeErrors = false, abortErrors = false, variableErrors = false;
    // Name, value text.
    std::vector<std::pair<std::string, std::string>> constants;

    bool operator==(const RGameOptions&) const = default;
};

struct ROptionRecord : RGameOptions {
    bool showProgress = true;
    // The progress bar's pictures are held only with a shown bar. A picture that is none
    // (or could not be decoded) is absent.
    std::optional<CBitmap> backImage, frontImage;
    std::optional<CBitmap> loadImage;

    bool operator==(const ROptionRecord&) const = default;
};

// False for another version or damaged data.
bool readGameRecord(CStream& in, ROptionRecord& out);
void writeGameRecord(CStream& out, const ROptionRecord& options);

}  // namespace common
