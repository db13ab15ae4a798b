// Option_Record.cpp: the game settings record of game files.
#include "Option/Option_Record.h"

#include <memory>

namespace common {

namespace {

// Each constant is two strings of at least their length fields.
constexpr std::int64_t kMinConstantBytes = 8;

// Turns the stream's owned pointer into an optional value: null becomes absent, and otherwise the
// bitmap is moved out before its holder is freed.
std::optional<CBitmap> readImage(CStream& in)
{
    std::unique_ptr<CBitmap> image = in.READBITMAP();
    if (!image) return std::nullopt;
    return std::move(*image);
}

// Hands the stream a pointer to the held bitmap, or null when there is none, so an absent picture
// still takes its place in the record.
void writeImage(CStream& out, const std::optional<CBitmap>& image) { out.WRITEBITMAP(image ? &*image : nullptr); }

}  // namespace

// Reads the fields strictly in stored order, since nothing in the record names them. On false, OUT
// may be partly filled, so callers should use it only after true.
bool readGameRecord(CStream& in, ROptionRecord& out)
{
    // Back to the defaults first, so pictures and constants of an earlier read don't linger when
    // this record holds none.
    out = {};
    if (in.READINTEGER() != OPTION_RECORD_VERSION) return false;
    out.fullscreen = in.READBOOLEAN();
    out.interpolate = in.READBOOLEAN();
    out.noBorder = in.READBOOLEAN();
    out.showCursor = in.READBOOLEAN();
    out.scale = in.READINTEGER();
    out.sizeable = in.READBOOLEAN();
    out.stayOnTop = in.READBOOLEAN();
    out.windowColor = in.READINTEGER();
    out.changeResolution = in.READBOOLEAN();
    out.colorDepth = in.READINTEGER();
    out.resolution = in.READINTEGER();
    out.frequency = in.READINTEGER();
    out.noButtons = in.READBOOLEAN();
    out.sync = in.READBOOLEAN();
    out.screenKey = in.READBOOLEAN();
    out.helpKey = in.READBOOLEAN();
    out.quitKey = in.READBOOLEAN();
    out.saveKey = in.READBOOLEAN();
    out.screenshotKey = in.READBOOLEAN();
    out.closeEsc = in.READBOOLEAN();
    out.priority = in.READINTEGER();
    out.freeze = in.READBOOLEAN();
    out.showProgress = in.READBOOLEAN();
    // The flag just read decides whether two pictures follow. Reading them without it would take
    // the loading picture's bytes for the back image and shift everything after.
    if (out.showProgress) {
        out.backImage = readImage(in);
        out.frontImage = readImage(in);
    }
    // Stored whether or not the bar is shown, unlike the two before it.
    out.loadImage = readImage(in);
    out.loadTransparent = in.READBOOLEAN();
    out.loadAlpha = in.READINTEGER();
    out.scaleProgress = in.READBOOLEAN();
    out.displayErrors = in.READBOOLEAN();
    out.writeErrors = in.READBOOLEAN();
    out.abortErrors = in.READBOOLEAN();
    out.variableErrors = in.READBOOLEAN();
    // The count is read with the least size of one entry: two strings with a length field of 4
    // bytes each make 8.
    const std::int32_t count = in.readCount(kMinConstantBytes);
    out.constants.resize(static_cast<std::size_t>(count));
    for (auto& [name, value] : out.constants) {
        name = in.READSTRING();
        value = in.READSTRING();
    }
    // One check at the end covers every read since the version, because failure is asked of the
    // stream and not of each value.
    return !in.failed();
}

// Must keep the exact order of the reader above; a new field needs a place in both and a way to
// tell old records apart.
void writeGameRecord(CStream& out, const ROptionRecord& o)
{
    out.WRITEINTEGER(OPTION_RECORD_VERSION);
    out.WRITEBOOLEAN(o.fullscreen);
    out.WRITEBOOLEAN(o.interpolate);
    out.WRITEBOOLEAN(o.noBorder);
    out.WRITEBOOLEAN(o.showCursor);
    out.WRITEINTEGER(o.scale);
    out.WRITEBOOLEAN(o.sizeable);
    out.WRITEBOOLEAN(o.stayOnTop);
    out.WRITEINTEGER(o.windowColor);
    out.WRITEBOOLEAN(o.changeResolution);
    out.WRITEINTEGER(o.colorDepth);
    out.WRITEINTEGER(o.resolution);
    out.WRITEINTEGER(o.frequency);
    out.WRITEBOOLEAN(o.noButtons);
    out.WRITEBOOLEAN(o.sync);
    out.WRITEBOOLEAN(o.screenKey);
    out.WRITEBOOLEAN(o.helpKey);
    out.WRITEBOOLEAN(o.quitKey);
    out.WRITEBOOLEAN(o.saveKey);
    out.WRITEBOOLEAN(o.screenshotKey);
    out.WRITEBOOLEAN(o.closeEsc);
    out.WRITEINTEGER(o.priority);
    out.WRITEBOOLEAN(o.freeze);
    out.WRITEBOOLEAN(o.showProgress);
    // Pictures held while the bar is off are not written, so they are lost on a round trip through
    // the file.
    if (o.showProgress) {
        writeImage(out, o.backImage);
        writeImage(out, o.frontImage);
    }
    writeImage(out, o.loadImage);
    out.WRITEBOOLEAN(o.loadTransparent);
    out.WRITEINTEGER(o.loadAlpha);
    out.WRITEBOOLEAN(o.scaleProgress);
    out.WRITEBOOLEAN(o.displayErrors);
    out.WRITEBOOLEAN(o.writeErrors);
    out.WRITEBOOLEAN(o.abortErrors);
    out.WRITEBOOLEAN(o.variableErrors);
    out.WRITEINTEGER(static_cast<std::int32_t>(o.constants.size()));
    // Pairs go out in their stored order, name before value, and equal names are not merged.
    for (const auto& [name, value] : o.constants) {
        out.WRITESTRING(name);
        out.WRITESTRING(value);
    }
}

}  // namespace common
