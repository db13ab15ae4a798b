// Background_Record.cpp: the background record of game files.
#include "Background/Background_Record.h"

namespace common {

bool readGameRecord(CStream& in, RBackgroundRecord& out)
{
    out = {};
    if (in.READINTEGER() != BACKGROUND_RECORD_VERSION) return false;
    out.width = in.READINTEGER();
    out.height = in.READINTEGER();
    out.transparent = in.READBOOLEAN();
    out.smooth = in.READBOOLEAN();
    out.preload = in.READBOOLEAN();
    const bool hasImage = in.READBOOLEAN();
    if (in.failed()) return false;
    if (!hasImage) return true;
    CBitmap32 image;
    if (!CBitmap32::CREATEFROMSTREAM(in, image) || !image.CREATED() || image.WIDTH() != out.width ||
        image.HEIGHT() != out.height)
        return false;
    out.image = std::move(image);
    return true;
}

void writeGameRecord(CStream& out, const RBackgroundRecord& background)
{
    out.WRITEINTEGER(BACKGROUND_RECORD_VERSION);
    out.WRITEINTEGER(background.width);
    out.WRITEINTEGER(background.height);
    out.WRITEBOOLEAN(background.transparent);
    out.WRITEBOOLEAN(background.smooth);
    out.WRITEBOOLEAN(background.preload);
    out.WRITEBOOLEAN(background.image.has_value());
    // Images are packed anew at every build: the fast level is worth its few bytes.
    if (background.image) background.image->SAVETOSTREAM(out, PACK_FAST);
}

}  // namespace common
