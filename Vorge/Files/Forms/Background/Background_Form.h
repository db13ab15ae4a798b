// Background_Form.h: the background properties window's rules without its widgets: the
// background of a slot edited in place with the copy and name kept to put back, every
// handler's change, editing the image, and the picture with its tile grid. The window
// (Background_Form_Qt) fills its controls from the background and passes each edit here.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "Resource/Resource_Kinds.h"

namespace vorge {

// The side of the white image a background without one is edited from.
inline constexpr std::int32_t BACKGROUND_NEWSIDE = 64;

// The image over its transparent colour; for a tile set whose tiles are wider and higher
// than 2 pixels, the outline of every tile drawn over it in exclusive-or white. None
// without an image.
TBitmap24 BACKGROUND_FORMPICTURE(const CBackground& background);

// The image editor as the window lends it: true when the changed image was handed back.
using TBackgroundImageEditor = std::function<bool(CBitmap& image, bool allowResize, bool transparent)>;

class CBackgroundProperties {
public:
    // The background of slot INDEX, with its copy and name kept.
    explicit CBackgroundProperties(std::int32_t index);

    CBackground* THEBACKGROUND;
    const std::int32_t INDEX;

    bool ISCHANGED() const { return keeper.ISCHANGED; }
    TBitmap24 PICTURE() const;
    // The tile properties show in advanced mode for a tile set.
    bool tilesShown() const;

    // Each handler stores only what differs from the background and returns whether it did.
    bool NAMECHANGED(std::string_view text);
    // The picture open dialog and the load; true when the window fills itself again (a
    // failed load too: it keeps the image and says so).
    bool LOADBACKGROUND();
    // The image, or a new white one, in the image editor; true when it changed.
    bool EDITBACKGROUND(const TBackgroundImageEditor& edit);
    bool TRANSPARENT(bool on);
    bool SMOOTH(bool on);
    bool PRELOAD(bool on);
    bool TILESET(bool on);
    // A tile field (I_TILEWIDTH ... I_TILEVSEP) took a value.
    bool TILEVALUE(std::int32_t CBackground::*field, std::int32_t value);
    bool CLOSEQUERY(bool closedWithOk) { return keeper.CLOSEQUERY(closedWithOk); }

private:
    CPropertiesKeeper<RBackgroundKind> keeper;
};

}  // namespace vorge
