// Sprite_Form.h: the sprite properties window's rules without its widgets: the sprite of a
// slot edited in place with the copy and name kept to put back, every handler's change,
// the sub-image shown, and the picture with the origin's cross and the bounding box. The
// window (Sprite_Form_Qt) fills its controls from the sprite and passes each edit here.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "Resource/Resource_Kinds.h"

namespace vorge {

// The origin and box fields hold 0 to this.
inline constexpr std::int32_t SPRITE_FIELDMOST = 1920;

// Sub-image INDEX as the game draws it: a transparent sprite over a checker of
// SPRITE_CHECKERLIGHT and SPRITE_CHECKERDARK squares (greys) that shows through its transparent
// colour, any other whole; with SHOWORIGIN a cross through the origin, 32 pixels each way,
// and the outline of the bounding box, drawn in exclusive-or white. None for an index
// without an image.
inline constexpr TGraphicsColor SPRITE_CHECKERLIGHT = 0xFFFFFF, SPRITE_CHECKERDARK = 0xC0C0C0;
inline constexpr int SPRITE_CHECKERSIDE = 8;
TBitmap24 SPRITE_FORMPICTURE(const CSprite& sprite, std::int32_t index, bool showOrigin);

// The edges of the bounding box as its fields name them.
enum class TBoxEdge { Left, Right, Top, Bottom };

class CSpriteProperties {
public:
    // The sprite of slot INDEX, with its copy and name kept.
    explicit CSpriteProperties(std::int32_t index);

    CSprite* THESPRITE;
    const std::int32_t INDEX;
    // The sub-image shown.
    std::int32_t IMGNUMB = 0;

    bool ISCHANGED() const { return keeper.ISCHANGED; }
    // Advanced mode with "SpriteOrigin": the picture shows the origin and box and takes clicks.
    static bool showsOrigin();
    TBitmap24 PICTURE() const;
    // What the stepping row shows.
    bool steppingShown() const { return THESPRITE && THESPRITE->NUMB >= 2; }
    bool previousShown() const { return THESPRITE && THESPRITE->NUMB > 0 && IMGNUMB > 0; }
    bool nextShown() const { return THESPRITE && IMGNUMB < THESPRITE->NUMB - 1; }

    // Each handler stores only what differs from the sprite and returns whether it did.
    bool NAMECHANGED(std::string_view text);
    // The picture open dialog and the load: true when the sprite took the file's images.
    bool LOADSPRITE();
    // After the sprite editor changed the sprite.
    void EDITED();
    void PREVIOUS();
    void NEXT();
    bool TRANSPARENT(bool on);
    bool SMOOTH(bool on);
    bool PRELOAD(bool on);
    bool PRECISE(bool on);
    bool ORIGINX(std::int32_t x);
    bool ORIGINY(std::int32_t y);
    // The origin to the middle of the sub-images, within the fields' range.
    void CENTER();
    bool BBOXMODE(std::int32_t mode);
    bool BBOXEDGE(TBoxEdge edge, std::int32_t value);
    // A press or a drag with the left button at picture pixel (x, y): the origin follows
    // when the picture takes clicks.
    bool PICTUREMOUSE(std::int32_t x, std::int32_t y);
    // Asked before the window closes; false keeps it open.
    bool CLOSEQUERY(bool closedWithOk) { return keeper.CLOSEQUERY(closedWithOk); }

private:
    CPropertiesKeeper<RSpriteKind> keeper;
};

}  // namespace vorge
